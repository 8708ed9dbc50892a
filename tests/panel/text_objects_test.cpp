// Text objects without a window: placement, clicks, clobber, groups,
// crossing labels and the settings slots.  The font metrics and the view
// window's size come from a stand-in: 10 pixels a character ("M" too, so
// the margins are 5, 5, 12.5 and 5) in a 400 x 300 window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "command/output_capture.h"
#include "common/common.h"
#include "model/link.h"
#include "panel/panel.h"
#include "panel/text_upcalls.h"

namespace {

class TextObjects : public ::testing::Test {
  protected:
    TxtUpcalls saved_ = txt_upcalls;
    int saved_graphics_ = graphics_enabled;
    void SetUp() override
    {
        txt_upcalls.text_width = [](void *, const char *text) { return 10 * (int)strlen(text); };
        txt_upcalls.view_window_size = [](int *w, int *h) { *w = 400, *h = 300; };
        txt_upcalls.redisplay_window = [](int) {};
        txt_reset();
        txt_init_settings();
    }
    void TearDown() override
    {
        txt_reset();
        txt_upcalls = saved_;
        graphics_enabled = saved_graphics_;
    }
    TxtObject *window_text(const char *text, const char *h, const char *v, double x, double y,
                           const char *command = "")
    {
        return txt_create(TXT_WINDOW, 0, text, command, h, v, 0, x, y, txt_settings.depth);
    }
    // Runs a `txt` line (graphics on for the handler; nothing is drawn).
    void txt(const std::string &line)
    {
        graphics_enabled = 1;
        std::string full = "txt " + line;
        run_command_line(full.data());
    }
};

int count_texts()
{
    int n = 0;
    for (TxtObject *t = txt_list.head; t; t = t->next)
        n++;
    return n;
}

}  // namespace

TEST_F(TextObjects, PlacementWords)
{
    TxtObject *a = window_text("abc", nullptr, nullptr, 10, 200);
    // Right of the previous: 10 + 30 + 2 * 5 + hspace 5; the next line.
    TxtObject *b = window_text("de", "r", "a", 0, 0);
    EXPECT_DOUBLE_EQ(b->position[0], 55);
    EXPECT_DOUBLE_EQ(b->position[1], 175);
    // Left of the previous, two lines down.
    TxtObject *c = window_text("fghi", "l", "a2", 0, 0);
    EXPECT_DOUBLE_EQ(c->position[0], 55 - 40 - 10 - 5);
    EXPECT_DOUBLE_EQ(c->position[1], 125);
    // Centred: the number after the letter.
    TxtObject *d = window_text("j", "c20", "c", 0, 0);
    EXPECT_DOUBLE_EQ(d->align_x, 0.5);
    EXPECT_DOUBLE_EQ(d->position[0], 20);
    EXPECT_DOUBLE_EQ(d->align_y, 0.5);
    EXPECT_DOUBLE_EQ(d->position[1], 0);
    // 'k': the largest y + 25 unless every y is above 50.
    TxtObject *e = window_text("k", nullptr, "k", 0, 0);
    EXPECT_DOUBLE_EQ(e->position[1], 225);
    // Negative coordinates count from the right and top edges.
    TxtObject *f = window_text("corner", nullptr, nullptr, -10, -10);
    EXPECT_DOUBLE_EQ(f->align_x, 1);
    EXPECT_DOUBLE_EQ(f->align_y, 1);
    EXPECT_EQ(a->id, 1);
    EXPECT_EQ(f->id, 6);
    EXPECT_EQ(txt_list.tail, f);

    txt_reset();
    EXPECT_DOUBLE_EQ(window_text("k", nullptr, "k", 0, 0)->position[1], 30);
    // A pending y replaces the next line's y.
    txt_set_pending_y(100);
    EXPECT_DOUBLE_EQ(window_text("y", "10", "a", 10, 0)->position[1], 100);
}

TEST_F(TextObjects, AlignmentAndCentreComplaint)
{
    txt_settings.alignment = 1;
    TxtObject *a = window_text("abcd", nullptr, nullptr, 100, 50);
    EXPECT_DOUBLE_EQ(a->screen_offset[0], -40);
    txt_settings.alignment = 2;
    TxtObject *b = window_text("ab", nullptr, nullptr, 100, 50);
    EXPECT_DOUBLE_EQ(b->screen_offset[0], -10);
    OutputCapture out;
    TxtObject *c = window_text("x", "r", nullptr, 7, 50);
    EXPECT_NE(out.take().find("option `r' not available for centre aligned txt objects"), std::string::npos);
    EXPECT_DOUBLE_EQ(c->position[0], 7);
}

TEST_F(TextObjects, BadAnchorsAreRefused)
{
    OutputCapture out;
    EXPECT_EQ(txt_create(TXT_BEAD, 0, "b", "", nullptr, nullptr, -1, 0, 0, 0), nullptr);
    EXPECT_NE(out.take().find("Illegal value for bead number."), std::string::npos);
    EXPECT_EQ(txt_create(TXT_COMP_FIRST, -2, "c", "", nullptr, nullptr, 0, 0, 0, 0), nullptr);
    EXPECT_NE(out.take().find("Illegal value for component number."), std::string::npos);
    EXPECT_EQ(count_texts(), 0);
    TxtObject *t = txt_create(TXT_BEAD, 0, "b", "", nullptr, nullptr, 2.25, 0, 0, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->anchor_index, 2);
    EXPECT_DOUBLE_EQ(t->anchor_fraction, 0.25);
}

// A click acts only when press and release fall on the same text; a
// one-character command is dropped, so that text takes no click.
TEST_F(TextObjects, ClicksNeedPressAndReleaseOnOneText)
{
    txt_settings.display = 1;
    // Hit boxes (GL y): a from x 45 to 85, y 95 to 112.5; b from 145.
    window_text("abc", nullptr, nullptr, 50, 100, "cd .");
    window_text("def", nullptr, nullptr, 150, 100, "xyzzy-unknown-command");
    window_text("ghi", nullptr, nullptr, 250, 100, "x");
    int gy = 300 - 105;  // GLUT y of GL y 105
    int before = complaint_count;
    OutputCapture out;
    EXPECT_TRUE(txt_handle_click(0, 0, 60, gy));
    EXPECT_FALSE(txt_handle_click(0, 1, 160, gy));  // released on the other
    EXPECT_EQ(complaint_count, before);
    EXPECT_TRUE(txt_handle_click(0, 0, 160, gy));
    EXPECT_TRUE(txt_handle_click(0, 1, 160, gy));  // runs the unknown command
    EXPECT_GT(complaint_count, before);
    EXPECT_FALSE(txt_handle_click(0, 0, 260, gy));  // no command kept
    EXPECT_FALSE(txt_handle_click(0, 0, 46, 300 - 94));  // below the box
    EXPECT_TRUE(txt_handle_click(0, 0, 46, 300 - 112));
    // Display off: texts take no clicks.
    txt_settings.display = 0;
    EXPECT_FALSE(txt_handle_click(0, 0, 60, gy));
}

TEST_F(TextObjects, ClobberReplacesTheTextAtTheSamePlace)
{
    window_text("one", nullptr, nullptr, 10, 10);
    window_text("two", nullptr, nullptr, 20, 10);
    txt_settings.clobber = 1;
    TxtObject *c = window_text("three", nullptr, nullptr, 10, 10);
    EXPECT_EQ(count_texts(), 2);
    EXPECT_EQ(txt_list.tail, c);
    EXPECT_STREQ(txt_list.head->text, "two");
    EXPECT_EQ(c->id, 3);
}

// Crossing labels keep the settings in their own slot: the user's pushed
// settings stay as they were.
TEST_F(TextObjects, CrossingLabels)
{
    txt_settings.group = 7;
    txt_settings.alignment = 1;
    txt_push_pop_settings(1);
    txt_settings.group = 3;
    txt_enter_xing_group(1);
    txt_label_crossing(1, -4, 100, 100, 0);
    txt_label_crossing(-1, 5, 0, 100, 0);  // not placed: x is 0
    txt_enter_xing_group(0);
    ASSERT_EQ(count_texts(), 2);
    EXPECT_STREQ(txt_list.head->text, "4");
    EXPECT_DOUBLE_EQ(txt_list.head->position[0], 118);
    EXPECT_STREQ(txt_list.tail->text, "+");
    EXPECT_NEAR(txt_list.tail->position[1], 118, 1e-12);
    EXPECT_EQ(txt_list.head->group, TXT_XING_GROUP);
    EXPECT_EQ(txt_settings.group, 3);
    txt_push_pop_settings(0);
    EXPECT_EQ(txt_settings.group, 7);
    EXPECT_EQ(txt_settings.alignment, 1);
    // A second labelling replaces the first.
    txt_enter_xing_group(1);
    txt_label_crossing(-1, 2, 50, 50, 0);
    txt_enter_xing_group(0);
    EXPECT_EQ(count_texts(), 2);
    EXPECT_STREQ(txt_list.tail->text, "-");

    txt_show_lk_tw_wr(3, 2, 2);
    EXPECT_STREQ(txt_list.tail->text, "?\n");
    txt_show_lk_tw_wr(2, 4, -6);
    EXPECT_STREQ(txt_list.tail->text, "Lk = 1, Tw = 2, Wr = -3\n");
}

TEST_F(TextObjects, TheTxtCommand)
{
    OutputCapture out;
    txt("10 20 first");
    txt("group 2");
    txt("30 40 second");
    txt("30 60 third \"echo ran\"");
    txt("1 2 3 world");
    EXPECT_EQ(txt_list.tail->flags & 0x78, TXT_WORLD);
    EXPECT_DOUBLE_EQ(txt_list.tail->position[2], 3);
    txt("list");
    std::string listing = out.take();
    EXPECT_NE(listing.find("1/0: >first< (10.000000, 20.000000, 0.050000) 2 50 0.00 ><\n"), std::string::npos)
        << listing;
    EXPECT_NE(listing.find("3/2: >third< (30.000000, 60.000000, 0.050000) 2 50 0.00 >echo ran<\n"),
              std::string::npos)
        << listing;
    // Hiding a group and toggling every text one by one.
    txt("group 2 off");
    EXPECT_TRUE(txt_list.tail->flags & TXT_HIDDEN);
    EXPECT_FALSE(txt_list.head->flags & TXT_HIDDEN);
    txt("group all toggle");
    EXPECT_FALSE(txt_list.tail->flags & TXT_HIDDEN);
    EXPECT_TRUE(txt_list.head->flags & TXT_HIDDEN);
    // del is not delete.
    txt("del");
    EXPECT_NE(out.take().find("Unknown option `del'"), std::string::npos);
    txt("delete sec");
    EXPECT_EQ(count_texts(), 3);
    txt("delete group 2");
    EXPECT_EQ(count_texts(), 1);
    txt("font 7");
    EXPECT_NE(out.take().find("Invalid number, use from 0 to 6"), std::string::npos);
    txt("font 4");
    EXPECT_EQ(txt_font_number(txt_settings.font), 4);
    txt("colour red 0.5");
    EXPECT_DOUBLE_EQ(txt_settings.colour[3], 0.5);
    EXPECT_DOUBLE_EQ(txt_settings.alpha, 1);
    txt("colour 1 0 0 1 9");
    EXPECT_NE(out.take().find("Wrong number of arguments"), std::string::npos);
    txt("awake sometime");
    EXPECT_NE(out.take().find("unknown option `sometime'"), std::string::npos);
    txt("exec");
    EXPECT_NE(out.take().find("wrong number of arguments"), std::string::npos);
    txt("hspace 7");
    EXPECT_EQ(out.take(), "hspace is 7.000000\n");
    txt("on");
    EXPECT_EQ(txt_settings.display, 1);
    txt("centre");
    EXPECT_EQ(txt_settings.alignment, 2);
    txt("init");
    EXPECT_EQ(count_texts(), 0);
    EXPECT_DOUBLE_EQ(txt_settings.fill_colour[0], 0.4);
}

// Expired texts go at the next overlay pass; others stay.
TEST_F(TextObjects, ExpiryAtTheOverlayPass)
{
    txt_settings.expire = -1;
    window_text("gone", nullptr, nullptr, 10, 10);
    txt_settings.expire = 100;
    window_text("kept", nullptr, nullptr, 10, 10);
    txt_render();
    ASSERT_EQ(count_texts(), 1);
    EXPECT_STREQ(txt_list.head->text, "kept");
}
