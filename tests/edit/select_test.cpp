// The callbacks of `select on` without a window: the tests name what lies
// under the mouse (through select_pick_at_mouse), record the hover texts and
// the events handed to the trackball, and see the command lines run.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "edit/upcalls.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"

namespace {

// What the next pick finds: kind and index.
int picked_kind = 0, picked_index = -1;
void test_pick(int, int)
{
    hover_kind = picked_kind;
    hover_index = picked_index;
}

struct HoverText {
    bool shown;
    std::string text;
    int x, y;
};
std::vector<HoverText> hover_texts;
void record_hover_text(const char *text, int x, int y)
{
    hover_texts.push_back({text != nullptr, text ? text : "", x, y});
}

int trackball_events = 0;
void record_trackball_mouse(int, int, int, int) { ++trackball_events; }
void record_trackball_motion(int, int) { ++trackball_events; }

struct SelectFixture : ::testing::Test {
    OutputCapture out;
    EditUpcalls saved = edit_upcalls;
    void SetUp() override
    {
        fixture_empty_link();
        fixture_square(2.0, Vector{0, 0, 0});   // component 0: beads 0..3
        fixture_square(2.0, Vector{10, 0, 0});  // component 1: beads 4..7
        select_pick_at_mouse = test_pick;
        edit_upcalls.txt_set_hover_text = record_hover_text;
        edit_upcalls.trackball_mouse_callback = record_trackball_mouse;
        edit_upcalls.trackball_motion_callback = record_trackball_motion;
        hover_texts.clear();
        trackball_events = 0;
        select_off(1);
        select_on();
    }
    void TearDown() override
    {
        select_off(1);
        select_pick_at_mouse = pick_at_mouse;
        edit_upcalls = saved;
        hover_kind = 0;
        hover_index = -1;
    }
    void over(int kind, int index) { picked_kind = kind, picked_index = index; }
};

}  // namespace

TEST_F(SelectFixture, OnPicksOnlyCylindersAndShowsTheEntrysText)
{
    EXPECT_EQ(select_mode, SELECT_ON);
    EXPECT_EQ(pick_beads_off, 1);
    EXPECT_EQ(pick_cylinders_off, 0);
    select_set_action(1, "ring B", "verbose = 1", 4);
    over(HOVER_CYLINDER, 5);
    mouseMoveSelect(300, 200);
    EXPECT_EQ(hover_component, 1);
    EXPECT_EQ(select_outside, 0);
    ASSERT_EQ(hover_texts.size(), 2u);
    EXPECT_FALSE(hover_texts[0].shown) << "the old text is cleared first";
    EXPECT_TRUE(hover_texts[1].shown);
    EXPECT_EQ(hover_texts[1].text, "ring B");
    EXPECT_EQ(hover_texts[1].x, 300);
    EXPECT_EQ(hover_texts[1].y, 200);
    // A component without a text shows nothing; background clears.
    hover_texts.clear();
    over(HOVER_CYLINDER, 1);
    mouseMoveSelect(10, 10);
    EXPECT_EQ(hover_component, 0);
    ASSERT_EQ(hover_texts.size(), 1u);
    EXPECT_FALSE(hover_texts[0].shown);
    over(HOVER_NONE, -1);
    mouseMoveSelect(10, 10);
    EXPECT_EQ(hover_component, -1);
    EXPECT_EQ(select_outside, 1);
}

TEST_F(SelectFixture, ClickRunsTheActionOnlyWhenPressAndReleaseMeetOneComponent)
{
    select_set_action(1, "ring B", "verbose = 5", 4);
    select_set_action(0, "ring A", "", 3);  // a text and no action
    const int verbose = sv::verbose;

    over(HOVER_CYLINDER, 6);
    mouseMoveSelect(1, 1);
    select_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 1, 1);
    EXPECT_EQ(pressed_component, 1);
    select_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 1, 1);
    EXPECT_EQ(sv::verbose, 5);
    EXPECT_EQ(select_outside, 1);
    EXPECT_EQ(pressed_component, -1);
    EXPECT_EQ(hover_component, -1);
    sv::verbose = verbose;

    // Leaving the pressed component while the button is held cancels.
    over(HOVER_CYLINDER, 6);
    mouseMoveSelect(1, 1);
    select_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 1, 1);
    over(HOVER_CYLINDER, 2);
    hover_texts.clear();
    select_motion(2, 2);
    EXPECT_EQ(hover_component, -1);
    EXPECT_EQ(select_outside, 0) << "the drag stays a select drag";
    ASSERT_FALSE(hover_texts.empty());
    EXPECT_FALSE(hover_texts.back().shown);
    select_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 2, 2);
    EXPECT_EQ(sv::verbose, verbose);

    // A text without an action: the click does nothing.
    over(HOVER_CYLINDER, 0);
    mouseMoveSelect(1, 1);
    select_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 1, 1);
    select_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 1, 1);
    EXPECT_EQ(sv::verbose, verbose);
    EXPECT_EQ(trackball_events, 0);
}

TEST_F(SelectFixture, BackgroundEventsGoToTheTrackball)
{
    over(HOVER_NONE, -1);
    mouseMoveSelect(5, 5);
    select_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 5, 5);
    select_motion(6, 6);
    select_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 6, 6);
    EXPECT_EQ(trackball_events, 3);

    // select bfacf: beads make the flex preview the drawer; clicks on them
    // only keep the view still.
    select_bfacf();
    EXPECT_EQ(select_mode, SELECT_BFACF);
    EXPECT_EQ(edit_pick_active, 1);
    over(HOVER_BEAD, 2);
    bfacf_select_passive(5, 5);
    EXPECT_EQ(select_outside, 0);
    EXPECT_EQ(edit_hover_drawer, hover_help_flex);
    bfacf_select_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 5, 5);
    bfacf_select_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 5, 5);
    EXPECT_EQ(trackball_events, 3);
    EXPECT_EQ(select_outside, 1);
    edit_pick_active = 0;
    edit_action = EDIT_MOVE;
    set_edit_hover_drawer();
}
