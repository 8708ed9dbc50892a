// QV-alex: reading the crossing data, the exact minor of the Alexander
// matrix (fraction-free elimination over Z[t]) and the program's outputs.
#include "constructors/alexander/alexander.h"

#include <cstdlib>
#include <cstring>

namespace qvalex {

// Far above any diagram the main program hands over.
constexpr int MAX_CROSSINGS = 100000;

// Rows are cleared first, so a failed read leaves just the rows accepted before the bad line, and
// a count of 0 gives the same empty result as an empty file. Anything after the n-th row stays
// unread.
bool read_crossing_data(FILE *in, std::vector<CrossingRow> &rows, std::string &error)
{
    rows.clear();
    int n;
    int got = fscanf(in, "%d", &n);
    // fscanf gives EOF when the input ends before a number starts, blank input included, but 0
    // when other text stands in its place; that case falls through to the error below.
    if (got == EOF) {
        // An empty file: the trivial knot.
        return true;
    }
    if (got != 1 || n < 0 || n > MAX_CROSSINGS) {
        error = "bad crossing count";
        return false;
    }
    for (int k = 0; k < n; k++) {
        CrossingRow r;
        if (fscanf(in, "%d %d", &r.over_target, &r.sign) != 2) {
            error = "crossing line " + std::to_string(k + 1) + " missing";
            return false;
        }
        // over_target is bounded here because alexander_polynomial and matrix_texts turn it into a
        // column index without a further test.
        if (r.over_target < 1 || r.over_target > n || (r.sign != 1 && r.sign != -1)) {
            error = "bad crossing line " + std::to_string(k + 1);
            return false;
        }
        rows.push_back(r);
    }
    return true;
}

// Restores the form the arithmetic relies on: the last coefficient is non-zero and zero is the
// empty vector. The pivot search tests entries with empty(), so an untrimmed {0, 0} would pass for
// a pivot.
static void trim(Polynomial &p)
{
    while (!p.empty() && p.back() == 0)
        p.pop_back();
}

// False on overflow; a has then already been overwritten with the wrapped sum, so the callers give
// up the whole result.
static bool add_to(Coefficient &a, Coefficient b)
{
    return !__builtin_add_overflow(a, b, &a);
}

// a * b - c * d
static bool cross_difference(const Polynomial &a, const Polynomial &b, const Polynomial &c, const Polynomial &d,
                             Polynomial &out)
{
    // Two factors of length 2 need 2 + 2 - 1 = 3 slots. An empty factor is handled apart because
    // the length formula does not hold for the zero polynomial.
    size_t size = std::max(a.empty() || b.empty() ? 0 : a.size() + b.size() - 1,
                           c.empty() || d.empty() ? 0 : c.size() + d.size() - 1);
    // out is overwritten before the factors are read, so it must not be one of them.
    out.assign(size, 0);
    for (size_t i = 0; i < a.size(); i++)
        for (size_t j = 0; j < b.size(); j++) {
            Coefficient m;
            if (__builtin_mul_overflow(a[i], b[j], &m) || !add_to(out[i + j], m))
                return false;
        }
    for (size_t i = 0; i < c.size(); i++)
        for (size_t j = 0; j < d.size(); j++) {
            Coefficient m;
            if (__builtin_mul_overflow(c[i], d[j], &m) || !add_to(out[i + j], -m))
                return false;
        }
    trim(out);
    return true;
}

// p / d, known to divide exactly.
static bool exact_divide(Polynomial p, const Polynomial &d, Polynomial &q)
{
    // Long division from the highest power down, with p, taken by value, as the running remainder.
    // Dividing {-1, 0, 1} by {-1, 1} first sets q[1] = 1 and leaves {-1, 1, 0}, then sets q[0] = 1
    // and leaves zeros, so q = {1, 1}.
    q.clear();
    if (d.empty())
        return false;
    if (d.size() == 1 && d[0] == 1) {
        q = p;
        return true;
    }
    trim(p);
    if (p.empty())
        return true;
    if (p.size() < d.size())
        return false;
    q.assign(p.size() - d.size() + 1, 0);
    // The test sees top before the decrement, so the body runs from p.size() - 1 down to d.size()
    // - 1 and shift stays at 0 or above.
    for (size_t top = p.size(); top-- >= d.size();) {
        Coefficient lead = p[top];
        if (lead == 0)
            continue;
        if (lead % d.back() != 0)
            return false;
        Coefficient f = lead / d.back();
        size_t shift = top - (d.size() - 1);
        q[shift] = f;
        for (size_t j = 0; j < d.size(); j++) {
            Coefficient m;
            if (__builtin_mul_overflow(f, d[j], &m) || !add_to(p[shift + j], -m))
                return false;
        }
        if (top == 0)
            break;
    }
    // What is left below the divisor's degree has to be zero too, or the division was not exact.
    for (Coefficient c : p)
        if (c != 0)
            return false;
    trim(q);
    return true;
}

// Builds the full n by n matrix, then takes the determinant of its leading n - 1 by n - 1 part.
// The rows (3, +1), (1, +1), (2, +1) give the part [-1, 1 - t; t, -1] and delta = {1, -1, 1}. A
// zero determinant counts as success, with an empty delta.
bool alexander_polynomial(const std::vector<CrossingRow> &rows, Polynomial &delta, std::string &error)
{
    int n = static_cast<int>(rows.size());
    int size = n - 1;
    delta = {1};
    if (size <= 0)
        return true;
    // Rows and columns 0..n-1 stand for crossings and arcs 1..n; arc j
    // (index j - 1) leaves under passage j.
    std::vector<std::vector<Polynomial>> m(n, std::vector<Polynomial>(n));
    // Adds instead of assigning because the over arc can also be the incoming or outgoing arc:
    // with sign +1 and over equal to incoming, (1 - t) + t leaves 1.
    auto add_entry = [&](int row, int arc, Coefficient c0, Coefficient c1) {
        Polynomial &e = m[row][arc];
        if (e.size() < 2)
            e.resize(2, 0);
        e[0] += c0;
        e[1] += c1;
    };
    for (int k = 0; k < n; k++) {
        int outgoing = k;
        int incoming = (k + n - 1) % n;
        // The arc ending at under passage j has index j - 2, and adding n keeps the dividend from
        // going negative: with n = 3, target 1 gives index 2 and target 3 gives index 1.
        int over = (rows[k].over_target - 2 + n) % n;
        add_entry(k, over, 1, -1);
        if (rows[k].sign > 0) {
            add_entry(k, incoming, 0, 1);
            add_entry(k, outgoing, -1, 0);
        } else {
            add_entry(k, incoming, -1, 0);
            add_entry(k, outgoing, 0, 1);
        }
    }
    for (auto &row : m)
        for (Polynomial &e : row)
            trim(e);

    int sign = 1;
    Polynomial previous = {1};
    // Bareiss elimination: the division by the previous pivot is exact in Z[t], which avoids
    // fractions and holds down the growth of the coefficients.
    for (int k = 0; k < size; k++) {
        int pivot = k;
        while (pivot < size && m[pivot][k].empty())
            pivot++;
        // No pivot in this column means that the determinant is zero.
        if (pivot == size) {
            delta.clear();
            return true;
        }
        if (pivot != k) {
            std::swap(m[pivot], m[k]);
            sign = -sign;
        }
        for (int i = k + 1; i < size; i++) {
            for (int j = k + 1; j < size; j++) {
                Polynomial t, q;
                if (!cross_difference(m[k][k], m[i][j], m[i][k], m[k][j], t) || !exact_divide(t, previous, q)) {
                    error = "coefficients too large";
                    return false;
                }
                m[i][j] = std::move(q);
            }
            // Cleared after the j loop, since each pass of that loop reads m[i][k].
            m[i][k].clear();
        }
        previous = m[k][k];
    }
    delta = m[size - 1][size - 1];
    if (sign < 0)
        for (Coefficient &c : delta)
            c = -c;
    // Removes the unit factor: {0, -1, 1, -1} first becomes {-1, 1, -1}, then {1, -1, 1} by the
    // sign change below.
    size_t low = 0;
    while (low < delta.size() && delta[low] == 0)
        low++;
    delta.erase(delta.begin(), delta.begin() + static_cast<long>(low));
    if (!delta.empty() && delta[0] < 0)
        for (Coefficient &c : delta)
            c = -c;
    return true;
}

// Horner's rule from the highest coefficient: {1, -1, 1} at -1 runs through 1, -2, 3. An empty
// delta gives 0, and value is left untouched on overflow.
bool evaluate_absolute(const Polynomial &delta, long long n, Coefficient &value)
{
    Coefficient v = 0;
    for (size_t i = delta.size(); i-- > 0;) {
        if (__builtin_mul_overflow(v, static_cast<Coefficient>(n), &v) || !add_to(v, delta[i]))
            return false;
    }
    value = v < 0 ? -v : v;
    return true;
}

// Digits are made by hand because printf has no conversion for __int128. A negative c gives
// negative remainders, flipped one at a time, so c itself is not negated: -37 yields 7, then 3,
// then the minus sign.
std::string coefficient_text(Coefficient c)
{
    if (c == 0)
        return "0";
    bool negative = c < 0;
    std::string digits;
    while (c != 0) {
        int d = static_cast<int>(c % 10);
        digits.insert(digits.begin(), static_cast<char>('0' + (d < 0 ? -d : d)));
        c /= 10;
    }
    return negative ? "-" + digits : digits;
}

// The polynomial in t as an algebra program reads it.
static std::string polynomial_text(const Polynomial &p)
{
    // Expects trimmed input, since {0, 0} would come out as an empty text. {1, -1, 1} becomes
    // 1-1*t^1+1*t^2.
    if (p.empty())
        return "0";
    std::string s;
    for (size_t i = 0; i < p.size(); i++) {
        if (p[i] == 0)
            continue;
        if (!s.empty())
            s += p[i] < 0 ? "-" : "+";
        else if (p[i] < 0)
            s += "-";
        Coefficient a = p[i] < 0 ? -p[i] : p[i];
        s += coefficient_text(a);
        if (i > 0)
            s += "*t^" + std::to_string(i);
    }
    return s;
}

// The minor's matrix entries as rows of polynomial texts.
static std::vector<std::vector<std::string>> matrix_texts(const std::vector<CrossingRow> &rows)
{
    // Repeats the row rules of alexander_polynomial, so the two must change together. Rows are
    // built n wide because over and incoming can be the last column, which is then left out of the
    // texts.
    int n = static_cast<int>(rows.size());
    std::vector<std::vector<std::string>> texts;
    for (int k = 0; k + 1 < n; k++) {
        std::vector<Polynomial> row(n, Polynomial{0, 0});
        int over = (rows[k].over_target - 2 + n) % n;
        int incoming = (k + n - 1) % n;
        row[over][0] += 1, row[over][1] -= 1;
        if (rows[k].sign > 0)
            row[incoming][1] += 1, row[k][0] -= 1;
        else
            row[incoming][0] -= 1, row[k][1] += 1;
        std::vector<std::string> line;
        for (int j = 0; j + 1 < n; j++) {
            trim(row[j]);
            line.push_back(polynomial_text(row[j]));
        }
        texts.push_back(line);
    }
    return texts;
}

static void write_maple(const std::vector<CrossingRow> &rows, FILE *out)
{
    auto texts = matrix_texts(rows);
    fprintf(out, "with(LinearAlgebra):\n");
    if (texts.empty()) {
        fprintf(out, "p := 1:\n");
    } else {
        fprintf(out, "A := Matrix([");
        for (size_t i = 0; i < texts.size(); i++) {
            fprintf(out, "%s[", i ? ",\n" : "");
            for (size_t j = 0; j < texts[i].size(); j++)
                fprintf(out, "%s%s", j ? "," : "", texts[i][j].c_str());
            fprintf(out, "]");
        }
        fprintf(out, "]):\np := Determinant(A):\n");
    }
    // The script divides out the lowest power of t itself. It does not fix the sign of p; abs
    // covers just the value at t = -1.
    fprintf(out, "p := factor(expand(p / t^ldegree(expand(p), t))):\n"
                 "printf(\"Quorvane poly is [%%a]\\n\", p):\n"
                 "printf(\"Quorvane Det = %%d\\n\", abs(eval(p, t = -1))):\nquit;\n");
}

static void write_mathematica(const std::vector<CrossingRow> &rows, FILE *out)
{
    auto texts = matrix_texts(rows);
    if (texts.empty()) {
        fprintf(out, "p = 1;\n");
    } else {
        fprintf(out, "a = {");
        for (size_t i = 0; i < texts.size(); i++) {
            fprintf(out, "%s{", i ? ",\n" : "");
            for (size_t j = 0; j < texts[i].size(); j++)
                fprintf(out, "%s%s", j ? "," : "", texts[i][j].c_str());
            fprintf(out, "}");
        }
        fprintf(out, "};\np = Det[a];\n");
    }
    fprintf(out, "p = Factor[Expand[p / t^Exponent[p, t, Min]]];\n"
                 "Print[\"Quorvane poly is \", {p}];\n"
                 "Print[\"Quorvane Det = \", Abs[p /. t -> -1]];\nExit[];\n");
}

static int usage(FILE *out)
{
    fprintf(out, "usage: QV-alex -numeric N | -maple | -mathm  < crossing-data\n");
    return 2;
}

// Exit status 2 means bad arguments, 1 bad data or overflow, 0 success. Messages go to out as
// well, and the arguments are checked before the input is read.
int alexander_main(int argc, char **argv, FILE *in, FILE *out)
{
    if (argc < 2)
        return usage(out);
    std::vector<CrossingRow> rows;
    std::string error;
    bool numeric = strcmp(argv[1], "-numeric") == 0;
    long long at = 0;
    if (numeric) {
        char *end = nullptr;
        // argc is tested first, so argv[2] exists when strtoll runs. The end pointer then rejects
        // trailing text such as 12x and an empty word.
        if (argc < 3 || (at = strtoll(argv[2], &end, 10), *end != '\0' || end == argv[2]))
            return usage(out);
    } else if (strcmp(argv[1], "-maple") != 0 && strcmp(argv[1], "-mathm") != 0) {
        return usage(out);
    }
    if (!read_crossing_data(in, rows, error)) {
        fprintf(out, "QV-alex: %s\n", error.c_str());
        return 1;
    }
    if (!numeric) {
        if (argv[1][2] == 'a')
            write_maple(rows, out);
        else
            write_mathematica(rows, out);
        return 0;
    }
    Polynomial delta;
    Coefficient value;
    if (!alexander_polynomial(rows, delta, error) || !evaluate_absolute(delta, at, value)) {
        // evaluate_absolute sets no reason, so an empty error here means that the evaluation
        // overflowed.
        fprintf(out, "QV-alex: %s\n", error.empty() ? "value too large" : error.c_str());
        return 1;
    }
    fprintf(out, "# coefficients:");
    for (Coefficient c : delta)
        fprintf(out, " %s", coefficient_text(c).c_str());
    fprintf(out, "\n%s\n", coefficient_text(value).c_str());
    return 0;
}

}  // namespace qvalex
