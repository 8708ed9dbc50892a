// `exhibit` hands its interrupt and restart lines to the timed-event code,
// reads its test script and blocks or allows full screen; the random scene
// presets of `moire` only reflect and turn the link rigidly and flash the
// knot's emission red now and then, black again at the next call.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "command/timers.h"
#include "common/line_runner.h"
#include "common/random.h"
#include "common/switches.h"
#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "model/link.h"
#include "render/materials.h"

namespace {

TEST(Exhibit, InterruptRestartTestAndFullscreen)
{
    OutputCapture out;
    // Googletest allows one stdout capture at a time, so this one has to be collected before the
    // second begins further down.
    testing::internal::CaptureStdout();
    run_command("exhibit interrupt \"echo interrupted\"");
    run_command("exhibit restart \"echo restarted\" 30");
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Exhibit interrupt action set to `echo interrupted'.\n"), std::string::npos) << said;
    ASSERT_NE(exhibit_interrupt_command, nullptr);
    EXPECT_STREQ(exhibit_interrupt_command, "echo interrupted");
    ASSERT_NE(exhibit_restart_command, nullptr);
    EXPECT_STREQ(exhibit_restart_command, "echo restarted");
    EXPECT_EQ(exhibit_restart_delays[0], 30.0);
    EXPECT_EQ(exhibit_restart_delays[1], 5.0) << "the second delay stays when not given";
    EXPECT_EQ(exhibit_restart_origin, LINE_FROM_USER);
    {
        // The inner braces limit this origin to a single command; the restart lines that follow
        // run after the scope object is gone.
        LineOriginScope file(LINE_FROM_LOADED_FILE);
        run_command("exhibit restart \"echo from a file\"");
    }
    EXPECT_EQ(exhibit_restart_origin, LINE_FROM_LOADED_FILE) << "the kept line keeps its origin";
    run_command("exhibit restart \"echo restarted\" 30");
    run_command("exhibit restart \"echo again\" 20 3");
    EXPECT_EQ(exhibit_restart_delays[0], 20.0);
    EXPECT_EQ(exhibit_restart_delays[1], 3.0);
    // These settings are globals that outlive the test, so both command strings are cleared and
    // the delays set to 45 and 5; the check above for an untouched second delay relies on finding
    // 5.
    replace_string(&exhibit_interrupt_command, nullptr);
    replace_string(&exhibit_restart_command, nullptr);
    exhibit_restart_delays[0] = 45.0;
    exhibit_restart_delays[1] = 5.0;

    // The flag is the inverse of the argument: 0 blocks full screen and 1 allows it.
    run_command("exhibit fullscreen 0");
    EXPECT_EQ(exhibit_fullscreen_blocked, 1);
    run_command("exhibit fullscreen 1");
    EXPECT_EQ(exhibit_fullscreen_blocked, 0);
    run_command("exhibit fullscreen now");
    EXPECT_EQ(exhibit_fullscreen_blocked, 1) << "a word that is no number counts as 0";
    run_command("exhibit fullscreen 1");
    EXPECT_EQ(run_command("exhibit nothing"), "");

    ScratchFolder here("exhibit");
    std::filesystem::create_directories("exhibits");
    std::filesystem::create_directories("run");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the command reads it. From inside run it lies at ../exhibits/ExhibitTest.qvs.
    std::ofstream("exhibits/ExhibitTest.qvs") << "echo the exhibit test ran\n";
    ASSERT_EQ(chdir("run"), 0);
    // Scripts are read while the program runs.
    const int running = program_running;
    program_running = 1;
    testing::internal::CaptureStdout();
    std::string ran = run_command("exhibit test");
    program_running = running;
    ran += testing::internal::GetCapturedStdout();
    EXPECT_NE(ran.find("the exhibit test ran\n"), std::string::npos) << ran;
    ASSERT_EQ(chdir(".."), 0);
}

TEST(MoirePresets, TheViewPresetMovesTheLinkRigidly)
{
    OutputCapture out;
    sRand(5);
    fixture_empty_link();
    fixture_torus_knot(2, 3, 30, 1.0);
    // A copy is needed because the presets change bead_positions in place.
    std::vector<Vector> before(bead_positions, bead_positions + bead_count);
    double centre_distance = 0;
    for (const Vector &p : before)
        centre_distance += length_vector(&p);
    // The argument alternates between 0 and 1, giving each value 200 calls.
    for (int k = 0; k < 400; ++k)
        random_view_preset(k % 2);
    double after_distance = 0;
    for (int i = 0; i < bead_count; ++i) {
        after_distance += length_vector(&bead_positions[i]);
        // Checking every seventh partner keeps the pair count down: bead 0 is compared with beads
        // 1, 8, 15 and so on. Pair distances alone would miss a shift of the whole link, which the
        // summed distances from the origin are there to catch.
        for (int j = i + 1; j < bead_count; j += 7)
            ASSERT_NEAR(distance_vector(&bead_positions[i], &bead_positions[j]),
                        distance_vector(&before[i], &before[j]), 1e-9);
    }
    EXPECT_NEAR(after_distance, centre_distance, 1e-8) << "turns and reflections about the origin";
    // Presets that did nothing would pass both distance checks, so at least one bead must have
    // left its starting place.
    bool moved = false;
    for (int i = 0; i < bead_count; ++i)
        moved |= distance_vector(&bead_positions[i], &before[i]) > 1e-6;
    EXPECT_TRUE(moved);
}

TEST(MoirePresets, TheEmissionFlashesRedOneTimeInTwentyAndGoesBlackAgain)
{
    OutputCapture out;
    sRand(9);
    const int knot = material_slot_lookup("knot");
    // A negative slot would index outside materials, so the test stops here.
    ASSERT_GE(knot, 0);
    int flashes = 0;
    for (int k = 0; k < 4000; ++k) {
        random_emission_flash();
        const float *e = materials[knot].emission;
        bool red = e[0] == 1.0f && e[1] == 0.0f && e[2] == 0.0f;
        if (!red) {
            EXPECT_EQ(e[0], 0.0f);
            EXPECT_EQ(e[1], 0.0f);
            EXPECT_EQ(e[2], 0.0f);
        }
        flashes += red;
    }
    // One call in twenty gives 4000 / 20 = 200 expected flashes; the tolerance is about 70.7, so
    // counts from 130 to 270 pass.
    EXPECT_NEAR(flashes, 200, 5 * sqrt(200.0));
    // The last call may have left the knot red, so its emission is set to black for whatever runs
    // next.
    material_set_colour(knot, MATERIAL_PART_EMISSION, 0, 0, 0);
}

}  // namespace
