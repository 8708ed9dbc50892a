// The animating commands with the view's drawing and redisplay replaced by
// counters: sweeps set exact values frame by frame, tweens advance by
// tincr per frame, `display refresh` posts on every Nth call, a display
// limit of 0 removes the limit, and the frame command's formatter fills in
// only the frame number.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "command/animation.h"
#include "command/command.h"
#include "command/output_capture.h"

namespace {

std::vector<double> drawn_values;  // cyl-rad at every frame drawn
int posted = 0;

// Stands in for drawing and notes the value in force at that moment, so a test sees each step of a
// sweep and not just its end.
void record_frame() { drawn_values.push_back(sv::cyl_rad); }
void record_post() { ++posted; }

class Animation : public ::testing::Test {
  protected:
    // These initializers run when the fixture is constructed, before SetUp, so they hold the
    // values from before the test.
    AnimationHooks saved_hooks = animation_hooks;
    int saved_graphics = graphics_enabled;
    double saved_cyl_rad = sv::cyl_rad;
    int saved_verbose = sv::verbose;

    void SetUp() override
    {
        animation_hooks = {record_frame, record_post};
        graphics_enabled = 1;  // the sweeps and `display` need graphics
        program_running = 1;
        sv::verbose = 0;
        drawn_values.clear();
        posted = 0;
    }
    void TearDown() override
    {
        animation_hooks = saved_hooks;
        graphics_enabled = saved_graphics;
        sv::cyl_rad = saved_cyl_rad;
        sv::verbose = saved_verbose;
    }
    // Runs one command line and returns what it printed; an empty result means it was silent. The
    // line is copied because execute_command_line is given a writable buffer.
    std::string run(const char *line)
    {
        OutputCapture capture;
        std::string copy = line;
        execute_command_line(copy.data());
        return capture.take();
    }
};

TEST_F(Animation, StepSweepsSetTheExactValues)
{
    // The step count includes both ends, so 0.1 to 0.5 in 5 steps moves by 0.1. With log the steps
    // keep a constant ratio: the middle of 0.1 and 1.0 is sqrt(0.1 x 1.0), about 0.316, and a
    // negative pair mirrors it.
    struct Case {
        const char *line;
        std::vector<double> values;
    } cases[] = {
        {"animate cyl-rad 0.1 0.5 5", {0.1, 0.2, 0.3, 0.4, 0.5}},
        {"anim cyl-rad 0.1 1.0 3 log", {0.1, std::sqrt(0.1), 1.0}},
        {"animate cyl-rad 0.5 0.1 3 linear", {0.5, 0.3, 0.1}},
        {"animate cyl-rad -0.1 -1.0 3 log", {-0.1, -std::sqrt(0.1), -1.0}},
    };
    for (const Case &c : cases) {
        drawn_values.clear();
        EXPECT_EQ(run(c.line), "") << c.line;
        // Fatal on a mismatch, since the loop below indexes drawn_values by the expected count.
        ASSERT_EQ(drawn_values.size(), c.values.size()) << c.line;
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_NEAR(drawn_values[i], c.values[i], 1e-12) << c.line << " step " << i + 1;
        // The last step is the stop value itself.
        EXPECT_EQ(drawn_values.back(), c.values.back()) << c.line;
    }
}

TEST_F(Animation, SweepRefusalsDrawNothing)
{
    // None of the lines below uses 0.25 as an end, so a sweep that set even its first value would
    // show.
    sv::cyl_rad = 0.25;
    // The third number is read by its form: 1 is a count of steps, while -1.0 and 90.0 are
    // seconds. 90.0 is refused because it exceeds the Tmax of 60.
    struct Case {
        const char *line, *complaint;
    } cases[] = {
        {"animate cyl-rad 0.1 0.5", "Too few parameters."},
        {"animate cyl-rad 0.1 0.5 1", "Number of steps should be greater than 1."},
        {"animate cyl-rad 0.1 0.5 -1.0", "Number of seconds should be positive."},
        {"animate cyl-rad 0.1 0.5 90.0", "Maximum time for animation exceeded"},
        {"animate cyl-rad 0.1 0.5 x", "Bad data type for parameter."},
        // A warning that repeats the one before it is not shown again.
        {"animate cyl-rad -1 2 4 log", "start and stop should be same sign for log."},
        {"animate cyl-rad 0.1 0.5 3 cubic", "Unknown option, choose from: log linear"},
        {"animate cyl-rad 0 2 4 log", "start and stop should be same sign for log."},
    };
    for (const Case &c : cases) {
        EXPECT_NE(run(c.line).find(c.complaint), std::string::npos) << c.line;
        EXPECT_TRUE(drawn_values.empty()) << c.line;
        EXPECT_EQ(sv::cyl_rad, 0.25) << c.line;
    }
    EXPECT_EQ(run("animate Tmax"), "Current Tmax is 60.0 seconds.\n");
    EXPECT_EQ(run("animate Tmax 100"), "Current Tmax is 100.0 seconds.\n");
    // Puts the limit back to 60, which the fixture does not save.
    EXPECT_EQ(run("animate Tmax 60"), "Current Tmax is 60.0 seconds.\n");
}

TEST_F(Animation, WithoutGraphicsASweepDoesNothing)
{
    graphics_enabled = 0;
    sv::cyl_rad = 0.25;
    EXPECT_EQ(run("animate cyl-rad 0.1 0.5 5"), "");
    EXPECT_TRUE(drawn_values.empty());
    EXPECT_EQ(sv::cyl_rad, 0.25);
}

TEST_F(Animation, KeyFramesAndTincr)
{
    // Has to run before the first keyframe command, while no key frames exist. That first command
    // also reports the allocation, which the later `keyframe 107' does not repeat.
    EXPECT_NE(run("animate tween 0 1 2").find("no key frames set"), std::string::npos);
    EXPECT_EQ(run("animate keyframe 0"), "space for up to 108 key frames allocated\n");
    // With 108 frames the valid numbers are 0 to 107, so these lines try one past each end.
    for (const char *line : {"animate keyframe 108", "animate keyframe -1", "animate tween 0 108 1"})
        EXPECT_NE(run(line).find("value outside permitted range"), std::string::npos) << line;
    EXPECT_EQ(run("animate keyframe 107"), "");
    EXPECT_NE(run("animate tween 0 5 1").find("key frame #5 not set"), std::string::npos);
    EXPECT_TRUE(drawn_values.empty());

    // The tincr forms: a fraction of two positive numbers, or a positive
    // number; a refused value leaves tincr as it was.
    struct Case {
        const char *line;
        // The value expected after the line. A refused line repeats the value of the row before
        // it, so the rows depend on their order.
        double tincr;
        bool refused;
    } cases[] = {{"animate tincr 1/25", 0.04, false}, {"animate tincr 0/5", 0.04, true},
                 {"animate tincr 1/-2", 0.04, true},  {"animate tincr 0.5", 0.5, false},
                 {"animate tincr -1", 0.5, true},     {"animate tincr 0", 0.5, true},
                 {"animate tincr many", 0.5, true},   {"animate tincr 3/4", 0.75, false}};
    for (const Case &c : cases) {
        std::string out = run(c.line);
        EXPECT_EQ(out.find("bad value for tincr") != std::string::npos, c.refused) << c.line << ": " << out;
        EXPECT_DOUBLE_EQ(tincr, c.tincr) << c.line;
    }
    sv::verbose = 1;
    // Also leaves tincr at 0.04, which the tweens below count on.
    EXPECT_EQ(run("animate tincr 1/25"), "tincr set to 0.040 seconds\n");
    sv::verbose = 0;

    // Cylinder radius 0.1 at frame 0 and 0.3 at frame 107: a 2 s tween at
    // tincr 1/25 draws about 50 frames, however fast they are drawn, and
    // moves the radius linearly from one to the other.
    sv::cyl_rad = 0.1;
    run("animate keyframe 0");
    sv::cyl_rad = 0.3;
    run("animate keyframe 107");
    run("animate tween 0 107 2");
    // 2 s at 0.04 s a frame is 50 frames, with a little slack for the end frames and rounding. A
    // failure stops the test before frame 25 is looked up.
    ASSERT_GE(drawn_values.size(), 49u);
    ASSERT_LE(drawn_values.size(), 52u);
    EXPECT_DOUBLE_EQ(drawn_values[0], 0.1);
    // Frame 25 is at 25 x 0.04 = 1 s, halfway through, so the radius should be 0.2.
    EXPECT_NEAR(drawn_values[25], 0.1 + 0.2 * 25 * 0.04 / 2, 1e-9);
    // The last frame may fall short of the end by up to one frame's change, 0.2 x 0.04 / 2 =
    // 0.004.
    EXPECT_NEAR(drawn_values.back(), 0.3, 0.2 * 0.04 / 2 + 1e-9);

    EXPECT_EQ(run("animate command"), "no animation command set\n");
    EXPECT_EQ(run("animate command \"echo tick\""), "will execute `echo tick' each animation frame\n");
    drawn_values.clear();
    // 0.2 s at 0.04 s a frame is about 5 frames, and the command should print one tick for each
    // frame drawn.
    std::string ticks = run("animate tween 0 107 0.2");
    size_t count = 0;
    for (size_t at = ticks.find("tick"); at != std::string::npos; at = ticks.find("tick", at + 1))
        ++count;
    EXPECT_EQ(count, drawn_values.size());
    EXPECT_GE(count, 5u);
    // Replaces the echo, which would otherwise stay set for later tweens.
    run("animate command \"nop\"");
}

TEST_F(Animation, DisplayRefreshPostsOnEveryNthCall)
{
    std::vector<int> posted_at;
    for (int call = 1; call <= 6; ++call) {
        int before = posted;
        run("display refresh 3");
        if (posted != before)
            posted_at.push_back(call);
    }
    // The first call posts and then every third one after it, so of six calls the 1st and 4th
    // count.
    EXPECT_EQ(posted_at, (std::vector<int>{1, 4}));
    run("display refresh 0");
    run("display refresh -2");
    // Still the two posts from the loop: a count of 0 or below posts nothing.
    EXPECT_EQ(posted, 2);
}

TEST_F(Animation, DisplayLimitOfZeroRemovesTheLimit)
{
    run("display limit 20");
    // The limit is in frames per second and is kept as the shortest interval between them: 1 / 20
    // = 0.05 s.
    EXPECT_DOUBLE_EQ(display_min_interval, 0.05);
    for (const char *line : {"display limit 0", "display limit -5"}) {
        // Sets a real limit again, so each line has one to remove.
        run("display limit 20");
        run(line);
        EXPECT_LT(display_min_interval, 0) << line;
        // Drawn at once: with the old endless wait this call would not return.
        run("display");
    }
    EXPECT_GE(drawn_values.size(), 2u);
    sv::Drawing = 0;
    // Draws the third frame even though Drawing is 0, and leaves the flag as it found it.
    run("display now");
    EXPECT_EQ(sv::Drawing, 0);
    // Set back by hand, as the fixture does not save Drawing.
    sv::Drawing = 1;
    EXPECT_EQ(drawn_values.size(), 3u);
}

// Accepts d and i conversions with flags, width or precision, up to four in a text, and refuses
// other conversions, a star width and a percent sign that starts no conversion. Such a text serves
// as a printf format with only the frame number to fill it, so anything else would read an
// argument that is not there.
TEST(FrameCommandText, OnlyFrameNumberConversionsAreAccepted)
{
    struct Case {
        const char *text;
        bool accepted;
        const char *at_7;  // the text filled with frame number 7
    } cases[] = {
        {"save frame%03d.k", true, "save frame007.k"},
        {"echo %d and %i", true, "echo 7 and 7"},
        {"echo [%-4d] [%+d] [% d] [%.3d]", true, "echo [7   ] [+7] [ 7] [007]"},
        {"echo plain", true, "echo plain"},
        {"echo %d %d %d %d", true, "echo 7 7 7 7"},
        {"echo %s", false, nullptr},
        {"echo %n", false, nullptr},
        {"echo %x", false, nullptr},
        {"echo %*d", false, nullptr},
        {"echo %5.2f", false, nullptr},
        {"echo 100%", false, nullptr},
        {"echo %% %d", false, nullptr},
        {"echo %1234d", false, nullptr},
    };
    OutputCapture capture;
    for (const Case &c : cases) {
        // Sets a good text first, so each case starts from the same state whatever the one before
        // it did.
        EXPECT_TRUE(set_frame_command_text("echo before"));
        EXPECT_EQ(set_frame_command_text(c.text), c.accepted) << c.text;
        if (c.accepted) {
            std::string out;
            EXPECT_TRUE(format_frame_command(c.text, 7, &out)) << c.text;
            EXPECT_EQ(out, c.at_7);
        }
    }
    std::string out;
    // Five conversions are one more than the four accepted above.
    EXPECT_FALSE(format_frame_command("%d %d %d %d %d", 1, &out));
    EXPECT_TRUE(format_frame_command("%05d", -42, &out));
    // The width of 5 includes the minus sign, leaving four digits padded with zeros.
    EXPECT_EQ(out, "-0042");
    frame_reset();
}

}  // namespace
