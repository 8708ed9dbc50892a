// Interaction modes: the idle callback each mode installs (through
// set_idle_function, which the -cel loop also runs), a relaxation started
// by `go` running in that callback until it hands the view back to mode
// 0, and the idle command line of `idlefunc`.  The program's graphics
// switch is on but GLUT is not started, so only the bookkeeping runs.
#include <gtest/gtest.h>

#include <vector>

#include "physics/relax_fixture.h"
#include "render/modes.h"
#include "render/windows.h"

namespace {

class ModesTest : public RelaxTest {
  protected:
    void SetUp() override
    {
        RelaxTest::SetUp();
        fixture_empty_link();
        fixture_square(2.0, {0, 0, 0});
        fixture_square(2.0, {5, 0, 0});
        program_running = 1;
        sv::iteration = 0;
        sv::verbose = 0;
        graphics_enabled = 1;
    }
    void TearDown() override
    {
        graphics_enabled = 0;
        idlefunc_clear();
        set_interaction_mode(MODE_VIEWING);
        RelaxTest::TearDown();
    }
};

TEST_F(ModesTest, EachModeInstallsItsIdleCallback)
{
    struct Case {
        int mode;
        void (*idle)();
    } cases[] = {{MODE_RELAXING, relax_idle},   {MODE_VIEWING, nullptr},
                 {MODE_RELAXING_TIMED, relax_idle_timed}, {MODE_TANGLE_CALCULATOR, nullptr},
                 {MODE_RELAXING, relax_idle},   {MODE_RPATH, nullptr},
                 {MODE_RELAXING, relax_idle},   {MODE_EQBOX, nullptr}};
    for (const Case &c : cases) {
        set_interaction_mode(c.mode);
        EXPECT_EQ(interaction_mode, c.mode);
        EXPECT_EQ(current_idle_function, c.idle) << c.mode;
    }
    // Unused numbers and numbers above 20 are stored and leave the idle
    // callback alone.
    set_interaction_mode(MODE_RELAXING);
    for (int mode : {3, 19, 21, 1022}) {
        set_interaction_mode(mode);
        EXPECT_EQ(interaction_mode, mode);
        EXPECT_EQ(current_idle_function, relax_idle) << mode;
    }
}

TEST_F(ModesTest, GoRelaxesTheLinkInTheIdleCallbackThenReturnsToViewing)
{
    std::vector<Vector> before(bead_positions, bead_positions + bead_count);
    run_command("go 5");
    EXPECT_EQ(interaction_mode, MODE_RELAXING);
    ASSERT_EQ(current_idle_function, relax_idle);
    EXPECT_EQ(sv::iteration, 0);
    for (int call = 0; call < 10 && current_idle_function; ++call)
        current_idle_function();
    EXPECT_EQ(sv::iteration, 5);
    EXPECT_EQ(interaction_mode, MODE_VIEWING);
    EXPECT_EQ(current_idle_function, nullptr);
    double moved = 0;
    for (int i = 0; i < bead_count; ++i)
        moved += distance_vector(&before[i], &bead_positions[i]);
    EXPECT_GT(moved, 1e-3);
}

TEST_F(ModesTest, IdlefuncRunsItsLineUntilCleared)
{
    sv::hstart = 0;
    idlefunc_set("hstart+=1");
    EXPECT_EQ(interaction_mode, MODE_VIEWING);
    ASSERT_EQ(current_idle_function, idle_command_callback);
    for (int call = 0; call < 3; ++call)
        current_idle_function();
    EXPECT_DOUBLE_EQ(sv::hstart, 3);
    // -noredraw keeps the line; relaxing replaces the callback, and coming
    // back to viewing installs the line again.
    idlefunc_no_redraw();
    EXPECT_EQ(idle_redraw, 0);
    ASSERT_EQ(current_idle_function, idle_command_callback);
    set_interaction_mode(MODE_RELAXING);
    set_interaction_mode(MODE_VIEWING);
    ASSERT_EQ(current_idle_function, idle_command_callback);
    current_idle_function();
    EXPECT_DOUBLE_EQ(sv::hstart, 4);
    // A line that clears the idle command while it runs.
    idlefunc_set("idlefunc none");
    current_idle_function();
    EXPECT_EQ(idle_command, nullptr);
    EXPECT_EQ(current_idle_function, nullptr);
    EXPECT_EQ(idle_redraw, 1);
    for (const char *line : {"idlefunc n", "idlefunc NU", "idlefunc nul"}) {
        idlefunc_set("hstart+=1");
        run_command(line);
        EXPECT_EQ(idle_command, nullptr) << line;
    }
    // Without graphics nothing changes.
    graphics_enabled = 0;
    idlefunc_set("hstart+=1");
    EXPECT_EQ(idle_command, nullptr);
}

}  // namespace
