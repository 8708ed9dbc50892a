// Run control: exact step counts of go, ago and go until, the idle-driven
// runs, the bead limit, and the ends of rmsgo.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "physics/relax_fixture.h"

namespace {

class RunControlTest : public RelaxTest {
  protected:
    void SetUp() override
    {
        RelaxTest::SetUp();
        // Two squares side by side: forces move every bead, nothing collides.
        fixture_empty_link();
        fixture_square(2.0, {0, 0, 0});
        fixture_square(2.0, {5, 0, 0});
        program_running = 1;
        sv::iteration = 0;
    }
};

TEST_F(RunControlTest, SynchronousRunsPerformExactlyTheirSteps)
{
    struct Case {
        const char *line;
        int steps;
    } cases[] = {
        {"ago 7", 7}, {"ago", 1}, {"ago 0", 1}, {"ago -3", 1}, {"go 5", 5},
        {"go", 1},    {"go 0", 1}, {"go until 9 100", 9}, {"go until 0 100", 1},
        {"go 12 limit 20", 12},    {"ago 4 limit 0", 0},  {"go 6 lim 50", 6},
        {"go 5 other 3", 0},       {"go setlimit 0", 0},  {"go beadlimit", 0},
    };
    sv::verbose = 0;
    for (const Case &c : cases) {
        int before = sv::iteration;
        run_command(c.line);
        EXPECT_EQ(sv::iteration - before, c.steps) << c.line;
        EXPECT_EQ(relax_running, 0) << c.line;
    }
    EXPECT_DOUBLE_EQ(relax_frame_interval, 1.0 / 50);
    EXPECT_DOUBLE_EQ(relax_last_step_time, RELAX_NO_LAST_STEP);
    run_command("go setlimit 20");
    EXPECT_DOUBLE_EQ(relax_frame_interval, 0.05);
    run_command("go setlimit -1");
    EXPECT_DOUBLE_EQ(relax_frame_interval, 0.05);
}

TEST_F(RunControlTest, TheRunStopsAtTheTargetIteration)
{
    sv::iteration = 40;
    sv::ittarget = 43;
    std::vector<Vector> before;
    run_command("ago 100");
    EXPECT_EQ(sv::iteration, 43);
    // Further steps do nothing: the target clears the run in every step.
    before.assign(bead_positions, bead_positions + bead_count);
    run_command("ago 10");
    EXPECT_EQ(sv::iteration, 44);
}

TEST_F(RunControlTest, TheIterationCountStopsAtTheLargestInt)
{
    // As a file's Iter section may set it.
    sv::iteration = INT_MAX;
    sv::ittarget = INT_MAX;
    run_command("ago 3");
    EXPECT_EQ(sv::iteration, INT_MAX);
}

TEST_F(RunControlTest, GoUntilSaysWhatItDoes)
{
    EXPECT_EQ(run_command("go until 3 0.5"), "Relaxing for 3 iterations or 0.5 seconds, whichever is less\n");
    EXPECT_EQ(sv::iteration, 3);
    EXPECT_EQ(run_command("go U -2 1.25"), "Relaxing for 1 iterations or 1.2 seconds, whichever is less\n");
    sv::verbose = 0;
    EXPECT_EQ(run_command("go until 3 0.5"), "");
    // A time already used up still allows one step.
    EXPECT_EQ(run_command("go until 50 -1"), "");
    EXPECT_EQ(sv::iteration, 8);
}

TEST_F(RunControlTest, BeadLimitAndIdleRunsWithGraphics)
{
    EXPECT_EQ(run_command("go beadlimit"), "Relaxation bead limit set to 3000.\n");
    EXPECT_EQ(run_command("go b 5"), "Relaxation bead limit set to 5.\n");
    // Without graphics the limit does not apply.
    run_command("ago 2");
    EXPECT_EQ(sv::iteration, 2);

    graphics_enabled = 1;
    EXPECT_EQ(run_command("go 10"), "\n *** Number of beads (8) exceeds the limit allowed for relaxation (5)"
                                    "\n     To increase the limit, enter the command `go beadlimit 9'\n");
    EXPECT_EQ(relax_running, 0);
    EXPECT_EQ(relax_steps_left, -1);
    EXPECT_EQ(sv::iteration, 2);
    run_command("go beadlimit 9");

    // An idle-driven run of n steps performs exactly n steps.
    run_command("go 5");
    EXPECT_EQ(relax_running, 1);
    EXPECT_EQ(relax_steps_left, 5);
    for (int call = 0; call < 8; ++call)
        relax_idle();
    EXPECT_EQ(sv::iteration, 7);
    EXPECT_EQ(relax_running, 0);
    // go 0 stops a run.
    run_command("go 100");
    relax_idle();
    run_command("go 0");
    EXPECT_EQ(relax_running, 0);
    relax_idle();
    EXPECT_EQ(sv::iteration, 8);
    // go alone runs on and on; the rate-limited form uses the timed idle.
    run_command("go");
    EXPECT_EQ(relax_steps_left, RELAX_ENDLESS);
    run_command("go 3 limit 1000");
    EXPECT_EQ(relax_steps_left, 3);
    for (int call = 0; call < 5; ++call)
        relax_idle_timed();
    EXPECT_EQ(sv::iteration, 11);
    EXPECT_EQ(relax_running, 0);
}

TEST_F(RunControlTest, RmsgoEndsAtItsDistanceOrSaysWhyNot)
{
    fixture_empty_link();
    fixture_open_chain(2, 1.0);
    EXPECT_EQ(run_command("rmsgo 0.5"), " *** too few beads!\n");
    fixture_empty_link();
    fixture_square(2.0, {0, 0, 0});
    fixture_square(2.0, {5, 0, 0});

    run_command("rmsgo init");
    std::vector<Vector> start(bead_positions, bead_positions + bead_count);
    EXPECT_EQ(run_command("rmsgo 0"), "");
    EXPECT_EQ(sv::iteration, 0);
    EXPECT_EQ(run_command("rmsgo 0.5"), "");
    EXPECT_EQ(rmsgo_end, RMSGO_REACHED);
    int steps = sv::iteration;
    EXPECT_GE(displacement_norm(), 0.5);
    // One step fewer from the same start falls short.
    std::copy(start.begin(), start.end(), bead_positions);
    run_command("rmsgo init");
    run_command(("ago " + std::to_string(steps - 1)).c_str());
    EXPECT_LT(displacement_norm(), 0.5);

    // A link that cannot move ends the run at once.
    collision_mode = 3;
    run_command("rmsgo init");
    int before = sv::iteration;
    EXPECT_EQ(run_command("rmsgo 1"), " *** no bead moved in step 1 of rmsgo: stopped at displacement 0.000000\n");
    EXPECT_EQ(sv::iteration, before + 1);
    EXPECT_EQ(rmsgo_end, RMSGO_STILL);
    // And the step bound ends a run that would go on too long.
    collision_mode = COLLISION_FAST;
    sv::rmsmax = 4;
    before = sv::iteration;
    std::string out = run_command("rmsgo 1000");
    EXPECT_EQ(out.rfind(" *** rmsgo stopped at its step limit (rmsmax = 4), displacement ", 0), 0u) << out;
    EXPECT_EQ(sv::iteration, before + 4);
    EXPECT_EQ(rmsgo_end, RMSGO_STEP_LIMIT);
    EXPECT_EQ(relax_running, 0);
}

TEST_F(RunControlTest, RmsgoStopsOnceTheLinkHasSettled)
{
    // A ring of 8 beads grows to its balanced size within a hundred steps;
    // after that a step only flips the last bits of some coordinates.
    sv::rmsmax = 20000;
    fixture_empty_link();
    fixture_ring(8, 1.0);
    run_command("rmsgo init");
    std::string out = run_command("rmsgo 100");
    EXPECT_EQ(out.rfind(" *** no bead moved in step ", 0), 0u) << out;
    EXPECT_EQ(rmsgo_end, RMSGO_STILL);
    EXPECT_LT(sv::iteration, 1000);
    EXPECT_EQ(relax_running, 0);
    // It had settled: a thousand more steps take it nowhere.
    run_command("rmsgo init");
    run_command("ago 1000");
    EXPECT_LT(displacement_norm(), 1e-8);

    // Two squares still drifting apart slowly are not taken for settled.
    fixture_empty_link();
    fixture_square(2.0, {0, 0, 0});
    fixture_square(2.0, {5, 0, 0});
    run_command("ago 2000");
    sv::rmsmax = 3000;
    run_command("rmsgo init");
    out = run_command("rmsgo 100");
    EXPECT_EQ(out.rfind(" *** rmsgo stopped at its step limit (rmsmax = 3000), displacement ", 0), 0u) << out;
    EXPECT_EQ(rmsgo_end, RMSGO_STEP_LIMIT);
    EXPECT_GT(displacement_norm(), 1e-3);
}

}  // namespace

namespace {

class StepDutiesTest : public RelaxTest {};

TEST_F(StepDutiesTest, StuckEdgesAreSplitEveryStusplitSteps)
{
    // Strand A rests 0.13 above strand B, which is pinned; gravity presses
    // A onto B, so A's moves are refused and its edges count as stuck.
    auto set_up = [] {
        fixture_empty_link();
        fixture_open_chain(4, 1.0, {0, 0.13, 0});
        fixture_open_chain(4, 1.0, {0, 0, 0});
        for (int i = 4; i < 8; ++i)
            bead_mass_factors[i] = 0.0;
        bead_masses_on = 1;
        sv::mechforce = sv::elecforce = 0;
        sv::gravity = 1;
        sv::grastrength = 1.0;
        sv::stusplit = 10;
        relax_running = program_running = 1;
    };
    set_up();
    sv::iteration = 5;
    relax_step();
    EXPECT_GT(stuck_count, 0);
    EXPECT_EQ(bead_count, 8);
    set_up();
    sv::iteration = 10;
    relax_step();
    EXPECT_GT(bead_count, 8);
    EXPECT_EQ(sv::iteration, 11);
}

TEST_F(StepDutiesTest, FixcofmKeepsTheCentreOfMassAtTheOrigin)
{
    fixture_empty_link();
    fixture_square(2.0, {3, 1, 0});
    fixture_open_chain(5, 1.0, {0, 4, 2});
    sv::fixcofm = 1;
    relax_running = program_running = 1;
    relax_step();
    Vector c = {0, 0, 0};
    for (int i = 0; i < bead_count; ++i)
        add_vector(&c, &c, &bead_positions[i]);
    EXPECT_NEAR(length_vector(&c) / bead_count, 0.0, 1e-12);
    // The step hook runs first in every step.
    static int hooked = 0;
    relax_step_hook = [] { ++hooked; };
    relax_step();
    relax_step();
    EXPECT_EQ(hooked, 2);
}

}  // namespace
