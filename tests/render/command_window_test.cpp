// The Command Window's text store: lines, wrapping, backspace, the column
// layout of the settings listing, the cursor block, and the `font` state.
#include <gtest/gtest.h>

#include <GL/glut.h>
#include <string>

#include "fixtures/windows.h"
#include "render/render.h"

namespace {

// Opens the Command Window's slot and sets the open flag before each test, because printed text
// reaches the store only while that flag is set. Tests print and then read lines back by age: 0 is
// the line being written, and larger ages are older lines.
class CommandWindowTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        open_command_window_slot();
        command_window_open = 1;
    }
    static std::string line(int age) { return command_window_line(age); }
};

// The final newline already starts a fresh line, so age 0 is empty and the last text is at age 1.
TEST_F(CommandWindowTest, NewLinesPushOlderLinesUp)
{
    command_window_print("a\nb\n");
    EXPECT_EQ(line(0), "");
    EXPECT_EQ(line(1), "b");
    EXPECT_EQ(line(2), "a");
}

TEST_F(CommandWindowTest, MessagesContinueTheCurrentLine)
{
    command_window_print("Quorvane> ");
    command_window_print("echo x\nx");
    EXPECT_EQ(line(1), "Quorvane> echo x");
    EXPECT_EQ(line(0), "x");
}

TEST_F(CommandWindowTest, LongTextWrapsAt128Characters)
{
    command_window_print(std::string(200, 'q').c_str());
    EXPECT_EQ(line(1), std::string(128, 'q'));
    EXPECT_EQ(line(0), std::string(72, 'q'));
}

TEST_F(CommandWindowTest, TheRingKeepsTheLast57Lines)
{
    for (int i = 0; i < 60; ++i)
        command_window_print(("line " + std::to_string(i) + "\n").c_str());
    EXPECT_EQ(line(1), "line 59");
    EXPECT_EQ(line(56), "line 4");
}

TEST_F(CommandWindowTest, BackspaceMovesBackButNotPastColumn0)
{
    // Both backspace and delete are tried at column 0. The literal is split because the
    // hexadecimal escape would otherwise swallow the letters a and b.
    command_window_print("\b\x7f" "ab\bc");
    EXPECT_EQ(line(0), "ac");
}

TEST_F(CommandWindowTest, TheSettingsListingIsLaidOutInColumnsOf30)
{
    command_window_columns = 1;
    // In column mode a newline pads to the next multiple of 30 instead of starting a line.
    command_window_print("x\ny\n");
    EXPECT_EQ(line(0), "x" + std::string(29, ' ') + "y" + std::string(29, ' '));
    // The 35 characters run from column 60 to 95. Padding would go on to 120 but stops at 98,
    // three spaces later; w then lands there, and its newline really ends the line.
    command_window_print(std::string(35, 'z').c_str());
    command_window_print("\n");
    EXPECT_EQ(line(0).size(), 98u) << "padding stops at column 98";
    command_window_print("w\n");
    EXPECT_EQ(line(1).substr(60), std::string(35, 'z') + "   w");
    EXPECT_EQ(line(0), "");
    command_window_columns = 0;
}

TEST_F(CommandWindowTest, AnItemOf30CharactersRunsIntoTheNext)
{
    command_window_columns = 1;
    // Thirty characters fill the column exactly, so the newline adds no space.
    command_window_print((std::string(30, 'a') + "\nb\n").c_str());
    EXPECT_EQ(line(0), std::string(30, 'a') + "b" + std::string(29, ' '));
    command_window_columns = 0;
}

TEST_F(CommandWindowTest, WithoutTheWindowTextGoesToStandardOutput)
{
    command_window_open = 0;
    testing::internal::CaptureStdout();
    command_window_print("to stdout\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "to stdout\n");
    EXPECT_EQ(line(1), "");
}

TEST_F(CommandWindowTest, TheCursorBlockShowsOncePerShownLine)
{
    command_window_show_line("abc", 1);
    EXPECT_EQ(line(0), "Quorvane> abc");
    // The prompt fills columns 0 to 9 and abc columns 10 to 12, so the block sits on the c.
    // Displaying it resets the column to -1.
    EXPECT_EQ(command_window_cursor, 12);
    command_window_display();
    EXPECT_EQ(command_window_cursor, -1);
    command_window_display();
    EXPECT_EQ(command_window_cursor, -1);
}

TEST_F(CommandWindowTest, TheShownLineIsCutToFitItsLine)
{
    command_window_show_line(std::string(150, 'k').c_str(), 0);
    // The limit is one more than the 128 characters at which printed text wraps.
    EXPECT_EQ(line(0).size(), 129u);
}

TEST_F(CommandWindowTest, FontChoicesAndTheStrokeSize)
{
    current_font_number = -1;
    stroke_font_size = 3.0;
    font_select(3);
    EXPECT_EQ(current_font, GLUT_BITMAP_HELVETICA_12);
    EXPECT_EQ(current_font_number, 3);
    font_select(3);
    font_set_stroke_size(20.0);
    EXPECT_EQ(stroke_font_size, 20.0);
    EXPECT_EQ(current_font, GLUT_BITMAP_HELVETICA_12);
    // Choosing the stroke font replaces the size of 20 with 16 and leaves the bitmap font in
    // place.
    font_select(21);
    EXPECT_EQ(stroke_font_selected, 1);
    EXPECT_EQ(stroke_font_size, 16.0);
    EXPECT_EQ(current_font, GLUT_BITMAP_HELVETICA_12);
    font_select(6);
    EXPECT_EQ(stroke_font_selected, 0);
    EXPECT_EQ(current_font, GLUT_BITMAP_9_BY_15);
    // An unknown number is remembered, but the font stays the last valid one.
    font_select(99);
    EXPECT_EQ(current_font, GLUT_BITMAP_9_BY_15);
    EXPECT_EQ(current_font_number, 99);
}

} // namespace
