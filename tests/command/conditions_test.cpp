// Conditions read from the link, the `until` success report, and HSV
// colours of hues far outside the wheel.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <sys/resource.h>

#include "command/command.h"
#include "command/conditions.h"
#include "command/text_checks.h"
#include "command/timers.h"
#include "model/link.h"

namespace {

// Four beads: a square of side 2 in the plane z = 1, centred on (1, 3, 1).
class SquareLinkTest : public ::testing::Test {
protected:
    // The global bead pointer is aimed at this member array, which lives only as long as the
    // fixture object.
    Vector beads[4] = {{0, 2, 1}, {2, 2, 1}, {2, 4, 1}, {0, 4, 1}};
    Vector *saved_positions = nullptr;
    int saved_count = 0;

    void SetUp() override
    {
        graphics_enabled = 0;
        program_running = 1;
        // The old pointer and count must be saved before they are overwritten, since TearDown has
        // no other source for them.
        saved_positions = bead_positions;
        saved_count = bead_count;
        bead_positions = beads;
        bead_count = 4;
    }
    void TearDown() override
    {
        // Without this the global would go on pointing into a destroyed fixture once the test
        // ends.
        bead_positions = saved_positions;
        bead_count = saved_count;
    }

    std::string run(const char *line)
    {
        // execute_command_line takes a writable buffer, so the literal is copied first.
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
        // A start value that no case expects shows up a keyword that reports success without
        // storing anything.
        double v = -99;
        EXPECT_EQ(if_keyword_value(c.word, &v), 1) << c.word;
        EXPECT_DOUBLE_EQ(v, c.value) << c.word;
    }
    // The same keyword goes through the whole command line here: ymin is 2, so the `then` line
    // runs.
    EXPECT_EQ(run("if ymin == 2 then \"echo on the line y = 2\""), "on the line y = 2\n");
}

TEST(IfKeywords, ClockWordsAreExactAndTmaxIsTheStoredDeadline)
{
    double saved_deadline = tmax_deadline, saved_base = timer_base;
    tmax_deadline = 1234.5;
    // T reads as the time since timer_base, so a base 1000 seconds ahead gives about -1000. The
    // bounds of -999 and -1001 leave room for the time that passes between the two clock readings.
    timer_base = elapsed_seconds() + 1000;  // a timer started in the future
    double v = 0;
    EXPECT_EQ(if_keyword_value("Tmax", &v), 1);
    // Tmax gives back the stored number itself, not the time left until it.
    EXPECT_EQ(v, 1234.5);
    EXPECT_EQ(if_keyword_value("T", &v), 1);
    EXPECT_LT(v, -999);
    EXPECT_GT(v, -1001);
    // Neither clock word is matched by abbreviation or in another case.
    for (const char *word : {"Tma", "tmax", "Tmaxi"}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(if_keyword_value(word, &v), 0) << word;
        EXPECT_NE(testing::internal::GetCapturedStdout().find("Unknown keyword `"), std::string::npos) << word;
    }
    tmax_deadline = saved_deadline;
    timer_base = saved_base;
}

TEST_F(SquareLinkTest, UntilConditionsOnTheLink)
{
    // The limit is what ends the last loop below, whose condition cannot come true because `echo`
    // does not change the link.
    EXPECT_EQ(run("until trialslimit 3"), "Trials limit set to 3 trials.\n");
    // These four conditions already hold for the square (4 beads, 4 < 5, diameter 2.83 > 2), so
    // the loop ends before its command runs once and prints nothing.
    EXPECT_EQ(run("until Nbeads 4 \"echo wrong\""), "");
    EXPECT_EQ(run("until nbeadslt 5 \"echo wrong\""), "");
    EXPECT_EQ(run("until insphere 5 \"echo wrong\""), "");
    EXPECT_EQ(run("until gtdiameter 2 \"echo wrong\""), "");
    // The diameter, 2.83, is not below 2, so the command runs until the limit of 3 trials.
    EXPECT_EQ(run("until ltdiameter 2 \"echo trial\""),
              "trial\ntrial\ntrial\nUntil operation `echo trial' aborted after 3 trials (0.0 seconds), condition "
              "not achieved.\n");
    // The limit outlives the command that set it, so it is put back to 0 for later tests.
    run("until trialslimit 0");
}

TEST_F(SquareLinkTest, VerboseLoopsReportSuccess)
{
    run("until verbose 1");
    // With `once` set the command runs one time even though the link already has its 4 beads;
    // hence "1 trials" in the report.
    run("until once 1");
    run("until execute success \"echo success line\"");
    std::string out = run("until Nb 4 \"echo once\"");
    // The order is the command's output, then the success line, then the report, which names the
    // condition as it was typed. The seconds vary from run to run, so only the text on both sides
    // of them is compared.
    EXPECT_TRUE(number_between(out, "once\nsuccess line\ncondition `Nb' achieved after ", " seconds, 1 trials\n"))
        << out;
    run("until verbose 0");
    run("until once 0");
    run("until execute success");
}

TEST_F(SquareLinkTest, ComparisonsTakeNumbersAndKeywords)
{
    // Calls if_compare directly with both branches given, so the captured text tells which one
    // ran. An operand with is_number false is looked up by its word: ymax is 4 and xmax is 2 on
    // the square.
    auto compare = [](IfOperand a, const char *op, IfOperand b) {
        testing::internal::CaptureStdout();
        if_compare(a, op, b, "echo then", "echo else");
        return testing::internal::GetCapturedStdout();
    };
    EXPECT_EQ(compare({.word = "ymax", .is_number = false}, "<", {.word = "5", .is_number = true, .value = 5}),
              "then\n");
    EXPECT_EQ(compare({.word = "3", .is_number = true, .value = 3}, ">=", {.word = "xmax", .is_number = false}),
              "then\n");
    EXPECT_EQ(compare({.word = "3", .is_number = true, .value = 3}, "==", {.word = "4", .is_number = true, .value = 4}),
              "else\n");
    // A word beginning "athi" against a negative value compares 1.08.
    EXPECT_EQ(compare({.word = "athing", .is_number = false}, "==", {.word = "-1", .is_number = true, .value = -1}),
              "else\n");
    EXPECT_EQ(compare({.word = "athing", .is_number = false}, ">", {.word = "-1", .is_number = true, .value = -1}),
              "then\n");
    // An unknown operator runs neither branch; only the two complaints are printed.
    EXPECT_EQ(compare({.word = "3", .is_number = true, .value = 3}, "=>", {.word = "4", .is_number = true, .value = 4}),
              " *** Unknown relational operator `=>'.\n *** Badly formed `if' command.\n");
}

TEST_F(SquareLinkTest, ALoopStopsAtItsTrialsLimit)
{
    const UntilCondition *condition = find_until_condition("Nbea");
    ASSERT_NE(condition, nullptr);
    until_set_trials_limit(2);
    testing::internal::CaptureStdout();
    // The loop is started without the command parser: the goal of 5 is given in both of its number
    // fields, and a link of 4 beads never meets it.
    until_run(*condition, "Nbea", {.v = 5, .n = 5}, "echo trial");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "trial\ntrial\nUntil operation `echo trial' aborted after 2 trials (0.0 seconds), condition not "
              "achieved.\n");
    until_reset();
}

TEST(HsvTest, HuesFarOutsideTheWheelStillGiveItsColours)
{
    struct Case {
        double hue, same_hue;
    } cases[] = {{-7200 - 240, 120}, {-360e9 - 240, 120}, {360e9 + 120, 120}};
    for (const Case &c : cases) {
        double r, g, b, r0, g0, b0;
        hsv_to_rgb(&r, &g, &b, c.hue, 1, 1);
        hsv_to_rgb(&r0, &g0, &b0, c.same_hue, 1, 1);
        // The reference is the function's own result for the plain hue, so the test checks the
        // wrapping and not the colour itself.
        EXPECT_NEAR(r, r0, 1e-4) << c.hue;
        EXPECT_NEAR(g, g0, 1e-4) << c.hue;
        EXPECT_NEAR(b, b0, 1e-4) << c.hue;
    }
}

// The processor time this process has used, user and system, in seconds.
static double process_cpu_seconds()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // System time is added to user time so that a wait spinning on system calls would be counted
    // too.
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// `nap' blocks the program for its seconds without keeping a processor
// busy meanwhile (a spinning wait would use about as much processor time as
// it waits); a word that is no number, or a negative count, waits not at all.
TEST(NapTest, WaitsTheSecondsWithoutSpinning)
{
    using clock = std::chrono::steady_clock;
    // The processor reading is taken outside the timed stretch on both sides, so it covers the
    // whole nap.
    const double cpu_before = process_cpu_seconds();
    const clock::time_point start = clock::now();
    execute_command_text("nap 1");
    const double waited = std::chrono::duration<double>(clock::now() - start).count();
    const double cpu = process_cpu_seconds() - cpu_before;
    // steady_clock cannot be set back, so a change of the system's time cannot make the nap look
    // short.
    EXPECT_GE(waited, 1.0);
    EXPECT_LT(cpu, 0.3) << "processor seconds used by a nap of one second";

    for (const char *line : {"nap x", "nap -1", "pause nan"}) {
        const clock::time_point t = clock::now();
        execute_command_text(line);
        // Half a second is well below the one second of a real nap, yet leaves room for a slow
        // machine.
        EXPECT_LT(std::chrono::duration<double>(clock::now() - t).count(), 0.5) << line;
    }
}

} // namespace
