// Command-line options read by abbreviation, the screen-size overrides,
// the secure-mode refusal and the working-folder rules of a start with
// graphics.
#include <gtest/gtest.h>

#include <GL/glut.h>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "command/command.h"
#include "command/startup.h"
#include "fixtures/scratch_folder.h"
#include "panel/panel.h"
#include "render/windows.h"

namespace {

// Every switch back to its load value.
void reset_switches()
{
    // The switches are globals that one test leaves to the next, and reading options does not put
    // back those that are not named. Each test that reads options therefore calls this first, and
    // calls it again between two command lines.
    graphics_enabled = 1;
    stdin_mode = secure_mode = echo_input = supersilent = dnop_flag = exhibit_mode = shm_enabled = 0;
    cel_mode = log_requested = root_mode = vjmode = sstereo_on = hardware_stereo_on = keepdir_flag = 0;
    panel_enabled = command_window_enabled = 1;
    panel_to_back = 0;
    txt_subwindows = 0;
    tile_layout = {0, 0, 0, 0};
    sizescreen_request[0] = sizescreen_request[1] = 0;
    // 0 means that no override is set, which is why screen_width(0) starts at 0 in the screen-size
    // test.
    screen_width_override = screen_height_override = 0;
    panel_font_name[0] = 0;
    // After this the string is null, not empty, and the tests tell `no start command' by comparing
    // with nullptr.
    replace_string(&start_command, nullptr);
    replace_string(&start_folder, nullptr);
    display_mode = GLUT_DOUBLE | GLUT_DEPTH;
    reset_parameters();
}

void read_options(std::vector<const char *> words)
{
    // The reader expects what main receives, with the program's name as word 0. The vector is
    // passed by value, so the insertion does not touch the caller's list.
    words.insert(words.begin(), "quorvane");
    std::vector<char *> argv;
    for (const char *w : words)
        argv.push_back(const_cast<char *>(w));
    // The closing null pointer is part of argv but not of the count: {"-s", "800", "600"} gives a
    // count of 4 and five pointers.
    argv.push_back(nullptr);
    read_command_line_options((int)words.size(), argv.data());
}

TEST(Options, WithoutArgumentsEverySwitchKeepsItsLoadValue)
{
    reset_switches();
    read_options({});
    EXPECT_EQ(display_mode, (unsigned)(GLUT_DOUBLE | GLUT_DEPTH));
    EXPECT_EQ(graphics_enabled, 1);
    EXPECT_EQ(panel_enabled, 1);
    EXPECT_EQ(secure_mode, 0);
    EXPECT_EQ(sv::silent, 0);
}

TEST(Options, ShortWordTakesArgumentsByCountOrSetsEveryFlag)
{
    reset_switches();
    // The meaning of -s depends on what follows it. Two numbers are a screen size, one other word
    // is a command to run at the start, and nothing at all sets every flag whose name begins with
    // s. The three parts of this test take these in turn.
    read_options({"-s", "800", "600"});
    // The size goes both into the request and into the overrides; the width is checked in the one
    // and the height in the other.
    EXPECT_EQ(sizescreen_request[0], 800);
    EXPECT_EQ(screen_height_override, 600);
    EXPECT_EQ(start_command, nullptr);

    reset_switches();
    read_options({"-s", "echo hi"});
    ASSERT_NE(start_command, nullptr);
    EXPECT_STREQ(start_command, "echo hi");
    EXPECT_EQ(sizescreen_request[0], 0);

    reset_switches();
    // One of the options beginning with s is no longer supported and complains on standard error,
    // so a bare -s prints its message while still setting the others.
    testing::internal::CaptureStderr();
    read_options({"-s"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n\n  *** Command line option `-s' is no longer supported, use `sbuff' command instead.\n\n");
    // Stencil and stereo are added to the double buffer and depth bits, which must stay set.
    EXPECT_EQ(display_mode, (unsigned)(GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL | GLUT_STEREO));
    EXPECT_EQ(shm_enabled, 1);
    EXPECT_EQ(secure_mode, 1);
    EXPECT_EQ(sv::silent, 1);
    EXPECT_EQ(supersilent, 1);
    EXPECT_EQ(sstereo_on, 1);
    EXPECT_EQ(txt_subwindows, 1);
    EXPECT_EQ(hardware_stereo_on, 1);
    EXPECT_EQ(graphics_enabled, 1);
}

TEST(Options, ParWithTooFewWordsFallsToTheFlags)
{
    reset_switches();
    testing::internal::CaptureStdout();
    // -par needs a name and a value. The last one has a single word after it, so it is not taken
    // as a setting: -echo is then read as an option of its own, and nothing is printed about it.
    read_options({"-par", "verbose", "0", "-par", "cyl-rad", "0.5", "-par", "-echo"});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(sv::verbose, 0);
    EXPECT_DOUBLE_EQ(sv::cyl_rad, 0.5);
    EXPECT_EQ(echo_input, 1);
}

TEST(Options, ArgumentOptionsTable)
{
    reset_switches();
    read_options({"-Tile", "2", "2", "-3", "-font", "a-font-name-much-longer-than-thirty-one", "-fpath", "/f",
                  "-folder", "/tmp", "-nog", "-ex", "-debug"});
    EXPECT_EQ(tile_layout.on, 1);
    EXPECT_EQ(tile_layout.columns, 2);
    EXPECT_EQ(tile_layout.rows, 2);
    EXPECT_EQ(tile_layout.tile, 3);
    EXPECT_EQ(root_mode, 1);
    // The name is cut to its first 31 characters, leaving room for the closing zero in a buffer of
    // 32.
    EXPECT_STREQ(panel_font_name, "a-font-name-much-longer-than-th");
    EXPECT_STREQ(panel_font_path, "/f");
    EXPECT_STREQ(start_folder, "/tmp");
    EXPECT_EQ(graphics_enabled, 0);
    EXPECT_EQ(exhibit_mode, 1);
    EXPECT_EQ(panel_enabled, 0);
    EXPECT_EQ(command_window_enabled, 0);
    EXPECT_EQ(sv::Debug, 1);

    reset_switches();
    // An option that is not known does not end the reading, since -stdin after -x-unknown still
    // takes effect. Here the command window goes off while the panel stays on, unlike in the list
    // above.
    read_options({"-ortho", "-noroot", "-nomonitor", "-x-unknown", "-dog", "-stdin", "-D"});
    EXPECT_DOUBLE_EQ(sv::fov, 5);
    EXPECT_DOUBLE_EQ(sv::v_dist, 102.2);
    EXPECT_EQ(command_window_enabled, 0);
    EXPECT_EQ(panel_enabled, 1);
    EXPECT_EQ(stdin_mode, 1);
    EXPECT_EQ(dnop_flag, 1);
}

TEST(ScreenSize, OverridesAreSetOnlyByNonZeroValues)
{
    reset_switches();
    // Without graphics no real screen supplies a size, so the numbers below come from the
    // overrides alone.
    graphics_enabled = 0;
    EXPECT_EQ(screen_width(0), 0);
    // The call returns the size in force before it and then stores the new one: it gives 0 here,
    // and the next call gives 1280. An argument of 0 only reads.
    EXPECT_EQ(screen_width(1280), 0);
    EXPECT_EQ(screen_width(0), 1280);
    set_screen_size_request(0, 0);
    EXPECT_EQ(screen_width(0), 1280);
    EXPECT_EQ(screen_height(0), 0);
    // A 0 leaves the override of that side alone, so the width stays 1280, but the request records
    // both numbers as given, including the 0.
    set_screen_size_request(0, 720);
    EXPECT_EQ(screen_width(0), 1280);
    EXPECT_EQ(screen_height(0), 720);
    EXPECT_EQ(sizescreen_request[0], 0);
    EXPECT_EQ(sizescreen_request[1], 720);
    testing::internal::CaptureStdout();
    execute_command_text("screensize 5");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** requires two parameters\n");
    EXPECT_EQ(screen_width(0), 1280);
}

TEST(SecureMode, NoOutsideProgramStarts)
{
    // mkdtemp writes the new name over the X's, so this must be a writable array and not a pointer
    // to a literal.
    char name[] = "/tmp/qv-secure-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    std::string made = std::string(name) + "/made";
    std::string command = "touch " + made;
    secure_mode = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(run_system_command(command.c_str()), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " *** ALERT: Calls to system () are not allowed when running securely.\n");
    // The return value and the message could be right even if the program had run, so the file it
    // would have made is looked for too.
    struct stat st;
    EXPECT_NE(stat(made.c_str(), &st), 0);
    secure_mode = 0;
    // The same command succeeds once the mode is off, which shows that the mode stopped it and not
    // a mistake in the command.
    EXPECT_EQ(run_system_command(command.c_str()), 0);
    EXPECT_EQ(stat(made.c_str(), &st), 0);
    ASSERT_EQ(system(("rm -rf " + std::string(name)).c_str()), 0);
}

// Demonstrations start the exhibit log; the end of standard input ends the
// program through the exit routine, which closes the log with its exit line
// and statistics.
TEST(ExitRoutine, TheEndOfInputClosesTheExhibitLog)
{
    ScratchFolder folder("exhibit-log");
    std::ofstream("input.txt") << "demo Ndemos 2\n";
    // The block runs in a child process, so the redirected input and the changed switches do not
    // reach this one; only the log on disk does. Exit code 2 keeps a failed redirection apart from
    // the expected 0.
    EXPECT_EXIT(
        {
            graphics_enabled = 0;
            sv::verbose = 0;
            sv::silent = 1;
            if (!freopen("input.txt", "r", stdin))
                exit(2);
            stdin_command_loop();
            program_running = 0;
            exit_program();
        },
        testing::ExitedWithCode(0), "");
    std::ifstream log("QVexhibit.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    // The seven lines are the start, the exit and five of statistics, the first and last of which
    // are empty. With no choice made, sequence #0 is both the most and the least called, and its
    // empty name leaves ().
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].rfind("Quorvane exhibit started at ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("Quorvane exhibit exited at  ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(" after "), std::string::npos) << lines[1];
    const std::vector<std::string> statistics = {"", "0 demo sequences called.",
                                                 "Sequence #0 () called most with 0 times.",
                                                 "Sequence #0 () called least with 0 times.", ""};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), statistics);
}

// A home with a Desktop and a start folder, the program started in `from'.
class WorkingFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/qv-folder-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root = name;
        ASSERT_EQ(system(("mkdir -p " + root + "/Desktop " + root + "/from " + root + "/start").c_str()), 0);
        char here[PATH_MAX];
        // Each test changes the folder of the whole process, so the old one is kept for TearDown.
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        previous = here;
        reset_switches();
        // With the home moved into the temporary tree, the rules find the Desktop made above and
        // not that of whoever runs the tests.
        replace_string(&home_dir, root.c_str());
    }
    void TearDown() override
    {
        // The process leaves the tree before it is deleted; otherwise later tests would start in a
        // folder that is gone.
        ASSERT_EQ(chdir(previous.c_str()), 0);
        ASSERT_EQ(system(("rm -rf " + root).c_str()), 0);
    }
    // Starts from the folder (running the start-up steps that remember it)
    // and returns the folder the rules end in.
    std::string start_in(const std::string &folder)
    {
        EXPECT_EQ(chdir(folder.c_str()), 0);
        // The order matters: the folder must be remembered while it is still the one the program
        // was started in, because the next call may change it.
        remember_start_folder();
        choose_working_folder();
        char here[PATH_MAX];
        // A failed getcwd gives an empty string, which equals none of the expected folders, so the
        // test fails instead of reading an unset buffer.
        return getcwd(here, sizeof here) ? here : "";
    }
    std::string root, previous;
};

TEST_F(WorkingFolder, CommandLineStartsStayWhereTheyWere)
{
    EXPECT_EQ(start_in(root + "/from"), root + "/from");
    EXPECT_EQ(started_from_command_line, 1);
    EXPECT_EQ(started_in_install_folder, 0);
    // A start folder that was asked for wins over the place of the start, even from the command
    // line.
    replace_string(&start_folder, (root + "/start").c_str());
    EXPECT_EQ(start_in(root + "/from"), root + "/start");
}

TEST_F(WorkingFolder, StartsFromTheRootGoToTheDesktopUnlessKept)
{
    // A start in / is taken as one from outside a command line, and so moves to the Desktop of the
    // home folder.
    EXPECT_EQ(start_in("/"), root + "/Desktop");
    EXPECT_EQ(started_from_command_line, 0);
    EXPECT_EQ(started_in_install_folder, 0);
    // keepdir_flag suppresses that move, and the place where the program stays is then counted as
    // the install folder.
    keepdir_flag = 1;
    EXPECT_EQ(start_in("/"), "/");
    EXPECT_EQ(started_in_install_folder, 1);
}

TEST_F(WorkingFolder, ExhibitModeNeverLeavesTheStartFolder)
{
    // SetUp has cleared the switches, so exhibit mode is all that keeps the start in / from going
    // to the Desktop.
    exhibit_mode = 1;
    EXPECT_EQ(start_in("/"), "/");
    EXPECT_EQ(start_in(root + "/from"), root + "/from");
}

} // namespace
