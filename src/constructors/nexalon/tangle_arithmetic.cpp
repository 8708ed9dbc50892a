// Continued fractions, convergents and closure checks of rational tangles
// (conventions in tangle_arithmetic.h).
#include "constructors/nexalon/tangle_arithmetic.h"

#include <cstdlib>

#include "constructors/nexalon/nexalon_errors.h"

namespace nexalon {

bool tcalc_underscores = false;

Int positive_mod(Int a, Int m)
{
    if (m < 0)
        m = -m;
    if (m == 0)
        return a;
    Int r = a % m;
    return r < 0 ? r + m : r;
}

bool congruent(Int a, Int b, Int m)
{
    if (m == 0)
        return a == b;
    return (a - b) % m == 0;
}

int FractionExpand(Int alpha, Int beta, Int *terms)
{
    Int a = alpha, b = beta;
    if (b == 0) {
        terms[0] = 0;
        terms[1] = -1;
        terms[2] = 1;
        return 3;
    }
    if (a == 0) {
        terms[0] = 0;
        return 1;
    }
    bool negate = (a < 0) != (b < 0);
    a = llabs(a);
    b = llabs(b);
    int n = 0;
    while (b != 0) {
        if (n >= EXPANSION_MAX - 1)
            NEXALON_FAIL("array length exceeded");
        terms[n++] = a / b;
        Int r = a % b;
        a = b;
        b = r;
    }
    if (n % 2 == 0) {
        if (terms[n - 1] < 2)
            NEXALON_FAIL("FractionExpand (): mistake (alpha = %lld, beta = %lld)", alpha, beta);
        if (n >= EXPANSION_MAX - 1)
            NEXALON_FAIL("array length exceeded");
        terms[n - 1] -= 1;
        terms[n++] = 1;
    }
    if (negate)
        for (int k = 0; k < n; ++k)
            terms[k] = -terms[k];
    return n;
}

// Terms from the last to the first: 0..9 as a digit, any other as "(%d)",
// every term after the first one written followed by '*'; when more terms
// are negative than positive, all are negated and "z" (the mirror) ends
// the text.  The infinity tangle is "i".
std::string rational_to_tcalc_string(Int p, Int q)
{
    if (p == 0 && q == 0)
        NEXALON_FAIL("rational_to_tcalc_string () called with arguments (0,0)");
    if (q == 0)
        return "i";
    Int terms[EXPANSION_MAX];
    int n = FractionExpand(p, q, terms);
    if (n < 1)
        NEXALON_FAIL("rational_to_tcalc_string (): bad value for length");
    int negative = 0, positive = 0;
    for (int k = 0; k < n; ++k) {
        if (terms[k] < 0)
            ++negative;
        else if (terms[k] > 0)
            ++positive;
    }
    bool mirror = negative > positive;
    std::string text;
    for (int k = n - 1; k >= 0; --k) {
        Int t = mirror ? -terms[k] : terms[k];
        if (t >= 0 && t <= 9)
            text += (t == 0 && tcalc_underscores) ? '_' : (char)('0' + t);
        else
            text += "(" + std::to_string(t) + ")";
        if (k != n - 1)
            text += '*';
    }
    if (mirror)
        text += 'z';
    return text;
}

std::string pair_string(Int p1, Int q1, Int p2, Int q2)
{
    return rational_to_tcalc_string(p1, q1) + rational_to_tcalc_string(p2, q2) + "s";
}

ConvergentPair convergents(const Int *a, int n)
{
    if (n % 2 == 0 || n < 1)
        NEXALON_MISTAKE("n must be odd ");
    // Denominators P and numerators Q, two at a time.
    Int p_prev = 0, q_prev = 1;  // P(-1), Q(-1)
    Int p = 1, q = a[0];         // P(0), Q(0)
    for (int k = 1; k < n; ++k) {
        Int p_next = p * a[k] + p_prev;
        Int q_next = q * a[k] + q_prev;
        p_prev = p, q_prev = q;
        p = p_next, q = q_next;
    }
    if (q_prev * p - q * p_prev != 1)
        NEXALON_MISTAKE("Math abxy mistake ");
    return {q, p, q_prev, p_prev};
}

Int modular_inverse(Int a, Int b)
{
    if (b == 0)
        return (a == 1 || a == -1) ? a : -9;
    Int m = llabs(b);
    if (m == 1)
        return 1;
    // Extended Euclid on (a mod m, m): the inverse is unique in 1..m-1.
    Int r0 = m, r1 = positive_mod(a, m), s0 = 0, s1 = 1;
    while (r1 != 0) {
        Int quotient = r0 / r1;
        Int r2 = r0 - quotient * r1, s2 = s0 - quotient * s1;
        r0 = r1, r1 = r2;
        s0 = s1, s1 = s2;
    }
    if (r0 != 1)
        return -9;
    return positive_mod(s0, m);
}

// N(p/q + r/s) is S(D, W) with D = p s + q r and W = k r + j s, where
// j q - k p = 1.
int sum_check(Int p, Int q, Int r, Int s, Int t, Int u)
{
    Int j, k;
    if (p == 0 && (q == 1 || q == -1)) {
        j = q;
        k = 0;
    } else {
        j = modular_inverse(q, p);
        if (j < -1 || p == 0 || (j * q - 1) % p != 0)
            NEXALON_MISTAKE(" pd-qj != -1");
        k = (j * q - 1) / p;
    }
    Int D = p * s + q * r;
    Int W = k * r + j * s;
    if (D < 0) {
        W = -W;
        D = -D;
    }
    if (t < 0)
        u = -u;
    if (D == 0)
        return (t == 0 && llabs(u) == 1 && llabs(W) == 1) ? 1 : -8;
    Int m = llabs(t);
    if (m == D && (congruent(u, W, m) || congruent(u * W, 1, m)))
        return 1;
    return -8;
}

int expansion_sum_check(Int a, Int b, Int c, Int d, Int h, const std::vector<Int> &x, Int r, Int s, Int t, Int u)
{
    Int e[EXPANSION_MAX];
    int n = FractionExpand(r, s, e);
    int m = (int)x.size();
    std::vector<Int> cf;
    for (int k = n - 1; k >= 1; --k)
        cf.push_back(e[k]);
    cf.push_back(e[0] - (m > 0 ? x[0] : 0));
    for (int k = 1; k < m; ++k)
        cf.push_back(-x[k]);
    cf.push_back(h);
    cf.push_back(0);
    ConvergentPair cp = convergents(cf.data(), (int)cf.size());
    if (cp.prev_num != 1 && cp.prev_num != -1)
        return -9;
    return sum_check(a, b, c + d * cp.prev_num * cp.num, d, t, u);
}

} // namespace nexalon
