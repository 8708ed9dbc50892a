// The rational-knot table (layout in rational_table.h).
//
// Knots up to 10 crossings, in the order of the standard knot table, are
// given below by their Conway notations a1 a2 ... an (the continued
// fraction a1 + 1/(a2 + ...) = p/q; source: the Conway notations of the
// two-bridge knots in the standard (Alexander-Briggs-Rolfsen) knot table,
// as tabulated in the literature; the order is that of the same table,
// whose Dowker-Thistlethwaite codes the tests check the determinants
// against).  The catalogue knot's slot holds p/q' with q' = q^-1 (mod p)
// for odd n and q' = -q for even n, its mirror image's slot -q'^-1 or
// q^-1; every q is taken in 1..p-1.  Knots with 11 to 13 crossings are
// generated: the compositions a0 + ... + a(m-1) of the crossing number of
// odd length m, by length and then lexicographically, give the fractions
// [a0; a1, ..., a(m-1)]; each knot (p odd) is taken with the first
// fraction that names it.
#include "constructors/knot_distance/rational_table.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "constructors/knot_distance/knot_distance.h"

namespace knot_distance {

Slot rational_table[TABLE_SLOTS];
uint16_t name_p[NAME_RECORDS + 1];
uint16_t name_q[NAME_RECORDS + 1];
uint8_t name_catalogue[NAME_RECORDS + 1];
uint8_t name_crossings[NAME_RECORDS + 1];
uint16_t name_bucket_start[NAME_BUCKETS];

namespace {

// A knot of the standard table: its Conway notation, or (not rational)
// its determinant.
struct TableKnot {
    int crossings, index;
    const char *conway;
    int determinant;
};

const TableKnot table_knots[] = {
#include "constructors/knot_distance/standard_two_bridge_knots.inc"
};

// The first slot of each crossing number's group and the slot after it.
struct Group {
    int crossings, first, end;
};
const Group groups[] = {{0, 0, 1},       {3, 1, 3},       {4, 3, 4},       {5, 4, 8},      {6, 8, 13},
                        {7, 16, 30},     {8, 32, 71},     {9, 80, 128},    {10, 146, 231}, {11, 277, 459},
                        {12, 459, 800},  {13, 800, 1504}};

// Catalogue names beyond the standard table: fraction, crossings, index,
// mirror.
struct ExtraName {
    int p, q, crossings, index;
    bool mirror;
};
const ExtraName extra_names[] = {{11, 1, 11, 1, false},  {11, 10, 11, 1, true}, {13, 1, 13, 1, false},
                                 {13, 12, 13, 1, true},  {19, 17, 11, 2, false}, {21, 19, 12, 2, false},
                                 {23, 21, 13, 2, false}};

struct NameRecord {
    int p, q, catalogue, crossings;
    bool mirror;
};

long long pmod(long long a, long long m)
{
    long long r = a % m;
    return r < 0 ? r + m : r;
}

int inverse_mod(int q, int p)
{
    for (int i = 1; i < p; ++i)
        if (pmod((long long)q * i, p) == 1 % p)
            return i;
    return 1;
}

bool same_knot(int p, int q1, int q2)
{
    return pmod((long long)q1 - q2, p) == 0 || pmod((long long)q1 * q2 - 1, p) == 0;
}

// [a0; a1, ..., a(n-1)] as p/q.
void continued_fraction(const std::vector<int> &a, int &p, int &q)
{
    long long num = a.back(), den = 1;
    for (int k = (int)a.size() - 2; k >= 0; --k) {
        long long n2 = a[k] * num + den;
        den = num;
        num = n2;
    }
    p = (int)num;
    q = (int)den;
}

[[noreturn]] void table_broken(const char *what)
{
    fprintf(stderr, "KnotDistance: the built-in knot table is inconsistent (%s)\n", what);
    abort();
}

// The compositions of rest into parts parts after prefix, in
// lexicographic order.
void compositions(int rest, int parts, std::vector<int> &prefix, std::vector<std::vector<int>> &out)
{
    if (parts == 1) {
        prefix.push_back(rest);
        out.push_back(prefix);
        prefix.pop_back();
        return;
    }
    for (int x = 1; x <= rest - (parts - 1); ++x) {
        prefix.push_back(x);
        compositions(rest - x, parts - 1, prefix, out);
        prefix.pop_back();
    }
}

// The compositions of n of odd length, by length, then lexicographically.
void odd_compositions(int n, std::vector<std::vector<int>> &out)
{
    std::vector<int> prefix;
    for (int length = 1; length <= n; length += 2)
        compositions(n, length, prefix, out);
}

void fill_group(const Group &g, std::vector<NameRecord> &names)
{
    int k = g.first;
    auto put = [&](int p, int q, int catalogue, bool mirror) {
        if (k >= g.end)
            table_broken("group overflow");
        rational_table[k++] = {p, q};
        if (q != NON_RATIONAL_Q)
            names.push_back({p, q, catalogue, g.crossings, mirror});
    };
    if (g.crossings == 0) {
        put(1, 1, 0, false);
    } else if (g.crossings <= 10) {
        for (const TableKnot &t : table_knots) {
            if (t.crossings != g.crossings)
                continue;
            if (!t.conway) {
                put(t.determinant, NON_RATIONAL_Q, 0, false);
                put(t.determinant, NON_RATIONAL_Q, 0, false);
                continue;
            }
            std::vector<int> a;
            for (const char *s = t.conway; *s;) {
                char *end;
                a.push_back((int)strtol(s, &end, 10));
                s = end;
                while (*s == ' ')
                    ++s;
            }
            int p, q;
            continued_fraction(a, p, q);
            int inverse = inverse_mod(q % p, p);
            int first, second;
            if (a.size() % 2 == 1)
                first = inverse, second = p - inverse;
            else
                first = p - q % p, second = inverse;
            if (p == 1)
                first = second = 1;
            put(p, first, t.index, false);
            if (!same_knot(p, first, second))
                put(p, second, t.index, true);
        }
    } else {
        std::vector<std::vector<int>> comps;
        odd_compositions(g.crossings, comps);
        for (const std::vector<int> &c : comps) {
            int p, q;
            continued_fraction(c, p, q);
            if (p % 2 == 0)
                continue;
            bool seen = false;
            for (int j = g.first; j < k && !seen; ++j)
                seen = rational_table[j].p == p && same_knot(p, rational_table[j].q, q);
            if (!seen)
                put(p, q, 0, false);
        }
    }
    if (k != g.end)
        table_broken("group underfilled");
}

} // namespace

void setup_rational_table()
{
    for (Slot &s : rational_table)
        s = {0, 0};
    std::vector<NameRecord> names;
    for (const Group &g : groups)
        fill_group(g, names);
    if ((int)names.size() != NAME_RECORDS)
        table_broken("name count");
    for (const ExtraName &e : extra_names)
        for (NameRecord &r : names)
            if (r.p == e.p && r.q == e.q) {
                r.catalogue = e.index;
                r.mirror = e.mirror;
            }
    int n = 0;
    for (int b = 0; b < NAME_BUCKETS; ++b) {
        name_bucket_start[b] = (uint16_t)n;
        for (const NameRecord &r : names)
            if ((r.q % r.p) % NAME_BUCKETS == b) {
                name_p[n] = (uint16_t)r.p;
                name_q[n] = (uint16_t)r.q;
                name_catalogue[n] = (uint8_t)r.catalogue;
                name_crossings[n] = (uint8_t)(r.crossings | (r.mirror ? NAME_MIRROR_BIT : 0));
                ++n;
            }
    }
    name_p[n] = name_q[n] = 0;
    name_catalogue[n] = name_crossings[n] = 0;
}

bool slot_usable(int k)
{
    if (k < 0 || k >= TABLE_SLOTS)
        return false;
    const Slot &s = rational_table[k];
    return !(s.p == 0 && s.q == 0) && s.q != NON_RATIONAL_Q;
}

int Nxings(int p, int q)
{
    if (p == 0 && q == 0)
        kd_fail("Nxings called with 0, 0");
    if (p == 0 || q == 0)
        return 0;
    long long a = llabs((long long)p), b = llabs((long long)q);
    if (b == 1)
        return a == 1 ? 0 : (int)a;
    long long sum = 0;
    for (int steps = 0; b != 0; ++steps) {
        if (steps > 1022)
            kd_fail("mistake in Nxings()");
        sum += a / b;
        long long r = a % b;
        a = b;
        b = r;
    }
    return (int)sum;
}

int table_lookup(int &A, int &B)
{
    // No knot of the table has the most negative int in its fraction, and
    // it has no negative.
    if (A == INT_MIN || B == INT_MIN)
        kd_fail("Rational knot %d/%d not found in database", A, B);
    if (A < 0) {
        fprintf(stderr, "Changing %d/%d to %d/%d\n", A, B, -A, -B);
        A = -A;
        B = -B;
    }
    for (int k = 0; k < TABLE_SLOTS; ++k) {
        if (!slot_usable(k))
            continue;
        const Slot &s = rational_table[k];
        if ((long long)s.p * B == (long long)s.q * A)
            return k;
        if (s.p == A && (pmod((long long)B - s.q, A) == 0 || pmod((long long)s.q * B - 1, A) == 0)) {
            fprintf(stderr, "Changing %d/%d to %d/%d\n", A, B, A, s.q);
            B = s.q;
            return k;
        }
    }
    kd_fail("Rational knot %d/%d not found in database", A, B);
}

int find_knot_slot(int A, int B)
{
    for (int k = 0; k < TABLE_SLOTS; ++k) {
        if (!slot_usable(k))
            continue;
        const Slot &s = rational_table[k];
        if (s.p == A && (pmod((long long)B - s.q, A) == 0 || pmod((long long)B * s.q - 1, A) == 0))
            return k;
    }
    return -1;
}

static bool name_of(int p, int q, bool short_style, std::string &name, std::string *load, int flags)
{
    if (p <= 0 || q <= 0)
        return false;
    int bucket = (int)((q % p) % NAME_BUCKETS);
    int k = name_bucket_start[bucket];
    for (; name_p[k] != 0; ++k)
        if (name_p[k] == p && name_q[k] == q)
            break;
    if (name_p[k] == 0)
        return false;
    int catalogue = name_catalogue[k];
    int crossings = name_crossings[k] & ~NAME_MIRROR_BIT;
    bool mirror = name_crossings[k] & NAME_MIRROR_BIT;
    char text[64];
    if (catalogue == 0)
        snprintf(text, sizeof text, "S(%d,%d)", p, q);
    else if (short_style)
        snprintf(text, sizeof text, "%d/%d (%d.%d%s)", p, q, crossings, catalogue, mirror ? "*" : "");
    else
        snprintf(text, sizeof text, "%d/%d  %d.%d%s", p, q, crossings, catalogue, mirror ? "*" : "");
    name = text;
    if (load) {
        if ((flags & NAME_FLAG_CATALOGUE) && catalogue != 0)
            snprintf(text, sizeof text, "load %d.%d%s", crossings, catalogue, mirror ? ";refl z" : "");
        else
            snprintf(text, sizeof text, "tangle (%d/%d)", p, q);
        *load = text;
    }
    return true;
}

bool knot_name(int p, int q, int flags, std::string &name, std::string *load)
{
    return name_of(p, q, false, name, load, flags);
}

bool knot_name_short(int p, int q, std::string &name)
{
    return name_of(p, q, true, name, nullptr, 0);
}

} // namespace knot_distance
