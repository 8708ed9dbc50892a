// The generator against an independent 64-bit evaluation of
// state' = 16807 state mod (2^31 - 1), its seeding, derived draws and the
// normal-deviate cache; the small routines kept with it.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <string>

#include "command/command.h"
#include "common/random.h"

namespace {

// Checks the shared generator state in rand_state against a reference that works in 64 bits, where
// a state below 2^31 times 16807 stays under 2^46 and cannot overflow. Tests set the state through
// sRand or directly, advance the reference by the same number of steps, and compare draws or the
// state left behind. As state and the cached normal deviate outlive a call, each sequence first
// sets the state it depends on. The last tests cover the seed command, a bit-index lookup and a
// counted reminder.
int64_t lehmer_step(int64_t s) { return s * 16807 % 2147483647; }

int64_t lehmer_after(int64_t s, int steps)
{
    for (int i = 0; i < steps; ++i)
        s = lehmer_step(s);
    return s;
}

}  // namespace

TEST(Random, StepsMatchTheMinimalStandardGenerator)
{
    rand_state = 1;
    EXPECT_EQ(rand_next(), 16807);
    EXPECT_EQ(rand_next(), 282475249);
    int64_t s = rand_state;
    for (int i = 0; i < 20000; ++i) {
        s = lehmer_step(s);
        ASSERT_EQ(rand_next(), s) << "step " << i;
    }
    // This state is -1 modulo 2^31 - 1, so its successor is 2147483647 - 16807 = 2147466840.
    rand_state = 2147483646;  // the largest state
    EXPECT_EQ(rand_next(), lehmer_step(2147483646));
}

TEST(Random, SeedingTakesTheMagnitudePlusTwoAndWarmsUp)
{
    sRand(5);
    // Seed 5 starts from state 5 + 2 = 7 and then takes 51 steps; the offset keeps seed 0 away
    // from state 0, which multiplication could never leave.
    EXPECT_EQ(rand_state, lehmer_after(7, 51));
    int32_t after_five = rand_state;
    sRand(-5);
    EXPECT_EQ(rand_state, after_five);
    sRand(0);
    EXPECT_EQ(rand_state, lehmer_after(2, 51));

    // Seeds whose magnitude plus two reaches the modulus stay in range and
    // keep moving.
    for (int seed : {2147483645, 2147483646, INT_MAX, INT_MIN, -INT_MAX}) {
        sRand(seed);
        int a = rand_next(), b = rand_next();
        EXPECT_GE(a, 1);
        EXPECT_LT(a, 2147483647);
        EXPECT_NE(a, b) << seed;
    }
}

TEST(Random, SeedReportPrintsSixValues)
{
    seed_report = 1;
    testing::internal::CaptureStdout();
    sRand(5);
    std::string out = testing::internal::GetCapturedStdout();
    seed_report = 0;
    int64_t s = lehmer_after(7, 51);
    std::string expected = "sRand:";
    for (int i = 0; i < 6; ++i) {
        s = lehmer_step(s);
        expected += " " + std::to_string(s);
    }
    EXPECT_EQ(out, expected + "\n");
}

TEST(Random, DerivedDrawsTakeOneStepEach)
{
    sRand(9);
    int64_t s = rand_state;
    s = lehmer_step(s);
    EXPECT_DOUBLE_EQ(rand_uniform(), s / 2147483647.0);
    s = lehmer_step(s);
    EXPECT_DOUBLE_EQ(rand_real(-2, 6), -2 + 8 * (s / 2147483647.0));
    s = lehmer_step(s);
    // The cast truncates the offset before the lower bound is added, so the upper bound is
    // excluded and a negative range still rounds towards its lower end.
    EXPECT_EQ(rand_integer(10, 20), 10 + (int)(10 * (s / 2147483647.0)));
    EXPECT_EQ(rand_state, s);
}

TEST(Random, IntegerBounds)
{
    sRand(1);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int v = rand_integer(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        seen.insert(v);
        int w = rand_integer(-5, 0);
        ASSERT_GE(w, -5);
        ASSERT_LT(w, 0);
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(rand_integer(3, 3), 3);
    // The state before the largest one: u is then just below 1, and the
    // result still below hi, even for the widest range.
    const int32_t before_largest = 739806647;
    rand_state = before_largest;
    EXPECT_EQ(rand_integer(0, 10), 9);
    EXPECT_EQ(rand_state, 2147483646);
    // The width 2^32 - 1 does not fit in an int. Scaled by u = 1 - 1/(2^31 - 1) it loses about 2,
    // giving the offset 4294967293 and so INT_MAX - 2.
    rand_state = before_largest;
    EXPECT_EQ(rand_integer(INT_MIN, INT_MAX), INT_MAX - 2);
}

TEST(Random, GaussianCacheAndMoments)
{
    sRand(4);
    double first = rand_gaussian();
    int32_t after_pair = rand_state;
    double second = rand_gaussian();
    EXPECT_EQ(rand_state, after_pair);  // the cached value costs no step
    EXPECT_NE(first, second);

    // rand_normal shares the cache, and sRand clears it.
    sRand(4);
    EXPECT_DOUBLE_EQ(rand_normal(10, 2), 10 + 2 * first);
    EXPECT_DOUBLE_EQ(rand_normal(-1, 3), -1 + 3 * second);
    // One draw leaves its partner cached; without the clearing, the draw after the reseed would
    // return second instead of first.
    sRand(4);
    rand_gaussian();
    sRand(4);
    EXPECT_DOUBLE_EQ(rand_gaussian(), first);

    // Polar method, checked by hand from the first accepted pair.
    sRand(4);
    double x, y, s;
    do {
        // The reference peeks at the coming value without changing the state, and rand_next then
        // makes that same step. Pairs outside the unit circle are rejected; y gives the first
        // deviate and x the cached one.
        x = 2 * (lehmer_step(rand_state) / 2147483647.0) - 1;
        rand_next();
        y = 2 * (lehmer_step(rand_state) / 2147483647.0) - 1;
        rand_next();
        s = x * x + y * y;
    } while (s >= 1);
    EXPECT_DOUBLE_EQ(first, y * sqrt(-2 * log(s) / s));
    EXPECT_DOUBLE_EQ(second, x * sqrt(-2 * log(s) / s));

    double sum = 0, sum2 = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        double g = rand_gaussian();
        sum += g;
        sum2 += g * g;
    }
    // With 20000 draws the standard error is about 0.007 for the mean and 0.01 for the mean
    // square, so 0.05 leaves ample room.
    EXPECT_NEAR(sum / n, 0.0, 0.05);
    EXPECT_NEAR(sum2 / n, 1.0, 0.05);
}

TEST(Random, SeedCommand)
{
    char line[] = "seed 5";
    execute_command_line(line);
    EXPECT_EQ(rand_state, lehmer_after(7, 51));
    char bare[] = "seed";
    execute_command_line(bare);
    EXPECT_EQ(rand_state, lehmer_after(2, 51));
    rand_state = 77;
    testing::internal::CaptureStdout();
    char bad[] = "seed nonsense";
    execute_command_line(bad);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** seed wants an integer, not `nonsense'\n");
    // A rejected argument must leave the state untouched, whereas a bare seed counts as seed 0.
    EXPECT_EQ(rand_state, 77);
}

// 31 is the answer for whatever is not a positive power of two, such as 0, 6 or -1, so it does not
// by itself mean that bit 31 is set.
TEST(SmallRoutines, SingleBitIndex)
{
    struct Case {
        int x, k;
    } cases[] = {{1, 0}, {2, 1}, {1 << 30, 30}, {6, 31}, {0, 31}, {-1, 31}, {INT_MIN, 31}, {3, 31}, {1 << 17, 17}};
    for (const Case &c : cases)
        EXPECT_EQ(single_bit_index(c.x), c.k) << c.x;
}

TEST(SmallRoutines, TypingNagCounts)
{
    const std::string hint = "\nMaybe you want to be typing into the command window?\n\n";
    int hints = 0, anger = 0;
    // The count lives across calls, so these numbers hold only if nothing called the routine
    // earlier in the process. Hints fall on calls 4, 9 and 14, the anger line on 13 alone.
    for (int call = 1; call <= 14; ++call) {
        testing::internal::CaptureStdout();
        typing_in_graphics_window_nag();
        std::string out = testing::internal::GetCapturedStdout();
        bool hinted = out.find(hint) != std::string::npos;
        bool angry = out.find("Approaching maximum anger level!") != std::string::npos;
        EXPECT_EQ(hinted, call % 5 == 4) << call;
        EXPECT_EQ(angry, call == 13) << call;
        hints += hinted;
        anger += angry;
    }
    EXPECT_EQ(hints, 3);
    EXPECT_EQ(anger, 1);
}
