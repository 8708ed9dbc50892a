// The edit overlay's help and information lines, read without a window
// through overlay_text_sink: what each drawer says over beads, cylinders
// and handles, the show flags, and the lines of the Edit page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/edit.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "model/upcalls.h"

namespace {

struct Line {
    int kind;
    std::string text;
    double y;
};
std::vector<Line> lines;
void record_line(int kind, const char *text, double, double y)
{
    lines.push_back({kind, text, y});
}

std::vector<std::string> texts(int kind)
{
    std::vector<std::string> out;
    for (const Line &l : lines)
        if (l.kind == kind)
            out.push_back(l.text);
    return out;
}

struct OverlayFixture : ::testing::Test {
    OutputCapture out;
    uint32_t saved_panel = *model_upcalls.current_panel;
    void SetUp() override
    {
        fixture_empty_link();
        // A closed square (corners at +-1, bead 0 at (-1, -1)) and an open
        // chain along x.
        fixture_square(2.0, Vector{0, 0, 0});
        fixture_open_chain(3, 1.0, Vector{5, 0, 0});
        overlay_text_sink = record_line;
        lines.clear();
        edit_pick_active = 1;
        edit_mouse_released = 1;
        edit_show_flags = 15;
        *model_upcalls.current_panel = 1;
    }
    void TearDown() override
    {
        edit_pick_active = 0;
        edit_show_flags = 15;
        edit_action = EDIT_MOVE;
        set_edit_hover_drawer();
        reset_edit_hover();
        edit_mouse_released = 1;
        *model_upcalls.current_panel = saved_panel;
        component_table[0].flags = 0;
    }
    void draw(int action, int kind, int index)
    {
        lines.clear();
        edit_action = action;
        set_edit_hover_drawer();
        hover_kind = kind;
        hover_index = index;
        draw_edit_overlay();
    }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(OverlayFixture, MoveOverABeadGivesPositionComponentAndHelp)
{
    draw(EDIT_MOVE, HOVER_BEAD, 0);
    EXPECT_EQ(texts(OVERLAY_INFO_LINE), (Lines{"0: x = -1.000, y = -1.000, z = 0.000, r = 1.414", "component #0"}));
    EXPECT_EQ(texts(OVERLAY_HELP_LINE), (Lines{"Click to move"}));
    EXPECT_EQ(lines.back().y, HELP_LINE_TOP);
    edit_mouse_released = 0;
    draw(EDIT_MOVE, HOVER_BEAD, 0);
    EXPECT_EQ(texts(OVERLAY_HELP_LINE), (Lines{"Move to new position (may change knot type)"}));

    // Edge and turning angles: a corner of the square, a straight bead of
    // the chain, none at the chain's end.
    edit_mouse_released = 1;
    edit_show_flags = 15 | 16 | 32;
    draw(EDIT_MOVE, HOVER_BEAD, 0);
    EXPECT_EQ(texts(OVERLAY_INFO_LINE)[2], "edge angle = 90.000 deg");
    EXPECT_EQ(texts(OVERLAY_INFO_LINE)[3], "turning angle = 90.000 deg");
    draw(EDIT_MOVE, HOVER_BEAD, 5);
    EXPECT_EQ(texts(OVERLAY_INFO_LINE)[2], "edge angle = 180.000 deg");
    EXPECT_EQ(texts(OVERLAY_INFO_LINE)[3], "turning angle = 0.000 deg");
    draw(EDIT_MOVE, HOVER_BEAD, 4);
    EXPECT_EQ(texts(OVERLAY_INFO_LINE).size(), 2u);

    // Without show flag 1 no help line, the information lines stay.
    edit_show_flags = 14;
    draw(EDIT_MOVE, HOVER_BEAD, 0);
    EXPECT_TRUE(texts(OVERLAY_HELP_LINE).empty());
    EXPECT_EQ(texts(OVERLAY_INFO_LINE).size(), 2u);
}

TEST_F(OverlayFixture, EachActionSaysWhatAClickDoes)
{
    struct Case {
        int action, kind, index;
        bool released;
        Lines help, info;
    } cases[] = {
        {EDIT_DELETE, HOVER_BEAD, 1, true, {"Click to delete bead"}, {}},
        {EDIT_DELETE, HOVER_BEAD, 1, false, {"Release button to delete bead"}, {}},
        {EDIT_DELETE, HOVER_CYLINDER, 1, true, {"Click to cut string"}, {}},
        {EDIT_DELETE, HOVER_CYLINDER, 1, false, {"Release button to cut string"}, {}},
        {EDIT_SPLIT, HOVER_CYLINDER, 4, true, {"Click to split cylinder"}, {"length = 1.000"}},
        {EDIT_SPLIT, HOVER_BEAD, 4, true, {}, {}},
        {EDIT_ADD_LOOP, HOVER_BEAD, 1, true, {"Click to add loop."}, {}},
        {EDIT_LENGTH, HOVER_CYLINDER, 0, true, {"Click to change cylinder length"},
         {"0: x = 0.000, y = -1.000, z = 0.000, r = 1.000", "component #0", "length = 2.000"}},
        {EDIT_LENGTH, HOVER_CYLINDER, 0, false, {"Mouse left to reduce length, mouse right to increase"},
         {"0: x = 0.000, y = -1.000, z = 0.000, r = 1.000", "component #0", "length = 2.000"}},
        {EDIT_LENGTH, HOVER_BEAD, 4, true, {}, {"4: x = 5.000, y = 0.000, z = 0.000, r = 5.000", "component #1"}},
        {EDIT_FLEX, HOVER_BEAD, 4, true, {}, {}},  // an open end cannot flex
        {EDIT_DRAG, HOVER_BEAD, 1, true, {}, {}},
        {EDIT_WORM_ANGLES, HOVER_BEAD, 1, true, {}, {}},
    };
    for (const Case &c : cases) {
        edit_mouse_released = c.released;
        draw(c.action, c.kind, c.index);
        EXPECT_EQ(texts(OVERLAY_HELP_LINE), c.help) << c.action << " over " << c.kind << " " << c.index;
        EXPECT_EQ(texts(OVERLAY_INFO_LINE), c.info) << c.action << " over " << c.kind << " " << c.index;
    }
    // The flex preview, over a bead that the flex routine can move: the
    // corner reflected across its chord.
    edit_mouse_released = 1;
    draw(EDIT_FLEX, HOVER_BEAD, 0);
    if (bead_can_flex(0)) {
        EXPECT_EQ(texts(OVERLAY_HELP_LINE), (Lines{"Click to flex bead"}));
        EXPECT_EQ(texts(OVERLAY_INFO_LINE),
                  (Lines{"Current location: -1.000000 -1.000000 0.000000", "Flex to : 1.000000 1.000000 0.000000"}));
    } else
        EXPECT_TRUE(lines.empty());
}

TEST_F(OverlayFixture, HandlesJoinsAndTheEditPage)
{
    draw(EDIT_MOVE, HOVER_HANDLE, 0);
    EXPECT_EQ(texts(OVERLAY_HELP_LINE), (Lines{"Click to select this component."}));
    component_table[0].flags |= COMPONENT_SELECTED;
    draw(EDIT_MOVE, HOVER_HANDLE, 0);
    EXPECT_EQ(texts(OVERLAY_HELP_LINE), (Lines{"Click to unselect this component."}));
    draw(EDIT_DELETE, HOVER_HANDLE, 0);
    EXPECT_TRUE(lines.empty()) << "no help text over a handle but with move or length";

    // A pending join comes before the move help, 15 pixels higher.
    join_candidate[0] = 4, join_candidate[1] = 6;
    draw(EDIT_MOVE, HOVER_BEAD, 4);
    EXPECT_EQ(texts(OVERLAY_HELP_LINE), (Lines{"Release mouse to join beads.", "Click to move"}));
    EXPECT_EQ(lines[lines.size() - 2].y, HELP_LINE_TOP);
    EXPECT_EQ(lines.back().y, HELP_LINE_TOP - OVERLAY_LINE_STEP);
    join_candidate[0] = join_candidate[1] = -1;

    // Nothing hovered: the four lines only on the Edit page, and only
    // while no button is held.
    draw(EDIT_MOVE, HOVER_NONE, -1);
    EXPECT_TRUE(lines.empty());
    *model_upcalls.current_panel = EDIT_PANEL_MASK;
    draw(EDIT_MOVE, HOVER_NONE, -1);
    EXPECT_EQ(texts(OVERLAY_HELP_LINE),
              (Lines{"Click on a bead or a cylinder to edit it", "Click on background for usual view change operations",
                     "Click on component handles to select component (Ctrl-A selects all, Ctrl-Z toggles selected)",
                     "DEL deletes selected components, SHIFT-DEL keeps selected"}));
    edit_mouse_released = 0;
    draw(EDIT_MOVE, HOVER_NONE, -1);
    EXPECT_TRUE(lines.empty());

    // A target that went away since the pick is not drawn.
    draw(EDIT_MOVE, HOVER_BEAD, bead_count + 3);
    EXPECT_TRUE(lines.empty());
    draw(EDIT_MOVE, HOVER_HANDLE, component_count);
    EXPECT_TRUE(lines.empty());

    // Without edit picking the overlay says nothing.
    edit_pick_active = 0;
    edit_mouse_released = 1;
    draw(EDIT_MOVE, HOVER_BEAD, 0);
    EXPECT_TRUE(lines.empty());
}
