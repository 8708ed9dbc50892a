// The Command Window's line editor, its history and Return path, the
// special keys and the view window's key bindings, driven through the
// keyboard callbacks as GLUT would call them.
#include <gtest/gtest.h>

#include <GL/glut.h>
#include <string>

#include "command/command.h"
#include "command/keyboard.h"
#include "fixtures/capture.h"
#include "fixtures/windows.h"
#include "render/render.h"

namespace {

// The tests send characters and special keys to the keyboard callbacks and then read the state
// these share: the edited line with its length and cursor, the history, and the lines of the
// Command Window. Typed keys change the line, Return echoes, executes and stores it, and the
// history keys bring stored lines back into the editor. Output is compared through OutputCapture,
// whose take also empties it, so an earlier take discards text a test does not want. The last
// tests bind command lines to keys of the view window.
class KeyboardTest : public WindowsTest {
protected:
    void SetUp() override
    {
        // GoogleTest calls only this override, so the base class's set-up has to be called by
        // hand.
        WindowsTest::SetUp();
        open_command_window_slot();
    }
    // The length bounds the text, so the comparison does not depend on a terminating zero in
    // edit_line.
    std::string line() const { return std::string(edit_line, edit_length); }
    // What the Command Window shows as the current line.
    std::string shown() const { return command_window_line(0); }
};

// Ctrl with a letter sends the letter's place in the alphabet: D is 4, K is 11.
constexpr unsigned char CTRL_A = 1, CTRL_D = 4, CTRL_E = 5, CTRL_K = 11, CTRL_U = 21, BACKSPACE = 8;

// The keys are typed into an empty line; line and cursor are the state after the last key, with
// the cursor counted from 0 at the start of the line.
struct EditCase {
    const char *name;
    std::string keys;
    const char *line;
    int cursor;
};

TEST_F(KeyboardTest, EditingKeysChangeTheLineAndCursor)
{
    // The arrow keys arrive as single character codes, so they can be mixed with letters in one
    // string. For example, "hllo" leaves the cursor at 4, three lefts bring it to 1, and the
    // inserted "e" moves it to 2.
    const std::string L = {(char)KEY_CURSOR_LEFT}, R = {(char)KEY_CURSOR_RIGHT};
    const EditCase cases[] = {
        {"plain typing", "hello", "hello", 5},
        {"insert in the middle", "hllo" + L + L + L + "e", "hello", 2},
        {"backspace at the end", "abc" + std::string(1, BACKSPACE), "ab", 2},
        {"backspace in the middle", "abxc" + L + std::string(1, BACKSPACE), "abc", 2},
        {"backspace at column 0", "ab" + std::string(1, CTRL_A) + std::string(1, BACKSPACE), "ab", 0},
        {"a, b, backspace, c", "ab" + std::string(1, 127) + "c", "ac", 2},
        {"ctrl-D under the cursor", "abc" + std::string(1, CTRL_A) + std::string(1, CTRL_D), "bc", 0},
        {"ctrl-D at the end", "abc" + std::string(1, CTRL_D), "abc", 3},
        {"ctrl-K from the cursor", "abcdef" + L + L + L + std::string(1, CTRL_K), "abc", 3},
        {"ctrl-E after ctrl-A", "abc" + std::string(1, CTRL_A) + std::string(1, CTRL_E), "abc", 3},
        {"ctrl-U clears", "abc" + std::string(1, CTRL_U), "", 0},
        {"left stops at 0", "a" + L + L + L, "a", 0},
        {"right stops at the end", "ab" + L + R + R + R, "ab", 2},
        {"ctrl-C, X, V are swallowed", "a\x03\x18\x16", "a", 1},
    };
    for (const EditCase &c : cases) {
        keyboard_reset();
        type(c.keys.c_str());
        EXPECT_EQ(line(), c.line) << c.name;
        EXPECT_EQ(edit_cursor, c.cursor) << c.name;
        EXPECT_EQ(shown(), std::string("Quorvane> ") + c.line) << c.name;
        // The prompt "Quorvane> " takes 10 columns and the window counts from 1, so cursor 5 after
        // "hello" is column 16.
        EXPECT_EQ(command_window_cursor, 10 + c.cursor + 1) << c.name;
    }
}

TEST_F(KeyboardTest, AFullLineTakesNoMoreKeysAndIsNotRedrawn)
{
    type(std::string(99, 'a').c_str());
    ASSERT_EQ(edit_length, 99);
    // The shown line is blanked behind the editor's back. If the refused key redrew the line, its
    // text would be back in the window.
    command_window_lines[command_window_line_index][0] = 0;
    keyboard_callback('b', 0, 0);
    EXPECT_EQ(line(), std::string(99, 'a'));
    EXPECT_EQ(shown(), "");
    // With the cursor inside the line, an insertion would push the last character out; it is
    // refused just the same.
    keyboard_callback(KEY_CURSOR_LEFT, 0, 0);
    keyboard_callback('b', 0, 0);
    EXPECT_EQ(edit_length, 99);
}

TEST_F(KeyboardTest, ReturnEchoesExecutesAndStoresTheLine)
{
    OutputCapture out;
    type("cyl-rad = 0.25");
    keyboard_callback(13, 0, 0);
    EXPECT_EQ(out.take(), "Quorvane> cyl-rad = 0.25\n");
    EXPECT_DOUBLE_EQ(sv::cyl_rad, 0.25);
    // history_line counts backwards from the newest line, which is 1, while history_next is the
    // slot the next line will take.
    EXPECT_STREQ(history_line(1), "cyl-rad = 0.25");
    EXPECT_EQ(history_next, 1);
    EXPECT_EQ(edit_length, 0);
    EXPECT_EQ(shown(), "Quorvane> ");
}

TEST_F(KeyboardTest, AnEmptyLineIsEchoedButNotStored)
{
    OutputCapture out;
    keyboard_callback(13, 0, 0);
    EXPECT_EQ(out.take(), "Quorvane> \n");
    EXPECT_EQ(history_next, 0);
}

// A line run by a key (or a button) ends with the prompt; the echo of the
// next typed line carries on from it (the desktop test sees the window).
TEST_F(KeyboardTest, AfterAKeysLineTheEchoCarriesOnFromItsPrompt)
{
    OutputCapture out;
    execute_command_text("function 3 echo by key");
    out.take();
    // The command counts function keys from 1 and this argument counts from 0, so 2 is key 3.
    function_key_pressed(0, 0, 2);
    type("echo after");
    keyboard_callback(13, 0, 0);
    // The prompt stands once before "echo after": it was printed when the key's line ended, and
    // Return adds only the typed text to it.
    EXPECT_EQ(out.take(), "\necho by key\nby key\nQuorvane> echo after\nafter\n");
    // Typed lines echo their own prompt again.
    type("echo again");
    keyboard_callback(13, 0, 0);
    EXPECT_EQ(out.take(), "Quorvane> echo again\nagain\n");
}

TEST_F(KeyboardTest, TheHistoryKeepsTheLineAsTheExecutorLeftIt)
{
    OutputCapture out;
    type("echo hi % a note");
    keyboard_callback(13, 0, 0);
    // The executor cuts the comment off in the buffer it is given, and the line is stored after
    // that. The blank before the percent sign stays.
    EXPECT_STREQ(history_line(1), "echo hi ");
}

TEST_F(KeyboardTest, FiftyThreeLinesCanBeRecalled)
{
    OutputCapture out;
    for (int i = 0; i < 60; ++i) {
        type(("echo line " + std::to_string(i)).c_str());
        keyboard_callback(13, 0, 0);
    }
    keyboard_callback(KEY_HISTORY_BACK, 0, 0);
    EXPECT_EQ(line(), "echo line 59");
    EXPECT_EQ(edit_cursor, edit_length);
    for (int i = 2; i <= 53; ++i)
        keyboard_callback(KEY_HISTORY_BACK, 0, 0);
    EXPECT_EQ(line(), "echo line 7");
    keyboard_callback(KEY_HISTORY_BACK, 0, 0);
    EXPECT_EQ(line(), "echo line 7");
    EXPECT_EQ(history_depth, 53);
    keyboard_callback(KEY_HISTORY_FORWARD, 0, 0);
    EXPECT_EQ(line(), "echo line 8");
}

TEST_F(KeyboardTest, DownClearsTheLineAfterOneUpOrNone)
{
    OutputCapture out;
    type("echo one");
    keyboard_callback(13, 0, 0);
    // Unfinished text is not kept anywhere: going forward at depth 0 throws it away, and coming
    // back down from depth 1 gives an empty line instead of it.
    type("unfinished");
    keyboard_callback(KEY_HISTORY_FORWARD, 0, 0);
    EXPECT_EQ(line(), "");
    keyboard_callback(KEY_HISTORY_BACK, 0, 0);
    EXPECT_EQ(line(), "echo one");
    keyboard_callback(KEY_HISTORY_FORWARD, 0, 0);
    EXPECT_EQ(line(), "");
    EXPECT_EQ(history_depth, 0);
}

TEST_F(KeyboardTest, NeverWrittenSlotsRecallAsEmptyLines)
{
    OutputCapture out;
    type("echo only");
    keyboard_callback(13, 0, 0);
    keyboard_callback(KEY_HISTORY_BACK, 0, 0);
    // The second step lands on a slot that was never filled. It still counts as a step, so the
    // depth becomes 2.
    keyboard_callback(KEY_HISTORY_BACK, 0, 0);
    EXPECT_EQ(line(), "");
    EXPECT_EQ(history_depth, 2);
}

TEST_F(KeyboardTest, ArrowKeysOfTheViewWindowEditAndRecallToo)
{
    OutputCapture out;
    type("echo x");
    keyboard_callback(13, 0, 0);
    special_key_callback(GLUT_KEY_UP, 0, 0);
    EXPECT_EQ(line(), "echo x");
    special_key_callback(GLUT_KEY_LEFT, 0, 0);
    EXPECT_EQ(edit_cursor, 5);
    special_key_callback(GLUT_KEY_RIGHT, 0, 0);
    EXPECT_EQ(edit_cursor, 6);
    special_key_callback(GLUT_KEY_DOWN, 0, 0);
    EXPECT_EQ(line(), "");
}

TEST_F(KeyboardTest, HomeResetsTranslationAndRotation)
{
    sv::trx = 1, sv::try_ = 2, sv::trz = 3;
    rotate_turn(TURN_KNOT_X, 30);
    // Cleared after the rotation, so that a 1 at the end can only come from the Home key.
    sv::dirty = 0;
    special_key_callback(GLUT_KEY_HOME, 0, 0);
    EXPECT_EQ(sv::trx, 0);
    EXPECT_EQ(sv::try_, 0);
    EXPECT_EQ(sv::trz, 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view_rotation[i], identity_matrix[i]);
    EXPECT_EQ(sv::dirty, 1);
}

TEST_F(KeyboardTest, EscapeEndsTheProgramOutsideFullScreen)
{
    // The statement runs in a child process, so the flags set in it do not reach the other tests.
    EXPECT_EXIT(
        {
            // Without graphics the exit writes no preference files.
            sv::verbose = 0;
            graphics_enabled = 0;
            keyboard_callback(27, 0, 0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(KeyboardTest, EscapeInFullScreenOnlyLeavesIt)
{
    fullscreen_active = 1;
    keyboard_callback(27, 0, 0);
    EXPECT_EQ(fullscreen_active, 0);
}

TEST_F(KeyboardTest, EscapeInExhibitModeEndsTheProgramEvenInFullScreen)
{
    EXPECT_EXIT(
        {
            sv::verbose = 0;
            graphics_enabled = 0;
            fullscreen_active = 1;
            exhibit_mode = 1;
            keyboard_callback(27, 0, 0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(KeyboardTest, BoundKeysRunTheirLineOnRelease)
{
    OutputCapture out;
    bind_key('a', "cyl-rad = 0.5");
    // An empty line is still a binding: releasing the key does nothing, yet the list shows it. Key
    // c, never bound, and code 200 are ignored on release.
    bind_key('b', "");
    sv::cyl_rad = 0.1;
    bound_key_down_callback('a', 0, 0);
    EXPECT_DOUBLE_EQ(sv::cyl_rad, 0.1);
    bound_key_up_callback('a', 0, 0);
    EXPECT_DOUBLE_EQ(sv::cyl_rad, 0.5);
    bound_key_up_callback('b', 0, 0);
    bound_key_up_callback('c', 0, 0);
    bound_key_up_callback(200, 0, 0);
    out.take();
    list_key_bindings();
    EXPECT_EQ(out.take(), "a --> cyl-rad = 0.5\nb --> \n");
}

TEST_F(KeyboardTest, BindingsReplaceEarlierOnesAndIgnoreHighCodes)
{
    OutputCapture out;
    execute_command_text("bindkey zoom \"echo first\"");  // the first character is the key
    bind_key('z', "echo second");
    // Code 0xe9 is 233, beyond the 7-bit characters, so it leaves no entry in the list.
    bind_key(0xe9, "echo never");
    list_key_bindings();
    EXPECT_EQ(out.take(), "z --> echo second\n");
}

TEST_F(KeyboardTest, WithoutGraphicsBindkeyDoesNothing)
{
    graphics_enabled = 0;
    OutputCapture out;
    bind_key('q', "echo q");
    // Graphics is on again before the listing, so the empty output is due to the missing binding
    // and not to the list routine.
    graphics_enabled = 1;
    list_key_bindings();
    EXPECT_EQ(out.take(), "");
}

} // namespace
