// Conditions read from the link, the `until` success report, and the small
// shared routines (durations, rounding, remainders, HSV colours).
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "command/command.h"
#include "command/conditions.h"
#include "model/link.h"

namespace {

// Four beads: a square of side 2 in the plane z = 1, centred on (1, 3, 1).
class SquareLinkTest : public ::testing::Test {
protected:
    Vector beads[4] = {{0, 2, 1}, {2, 2, 1}, {2, 4, 1}, {0, 4, 1}};
    Vector *saved_positions = nullptr;
    int saved_count = 0;

    void SetUp() override
    {
        graphics_enabled = 0;
        program_running = 1;
        saved_positions = bead_positions;
        saved_count = bead_count;
        bead_positions = beads;
        bead_count = 4;
    }
    void TearDown() override
    {
        bead_positions = saved_positions;
        bead_count = saved_count;
    }

    std::string run(const char *line)
    {
        std::string copy = line;
        testing::internal::CaptureStdout();
        execute_command_line(copy.data());
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(SquareLinkTest, ExtentKeywordsReadTheBoundingBox)
{
    struct Case {
        const char *word;
        double value;
    } cases[] = {{"xmax", 2}, {"xmin", 0}, {"ymax", 4}, {"ymin", 2}, {"zmax", 1}, {"zmin", 1},
                 // The distance of a corner from the centre is sqrt 2.
                 {"ltdiameter", 2 * std::sqrt(2.0)}, {"gtdi", 2 * std::sqrt(2.0)}};
    for (const Case &c : cases) {
        double v = -99;
        EXPECT_EQ(if_keyword_value(c.word, &v), 1) << c.word;
        EXPECT_DOUBLE_EQ(v, c.value) << c.word;
    }
    EXPECT_EQ(run("if ymin == 2 then \"echo on the line y = 2\""), "on the line y = 2\n");
}

TEST_F(SquareLinkTest, UntilConditionsOnTheLink)
{
    EXPECT_EQ(run("until trialslimit 3"), "Trials limit set to 3 trials.\n");
    EXPECT_EQ(run("until Nbeads 4 \"echo wrong\""), "");
    EXPECT_EQ(run("until nbeadslt 5 \"echo wrong\""), "");
    EXPECT_EQ(run("until insphere 5 \"echo wrong\""), "");
    EXPECT_EQ(run("until gtdiameter 2 \"echo wrong\""), "");
    EXPECT_EQ(run("until ltdiameter 2 \"echo trial\""),
              "trial\ntrial\ntrial\nUntil operation `echo trial' aborted after 3 trials (0.0 seconds), condition "
              "not achieved.\n");
    run("until trialslimit 0");
}

TEST_F(SquareLinkTest, VerboseLoopsReportSuccess)
{
    run("until verbose 1");
    run("until once 1");
    run("until execute success \"echo success line\"");
    std::string out = run("until Nb 4 \"echo once\"");
    EXPECT_TRUE(std::regex_match(
        out, std::regex("once\nsuccess line\ncondition `Nb' achieved after [0-9.]+ seconds, 1 trials\n")))
        << out;
    run("until verbose 0");
    run("until once 0");
    run("until execute success");
}

TEST(SmallRoutinesTest, Durations)
{
    struct Case {
        double seconds;
        const char *text;
    } cases[] = {{0.25, "0.250000 seconds"}, {59.999, "60.00 seconds"}, {60, "1.00 minutes"},
                 {5400, "1.50 hours"},     {86400 * 3, "3.00 days"},     {86400 * 365.24 * 2, "2.0000 years"}};
    for (const Case &c : cases) {
        char buffer[64];
        format_duration(buffer, c.seconds);
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST(SmallRoutinesTest, RoundingAndRemainders)
{
    EXPECT_EQ(round_to_int(-2.5), -3);
    EXPECT_EQ(round_to_int(2.5), 3);
    EXPECT_EQ(round_to_int(-2.4), -2);
    EXPECT_DOUBLE_EQ(positive_mod(-1, 360), 359);
    EXPECT_DOUBLE_EQ(positive_mod(725, 360), 5);
    EXPECT_DOUBLE_EQ(positive_mod(1, -3), -2);
}

TEST(SmallRoutinesTest, HsvColours)
{
    double r, g, b;
    EXPECT_EQ((unsigned)hsv_to_rgb(&r, &g, &b, 120, 1, 1), 0xFF00FF00u);
    // The constant 0.01666666 leaves red a tiny positive number.
    EXPECT_GT(r, 0);
    EXPECT_LT(r, 1e-5);
    EXPECT_EQ((unsigned)hsv_to_rgb(nullptr, nullptr, nullptr, 0, 0, 0.5), 0xFF7F7F7Fu);
    EXPECT_EQ((unsigned)hsv_to_rgb(nullptr, nullptr, nullptr, -120, 1, 1), 0xFFFF0000u);
    // Hues far below zero still give a colour of the wheel.
    hsv_to_rgb(&r, &g, &b, -7200 - 240, 1, 1);
    for (double c : {r, g, b}) {
        EXPECT_GE(c, 0);
        EXPECT_LE(c, 1);
    }
}

} // namespace
