// Mouse editing driven by synthetic GLUT events through the harness
// (mouse_harness.h): picking distances and precedence, the press/release
// machine of the edit actions, the region drag with its constraints, the
// added loop, and the safety test of prohibit unsafeness.  Expected
// positions are worked out from the harness's view (32 pixels a unit).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "command/output_capture.h"
#include "edit/edit.h"
#include "fixtures/mouse_harness.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "physics/collision.h"
#include "render/gl_matrix.h"
#include "render/trackball.h"
#include "render/windows.h"
#include "physics/forces.h"
#include "physics/relax.h"

namespace {

// Each test starts with no beads and with the harness installed to receive the mouse and key
// callbacks. Tests build their own link, then feed events in window pixels and read the editor's
// globals.
class MouseEditing : public ::testing::Test {
  protected:
    MouseHarness harness;
    // Member initialisers run when the fixture object is made, before SetUp and the test body, so
    // these hold the values from before the test changed them.
    int32_t saved_roisize = sv::roisize;
    double saved_roidecay = sv::roidecay;
    void SetUp() override
    {
        fixture_empty_link();
        harness.install();
    }
    void TearDown() override
    {
        harness.uninstall();
        sv::roisize = saved_roisize;
        sv::roidecay = saved_roidecay;
        fixture_empty_link();
    }
    // The pixel of a knot point.
    int X(double x, double y = 0) { return harness.px(Vector{x, y, 0}); }
    // Pixel rows count from the top, so a larger y gives a smaller pixel: y = 0 is row 256 and y =
    // 2 is row 192. Hence dragging upwards subtracts pixels in the tests below.
    int Y(double x, double y) { return harness.py(Vector{x, y, 0}); }
};

// Returns a copy, so a test can keep the positions from before a drag and compare them with the
// live array afterwards.
std::vector<Vector> beads()
{
    return std::vector<Vector>(bead_positions, bead_positions + bead_count);
}

// ---------------------------------------------------------------------------
// Picking
// ---------------------------------------------------------------------------

TEST_F(MouseEditing, BeadWithinTwelvePixelsIsPickedAndJustBeyondIsNot)
{
    // Bead at x = 0.375 is 12 pixels right of the window centre; at
    // 0.3753125 it is 12.01 pixels away.
    fixture_add_component({{0.375, 0, 0}}, false);
    pick_at_mouse(256, 256);
    EXPECT_EQ(hover_kind, HOVER_BEAD);
    EXPECT_EQ(hover_index, 0);
    // The position is written straight into the array with no further call, so picking has to
    // project the beads afresh each time.
    bead_positions[0].x = 0.3753125;
    pick_at_mouse(256, 256);
    EXPECT_EQ(hover_kind, HOVER_NONE);
    EXPECT_EQ(hover_index, -1);
}

TEST_F(MouseEditing, HandleBeatsBeadAndBeadBeatsCylinder)
{
    fixture_open_chain(5, 2.0, {-4, 2, 0});
    // Mid-edge (one unit, 32 pixels, from both ends): the cylinder.
    pick_at_mouse(X(-3), Y(-3, 2));
    EXPECT_EQ(hover_kind, HOVER_CYLINDER);
    EXPECT_EQ(hover_index, 0);
    // Over bead 1, which also lies on two cylinders: the bead.
    pick_at_mouse(X(-2), Y(-2, 2));
    EXPECT_EQ(hover_kind, HOVER_BEAD);
    EXPECT_EQ(hover_index, 1);

    // The handle stands 40 pixels off the first edge's middle (160, 320),
    // on the side away from the window centre.
    Vector screen, world;
    ASSERT_EQ(component_handle_position(&screen, &world, component_table[0].first), 1);
    EXPECT_NEAR(screen.x, 160, 1e-9);
    EXPECT_NEAR(screen.y, 360, 1e-9);
    // A bead of a second component put on it.
    world.z = 0;
    fixture_add_component({world}, false);
    // The handle's screen y counts from the bottom and the mouse's from the top of the 512 pixel
    // window, so 360 becomes 152.
    int hx = 160, hy = 512 - 360;
    // Bit 8 of the flags makes the handle pickable. With 15 it wins over the bead lying on the
    // same pixel; with 7 the bead is found, number 5 after the five of the chain.
    edit_show_flags = 15;
    pick_at_mouse(hx, hy);
    EXPECT_EQ(hover_kind, HOVER_HANDLE);
    EXPECT_EQ(hover_index, 0);
    edit_show_flags = 7;
    pick_at_mouse(hx, hy);
    EXPECT_EQ(hover_kind, HOVER_BEAD);
    EXPECT_EQ(hover_index, 5);
}

TEST_F(MouseEditing, ComponentWhoseFirstEdgeIsSeenEndOnHasNoHandle)
{
    // First edge along the view direction: it projects to a point.
    fixture_add_component({{2, 2, -1}, {2, 2, 1}, {3, 2, 1}}, false);
    Vector screen, world;
    EXPECT_EQ(component_handle_position(&screen, &world, 0), 0);
    // First edge whose middle is the window centre.
    fixture_empty_link();
    // The handle is pushed away from the window centre, and an edge whose middle is that centre
    // gives no direction to push in. The function returns 0, so callers must test the result
    // before using the two vectors.
    fixture_add_component({{-1, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false);
    EXPECT_EQ(component_handle_position(&screen, &world, 0), 0);
    edit_show_flags = 15;
    pick_at_mouse(256, 256 - 40);
    EXPECT_NE(hover_kind, HOVER_HANDLE);
}

TEST_F(MouseEditing, TiesKeepTheLowerBeadAndTheLastCylinder)
{
    fixture_add_component({{0.25, 0, 0}}, false);
    fixture_add_component({{-0.25, 0, 0}}, false);
    // Both beads are 8 pixels from the mouse, well inside the picking distance, so only the order
    // of the search decides between them.
    pick_at_mouse(256, 256);
    EXPECT_EQ(hover_index, 0);

    // Two crossing cylinders through the centre, far from their beads.
    fixture_empty_link();
    fixture_add_component({{-3, -3, 0}, {3, 3, 0}}, false);
    fixture_add_component({{-3, 3, 0}, {3, -3, 0}}, false);
    pick_at_mouse(256, 256);
    EXPECT_EQ(hover_kind, HOVER_CYLINDER);
    // A cylinder is named by the bead it starts from. The second component holds beads 2 and 3, so
    // its only cylinder is 2.
    EXPECT_EQ(hover_index, 2);
}

TEST_F(MouseEditing, OpenComponentsHaveNoClosingCylinder)
{
    fixture_add_component({{-3, 0, 0}, {0, 3, 0}, {3, 0, 0}}, false);
    pick_at_mouse(256, 256);  // on the missing edge 2 -> 0
    EXPECT_EQ(hover_kind, HOVER_NONE);
    component_table[0].closed = 1;
    // Setting the closed flag does not by itself give the last bead a successor. The links have to
    // be rebuilt before the edge 2 -> 0 can be found.
    relink_all_components();
    pick_at_mouse(256, 256);
    EXPECT_EQ(hover_kind, HOVER_CYLINDER);
    EXPECT_EQ(hover_index, 2);
}

TEST_F(MouseEditing, WindowYIsFlipped)
{
    // A bead on the top row of the window: GLUT y 0.
    fixture_add_component({{0, 8, 0}}, false);
    pick_at_mouse(256, 0);
    EXPECT_EQ(hover_kind, HOVER_BEAD);
    // The mirrored row must find nothing; without the flip the bead at the top would be picked
    // here instead.
    pick_at_mouse(256, 512);
    EXPECT_EQ(hover_kind, HOVER_NONE);
}

TEST_F(MouseEditing, RedisplayOnlyWhenTheHoverChanges)
{
    fixture_open_chain(3, 1.0, {0, 0, 0});
    pick_at_mouse(10, 10);  // background
    // The first pick may itself change the hover from what was there before, so counting starts
    // only after it.
    harness.redisplays = 0;
    pick_at_mouse(20, 15);
    pick_at_mouse(30, 25);
    EXPECT_EQ(harness.redisplays, 0) << "background";
    pick_at_mouse(X(0), Y(0, 0));
    EXPECT_EQ(harness.redisplays, 1);
    // The mouse has moved under 4 pixels from the bead's centre, so the same bead stays hovered
    // and no redraw is due. The neighbour is 32 pixels away.
    pick_at_mouse(X(0) + 3, Y(0, 0) - 2);
    EXPECT_EQ(harness.redisplays, 1) << "within one bead";
    pick_at_mouse(X(1), Y(1, 0));
    EXPECT_EQ(harness.redisplays, 2) << "to the neighbour";
}

TEST_F(MouseEditing, MouseRayAndNearestBead)
{
    fixture_add_component({{-2, 1, 0}, {3, -1, 0}, {0.5, 0.5, 0}}, false);
    Vector point, direction;
    mouse_to_world_ray(X(3), Y(3, -1), &point, &direction);
    EXPECT_NEAR(point.x, 3, 1e-9);
    EXPECT_NEAR(point.y, -1, 1e-9);
    EXPECT_NEAR(point.z, 8, 1e-9) << "near plane";
    EXPECT_NEAR(direction.z, 1, 1e-12) << "towards the viewer";
    EXPECT_EQ(nearest_bead_to_ray(&point, &direction), 1);
    EXPECT_EQ(bead_under_mouse(X(-2), Y(-2, 1)), 0);
    EXPECT_EQ(component_under_mouse(X(-2), Y(-2, 1)), 0);
    fixture_empty_link();
    // An empty link also gives 0, the same answer as for bead 0, so a caller must check bead_count
    // before using the index.
    EXPECT_EQ(nearest_bead_to_ray(&point, &direction), 0);
    EXPECT_EQ(component_under_mouse(100, 100), 0);
}

// ---------------------------------------------------------------------------
// The press/release machine
// ---------------------------------------------------------------------------

TEST_F(MouseEditing, CutIsCancelledByLeavingTheCylinder)
{
    OutputCapture quiet;
    fixture_open_chain(5, 2.0, {-4, 0, 0});
    edit_action = EDIT_DELETE;
    int x = X(-1), y = Y(-1, 0);  // middle of edge 1 -> 2
    harness.press(x, y);
    // The press only arms the cut; the release carries it out if the mouse is still on the same
    // cylinder. Moving 100 pixels off before letting go is the way to cancel.
    harness.move(x, y + 100);
    // Read after the press and move, so that only the release is counted.
    int before = harness.trackball_events;
    harness.release(x, y + 100);
    EXPECT_EQ(component_count, 1);
    EXPECT_EQ(bead_count, 5);
    EXPECT_EQ(harness.trackball_events, before + 1) << "the release goes to the trackball";

    harness.press(x, y);
    harness.release(x, y);
    // A cut removes the edge and no bead: five beads remain, now as chains of two and three.
    EXPECT_EQ(component_count, 2);
    EXPECT_EQ(bead_count, 5);
    // The check returns a description of what is broken, so an empty string means that the
    // component table and the bead links agree.
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST_F(MouseEditing, ActionKeyReleasedWhileTheButtonIsHeld)
{
    OutputCapture quiet;
    fixture_open_chain(9, 1.0, {-4, 0, 0});
    harness.key('d', 1);
    EXPECT_EQ(edit_action, EDIT_DELETE);
    harness.press(X(0), Y(0, 0));
    // Letting go of the key would normally restore the default action at once. With the button
    // down that must wait, or the release would carry out a move instead of the deletion the press
    // began.
    harness.key('d', 0);
    EXPECT_EQ(edit_action, EDIT_DELETE) << "the held button keeps the action";
    harness.release(X(0), Y(0, 0));
    EXPECT_EQ(bead_count, 8);
    EXPECT_EQ(edit_action, EDIT_MOVE);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST_F(MouseEditing, SplitPressOnABeadDoesNothing)
{
    OutputCapture quiet;
    fixture_open_chain(4, 2.0, {-3, 0, 0});
    edit_action = EDIT_SPLIT;
    harness.press(X(-1), Y(-1, 0));
    int before = harness.trackball_events;
    harness.release(X(-1), Y(-1, 0));
    EXPECT_EQ(bead_count, 4);
    EXPECT_EQ(harness.trackball_events, before + 1);
    harness.press(X(0), Y(0, 0));  // middle of edge 1 -> 2
    harness.release(X(0), Y(0, 0));
    // Splitting an edge adds a single bead to the chain, so four become five. The press on a bead
    // above had no edge to work on.
    EXPECT_EQ(bead_count, 5);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST_F(MouseEditing, LengthDragOfTwoHundredPixelsDoublesTheCylinder)
{
    OutputCapture capture;
    fixture_open_chain(4, 2.0, {-3, 0, 0});
    edit_action = EDIT_LENGTH;
    int x = X(0), y = Y(0, 0);  // middle of edge 1 -> 2
    harness.press(x, y);
    EXPECT_NE(capture.take().find("Move mouse to the left to decrease length"), std::string::npos);
    // The edge runs from -1 to 1. Doubling it to length 4 about its fixed middle puts the ends at
    // -2 and 2; the same distance to the left of the press halves it to length 1.
    harness.move(x + 200, y);
    EXPECT_NEAR(bead_positions[1].x, -2, 1e-12);
    EXPECT_NEAR(bead_positions[2].x, 2, 1e-12);
    harness.move(x - 200, y);
    EXPECT_NEAR(bead_positions[1].x, -0.5, 1e-12);
    EXPECT_NEAR(bead_positions[2].x, 0.5, 1e-12);
    harness.release(x - 200, y);
    // On a bead: the reminder, nothing moves.
    std::vector<Vector> was = beads();
    harness.press(X(-3), Y(-3, 0));
    EXPECT_NE(capture.take().find("Not implemented for beads yet"), std::string::npos);
    harness.move(X(-3) + 50, Y(-3, 0));
    harness.release(X(-3) + 50, Y(-3, 0));
    EXPECT_EQ(beads()[0].x, was[0].x);
}

TEST_F(MouseEditing, EndsDraggedWithinFortyEightPixelsAreJoined)
{
    OutputCapture capture;
    // With no region of influence only the grabbed bead moves, so the gap between the two ends
    // shrinks by exactly the pixels dragged.
    sv::roisize = 0;
    fixture_open_chain(4, 1.0, {-4, 0, 0});  // ends at -4 and -1
    fixture_open_chain(4, 1.0, {1, 0, 0});   // ends at 1 and 4
    // -1 is 64 pixels from 1; 12 pixels to the right leaves 52: no join.
    harness.drag(X(-1), Y(-1, 0), X(-1) + 12, Y(-1, 0));
    EXPECT_EQ(component_count, 2);
    // Another 8 pixels: 44 apart, joined at the release.
    harness.drag(X(-1) + 12, Y(-1, 0), X(-1) + 20, Y(-1, 0));
    // The join is decided at the release and adds an edge between the two ends, merging no beads:
    // 4 + 4 stay 8 in one component.
    EXPECT_EQ(component_count, 1);
    EXPECT_EQ(bead_count, 8);
    EXPECT_NE(capture.take().find("Joining ends, click `undo' button"), std::string::npos);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST_F(MouseEditing, HandleClickTogglesTheSelection)
{
    fixture_open_chain(3, 2.0, {-2, 2, 0});
    edit_show_flags = 15;
    Vector screen, world;
    ASSERT_EQ(component_handle_position(&screen, &world, 0), 1);
    // The handle's position is computed in fractions of a pixel, while mouse events carry whole
    // ones. The flip of y is the same as for the picking tests.
    int hx = (int)std::lround(screen.x), hy = 512 - (int)std::lround(screen.y);
    harness.press(hx, hy);
    harness.release(hx, hy);
    EXPECT_EQ(component_table[0].flags & COMPONENT_SELECTED, COMPONENT_SELECTED);
    harness.press(hx, hy);
    harness.release(hx, hy);
    EXPECT_EQ(component_table[0].flags & COMPONENT_SELECTED, 0);
}

TEST_F(MouseEditing, OtherButtonsAndTheBackgroundGoToTheTrackball)
{
    fixture_open_chain(3, 2.0, {-2, 0, 0});
    harness.press(X(0), Y(0, 0), GLUT_RIGHT_BUTTON);
    harness.release(X(0), Y(0, 0), GLUT_RIGHT_BUTTON);
    harness.press(20, 20);
    harness.move(40, 40);
    harness.release(40, 40);
    // Two events come from the right button, although it was pressed on a bead, and two from the
    // left button on the background. The single move belongs to the second pair.
    EXPECT_EQ(harness.trackball_events, 4);
    EXPECT_EQ(harness.trackball_motions, 1);
    EXPECT_EQ(beads()[1].x, 0);
}

TEST_F(MouseEditing, KeysSelectActionsOnlyWhileHeld)
{
    const struct {
        int key, action;
    } keys[] = {{'m', EDIT_MOVE}, {'c', EDIT_DELETE}, {'d', EDIT_DELETE}, {'s', EDIT_SPLIT},
                {'u', EDIT_ADD_LOOP}, {'a', EDIT_LENGTH}, {'f', EDIT_FLEX}, {'p', EDIT_WORM_ANGLES}};
    // Each key sets its action while it is down and gives back the default, here EDIT_MOVE, when
    // it comes up. c and d both mean delete.
    for (const auto &k : keys) {
        harness.key(k.key, 1);
        EXPECT_EQ(edit_action, k.action) << (char)k.key;
        harness.key(k.key, 0);
        EXPECT_EQ(edit_action, EDIT_MOVE) << (char)k.key;
    }
    // A key with no action of its own is still recorded as held until it comes up.
    harness.key('x', 1);
    EXPECT_EQ(edit_key_held, 1);
    harness.key('x', 0);
    EXPECT_EQ(edit_key_held, 0);
}

TEST_F(MouseEditing, SelectionKeys)
{
    fixture_square(2.0, {-3, 0, 0});
    fixture_square(2.0, {3, 0, 0});
    harness.key(1, 1);  // Ctrl-A
    EXPECT_TRUE(component_table[0].flags & COMPONENT_SELECTED);
    EXPECT_TRUE(component_table[1].flags & COMPONENT_SELECTED);
    // Only the first square is left selected, so the next key has to swap the two. A mere `select
    // all' or `select none' would fail one of the checks.
    component_table[1].flags &= ~COMPONENT_SELECTED;
    harness.key(26, 1);  // Ctrl-Z
    EXPECT_FALSE(component_table[0].flags & COMPONENT_SELECTED);
    EXPECT_TRUE(component_table[1].flags & COMPONENT_SELECTED);
    harness.key(127, 1);  // Delete the selected one
    EXPECT_EQ(component_count, 1);
    // A square of side 2 about x = -3 has its first corner at -4. Finding it there shows that the
    // surviving component was moved to the front of the arrays intact, or left there.
    EXPECT_NEAR(bead_positions[0].x, -3 - 1, 1e-12) << "the left square stays";
}

TEST_F(MouseEditing, KeyboardDragTargetsTheHoveredBead)
{
    fixture_open_chain(3, 2.0, {-2, 0, 0});
    harness.relaxing = 1;
    // Both are set because releasing a key falls back to the default action; without the second,
    // the release of w below would leave EDIT_MOVE behind.
    edit_action = edit_default_action = EDIT_DRAG;
    harness.hover(X(0), Y(0, 0));
    EXPECT_EQ(passive_hover_bead, 1);
    harness.press(X(0), Y(0, 0));
    EXPECT_EQ(drag_bead, 1);
    harness.move(X(0) + 64, Y(0, 0) - 32);
    // The drag target is kept in the slot just past the last possible bead, so the position array
    // must hold bead_capacity + 1 entries. 64 pixels right and 32 up from the origin are (2, 1).
    EXPECT_NEAR(bead_positions[bead_capacity].x, 2, 1e-9);
    EXPECT_NEAR(bead_positions[bead_capacity].y, 1, 1e-9);
    harness.key('w', 1, X(2), Y(2, 1));
    EXPECT_EQ(edit_action, EDIT_PUSH_TOWARDS);
    // While w is held the pull goes along the line of sight instead of towards the target. The ray
    // points at the viewer, so a sign of 1 means nearer.
    EXPECT_EQ(drag_push, 1);
    EXPECT_EQ(drag_push_sign, 1);
    EXPECT_NEAR(drag_ray.z, 1, 1e-12);
    harness.key('w', 0);
    EXPECT_EQ(edit_action, EDIT_DRAG);
    EXPECT_EQ(drag_push, 0);
    harness.release(X(2), Y(2, 1));
    // -1 means that no bead is being dragged. It has to be set at the release, as 0 would be a
    // valid bead.
    EXPECT_EQ(drag_bead, -1);
    harness.relaxing = 0;
}

TEST_F(MouseEditing, EditModeForcesTheDragActionAndOffRestoresTheTrackball)
{
    // The fixture's harness may have callbacks in place, so the test first puts the editor into a
    // known off state.
    set_edit_callbacks(0);
    edit_mode_on = 0;
    set_edit_mode(1);
    EXPECT_EQ(edit_action, EDIT_DRAG);
    EXPECT_EQ(edit_default_action, EDIT_DRAG);
    EXPECT_EQ(edit_pick_active, 1);
    EXPECT_NE(harness.mouse, nullptr);
    harness.txt_awake = 1;
    harness.hover(10, 10);
    EXPECT_EQ(harness.wake_ups, 1) << "the pointer wakes the text objects";
    // The passive callback serves both the editor's hover and the waking of text objects. Leaving
    // edit mode may therefore drop picking but not the callback while text is awake.
    set_edit_mode(0);
    EXPECT_EQ(edit_pick_active, 0);
    EXPECT_NE(harness.passive, nullptr) << "the text objects' wake-up stays";
    harness.txt_awake = 0;
    // Callbacks are chosen when this is called, not when the text's state changes, so the call is
    // needed before the passive one disappears.
    set_edit_callbacks(0);
    EXPECT_EQ(harness.passive, nullptr);
    // Entering the Edit panel takes the forced drag back to move.
    enter_edit_panel();
    EXPECT_EQ(harness.mode, 3);
    EXPECT_EQ(edit_action, EDIT_MOVE);
    EXPECT_EQ(edit_pick_active, 1);
    leave_edit_panel();
    EXPECT_EQ(harness.mode, 0);
    EXPECT_EQ(edit_pick_active, 0);
    // A relaxation started from the page keeps its mode when the page is
    // left.
    enter_edit_panel();
    harness.mode = 1;
    // Leaving puts the mode back to 0 only if it is still the panel's own 3; here it has become 1
    // in the meantime.
    leave_edit_panel();
    EXPECT_EQ(harness.mode, 1);
    harness.mode = 0;
}

// ---------------------------------------------------------------------------
// Region drag and constraints
// ---------------------------------------------------------------------------

TEST_F(MouseEditing, RegionOfInfluenceDecaysPerNeighbour)
{
    // Two neighbours on each side follow, each with 0.5 times the shift of the one before: 1, 0.5,
    // 0.25. The ring is closed, so beads 11 and 10 follow bead 0 just as 1 and 2 do.
    sv::roisize = 2;
    sv::roidecay = 0.5;
    fixture_ring(12, 4.0);
    std::vector<Vector> was = beads();
    // Bead 0 at (4, 0): one unit to the right.
    harness.drag(X(4), Y(4, 0), X(4) + 32, Y(4, 0));
    const double expected[12] = {1, 0.5, 0.25, 0, 0, 0, 0, 0, 0, 0, 0.25, 0.5};
    for (int i = 0; i < 12; ++i) {
        EXPECT_NEAR(bead_positions[i].x - was[i].x, expected[i], 1e-9) << i;
        EXPECT_NEAR(bead_positions[i].y - was[i].y, 0, 1e-9) << i;
    }
    // Move components: the whole ring moves rigidly.
    edit_move_what = 1;
    // Bead 0 now sits at x = 5 after the first drag, so the next press aims there. 64 pixels up is
    // 2 units, with no decay along the ring in this mode.
    was = beads();
    harness.drag(X(5), Y(5, 0), X(5), Y(5, 0) - 64);
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(bead_positions[i].y - was[i].y, 2, 1e-9) << i;
}

TEST_F(MouseEditing, SmallClosedRingMovesEachBeadOnce)
{
    // Ten neighbours each way go round a ring of five more than once. With a decay of 1, a bead
    // counted twice would move by 2 instead of 1.
    sv::roisize = 10;
    sv::roidecay = 1.0;
    fixture_ring(5, 3.0);
    std::vector<Vector> was = beads();
    harness.drag(X(3), Y(3, 0), X(3), Y(3, 0) + 32);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(bead_positions[i].y - was[i].y, -1, 1e-9) << i;
}

TEST_F(MouseEditing, EachConstraintKeepsItsCoordinates)
{
    sv::roisize = 1;
    sv::roidecay = 0.5;
    // A turned view, so that a drag on the screen moves every coordinate.
    gl_mat_identity(harness.modelview);
    gl_mat_rotate(harness.modelview, 50, 1, 0.4, 0.2);
    const struct {
        int constraint;
        bool x, y, z;  // kept
    } cases[] = {{2, true, false, false},  {4, false, true, false}, {8, false, false, true},
                 {32, true, true, false},  {64, false, true, true}, {128, true, false, true},
                 {1, false, false, false}};
    for (const auto &c : cases) {
        // Every case starts from the same straight chain, so a drag made under one constraint
        // cannot influence the next.
        fixture_empty_link();
        fixture_open_chain(5, 1.0, {-2, 0, 0});
        edit_constraint = c.constraint;
        std::vector<Vector> was = beads();
        int x = harness.px(was[2]), y = harness.py(was[2]);
        harness.drag(x, y, x + 40, y - 25);
        bool moved = false;
        for (int i = 0; i < 5; ++i) {
            const Vector &p = bead_positions[i], &q = was[i];
            // Kept coordinates are compared exactly: a constraint must leave them as they were,
            // not merely close after a round trip through screen coordinates.
            if (c.x) {
                EXPECT_EQ(p.x, q.x) << c.constraint << " bead " << i;
            }
            if (c.y) {
                EXPECT_EQ(p.y, q.y) << c.constraint << " bead " << i;
            }
            if (c.z) {
                EXPECT_EQ(p.z, q.z) << c.constraint << " bead " << i;
            }
            // Guards against a constraint that passes by freezing the whole chain. The last case,
            // 1, keeps nothing and serves as the control.
            moved = moved || distance_vector(&p, &q) > 0.1;
        }
        EXPECT_TRUE(moved) << c.constraint;
    }
}

TEST_F(MouseEditing, RadiusConstraintKeepsTheDistanceFromTheOrigin)
{
    sv::roisize = 0;
    fixture_open_chain(3, 1.5, {1, 1, 0});
    edit_constraint = 16;
    Vector was = bead_positions[1];
    // Bead 1 is at (2.5, 1, 0), about 2.69 from the origin. The drag asks for a point at another
    // distance, and the bead must slide round the sphere instead.
    harness.drag(X(2.5, 1), Y(2.5, 1), X(2.5, 1) + 30, Y(2.5, 1) - 20);
    EXPECT_NEAR(length_vector(&bead_positions[1]), length_vector(&was), 1e-12);
    EXPECT_GT(distance_vector(&bead_positions[1], &was), 0.1);
}

TEST_F(MouseEditing, ConstraintReportsFromTheSecondOn)
{
    OutputCapture capture;
    // The first change after the count is 0 is silent, so the count is cleared here in case
    // something earlier has already raised it.
    constraint_report_count = 0;
    edit_constraint_group_changed(0, 1);
    EXPECT_EQ(capture.take(), "");
    edit_constraint_group_changed(0, 1);
    EXPECT_EQ(capture.take(), "\nmovement constraints off\n");
    edit_constraint_group_changed(1, 1);  // xy
    EXPECT_EQ(capture.take(), "\nmovement constraints on, no movement in: x direction  y direction  \n");
    // The two groups of buttons describe one constraint between them, so choosing in group 1 has
    // to clear group 0, or the panel would show two choices.
    EXPECT_EQ(constraint_group[0], 0u);
    EXPECT_EQ(constraint_group[1], 1u);
    edit_constraint_group_changed(0, 16);
    EXPECT_EQ(capture.take(), "\nmovement constraints on, no movement in: r direction (radius)  \n");
    edit_constraint = 1;
}

// ---------------------------------------------------------------------------
// Add loop and safety
// ---------------------------------------------------------------------------

TEST_F(MouseEditing, AddedLoopIsARegularPolygonAroundTheString)
{
    OutputCapture quiet;
    const struct {
        int n;
        double edge;
    } cases[] = {{8, 1.0}, {5, 1.5}, {12, 0.4}};
    for (const auto &c : cases) {
        fixture_empty_link();
        fixture_open_chain(5, 2.0, {-4, 0, 0});
        add_loop_nbead = c.n;
        add_loop_edge_length = c.edge;
        edit_action = EDIT_ADD_LOOP;
        // Bead 2 of the chain lies at the origin, so the loop is centred there and distances from
        // the origin are its radius.
        harness.press(X(0), Y(0, 0));
        harness.release(X(0), Y(0, 0));
        ASSERT_EQ(component_count, 2) << c.n;
        const Component &k = component_table[1];
        ASSERT_EQ(k.last - k.first + 1, c.n);
        EXPECT_TRUE(k.closed);
        // Neighbours on a circle of radius r with n points are 2r sin(pi / n) apart. For eight
        // beads of edge 1 this gives r = 1 / (2 * 0.3827), about 1.307.
        double radius = c.edge / (2 * std::sin(M_PI / c.n));
        for (int i = k.first; i <= k.last; ++i) {
            Vector centre{0, 0, 0};
            EXPECT_NEAR(distance_vector(&bead_positions[i], &centre), radius, 1e-9) << c.n;
            EXPECT_NEAR(bead_positions[i].x, 0, 1e-9) << "perpendicular to the string";
            // bead_next takes the last bead back to the first, so the closing edge is measured as
            // well.
            EXPECT_NEAR(distance_vector(&bead_positions[i], &bead_positions[bead_next[i]]), c.edge, 1e-9);
        }
    }
    // These sizes are globals, and the offset test at the end counts on a loop of eight beads with
    // edge 1.
    add_loop_nbead = 8;
    add_loop_edge_length = 1.0;
}

TEST_F(MouseEditing, UnsafeMoveIsUndoneOnlyWhileProhibited)
{
    OutputCapture capture;
    sv::roisize = 0;
    fixture_open_chain(5, 1.0, {-2, 0, 0});
    fixture_open_chain(5, 1.0, {-2, 2, 0});
    // The safety test after the drag means something only if the position was safe to start with.
    ASSERT_TRUE(is_position_safe());
    std::vector<Vector> was = beads();
    // Bead 2 of the lower chain onto bead 2 of the upper one.
    harness.drag(X(0), Y(0, 0), X(0), Y(0, 2));
    EXPECT_TRUE(is_position_safe());
    // Compared exactly: the undo has to bring back the stored position, not compute the way back.
    EXPECT_EQ(bead_positions[2].y, was[2].y);
    EXPECT_NE(capture.take().find("Prohibiting operation because it creates an unsafe position."), std::string::npos);

    edit_prohibit_unsafe = 0;
    // The same drag again, now with the check off: the bead stays on the other chain and the
    // position is left unsafe, without a message.
    harness.drag(X(0), Y(0, 0), X(0), Y(0, 2));
    EXPECT_NEAR(bead_positions[2].y, 2, 1e-9);
    EXPECT_FALSE(is_position_safe());
    EXPECT_EQ(capture.take().find("Prohibiting"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(MouseEditing, RefusedJoinKeepsTheDragThatLedToIt)
{
    OutputCapture capture;
    sv::roisize = 0;
    edit_prohibit_unsafe = 0;  // no ".temp" is taken at the press
    fixture_open_chain(4, 1.0, {-3.7, 0, 0});  // ends at -3.7 and -0.7
    fixture_open_chain(4, 1.0, {0.7, 0, 0});   // ends at 0.7 and 3.7: 44.8 pixels
    fixture_add_component({{0, -3, 0}, {0, 3, 0}}, false);  // across the gap, ends far
    ASSERT_TRUE(is_position_safe());
    int x = X(-3.7), y = Y(-3.7, 0);
    // The dragged end is the far one, at -3.7, yet the release still tries to join the ends at
    // -0.7 and 0.7. The joining edge would pass through the bar at x = 0, so it is refused while
    // the drag itself stands.
    harness.drag(x, y, x, y + 16);
    EXPECT_EQ(component_count, 3);
    EXPECT_NEAR(bead_positions[0].y, -0.5, 1e-9) << "the drag is kept";
    EXPECT_TRUE(is_position_safe());
    EXPECT_NE(capture.take().find("Not allowing join because it would lead to unsafe position."), std::string::npos);
    EXPECT_EQ(fixture_check_invariants(), "");
}

}  // namespace

TEST(EditCommand, SetsTheSafetySwitchesPairByPair)
{
    OutputCapture capture;
    const struct {
        const char *line;
        int prohibit, join;
        const char *printed;
    } cases[] = {
        {"edit PRO 0", 0, 1, ""},
        {"edit join", 0, 0, ""},
        {"edit prohibit 1 JOIN 1", 1, 1, ""},
        {"edit join 0 pr 0 xyz 1 join 1", 0, 0, " *** unknown option `xyz'\n"},
        {"edit", 0, 0, ""},
    };
    edit_prohibit_unsafe = edit_join_ends = 1;
    // The rows run in order and each starts from the switches the row before left. In the fourth,
    // the pairs before `xyz' take effect and `join 1' after it does not, so reading stops at the
    // unknown name.
    for (const auto &c : cases) {
        forget_last_complaint();
        EXPECT_EQ(run_command(c.line), c.printed) << c.line;
        EXPECT_EQ(edit_prohibit_unsafe, c.prohibit) << c.line;
        EXPECT_EQ(edit_join_ends, c.join) << c.line;
    }
    edit_prohibit_unsafe = edit_join_ends = 1;
}

namespace {

// Stands in for the keyboard: glutGetModifiers is only meaningful inside a GLUT input callback,
// and here the callbacks are called directly.
int pull_modifiers = 0;
int fake_pull_modifiers() { return pull_modifiers; }

TEST_F(MouseEditing, MousePullArmedWhileRelaxing)
{
    fixture_open_chain(3, 3.0, {-3, 0, 0});
    int saved_running = relax_running;
    int saved_graphics = graphics_enabled;
    graphics_enabled = 0;
    trackball_get_modifiers = fake_pull_modifiers;
    const struct {
        int modifiers, running, state;
    } cases[] = {
        {GLUT_ACTIVE_ALT | GLUT_ACTIVE_SHIFT, 1, 1},
        {GLUT_ACTIVE_CTRL | GLUT_ACTIVE_ALT, 1, 2},
        {GLUT_ACTIVE_ALT | GLUT_ACTIVE_SHIFT, 0, 0},
        {GLUT_ACTIVE_ALT | GLUT_ACTIVE_SHIFT | GLUT_ACTIVE_CTRL, 1, 0},
        {GLUT_ACTIVE_SHIFT, 1, 0},
    };
    for (const auto &c : cases) {
        relax_running = c.running;
        pull_modifiers = c.modifiers;
        trackball_mouse_callback(GLUT_LEFT_BUTTON, GLUT_DOWN, X(3), Y(3, 0));
        // Exactly two modifiers arm a pull, Alt with Shift for state 1 or Alt with Ctrl for state
        // 2, and only during a relaxation. All three together, or Shift alone, leave the state at
        // 0.
        EXPECT_EQ(pull_state, c.state) << c.modifiers;
        if (c.state) {
            EXPECT_EQ(pulled_bead, 2);
            // The two states pull along z with the same strength and opposite signs.
            EXPECT_NEAR(pull_vector.z, c.state == 1 ? sv::pmag : -sv::pmag, 1e-6);
            trackball_motion_callback(X(-3), Y(-3, 0));
            // Moving to the other end picks up bead 0 there, except in mode 1, where the bead
            // taken at the press is held until the release.
            EXPECT_EQ(pulled_bead, sv::pupmode == 1 ? 2 : 0);
        }
        trackball_mouse_callback(GLUT_LEFT_BUTTON, GLUT_UP, X(-3), Y(-3, 0));
        EXPECT_EQ(pull_state, 0);
        EXPECT_EQ(pulled_bead, -1);
    }
    // The hook is global, so the real function has to go back before other code asks for
    // modifiers.
    trackball_get_modifiers = glutGetModifiers;
    relax_running = saved_running;
    graphics_enabled = saved_graphics;
}

}  // namespace

TEST(EditPanel, DefaultOperationAboveSixtyFourIsRefused)
{
    OutputCapture capture;
    edit_default_changed(EDIT_SPLIT, EDIT_MOVE);
    EXPECT_EQ(edit_default_action, EDIT_SPLIT);
    EXPECT_EQ(edit_action, EDIT_SPLIT);
    forget_last_complaint();
    capture.take();
    // The second argument is the choice before the click. On refusal the default stays at that
    // value, and the action from the first call is not replaced.
    edit_default_changed(128, EDIT_SPLIT);
    EXPECT_EQ(edit_default_action, EDIT_SPLIT);
    EXPECT_EQ(capture.take(), " *** not implemented yet\n");
    edit_default_action = edit_action = EDIT_MOVE;
}

TEST(EditPanel, OffsetModeMessages)
{
    OutputCapture capture;
    add_loop_offset = 0.5;
    add_loop_offset_mode = 2;
    // The message follows the mode: 2 reads the offset as a multiple of the loop's radius, 1 as a
    // plain length. The number itself is not converted when the mode changes.
    edit_offset_mode_changed();
    EXPECT_EQ(capture.take(),
              "\n\n *** Centre of the added loop will be offset by 0.500 times the radius of the loop.\n");
    add_loop_offset_mode = 1;
    edit_offset_mode_changed();
    EXPECT_EQ(capture.take(), "\n\n *** Centre of the added loop will be offset by 0.500 absolute units "
                              "(independent of the radius).\n");
    add_loop_offset = 0.0;
    // Mode 2 is left in force, and the loop offset test below needs it for its offset of 2 to mean
    // two radii.
    add_loop_offset_mode = 2;
}

namespace {

TEST_F(MouseEditing, LoopOffsetGoesAlongTheBendNormalAwayFromTheCurve)
{
    OutputCapture quiet;
    fixture_square(4.0);  // corner bead 2 at (2, 2)
    // Two radii out: the loop clears the corner by one radius (with one
    // radius it would touch the corner, and be undone as unsafe).
    add_loop_offset = 2.0;
    edit_action = EDIT_ADD_LOOP;
    harness.press(X(2, 2), Y(2, 2));
    harness.release(X(2, 2), Y(2, 2));
    // A loop undone as unsafe would leave a single component, and the table entry read next would
    // not describe a loop.
    ASSERT_EQ(component_count, 2);
    const Component &k = component_table[1];
    Vector centre{0, 0, 0};
    for (int i = k.first; i <= k.last; ++i)
        add_vector(&centre, &centre, &bead_positions[i]);
    // The beads of a regular polygon average to its centre, which gives the loop's centre without
    // asking the editor for it.
    mult_vector(&centre, &centre, 1.0 / (k.last - k.first + 1));
    double radius = 1.0 / (2 * std::sin(M_PI / 8));
    // The radius is about 1.307, so the centre lies 2.613 from the corner. Along the diagonal that
    // is 1.848 in x and in y, which puts it near (3.85, 3.85).
    EXPECT_NEAR(centre.x, 2 + 2 * radius / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(centre.y, 2 + 2 * radius / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(centre.z, 0, 1e-9);
    add_loop_offset = 0.0;
}

}  // namespace

namespace {

TEST_F(MouseEditing, ReleaseAfterTheLinkWasReplacedTouchesNothing)
{
    OutputCapture quiet;
    const int actions[] = {EDIT_DELETE, EDIT_SPLIT, EDIT_ADD_LOOP, EDIT_LENGTH, EDIT_MOVE};
    for (int action : actions) {
        fixture_empty_link();
        fixture_open_chain(9, 1.0, {-4, 0, 0});
        edit_action = action;
        // The press remembers cylinder 7, between beads 7 and 8. Once the link is replaced only
        // beads 0 and 1 exist, so a move or release that used the stored index would reach past
        // the end.
        harness.press(X(3.5), Y(3.5, 0));  // the last cylinder
        fixture_empty_link();
        fixture_open_chain(2, 1.0, {-4, 0, 0});
        harness.move(X(3.5) + 20, Y(3.5, 0));
        harness.release(X(3.5) + 20, Y(3.5, 0));
        // The count shows that nothing was added or deleted, and the invariant check that the new
        // chain's links were not touched, for each of the five actions.
        EXPECT_EQ(bead_count, 2) << action;
        EXPECT_EQ(component_count, 1) << action;
        EXPECT_EQ(fixture_check_invariants(), "") << action;
    }
}

}  // namespace
