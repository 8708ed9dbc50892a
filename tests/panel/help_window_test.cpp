// The help window and the `help` command without a display: the window's
// size law, reading a help file (skipped blocks, lines cut at control
// characters, long lines in pieces), the command's forms and complaints,
// the control-panel topic, dragging the text and the special keys.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "command/command.h"
#include "command/output_capture.h"
#include "command/resources.h"
#include "fixtures/scratch_folder.h"
#include "fixtures/search_lists.h"
#include "panel/menu_help_upcalls.h"
#include "panel/panel.h"

namespace {

// The stream is a temporary, so it is flushed and closed at the end of the statement and the text
// is on disk before the code under test opens the file. An existing file is replaced.
void write_file(const std::string &path, const std::string &text)
{
    std::ofstream(path) << text;
}

// A file that cannot be opened gives an empty string, not an error.
std::string read_file(const std::string &path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The help code keeps its state in globals. The member initializers save the shared ones when the
// fixture is built, before SetUp changes anything, and TearDown puts them back, so a test may set
// them freely.
class HelpTest : public ::testing::Test {
protected:
    ScratchFolder folder{"help", true};
    MenuHelpUpcalls saved_upcalls = menu_help_upcalls;
    uint32_t saved_panel = current_panel, saved_subpanel = current_subpanel;
    int saved_graphics = graphics_enabled;

    void SetUp() override
    {
        clear_search_lists();
        // The scratch folder is the only read folder, so bare names such as doc.txt are found
        // there and no real help text can slip in.
        add_search_folders(folder.path.c_str(), 'r');
        std::filesystem::create_directory(folder.path + "/help");
        // These globals outlive a test, so each test begins from the same known values.
        // SpecialKeysGoToTheCommandWindowOrMarkWhatsNewAsSeen relies on help_whats_new being 1.
        help_lines.clear();
        help_handoff = 0;
        help_whats_new = 1;
        help_panel_topic[0] = '\0';
    }
    void TearDown() override
    {
        menu_help_upcalls = saved_upcalls;
        current_panel = saved_panel;
        current_subpanel = saved_subpanel;
        graphics_enabled = saved_graphics;
    }
    // Shorthand for help_command. int2 and int3 carry the numeric values of the second and third
    // words, which the caller must supply since nothing is parsed here.
    void help(const char *w1, const char *w2 = "", const char *w3 = "", const char *w4 = "", int int2 = 0,
              int int3 = 0, int n = -1)
    {
        // A negative n is replaced by the number of words before the first empty one: "popup",
        // "CL" gives 2. Passing n outright lets a test send a count that disagrees with the words.
        if (n < 0)
            n = !*w1 ? 0 : !*w2 ? 1 : !*w3 ? 2 : !*w4 ? 3 : 4;
        help_command(w1, w2, w3, w4, int2, int3, 0, n);
    }
};

TEST(HelpWindowSize, FollowsTheLinesTheWidestLineAndTheScreen)
{
    struct Case {
        int count, widest, label, screen_w, screen_h;
        int width, height;
    };
    const Case cases[] = {
        {3, 100, 100, 1280, 1024, 487, 95},    // a short file: the least width
        {3, 800, 100, 1280, 1024, 810, 95},    // the widest line and 10 pixels
        {3, 100, 600, 1280, 1024, 620, 95},    // the button label and 20 pixels
        {3, 2000, 100, 1280, 1024, 1270, 95},  // at most the screen less 10
        {3, 2000, 100, 300, 1024, 487, 95},    // but never below 487
        {1, 10, 100, 1280, 1024, 487, 65},
        {100, 100, 100, 1280, 1024, 487, 959},  // at most the screen less 65
        {62, 100, 100, 1280, 1024, 487, 959},
        {61, 100, 100, 1280, 1024, 487, 959},
        {60, 100, 100, 1280, 1024, 487, 950},
    };
    // The height is 15 per line plus 50, so 60 lines give 950, while 61 would give 965 and are
    // held at 1024 - 65 = 959. The width is the larger of widest + 10 and label + 20, cut to the
    // screen less 10 and only then raised to 487, which is why a 300 pixel screen still gives 487.
    for (const Case &c : cases) {
        int w = 0, h = 0;
        help_window_size(c.count, c.widest, c.label, c.screen_w, c.screen_h, &w, &h);
        EXPECT_EQ(w, c.width) << c.count << " lines, widest " << c.widest;
        EXPECT_EQ(h, c.height) << c.count << " lines, widest " << c.widest;
    }
}

TEST_F(HelpTest, ReadingLeavesOutMarkedBlocksAndCutsLinesAtControlCharacters)
{
    std::string long_line(300, 'x');
    write_file("doc.txt", "first\n"
                          "/* a block left out\n"
                          "still out\n"
                          "*/ its end, out too\n"
                          "second\tafter the tab\n"
                          "%`- another block\n"
                          "out\n"
                          "%`+ its end\n"
                          "%`+ always out\n"
                          "\n" +
                              long_line + "\n" + "  /* not at the start\n" + "last without newline");
    ASSERT_EQ(help_show_file("doc.txt"), 1);
    // A block takes its opening and closing lines with it, including any text after the closing
    // mark, and a closing %`+ on its own hides just its own line. Marks count only at the start of
    // a line. The two pieces of the long line assume that HELP_LINE_BYTES is at least 150 and
    // below 300.
    std::vector<std::string> expected = {"first", "second", "", std::string(HELP_LINE_BYTES, 'x'),
                                         std::string(300 - HELP_LINE_BYTES, 'x'), "  /* not at the start",
                                         "last without newline"};
    EXPECT_EQ(help_lines, expected);
    // Width is counted as 8 per character of the longest stored piece, not of the 300 character
    // line in the file.
    EXPECT_EQ(help_widest_line, 8 * HELP_LINE_BYTES);
}

TEST_F(HelpTest, AFileOfSkippedLinesKeepsWhatIsShownAndAMissingFileShowsNothing)
{
    write_file("shown.txt", "one\ntwo\n");
    ASSERT_EQ(help_show_file("shown.txt"), 1);
    write_file("empty.txt", "/*\nall\nof it\n*/\n%`+\n");
    // The file was found, so the result is 1, but with no line left to show the earlier text
    // stays. A missing file below also keeps the text and returns 0.
    EXPECT_EQ(help_show_file("empty.txt"), 1);
    EXPECT_EQ(help_lines, (std::vector<std::string>{"one", "two"}));
    OutputCapture out;
    EXPECT_EQ(help_show_file("absent.txt"), 0);
    EXPECT_EQ(help_lines, (std::vector<std::string>{"one", "two"}));
    EXPECT_NE(out.take().find("can't open file `absent.txt'"), std::string::npos);
}

TEST_F(HelpTest, ACommandWordShowsItsHelpFileOrSaysThereIsNone)
{
    write_file("help/twist.txt", "twist help\n");
    OutputCapture out;
    help("twist");
    EXPECT_EQ(help_lines, std::vector<std::string>{"twist help"});
    EXPECT_EQ(out.take(), "");
    help("averyveryverylongword");
    // Only the message, not the opener's complaint: the search is quiet.
    EXPECT_EQ(out.take(), " *** No help for command `averyveryve' available yet\n");
    EXPECT_EQ(help_lines, std::vector<std::string>{"twist help"});
    // `help' alone shows the help of `help'.
    write_file("help/help.txt", "about help\n");
    help("");
    EXPECT_EQ(help_lines, std::vector<std::string>{"about help"});
    // The count of 0 wins over the word that was passed, so this acts as help alone and no
    // complaint about a missing text appears.
    help("nothing", "", "", "", 0, 0, 0);
    EXPECT_EQ(out.take(), "");
}

TEST_F(HelpTest, PopupShowsAnyFileClosesAndHandsOffSpecialKeys)
{
    write_file("notes.txt", "notes\n");
    help("popup", "notes.txt", "handoff");
    EXPECT_EQ(help_handoff, 1);
    EXPECT_EQ(help_lines, std::vector<std::string>{"notes"});
    write_file("other.txt", "other\n");
    // The option is matched without regard to case and may be shortened. Leaving out the third
    // word clears the handoff set by the previous popup.
    help("POP", "other.txt");
    EXPECT_EQ(help_handoff, 0);
    EXPECT_EQ(help_lines, std::vector<std::string>{"other"});
    help("popup", "CL");
    EXPECT_EQ(help_window_id, 0);
    OutputCapture out;
    help("sideways", "x");
    EXPECT_EQ(out.take(), " *** Unknown option.\n");
    // Without graphics the forms of two words and more do nothing.
    graphics_enabled = 0;
    help("popup", "notes.txt");
    help("sideways", "x");
    EXPECT_EQ(help_lines, std::vector<std::string>{"other"});
    EXPECT_EQ(out.take(), "");
}

TEST_F(HelpTest, ThePanelFormsSetTheTopicOnlyForThePageShowing)
{
    // Pages are bit masks, so the shifts select page 3 and subpanel 2. The commands below name
    // them by those plain numbers.
    current_panel = 1u << 3;
    current_subpanel = 1u << 2;
    help("panel", "general.txt");
    EXPECT_STREQ(help_panel_topic, "general.txt");
    help("panel", "4", "four.txt", "", 4);
    EXPECT_STREQ(help_panel_topic, "general.txt") << "page 4 is not showing";
    help("p", "3", "three.txt", "", 3);
    EXPECT_STREQ(help_panel_topic, "three.txt");
    help("panel", "3", "1", "sub1.txt", 3, 1);
    EXPECT_STREQ(help_panel_topic, "three.txt") << "subpanel 1 is not showing";
    help("panel", "3", "2", "sub2.txt", 3, 2);
    EXPECT_STREQ(help_panel_topic, "sub2.txt");
    // A topic longer than its buffer is cut to HELP_TOPIC_LENGTH, not refused.
    help("panel", std::string(40, 't').c_str());
    EXPECT_EQ(std::string(help_panel_topic), std::string(HELP_TOPIC_LENGTH, 't'));
    // The page and subpanel both match here, so the count of 5 is the only reason for the topic to
    // stay.
    help("panel", "3", "2", "x", 3, 2, 5);
    EXPECT_EQ(std::string(help_panel_topic), std::string(HELP_TOPIC_LENGTH, 't')) << "other counts do nothing";
}

// The panel's help button runs "cpanel_help.qvs", whose `help panel'
// lines name the file; a stand-in runs such lines.
std::vector<std::string> script_lines;
// The file name is ignored: a test fills script_lines first, and each line then goes through the
// real command parser, so the words and numbers reach help_command as they would from a script.
int fake_read_script(const char *)
{
    for (const std::string &line : script_lines)
        execute_command_text(line.c_str());
    return 1;
}

TEST_F(HelpTest, ThePanelHelpShowsTheFileTheScriptNamesForThePage)
{
    menu_help_upcalls.read_script_file = fake_read_script;
    write_file("help/page0.txt", "page zero\n");
    // Bit 0 means page 0. The general line sets a topic first, the page 0 line replaces it, and
    // the page 5 line is passed over, so the general line has to come first in a script.
    current_panel = 1;
    current_subpanel = 1;
    script_lines = {"help panel help/general.txt", "help panel 0 help/page0.txt", "help panel 5 help/page5.txt"};
    OutputCapture out;
    help_show_panel_help();
    EXPECT_EQ(help_lines, std::vector<std::string>{"page zero"});
    EXPECT_EQ(help_whats_new, 0);
    EXPECT_EQ(out.take(), "");
    // A topic too short, or a file that is not there.
    script_lines = {"help panel x"};
    help_show_panel_help();
    EXPECT_EQ(out.take(), " *** no help file available\n");
    script_lines = {"help panel help/none.txt"};
    help_show_panel_help();
    std::string text = out.take();
    // A search is used here instead of an exact match, so other output about the missing file may
    // stand beside the message. The text shown earlier must survive.
    EXPECT_NE(text.find(" *** no help file available\n"), std::string::npos) << text;
    EXPECT_EQ(help_lines, std::vector<std::string>{"page zero"});
}

TEST_F(HelpTest, DraggingScrollsTheTextAndNeverBelowTheTop)
{
    help_scroll = 0;
    help_reshape(487, 95);
    // Pointer y grows downward, so dragging up raises the scroll: 60 - 20 = 40. Moving to 90 would
    // give -30, which is held at 0.
    help_mouse(0, 0, 10, 60);   // press (GLUT_DOWN is 0), away from the button
    help_motion(10, 20);        // up by 40
    EXPECT_EQ(help_scroll, 40);
    help_motion(10, 90);        // below the press
    EXPECT_EQ(help_scroll, 0);
    help_mouse(0, 1, 10, 90);   // release
    // A new press sets a new reference point: from y = 50, moving to 45 gives 5 and moving to 30
    // gives 20.
    help_mouse(0, 0, 10, 50);
    help_motion(10, 45);
    EXPECT_EQ(help_scroll, 5);
    help_motion(10, 30);
    EXPECT_EQ(help_scroll, 20);
}

int handed_key = 0;
void fake_special_key(int key, int, int)
{
    handed_key = key;
}

TEST_F(HelpTest, SpecialKeysGoToTheCommandWindowOrMarkWhatsNewAsSeen)
{
    menu_help_upcalls.special_key_callback = fake_special_key;
    // With the handoff on, the key goes unchanged to the callback. It is switched off below so
    // that the window handles the keys itself.
    help_handoff = 1;
    help_special_key(101, 0, 0);
    EXPECT_EQ(handed_key, 101);

    help_handoff = 0;
    // preferences_folder is a raw pointer into the string of the fixture, so that string must not
    // change while it is in use, and the old pointer must be back before the fixture is destroyed.
    char *saved_prefs = preferences_folder;
    preferences_folder = folder.path.data();
    OutputCapture out;
    help_special_key(2, 0, 0);  // F2: nothing
    EXPECT_EQ(out.take(), "");
    // help_whats_new is still 1 from SetUp, so this press prints the notice and writes
    // whatsnew.dat. Once it is set to 0 below, the same key prints only an x and a line end.
    help_special_key(1, 0, 0);  // F1
    EXPECT_EQ(out.take(), "\n\nNot showing `What's New' upon next startup.\n\n");
    EXPECT_EQ(read_file(folder.path + "/whatsnew.dat"), "10\n");
    help_whats_new = 0;
    help_special_key(1, 0, 0);
    EXPECT_EQ(out.take(), "x\n");
    preferences_folder = saved_prefs;
}

} // namespace
