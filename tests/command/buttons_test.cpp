// The `button` layout on the 160-unit page, and what pressing a recorded
// button does with each flag.  Expected positions are worked out by hand
// from the defaults (gaps 5, four buttons a row, height 10): a column is
// (160 - 5 x 5) / 4 = 33.75 wide.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "command/buttons.h"
#include "output_capture.h"

namespace {

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        while (button_list_head) {
            ButtonRecord *r = button_list_head;
            button_list_head = r->next;
            free(r->command);
            delete r;
        }
        button_list_tail = nullptr;
        button_layout = ButtonLayout();
    }
    static int count()
    {
        int n = 0;
        for (ButtonRecord *r = button_list_head; r; r = r->next)
            ++n;
        return n;
    }
    // `button 0 LABEL COMMAND x y width height flags 0`
    static void add(const char *command, double x, double y, double width, int flags = 0)
    {
        button_command("0", 0, "Press_me", command, 0.0, x, y, width, 0.0, flags, 0, 9);
    }
};

TEST_F(ButtonTest, ColumnsAndPositions)
{
    EXPECT_DOUBLE_EQ(button_columns_width(1), 33.75);
    EXPECT_DOUBLE_EQ(button_columns_width(2), 72.5);
    button_command("pos", 0, "3", "", 3.0, 0, 0, 0, 0, 0, 0, 2);
    EXPECT_DOUBLE_EQ(button_layout.next_x, 121.25);
    button_command("pos", 0, "0", "", 0.0, 0, 0, 0, 0, 0, 0, 2);
    EXPECT_DOUBLE_EQ(button_layout.next_x, 5.0);

    ButtonPlace p = button_place(-1, -1, -2, 0);
    EXPECT_DOUBLE_EQ(p.x, 5.0);
    EXPECT_DOUBLE_EQ(p.width, 72.5);
    EXPECT_DOUBLE_EQ(p.height, 10.0);
    EXPECT_DOUBLE_EQ(button_layout.next_x, 82.5);
    // x of -2 is the left margin; a given x with a negative y takes a new row.
    p = button_place(-2, -1, 20, 4);
    EXPECT_DOUBLE_EQ(p.x, 5.0);
    EXPECT_DOUBLE_EQ(p.y, -9.0);
    EXPECT_DOUBLE_EQ(p.height, 4.0);
}

TEST_F(ButtonTest, FourColumnButtonsFillARowAndTheFifthStartsANewOne)
{
    button_command("pos", 0, "0", "", 0.0, 0, 0, 0, 0, 0, 0, 2);
    button_layout.next_y = 100.0;
    double xs[4] = {5.0, 43.75, 82.5, 121.25};
    for (double x : xs) {
        ButtonPlace p = button_place(-1, -1, -1, 0);
        EXPECT_DOUBLE_EQ(p.x, x);
        EXPECT_DOUBLE_EQ(p.y, 100.0);
    }
    EXPECT_DOUBLE_EQ(button_layout.next_x, 160.0);
    ButtonPlace fifth = button_place(-1, -1, -1, 0);
    EXPECT_DOUBLE_EQ(fifth.x, 5.0);
    EXPECT_DOUBLE_EQ(fifth.y, 85.0);
    // push and pop keep and restore the next position
    button_command("push", 0, "", "", 0, 0, 0, 0, 0, 0, 0, 1);
    button_place(-1, -1, -1, 0);
    button_command("pop", 0, "", "", 0, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_DOUBLE_EQ(button_layout.next_x, 43.75);
    EXPECT_DOUBLE_EQ(button_layout.next_y, 85.0);
}

TEST_F(ButtonTest, LayoutWordsAndRefusals)
{
    OutputCapture out;
    button_command("vsp", 0, "2", "", 2.0, 0, 0, 0, 0, 0, 0, 2);
    button_command("hspace", 0, "0", "", 0.0, 0, 0, 0, 0, 0, 0, 2);
    button_command("Nb", 0, "2", "", 2.0, 0, 0, 0, 0, 0, 0, 2);
    button_command("height", 0, "8", "", 8.0, 0, 0, 0, 0, 0, 0, 2);
    button_command("blank", 0, "+", "", 0.0, 0, 0, 0, 0, 0, 0, 2);
    EXPECT_DOUBLE_EQ(button_layout.vspace, 2.0);
    EXPECT_DOUBLE_EQ(button_layout.hspace, 0.0);
    EXPECT_DOUBLE_EQ(button_columns_width(1), 80.0);
    EXPECT_DOUBLE_EQ(button_layout.height, 8.0);
    EXPECT_EQ(button_layout.blank, '+');
    EXPECT_EQ(count(), 0);
    out.take();
    button_command("", 0, "", "", 0, 0, 0, 0, 0, 0, 0, 0);
    button_command("sideways", 0, "", "", 0, 0, 0, 0, 0, 0, 0, 1);
    std::string text = out.take();
    EXPECT_EQ(text, " *** error!  Error!  ERROR!\n *** error!  Error!  ERROR!\n");
    // A page that has no name: no record, but the position has moved.
    button_command("nosuchpage", 0, "L", "echo x", 0, -1, -1, -1, 0, 0, 0, 9);
    EXPECT_NE(out.take().find("Unknown control panel `nosuchpage'"), std::string::npos);
    EXPECT_EQ(count(), 0);
    EXPECT_DOUBLE_EQ(button_layout.next_x, 80.0);
    // label-only buttons and BFACF labels make no record
    add("echo label", -1, -1, -1, BUTTON_LABEL_ONLY);
    button_command("0", 0, "BFACF run", "echo b", 0, -1, -1, -1, 0, 0, 0, 9);
    EXPECT_EQ(count(), 0);
}

TEST_F(ButtonTest, FlagsActThroughButtonPressed)
{
    OutputCapture out;
    add("echo plain", -1, -1, -1);
    add("echo once", -1, -1, -1, BUTTON_ONE_SHOT);
    add("echo gone", -1, -1, -1, BUTTON_REMOVE_AFTER);
    add("echo plain", -1, -1, -1, BUTTON_UNIQUE_COMMAND); // already on button 0
    add("echo unique", -1, -1, -1, BUTTON_UNIQUE_COMMAND);
    ASSERT_EQ(count(), 4);
    EXPECT_EQ(button_list_head->id, 0);
    EXPECT_EQ(button_list_tail->id, 3);
    EXPECT_STREQ(button_list_tail->command, "echo unique");
    out.take();

    for (int round = 0; round < 2; ++round)
        for (int id = 0; id < 4; ++id)
            button_pressed(id);
    button_pressed(99); // no such button
    std::string text = out.take();
    auto times = [&](const std::string &what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(times("plain\n"), 2);
    EXPECT_EQ(times("once\n"), 1);
    EXPECT_EQ(times("gone\n"), 1);
    EXPECT_EQ(times("unique\n"), 2);
    EXPECT_EQ(count(), 3);
    for (ButtonRecord *r = button_list_head; r; r = r->next)
        EXPECT_NE(r->id, 2);
    EXPECT_EQ(button_list_head->next->active, 0);
}

} // namespace
