// The shipped knot-distance files (basic/tDistvalues3.dat and its gzip
// form) against what is known of crossing changes, independently of the
// tangle solver that made them: the relation is symmetric and irreflexive
// and leaves the empty and non-rational slots alone; a crossing change
// moves the signature by at most 2 (signatures from the fractions); and
// the unknot's neighbours among the catalogue knots up to 8 crossings are
// exactly the knots of unknotting number one.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "constructors/knot_distance/knot_distance.h"
#include "constructors/knot_distance/rational_table.h"

using namespace knot_distance;

namespace {

constexpr int FILE_BYTES = TABLE_SLOTS * TABLE_SLOTS / 8;

std::string home_file(const char *name)
{
    return std::string(QV_FUZZ_HOME) + "/basic/" + name;
}

std::string plain_bytes()
{
    std::ifstream in(home_file("tDistvalues3.dat"), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string gzip_bytes()
{
    gzFile g = gzopen(home_file("tDistvalues3.dat.gz").c_str(), "rb");
    std::string out;
    if (!g)
        return out;
    char chunk[65536];
    int n;
    while ((n = gzread(g, chunk, sizeof chunk)) > 0)
        out.append(chunk, (size_t)n);
    gzclose(g);
    return out;
}

bool bit(const std::string &bytes, int i, int j)
{
    long k = (long)i * TABLE_SLOTS + j;
    return (bytes[(size_t)(k / 8)] >> (k % 8)) & 1;
}

// The signature of the two-bridge knot N(p/q), p odd: the sum over
// i = 1 .. p-1 of (-1)^floor(i q / p) with q taken odd.
int signature(int p, int q)
{
    if (q % 2 == 0)
        q -= p;
    int s = 0;
    for (int i = 1; i < p; ++i) {
        long long f = (long long)i * q;
        long long fl = f >= 0 ? f / p : -((-f + p - 1) / p);
        s += fl % 2 == 0 ? 1 : -1;
    }
    return s;
}

struct KnotDistanceFile : ::testing::Test {
    static void SetUpTestSuite() { setup_rational_table(); }
};

} // namespace

TEST_F(KnotDistanceFile, BothFormsHoldOneSymmetricRelationOfTheRationalSlots)
{
    std::string plain = plain_bytes(), packed = gzip_bytes();
    ASSERT_EQ(plain.size(), (size_t)FILE_BYTES);
    ASSERT_EQ(packed, plain);
    int pairs = 0;
    for (int i = 0; i < TABLE_SLOTS; ++i) {
        EXPECT_FALSE(bit(plain, i, i)) << i;
        for (int j = 0; j < TABLE_SLOTS; ++j) {
            if (!bit(plain, i, j))
                continue;
            ASSERT_TRUE(bit(plain, j, i)) << i << " " << j;
            ASSERT_TRUE(slot_usable(i) && slot_usable(j)) << i << " " << j;
            pairs += i < j;
        }
    }
    // The trefoil 3/1 (slot 1) next to the unknot and 5/1 (slot 4), not
    // next to its mirror image 3/2 (slot 2).
    EXPECT_TRUE(bit(plain, 1, 0));
    EXPECT_TRUE(bit(plain, 1, 4));
    EXPECT_FALSE(bit(plain, 1, 2));
    EXPECT_GT(pairs, 10000);
}

TEST_F(KnotDistanceFile, NeighboursDifferInSignatureByAtMostTwo)
{
    std::string plain = plain_bytes();
    ASSERT_EQ(plain.size(), (size_t)FILE_BYTES);
    EXPECT_EQ(signature(3, 1), 2);
    EXPECT_EQ(signature(3, 2), -2);
    EXPECT_EQ(signature(5, 3), 0);
    EXPECT_EQ(signature(5, 1), 4);
    std::vector<int> sigma(TABLE_SLOTS, 0);
    for (int k = 0; k < TABLE_SLOTS; ++k)
        if (slot_usable(k))
            sigma[k] = signature(rational_table[k].p, rational_table[k].q);
    for (int i = 0; i < TABLE_SLOTS; ++i)
        for (int j = i + 1; j < TABLE_SLOTS; ++j)
            if (bit(plain, i, j)) {
                ASSERT_LE(std::abs(sigma[i] - sigma[j]), 2)
                    << rational_table[i].p << "/" << rational_table[i].q << " and " << rational_table[j].p << "/"
                    << rational_table[j].q;
            }
}

TEST_F(KnotDistanceFile, TheUnknotNeighboursTheKnotsOfUnknottingNumberOne)
{
    std::string plain = plain_bytes();
    ASSERT_EQ(plain.size(), (size_t)FILE_BYTES);
    // The two-bridge knots up to 8 crossings with unknotting number 1
    // (the others, 5.1, 7.1, 7.3, 7.4, 7.5, 8.2, 8.3, 8.4, 8.6, 8.8 and
    // 8.12, have unknotting number 2 or more).
    const std::set<std::string> one = {"3.1", "4.1", "5.2", "6.1", "6.2", "6.3", "7.2", "7.6",
                                       "7.7", "8.1", "8.7", "8.9", "8.11", "8.13", "8.14"};
    int seen = 0;
    for (int k = 1; k < 71; ++k) {
        if (!slot_usable(k))
            continue;
        std::string name;
        ASSERT_TRUE(knot_name(rational_table[k].p, rational_table[k].q, 0, name, nullptr));
        // "p/q  c.i" with "*" for a mirror image.
        std::string catalogue = name.substr(name.find("  ") + 2);
        if (!catalogue.empty() && catalogue.back() == '*')
            catalogue.pop_back();
        EXPECT_EQ(bit(plain, 0, k), one.count(catalogue) == 1) << name;
        ++seen;
    }
    EXPECT_EQ(seen, 2 + 1 + 4 + 5 + 14 + 21);
}
