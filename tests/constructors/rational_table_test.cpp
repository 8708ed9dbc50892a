// The knot-distance program's rational-knot table: its groups against an
// enumeration of two-bridge knots made here, its order against the
// determinants of the standard knot table (computed from the
// Dowker-Thistlethwaite codes in knot_table_dt.txt), and its lookups and
// names.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "constructors/knot_distance/knot_distance.h"
#include "constructors/knot_distance/rational_table.h"

using namespace knot_distance;

namespace {

// The table is global and is built once for the whole suite, before the first test.
struct TableFixture : ::testing::Test {
    static void SetUpTestSuite() { setup_rational_table(); }
};
using RationalTable = TableFixture;

// The remainder in C++ takes the sign of the dividend, so -1 % 5 is -1; adding m and reducing
// again gives 4. The modulus must be positive.
long long pmod(long long a, long long m)
{
    return ((a % m) + m) % m;
}

// Adds up the quotients of Euclid's algorithm, which for a two-bridge knot p/q with 0 < q < p is
// its crossing number. For 5/3 they are 1, 1 and 2, so 4 crossings. It is kept apart from the
// program's own count, which it serves to check.
int crossing_sum(int p, int q)
{
    int sum = 0;
    while (q) {
        sum += p / q;
        int r = p % q;
        p = q;
        q = r;
    }
    return sum;
}

// Tries each candidate in turn, which is fast enough for these small p. For q = 2 and p = 5 it
// finds 3, as 6 leaves 1. It gives -1 if q and p share a factor, so callers pass coprime numbers.
int inverse(int q, int p)
{
    for (int i = 1; i < p; ++i)
        if (pmod((long long)q * i, p) == 1)
            return i;
    return p == 1 ? 1 : -1;
}

// The knot of p/q, mirror images apart: the smallest q of {q, q^-1}.
int knot_key(int p, int q)
{
    // A fraction and the one with the inverse q are the same knot. 7/5 and 7/3 both give 3, since
    // 5 * 3 = 15 leaves 1; the mirror image 7/2 gives 2.
    return std::min(q % p, inverse(q % p, p));
}

// The determinant of a knot from its Dowker-Thistlethwaite code: the
// colouring matrix (2 over - in - out per crossing) without a row and a
// column, by fraction-free elimination.
long long determinant_of_dt(const std::vector<int> &code)
{
    int n = (int)code.size();
    if (n == 0)
        return 1;
    // Labels along the knot run from 1 to 2n, so entry 0 stays unused. Crossing i pairs the odd
    // label 2i + 1 with the even label in the code, and a positive entry puts the odd one on top.
    std::vector<int> crossing_of(2 * n + 1), over(n);
    for (int i = 0; i < n; ++i) {
        int odd = 2 * i + 1, even = std::abs(code[i]);
        crossing_of[odd] = crossing_of[even] = i;
        over[i] = code[i] > 0 ? odd : even;
    }
    // Labels where the strand passes under, in ascending order. An arc ends at such a label, so
    // there are n arcs, numbered by the label that ends them.
    std::vector<int> under;
    for (int l = 1; l <= 2 * n; ++l)
        if (over[crossing_of[l]] != l)
            under.push_back(l);
    // The arc of a label is the one ending at the first under label not below it. Past the last
    // under label the strand runs on into arc 0, hence the remainder.
    auto arc_of = [&](int label) {
        return (int)(std::lower_bound(under.begin(), under.end(), label) - under.begin()) % n;
    };
    std::vector<std::vector<long long>> m(n, std::vector<long long>(n, 0));
    for (int i = 0; i < n; ++i) {
        // The under label is the partner of the over label at the same crossing.
        int u = over[i] == 2 * i + 1 ? std::abs(code[i]) : 2 * i + 1;
        int k = (int)(std::find(under.begin(), under.end(), u) - under.begin());
        // The entries are added and not set, because two of the three arcs at a crossing may be
        // the same one. For the trefoil, code 4 6 2, the first row is 2, -1, -1.
        m[i][arc_of(over[i])] += 2;
        m[i][k % n] -= 1;
        m[i][(k + 1) % n] -= 1;
    }
    // Bareiss on the minor without row 0 and column 0.
    int size = n - 1;
    // Each row of the full matrix sums to 0, so its determinant is 0 and the minor is needed. For
    // the trefoil the minor is 2, -1 / -1, 2, with determinant 3.
    std::vector<std::vector<long long>> a(size, std::vector<long long>(size));
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c)
            a[r][c] = m[r + 1][c + 1];
    long long previous = 1, sign = 1;
    for (int k = 0; k < size; ++k) {
        int pivot = k;
        // A zero pivot would spoil the next step's division, so a lower row is swapped in. If the
        // column has none, the determinant is 0.
        while (pivot < size && a[pivot][k] == 0)
            ++pivot;
        if (pivot == size)
            return 0;
        if (pivot != k) {
            std::swap(a[pivot], a[k]);
            sign = -sign;
        }
        // The division by the previous pivot leaves no remainder, so the numbers stay whole and
        // the last entry ends as the determinant. For the trefoil it is (2 * 2 - 1 * 1) / 1 = 3.
        for (int r = k + 1; r < size; ++r)
            for (int c = k + 1; c < size; ++c)
                a[r][c] = (a[r][c] * a[k][k] - a[r][k] * a[k][c]) / previous;
        previous = a[k][k];
    }
    // A single crossing leaves an empty minor, whose determinant is 1. The sign depends on the
    // numbering, so it is dropped.
    return std::llabs(sign * (size ? a[size - 1][size - 1] : 1));
}

struct TableKnot {
    int crossings, index;
    long long determinant;
};

// Reads one knot a line, a name such as 10.33 followed by its code, and keeps the order of the
// file, on which the order test depends.
std::vector<TableKnot> standard_knots()
{
    std::ifstream in(std::string(QV_CONSTRUCTOR_TEST_DATA) + "/knot_table_dt.txt");
    std::vector<TableKnot> knots;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string name;
        words >> name;
        std::vector<int> code;
        // Reading stops at the end of the line, so a name without numbers gives an empty code and
        // determinant 1.
        for (int v; words >> v;)
            code.push_back(v);
        size_t dot = name.find('.');
        knots.push_back({std::stoi(name.substr(0, dot)), std::stoi(name.substr(dot + 1)), determinant_of_dt(code)});
    }
    return knots;
}

// The knots of 9 and 10 crossings that are not two-bridge.
bool two_bridge(int crossings, int index)
{
    if (crossings == 9)
        return index <= 15 || (index >= 17 && index <= 21) || index == 23 || index == 26 || index == 27 ||
               index == 31;
    if (crossings == 10)
        return index <= 45;
    // Up to 8 crossings the knots that are not two-bridge are let through too, because the table
    // keeps marked slots for them.
    return true;
}

// The slots of one crossing number run from first up to but not including end. Between some groups
// lie unused slots, such as 13 to 15.
struct GroupRange {
    int crossings, first, end;
};
const GroupRange group_ranges[] = {{3, 1, 3},     {4, 3, 4},       {5, 4, 8},       {6, 8, 13},
                                   {7, 16, 30},   {8, 32, 71},     {9, 80, 128},    {10, 146, 231},
                                   {11, 277, 459}, {12, 459, 800}, {13, 800, 1504}};

} // namespace

TEST_F(RationalTable, EachGroupHoldsEveryKnotOfItsCrossingNumberOnceAndItsMirror)
{
    for (const GroupRange &g : group_ranges) {
        // The enumeration: knots p/q up to mirror image, and whether each
        // is amphichiral.
        std::map<std::pair<int, int>, bool> knots;
        // An even p would be a link of two components, so p goes over odd numbers. The largest p
        // with 13 crossings is 377, so 400 is high enough for the last group.
        for (int p = 3; p < 400; p += 2)
            for (int q = 1; q < p; ++q)
                if (std::gcd(p, q) == 1 && crossing_sum(p, q) == g.crossings) {
                    // The key is the same for a knot and its mirror image, so they share an entry.
                    // 5/2 and 5/3 both have knot key 2, so that knot is amphichiral and takes one
                    // slot; 3/1 and 3/2 have keys 1 and 2 and take two.
                    int key = std::min(knot_key(p, q), knot_key(p, p - q));
                    knots[{p, key}] = knot_key(p, q) == knot_key(p, p - q);
                }
        int slots_wanted = 0;
        for (auto &[k, amphichiral] : knots)
            slots_wanted += amphichiral ? 1 : 2;
        std::set<std::pair<int, int>> seen;
        int rational = 0;
        for (int k = g.first; k < g.end; ++k) {
            const Slot &s = rational_table[k];
            if (s.q == NON_RATIONAL_Q)
                continue;
            // This must hold before the crossing sum and the key are worked out, as both need a
            // proper reduced fraction.
            ASSERT_TRUE(s.p > 0 && s.q > 0 && s.q < s.p && std::gcd(s.p, s.q) == 1) << "slot " << k;
            EXPECT_EQ(crossing_sum(s.p, s.q), g.crossings) << "slot " << k;
            // Here the mirror image is not folded in, so a chiral knot and its mirror count as
            // two, but one knot written with q and with its inverse is caught.
            EXPECT_TRUE(seen.insert({s.p, knot_key(s.p, s.q)}).second) << "knot twice, slot " << k;
            ++rational;
        }
        // With no knot twice and the crossing number right in each slot, an equal count means that
        // none is missing.
        EXPECT_EQ(rational, slots_wanted) << g.crossings << " crossings";
    }
    int rational = 0, non_rational = 0, empty = 0;
    // This pass takes in the slots outside the groups too, such as slot 0 with 1/1. The three
    // counts add up to 1504, the end of the last group.
    for (const Slot &s : rational_table) {
        if (s.p == 0 && s.q == 0)
            ++empty;
        else if (s.q == NON_RATIONAL_Q)
            ++non_rational;
        else
            ++rational;
    }
    EXPECT_EQ(rational, 1408);
    EXPECT_EQ(non_rational, 18);
    EXPECT_EQ(empty, 78);
}

TEST_F(RationalTable, UpToTenCrossingsTheOrderIsTheStandardTables)
{
    std::vector<TableKnot> knots = standard_knots();
    // A file that cannot be opened gives no lines and no error, so the count is checked before the
    // loops, which would have nothing to compare.
    ASSERT_EQ(knots.size(), 250u);
    for (const GroupRange &g : group_ranges) {
        if (g.crossings > 10)
            continue;
        int k = g.first;
        for (const TableKnot &t : knots) {
            if (t.crossings != g.crossings || !two_bridge(t.crossings, t.index))
                continue;
            // Keeps a surplus of knots from running on into the next group.
            ASSERT_LT(k, g.end);
            const Slot &s = rational_table[k];
            // The p of a two-bridge knot is its determinant, and the marked slots carry the
            // determinant as well, so one comparison serves both.
            EXPECT_EQ(s.p, t.determinant) << t.crossings << "." << t.index << " at slot " << k;
            // A chiral knot's mirror image follows it, a knot that is not
            // two-bridge takes two slots too.
            bool two_slots = s.q == NON_RATIONAL_Q || knot_key(s.p, s.q) != knot_key(s.p, s.p - s.q);
            if (two_slots) {
                const Slot &m = rational_table[k + 1];
                EXPECT_EQ(m.p, s.p);
                if (s.q != NON_RATIONAL_Q)
                    EXPECT_EQ(knot_key(m.p, m.q), knot_key(s.p, s.p - s.q)) << "mirror at slot " << k + 1;
                else
                    EXPECT_EQ(m.q, NON_RATIONAL_Q);
            }
            k += two_slots ? 2 : 1;
        }
        // The walk must end exactly at the group's end, so no slot is left over.
        EXPECT_EQ(k, g.end) << g.crossings << " crossings";
    }
}

TEST_F(RationalTable, SlotsQuotedInTheLayout)
{
    const int quoted[][3] = {{0, 1, 1},    {1, 3, 1},     {2, 3, 2},     {3, 5, 3},     {4, 5, 1},
                             {5, 5, 4},    {6, 7, 5},     {7, 7, 4},     {8, 9, 7},     {9, 9, 5},
                             {10, 11, 4},  {11, 11, 7},   {12, 13, 8},   {16, 7, 1},    {17, 7, 6},
                             {18, 11, 9},  {19, 11, 6},   {28, 21, 8},   {29, 21, 13},  {277, 11, 1},
                             {278, 19, 10}, {279, 25, 17}, {280, 29, 22}, {281, 31, 25}, {282, 31, 26},
                             {1502, 377, 144}, {1503, 377, 233}};
    // Each row is slot, p and q. These pin down which of the equal fractions is stored, such as
    // 7/5 and not 7/3, which the tests by key cannot tell.
    for (const auto &q : quoted) {
        EXPECT_EQ(rational_table[q[0]].p, q[1]) << "slot " << q[0];
        EXPECT_EQ(rational_table[q[0]].q, q[2]) << "slot " << q[0];
    }
    // These slots lie in the gaps between the groups, several of them right at a group's end.
    for (int k : {13, 15, 30, 31, 71, 79, 128, 145, 231, 276})
        EXPECT_FALSE(slot_usable(k)) << k;
    const int non_rational[][2] = {{39, 21}, {48, 27}, {57, 33}, {59, 35}, {61, 37}, {63, 45}, {65, 3}, {67, 9},
                                   {69, 15}};
    // Both slots of the pair carry the same determinant and the mark in place of q.
    for (const auto &n : non_rational)
        for (int k : {n[0], n[0] + 1}) {
            EXPECT_EQ(rational_table[k].p, n[1]);
            EXPECT_EQ(rational_table[k].q, NON_RATIONAL_Q);
        }
}

TEST_F(RationalTable, CrossingNumbers)
{
    // For proper fractions this is the quotient sum: 5/2 gives 2 + 2 = 4. 1/1 is the exception,
    // with sum 1 but no crossings.
    EXPECT_EQ(Nxings(3, 1), 3);
    EXPECT_EQ(Nxings(5, 2), 4);
    EXPECT_EQ(Nxings(1, 1), 0);
    EXPECT_EQ(Nxings(7, 0), 0);
    EXPECT_EQ(Nxings(-7, 3), 5);
    // The call ends the process, so it is made in a child process and the test goes on.
    EXPECT_EXIT(Nxings(0, 0), ::testing::ExitedWithCode(1022 & 0xff), "Nxings called with 0, 0");
}

TEST_F(RationalTable, LookupsFindTheSameKnotWrittenAnotherWay)
{
    // The lookup first clears the signs, then tries the inverse q, with a note for each change.
    // -5/-2 becomes 5/2 and then 5/3, since 2 * 3 = 6 leaves 1 modulo 5; 3/-1 becomes 3/2 by
    // adding 3.
    struct Case {
        int A, B, slot, A_after, B_after;
        const char *note;
    } cases[] = {
        {-3, -1, 1, 3, 1, "Changing -3/-1 to 3/1\n"},
        {3, -1, 2, 3, 2, "Changing 3/-1 to 3/2\n"},
        {7, 3, 6, 7, 5, "Changing 7/3 to 7/5\n"},
        {7, 2, 7, 7, 4, "Changing 7/2 to 7/4\n"},
        {7, 5, 6, 7, 5, ""},
        {-5, -2, 3, 5, 3, "Changing -5/-2 to 5/2\nChanging 5/2 to 5/3\n"},
    };
    for (const Case &c : cases) {
        // The lookup rewrites its arguments to the stored fraction, so it gets copies and the case
        // stays as it was for the messages.
        int A = c.A, B = c.B;
        testing::internal::CaptureStderr();
        int slot = table_lookup(A, B);
        std::string note = testing::internal::GetCapturedStderr();
        EXPECT_EQ(slot, c.slot) << c.A << "/" << c.B;
        EXPECT_EQ(A, c.A_after);
        EXPECT_EQ(B, c.B_after);
        EXPECT_EQ(note, c.note);
    }
    // -2 is 3 modulo 5, which is the fraction stored in slot 3.
    EXPECT_EQ(find_knot_slot(5, -2), 3);
    EXPECT_EQ(find_knot_slot(21, 18), -1) << "a knot that is not rational is never found";
    // An even p is a link of two components and the table holds knots, so 4/1 cannot be found and
    // the lookup ends the run.
    int A = 4, B = 1;
    EXPECT_EXIT(table_lookup(A, B), ::testing::ExitedWithCode(1022 & 0xff), "Rational knot 4/1 not found in database");
}

TEST_F(RationalTable, Names)
{
    // A star marks the mirror image, which is loaded as the catalogue knot and then reflected.
    // Past 10 crossings some knots have a catalogue name, such as 11.2; 19/10 has none, so it is
    // written S(19,10) and loaded as a tangle.
    struct Case {
        int p, q;
        const char *name, *short_name, *load;
    } cases[] = {
        {3, 2, "3/2  3.1*", "3/2 (3.1*)", "load 3.1;refl z"},
        {3, 1, "3/1  3.1", "3/1 (3.1)", "load 3.1"},
        {5, 3, "5/3  4.1", "5/3 (4.1)", "load 4.1"},
        {7, 5, "7/5  5.2", "7/5 (5.2)", "load 5.2"},
        {21, 8, "21/8  7.7", "21/8 (7.7)", "load 7.7"},
        {65, 47, "65/47  10.33", "65/47 (10.33)", "load 10.33"},
        {11, 10, "11/10  11.1*", "11/10 (11.1*)", "load 11.1;refl z"},
        {13, 12, "13/12  13.1*", "13/12 (13.1*)", "load 13.1;refl z"},
        {19, 17, "19/17  11.2", "19/17 (11.2)", "load 11.2"},
        {21, 19, "21/19  12.2", "21/19 (12.2)", "load 12.2"},
        {23, 21, "23/21  13.2", "23/21 (13.2)", "load 13.2"},
        {19, 10, "S(19,10)", "S(19,10)", "tangle (19/10)"},
        {377, 144, "S(377,144)", "S(377,144)", "tangle (377/144)"},
    };
    for (const Case &c : cases) {
        std::string name, load, short_name;
        ASSERT_TRUE(knot_name(c.p, c.q, NAME_FLAG_CATALOGUE, name, &load)) << c.p << "/" << c.q;
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(load, c.load);
        ASSERT_TRUE(knot_name_short(c.p, c.q, short_name));
        EXPECT_EQ(short_name, c.short_name);
        // Without the catalogue flag every knot loads as a tangle.
        knot_name(c.p, c.q, 0, name, &load);
        EXPECT_EQ(load, "tangle (" + std::to_string(c.p) + "/" + std::to_string(c.q) + ")");
    }
    // Every knot up to 10 crossings has a catalogue name.
    for (int k = 1; k < 231; ++k)
        if (slot_usable(k)) {
            std::string name;
            ASSERT_TRUE(knot_name(rational_table[k].p, rational_table[k].q, 0, name, nullptr));
            // "S(" begins the name given to a knot without a catalogue entry.
            EXPECT_EQ(name.find("S("), std::string::npos) << name;
        }
    // A fraction that is no slot's leaves the text alone.
    std::string untouched = "before";
    // 7/3 is the same knot as the stored 7/5, but names are looked up by the exact fraction and
    // the inverse is not tried.
    EXPECT_FALSE(knot_name(7, 3, 0, untouched, nullptr));
    EXPECT_FALSE(knot_name_short(4, 1, untouched));
    EXPECT_EQ(untouched, "before");
}

TEST_F(RationalTable, NameBucketsHoldEveryRationalSlotOnce)
{
    int records = 0;
    for (int b = 0; b < NAME_BUCKETS; ++b) {
        // A bucket ends where the next one starts; the last has no successor and ends with the
        // records.
        int end = b + 1 < NAME_BUCKETS ? name_bucket_start[b + 1] : NAME_RECORDS;
        for (int k = name_bucket_start[b]; k < end; ++k) {
            // The bucket is worked out from q reduced by p, so a name lookup has to search this
            // one stretch of records.
            EXPECT_EQ((name_q[k] % name_p[k]) % NAME_BUCKETS, b);
            // The low seven bits hold the crossing number, so the top bit is masked off. For 1/1
            // the quotient sum is 1 while the knot has no crossings, hence the correction.
            EXPECT_EQ(name_crossings[k] & 0x7f, crossing_sum(name_p[k], name_q[k]) + (name_p[k] == 1 ? -1 : 0));
            ++records;
        }
    }
    EXPECT_EQ(records, NAME_RECORDS);
    // One entry past the last record has p = 0, which no real fraction has, and marks the end.
    EXPECT_EQ(name_p[NAME_RECORDS], 0);
}
