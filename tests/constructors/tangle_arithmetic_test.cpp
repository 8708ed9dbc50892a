// The solver's tangle arithmetic: continued fractions, convergents,
// inverses, closure checks and calculator strings, with the closure of a
// sum of two rational tangles computed here independently.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "constructors/nexalon/tangle_arithmetic.h"
#include "constructors/two_bridge_oracle.h"

using namespace nexalon;
using namespace two_bridge_oracle;

namespace {

// Copies only the n terms FractionExpand reports. The buffer needs EXPANSION_MAX entries because
// the callee writes into the caller's array.
std::vector<Int> expand(Int a, Int b)
{
    Int t[EXPANSION_MAX];
    int n = FractionExpand(a, b, t);
    return std::vector<Int>(t, t + n);
}

} // namespace

// Each result has an odd number of terms, so a last term may be split: 7/3 = [2, 3] becomes [2, 2,
// 1], since 3 = 2 + 1/1. The terms take the sign of the fraction as a whole, wherever the minus
// stands.
TEST(TangleArithmetic, ExpansionsAreOddAndKeepTheSigns)
{
    EXPECT_EQ(expand(7, 3), (std::vector<Int>{2, 2, 1}));
    EXPECT_EQ(expand(3, 1), (std::vector<Int>{3}));
    EXPECT_EQ(expand(5, 2), (std::vector<Int>{2, 1, 1}));
    EXPECT_EQ(expand(-7, 3), (std::vector<Int>{-2, -2, -1}));
    EXPECT_EQ(expand(7, -3), (std::vector<Int>{-2, -2, -1}));
    EXPECT_EQ(expand(-7, -3), (std::vector<Int>{2, 2, 1}));
    // A zero denominator still gives three terms: 0 + 1/(-1 + 1/1) is 1/0, whatever the numerator
    // was.
    EXPECT_EQ(expand(3, 0), (std::vector<Int>{0, -1, 1}));
    EXPECT_EQ(expand(0, 5), (std::vector<Int>{0}));
    EXPECT_EQ(expand(2, 7), (std::vector<Int>{0, 3, 2}));
}

TEST(TangleArithmetic, ConvergentsGiveTheFractionWithDeterminantOne)
{
    std::vector<Int> t = expand(7, 3);
    ConvergentPair c = convergents(t.data(), (int)t.size());
    EXPECT_EQ(c.num, 7);
    EXPECT_EQ(c.den, 3);
    // The terms 2, 2, 1 build up 2/1, 5/2, 7/3, so the pair before the last is 5/2.
    EXPECT_EQ(c.prev_num, 5);
    EXPECT_EQ(c.prev_den, 2);
    // Every fraction's last convergent is itself, and the pair has
    // determinant 1.
    for (Int p = -12; p <= 12; ++p)
        for (Int q = 1; q <= 12; ++q) {
            Int x, y;
            if (llabs(egcd(llabs(p), q, x, y)) != 1)
                continue;
            std::vector<Int> e = expand(p, q);
            ConvergentPair cp = convergents(e.data(), (int)e.size());
            // Cross-multiplied, so a numerator and denominator that are both negated still pass.
            EXPECT_EQ(cp.num * q, cp.den * p) << p << "/" << q;
            // The sign is +1 only because the length is odd; for 7/3 it is 5*3 - 7*2 = 1.
            EXPECT_EQ(cp.prev_num * cp.den - cp.num * cp.prev_den, 1);
        }
}

TEST(TangleArithmetic, ModularInverse)
{
    EXPECT_EQ(modular_inverse(3, 7), 5);
    // -9 is the answer when no inverse exists, here because 2 and 4 share a factor.
    EXPECT_EQ(modular_inverse(2, 4), -9);
    EXPECT_EQ(modular_inverse(-1, 7), 6);
    EXPECT_EQ(modular_inverse(5, 1), 1);
    // Modulo 0 only 1 and -1 have inverses, each its own.
    EXPECT_EQ(modular_inverse(1, 0), 1);
    EXPECT_EQ(modular_inverse(-1, 0), -1);
    EXPECT_EQ(modular_inverse(2, 0), -9);
    EXPECT_EQ(modular_inverse(4, -7), 2);
}

TEST(TangleArithmetic, SumCheckAgreesWithTheClosureOfTheSum)
{
    int checked = 0;
    for (Int p = -7; p <= 7; ++p)
        for (Int q = -5; q <= 5; ++q)
            for (Int r = -4; r <= 4; ++r)
                for (Int s = 1; s <= 4; ++s) {
                    Int x, y, D, W;
                    // test_closure comes last because it fills D and W, which the loops below
                    // need.
                    if (q == 0 || llabs(egcd(llabs(p), llabs(q), x, y)) != 1 ||
                        llabs(egcd(llabs(r), s, x, y)) != 1 || !test_closure(p, q, r, s, D, W))
                        continue;
                    // Compare against a few targets, the right one among them.
                    for (Int t : {D, D + 2, -D})
                        for (Int u = -3; u <= 3; ++u) {
                            // With t = 0 the pair 0/0 does go through, and must be refused like
                            // any other mismatch.
                            if (u == 0 && t != 0)
                                continue;
                            Int x2, y2;
                            if (t != 0 && llabs(egcd(llabs(t), llabs(u), x2, y2)) != 1)
                                continue;
                            // For 1/2 + 1/1 the oracle gives D = 3, W = -1; the target 3/2 matches
                            // because 2 - (-1) is divisible by 3.
                            bool want = same_two_bridge(D, W, t, u);
                            EXPECT_EQ(sum_check(p, q, r, s, t, u), want ? 1 : -8)
                                << p << "/" << q << " + " << r << "/" << s << " vs " << t << "/" << u;
                            ++checked;
                        }
                }
    // Guards against the skips above leaving the loops with nothing to compare.
    EXPECT_GT(checked, 1000);
    // Integers add: N(p/q + n) = N((p + n q)/q).
    EXPECT_EQ(sum_check(1, 2, 1, 1, 3, 2), 1);
    EXPECT_EQ(sum_check(1, 1, 2, 1, 3, 1), 1);
    EXPECT_EQ(sum_check(1, 1, 1, 1, 2, 1), 1);
}

TEST(TangleArithmetic, CalculatorStrings)
{
    EXPECT_EQ(rational_to_tcalc_string(3, 1), "3");
    // The terms are written last first, so 2, 2, 1 becomes 1, 2*, 2*.
    EXPECT_EQ(rational_to_tcalc_string(7, 3), "12*2*");
    EXPECT_EQ(rational_to_tcalc_string(1, 0), "i");
    // The string is built for 1/2, terms 0, 1, 1, and the closing z negates it.
    EXPECT_EQ(rational_to_tcalc_string(-1, 2), "11*0*z");
    // Terms of more than one digit go in parentheses.
    EXPECT_EQ(rational_to_tcalc_string(23, 2), "11*(11)*");
    EXPECT_EQ(rational_to_tcalc_string(-12, 1), "(12)z");
    EXPECT_EQ(pair_string(1, 1, 3, 1), "13s");
    // The flag is global, so it must be cleared again below. It replaces a zero term, not the 0
    // digit inside 10.
    tcalc_underscores = true;
    EXPECT_EQ(rational_to_tcalc_string(-1, 2), "11*_*z");
    EXPECT_EQ(rational_to_tcalc_string(10, 1), "(10)");
    EXPECT_EQ(rational_to_tcalc_string(2, 7), "23*_*");
    tcalc_underscores = false;
}

using TangleArithmeticDeathTest = ::testing::Test;

// EXPECT_EXIT runs each call in a child process, so the exit does not end the tests. An exit
// status keeps eight bits, hence the mask: 1022 is seen as 254.
TEST_F(TangleArithmeticDeathTest, FailuresEndTheRunWithTheErrorScript)
{
    Int t[EXPANSION_MAX];
    // F(33)/F(32) needs 30 partial quotients.
    EXPECT_EXIT(FractionExpand(3524578, 2178309, t), ::testing::ExitedWithCode(1022 & 0xff), "array length exceeded");
    EXPECT_EXIT(rational_to_tcalc_string(0, 0), ::testing::ExitedWithCode(1022 & 0xff),
                "rational_to_tcalc_string \\(\\) called with arguments \\(0,0\\)");
    Int even[2] = {2, 2};
    EXPECT_EXIT(convergents(even, 2), ::testing::ExitedWithCode(1022 & 0xff), "n must be odd");
}
