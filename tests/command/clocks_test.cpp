// The small shared routines: rounding, the positive remainder, durations in
// words and the HSV conversion with its packed form.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "command/command.h"

namespace {

TEST(SmallRoutines, RoundToIntTakesHalvesAwayFromZero)
{
    struct Case {
        double x;
        int n;
    } cases[] = {{2.5, 3}, {-2.5, -3}, {0.5, 1}, {-0.5, -1}, {2.49, 2}, {-2.49, -2}, {0, 0}, {7, 7}, {-7.51, -8}};
    for (const Case &c : cases)
        EXPECT_EQ(round_to_int(c.x), c.n) << c.x;
}

TEST(SmallRoutines, RoundToIntStopsAtTheEndsOfTheIntRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        int n;
    } cases[] = {{1e30, INT_MAX},           {-1e30, INT_MIN},          {inf, INT_MAX},
                 {-inf, INT_MIN},           {2147483647.4, INT_MAX},   {2147483647.5, INT_MAX},
                 {2147483646.5, INT_MAX},   {-2147483647.5, INT_MIN},  {-2147483648.4, INT_MIN},
                 {-2147483646.5, -2147483647}, {std::nan(""), 0}};
    for (const Case &c : cases)
        EXPECT_EQ(round_to_int(c.x), c.n) << c.x;
    // A number word beyond the range keeps its real value and the end as
    // its integer.
    char word[] = "1000000000000000000000000000000.0";
    int32_t i = 0;
    double r = 0;
    EXPECT_EQ(parse_value(word, &i, &r), KIND_REAL);
    EXPECT_EQ(r, 1e30);
    EXPECT_EQ(i, INT_MAX);
}

TEST(SmallRoutines, PositiveModTakesTheSignOfTheDivisor)
{
    EXPECT_DOUBLE_EQ(positive_mod(-1, 360), 359);
    EXPECT_DOUBLE_EQ(positive_mod(361, 360), 1);
    EXPECT_DOUBLE_EQ(positive_mod(720, 360), 0);
    EXPECT_DOUBLE_EQ(positive_mod(5, -3), -1);
}

TEST(SmallRoutines, FormatDurationChoosesTheUnit)
{
    struct Case {
        double seconds;
        const char *text;
    } cases[] = {
        {0.25, "0.250000 seconds"}, {0.3, "0.30 seconds"},     {59.999, "60.00 seconds"},
        {60, "1.00 minutes"},       {3599, "59.98 minutes"},   {3600, "1.00 hours"},
        {86400 * 2, "2.00 days"},   {365.24 * 86400, "1.0000 years"},
    };
    for (const Case &c : cases) {
        char buffer[64];
        format_duration(buffer, c.seconds);
        EXPECT_STREQ(buffer, c.text) << c.seconds;
    }
}

TEST(SmallRoutines, FlattenNewlinesAndBlankCharacters)
{
    char text[] = "a\nb\n";
    flatten_newlines(text);
    EXPECT_STREQ(text, "a b");
    for (int c : {8, 9, 10, 13, 32})
        EXPECT_EQ(is_blank_char(c), 1) << c;
    for (int c : {0, 11, 12, (int)'a'})
        EXPECT_EQ(is_blank_char(c), 0) << c;
}

// Hue in degrees; the sector width comes from the constant 0.01666666, so
// a hue on a sector boundary lands just short of it.
TEST(SmallRoutines, HsvToRgbPacksTheIntegerParts)
{
    double r, g, b;
    EXPECT_EQ((unsigned)hsv_to_rgb(&r, &g, &b, 120, 1, 1), 0xFF00FF00u);
    EXPECT_GT(r, 0.0);
    EXPECT_LT(r, 1e-5);
    EXPECT_EQ(g, 1.0);
    EXPECT_EQ(b, 0.0);

    struct Case {
        double hue, saturation, value;
        unsigned packed;
    } cases[] = {
        {0, 1, 1, 0xFF0000FFu},       // red
        {60, 1, 1, 0xFF00FEFFu},      // yellow, green just below 255
        {240, 1, 1, 0xFFFF0000u},     // blue
        {-120, 1, 1, 0xFFFF0000u},    // a negative hue turns forwards
        {300, 1, 1, 0xFFFF00FEu},     // magenta, red just below 255
        {30, 0, 0.5, 0xFF7F7F7Fu},    // no saturation: grey
        {30, -1, 2, 0xFFFFFFFFu},     // value clamped to 1
        {0, 0.5, 1, 0xFF7F7FFFu},
        {120, 1, -1, 0xFF000000u},    // value clamped to 0
    };
    for (const Case &c : cases)
        EXPECT_EQ((unsigned)hsv_to_rgb(nullptr, nullptr, nullptr, c.hue, c.saturation, c.value), c.packed)
            << c.hue << " " << c.saturation << " " << c.value;
}

}  // namespace
