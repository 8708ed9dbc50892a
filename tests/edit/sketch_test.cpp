// Sketched bead placement on rays of a view that looks down the z axis
// (the sketch mode's view): the heights, the lifts at crossings, the side
// flip, the extra bead of a double crossing, the withdrawals, the click
// spacing and "Delete last".
//
// The tests' view: the mouse ray of every window point is the vertical
// line through the knot-space point the test names next.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <string>

#include "edit/edit.h"
#include "edit/upcalls.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "model/link.h"

namespace {

Vector next_ray_point;
void test_ray(int, int, Vector *point, Vector *direction)
{
    *point = next_ray_point;
    *direction = Vector{0, 0, 1};
}

struct SketchFixture : ::testing::Test {
    OutputCapture out;
    void SetUp() override
    {
        fixture_empty_link();
        sketching = 1;
        sketch_bead_count = 0;
        sketch_last_bead_point[0] = sketch_last_bead_point[1] = -1022;
        sv::alpha = 0.4;
        sv::close = 0.12;
        saved_graphics = graphics_enabled;
        graphics_enabled = 1;
        sketch_mouse_ray = test_ray;
    }
    int saved_graphics = 0;
    void TearDown() override
    {
        graphics_enabled = saved_graphics;
        sketch_mouse_ray = mouse_to_world_ray;
        sketching = 0;
        sketch_bead_count = 0;
        sv::alpha = 0.4;
        sv::close = 0.12;
    }
    // Lays a bead for window pixel (px, py) placed on the ray through the
    // knot-space point (x, y): returns the side of the next bead.
    int lay(int side, double x, double y, int px = -1, int py = -1)
    {
        static int pixel = 0;
        pixel += 50;
        next_ray_point = Vector{x, y, 100};
        return sketch_new_bead(side, px >= 0 ? px : pixel, py >= 0 ? py : 0);
    }
    double lift() const { return 1.1 * sv::close; }
};

}  // namespace

TEST_F(SketchFixture, FirstBeadsSitOnTheRayAtPlusOrMinusAlpha)
{
    EXPECT_EQ(lay(1, 1.5, -2.0), 1);
    EXPECT_DOUBLE_EQ(bead_positions[0].x, 1.5);
    EXPECT_DOUBLE_EQ(bead_positions[0].y, -2.0);
    EXPECT_DOUBLE_EQ(bead_positions[0].z, 0.4);
    EXPECT_EQ(component_count, 1);
    EXPECT_EQ(sketch_bead_count, 1);
    EXPECT_NE(out.take().find("Bead #0 at (1.500, -2.000, 0.400)\n"), std::string::npos);

    // A new component (nothing near its ray) under the plane.
    sketch_bead_count = 0;
    EXPECT_EQ(lay(0, 5, 5), 0);
    EXPECT_EQ(component_count, 2);
    EXPECT_DOUBLE_EQ(bead_positions[1].z, -0.4);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST_F(SketchFixture, NewComponentStartsClearOfBeadsNearItsRay)
{
    // Beads within `close` of the ray at heights 0.35 and -0.35, one
    // outside it at 3.
    fixture_add_component({{0.05, 0, 0.35}, {0.0, 0.1, -0.35}, {0.5, 0, 3}}, false);
    lay(0, 0, 0);
    EXPECT_NEAR(bead_positions[3].z, -0.35 - lift(), 1e-12) << "under: c below the lowest";
    fixture_empty_link();
    fixture_add_component({{0.05, 0, 0.35}, {0.0, 0.1, -0.35}, {0.5, 0, 3}}, false);
    sketch_bead_count = 0;
    lay(1, 0, 0);
    EXPECT_NEAR(bead_positions[3].z, 0.35 + lift(), 1e-12) << "over: c above the highest near the ray";
}

TEST_F(SketchFixture, StrokeAcrossAStrandLiftsTheBeadBeforeItAndFlipsTheSide)
{
    // A strand along y at x = 0, height 0.3: c above it is above the plane
    // z = alpha.  The stroke crosses it near its bead B, so that the new
    // edge clears it.
    std::vector<Vector> strand;
    for (int i = 0; i < 11; ++i)
        strand.push_back(Vector{0, -5.0 + i, 0.3});
    fixture_add_component(strand, false);
    int side = lay(1, -0.5, 0.2);
    EXPECT_EQ(side, 1);
    side = lay(side, 4, 0.3);
    EXPECT_EQ(side, 0) << "the side flips after a crossing";
    ASSERT_EQ(bead_count, 13);
    const Vector &b = bead_positions[11], &n = bead_positions[12];
    EXPECT_NEAR(b.z, 0.3 + lift(), 0.002 * sv::close) << "bead before the crossing: c over the strand";
    EXPECT_NEAR(b.x, -0.5, 0.002 * sv::close);
    EXPECT_NEAR(n.x, 4, 0.001 * sv::close);
    EXPECT_NEAR(n.z, 0.4, 0.001 * sv::close);
    // The next bead of the stroke goes under.
    side = lay(side, 6, 0.3);
    EXPECT_EQ(side, 0);
    EXPECT_NEAR(bead_positions[13].z, -0.4, 0.001 * sv::close);
    EXPECT_EQ(bead_count, 14);

    // Under a strand below the plane: the bead before the crossing drops c
    // below it.
    fixture_empty_link();
    for (Vector &p : strand)
        p.z = -0.3;
    fixture_add_component(strand, false);
    sketch_bead_count = 0;
    side = lay(0, -0.5, 0.2);
    side = lay(side, 4, 0.3);
    EXPECT_EQ(side, 1);
    ASSERT_EQ(bead_count, 13);
    EXPECT_NEAR(bead_positions[11].z, -0.3 - lift(), 0.002 * sv::close);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST_F(SketchFixture, DoubleCrossingAddsABeadOverTheCorner)
{
    // Strand 1 along y at x = 0; strand 2 along x at y = 3 (both z = 0).
    fixture_add_component({{0, -5, 0}, {0, 0, 0}, {0, 5, 0}}, false);
    fixture_add_component({{-5, 3, 0}, {0.5, 3, 0}, {5, 3, 0}}, false);
    int side = lay(1, -2, 0);      // A
    side = lay(side, 2, 0);        // B: A-B crosses strand 1
    EXPECT_EQ(side, 0);
    const int before = bead_count;
    const double zb = bead_positions[before - 1].z;
    side = lay(side, 2, 6);        // B-Q crosses strand 2, B-A strand 1
    EXPECT_EQ(bead_count, before + 2) << "one mouse step, two beads";
    EXPECT_EQ(sketch_bead_count, 4);
    const Vector &extra = bead_positions[before], &last = bead_positions[before + 1];
    EXPECT_NEAR(extra.x, 2, 0.002 * sv::close);
    EXPECT_NEAR(extra.y, 0, 0.002 * sv::close);
    // Under (side 0): the lowest of min(lo1, lo2) - c, z0 and z_B - c.
    EXPECT_NEAR(extra.z, std::min({-lift(), -0.4, zb - lift()}), 0.002 * sv::close);
    EXPECT_NEAR(last.x, 2, 0.001 * sv::close);
    EXPECT_NEAR(last.y, 6, 0.001 * sv::close);
    EXPECT_NEAR(last.z, -0.4, 0.001 * sv::close);
    EXPECT_EQ(side, 1);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST_F(SketchFixture, ExtraBeadThatWouldOverfillTheArenaIsWithdrawn)
{
    fixture_add_component({{0, -5, 0}, {0, 0, 0}, {0, 5, 0}}, false);
    fixture_add_component({{-5, 3, 0}, {0.5, 3, 0}, {5, 3, 0}}, false);
    // Filler far away, so that A, B and the new bead take the last places.
    const int filler = bead_capacity - bead_count - 3;
    std::vector<Vector> far(filler);
    for (int i = 0; i < filler; ++i)
        far[i] = Vector{1000.0 + i, 1000, 0};
    fixture_add_component(far, false);
    int side = lay(1, -2, 0);
    side = lay(side, 2, 0);
    ASSERT_EQ(bead_count, bead_capacity - 1);
    out.take();
    side = lay(side, 2, 6);
    EXPECT_EQ(bead_count, bead_capacity - 1) << "the new bead is withdrawn with its extra";
    EXPECT_EQ(sketch_bead_count, 2);
    EXPECT_EQ(side, 0) << "a withdrawn bead keeps the side";
    const std::string text = out.take();
    EXPECT_NE(text.find("Too many beads."), std::string::npos) << text;
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST_F(SketchFixture, FullTablesRefuseTheClick)
{
    // No free component record: a new component cannot start.
    const int saved_count = component_count;
    component_count = component_capacity;
    sketch_new_bead(1, 500, 500);
    component_count = saved_count;
    EXPECT_EQ(bead_count, 0);
    EXPECT_NE(out.take().find("Too many components."), std::string::npos);
    // A full bead arena refuses every click.
    lay(1, 0, 0);
    bead_count = bead_capacity;
    EXPECT_EQ(sketch_new_bead(0, 900, 900), 0);
    bead_count = 1;
    EXPECT_EQ(sketch_bead_count, 1);
    EXPECT_NE(out.take().find("Too many beads."), std::string::npos);
}

TEST_F(SketchFixture, BeadTooCloseToAStrandIsWithdrawn)
{
    fixture_add_component({{3, -1, 0.4}, {3, 1, 0.4}}, false);
    int side = lay(1, 0, 0);
    side = lay(side, 3.01, 0.0);  // lands within `close` of the strand
    EXPECT_EQ(bead_count, 3);
    EXPECT_EQ(sketch_bead_count, 1);
    EXPECT_EQ(side, 1);
    EXPECT_NE(out.take().find("Bead number #3 deleted.\n"), std::string::npos);
}

TEST_F(SketchFixture, ClicksCloserThanTenPointTwoPixelsLayOneBead)
{
    struct Case {
        int x, y;
        bool lays;
    } cases[] = {
        {100, 100, true},
        {110, 100, false},  // 10 px
        {107, 107, false},  // 9.9 px
        {110, 102, false},  // 10.198 px
        {110, 103, true},   // 10.44 px from (100, 100)
        {110, 103, false},  // the same point again
    };
    int expected = 0;
    for (const Case &c : cases) {
        sketch_new_bead(1, c.x, c.y);
        expected += c.lays;
        EXPECT_EQ(bead_count, expected) << c.x << ", " << c.y;
    }
}

TEST_F(SketchFixture, DeleteLastContinuesIntoTheFinishedComponent)
{
    for (int i = 0; i < 5; ++i)
        lay(1, i * 1.0, (i % 2) * 1.0);
    component_table[0].closed = 1;
    sketch_bead_count = 0;  // finished
    out.take();
    sketch_delete_last_bead();
    EXPECT_EQ(bead_count, 4);
    EXPECT_EQ(sketch_bead_count, 4);
    EXPECT_EQ(component_table[0].closed, 0);
    EXPECT_EQ(component_table[0].last, 3);
    EXPECT_EQ(out.take(), "Bead number #4 deleted.\n");
    EXPECT_EQ(fixture_check_invariants(), "");
    // A single bead takes its component with it.
    fixture_empty_link();
    sketch_bead_count = 0;
    lay(1, 0, 0);
    sketch_delete_last_bead();
    EXPECT_EQ(component_count, 0);
    EXPECT_EQ(bead_count, 0);
    out.take();
    sketch_delete_last_bead();
    EXPECT_NE(out.take().find("No beads to delete."), std::string::npos);
    // Outside sketch mode the button is refused.
    sketching = 0;
    sketch_delete_last_bead();
    EXPECT_NE(out.take().find("Not sketching, press `Draw' to sketch."), std::string::npos);
}

TEST_F(SketchFixture, FinishDropsAShortLastComponentAndClosesALongOne)
{
    const int saved_clas = sv::clas, saved_stusplit = sv::stusplit;
    sv::clas = 0;
    sv::stusplit = 0;
    for (int i = 0; i < 3; ++i)
        lay(1, i * 1.0, (i % 2) * 1.0);
    out.take();
    // finish_sketch switches the interaction mode: as a program without
    // graphics does.
    graphics_enabled = 0;
    finish_sketch();
    graphics_enabled = 1;
    sv::silent = 1;  // the command lines it runs end the quiet
    std::string text = out.take();
    EXPECT_EQ(component_count, 0);
    EXPECT_EQ(bead_count, 0);
    EXPECT_EQ(sketching, 0);
    EXPECT_NE(text.find("last component deleted due to lack of beads"), std::string::npos) << text;
    EXPECT_NE(text.find("auto-splitting enabled, change `stusplit' to 0 if you don't want auto-splitting\n"),
              std::string::npos)
        << "auto splitting sets stusplit to 11: " << text;
    EXPECT_EQ(sv::stusplit, 11);

    // Four beads well apart are closed; with clas on the link is centred.
    sketching = 1;
    sv::clas = 1;
    const double corners[4][2] = {{10, 10}, {12, 10}, {12, 12}, {10, 12}};
    for (const auto &c : corners)
        lay(1, c[0], c[1]);
    graphics_enabled = 0;
    finish_sketch();
    graphics_enabled = 1;
    sv::silent = 1;  // the command lines it runs end the quiet
    text = out.take();
    EXPECT_EQ(component_count, 1);
    EXPECT_EQ(component_table[0].closed, 1);
    EXPECT_NE(text.find("centering link...  Click on `undo' button if you don't want it centered\n"),
              std::string::npos)
        << text;
    EXPECT_NEAR(bead_positions[0].x, -1, 0.01);
    EXPECT_NEAR(bead_positions[2].y, 1, 0.01);
    EXPECT_EQ(fixture_check_invariants(), "");
    sv::clas = saved_clas;
    sv::stusplit = saved_stusplit;
}

TEST_F(SketchFixture, EndComponentNeedsTwoBeadsAndASafeClosingEdge)
{
    lay(1, 0, 0);
    out.take();
    sketch_end_component(1);
    EXPECT_NE(out.take().find("Need at least 2 beads in component."), std::string::npos);
    EXPECT_EQ(sketch_bead_count, 1);
    // A strand (component 0) lies across the closing edge of the sketched
    // square (component 1): the component stays open.
    fixture_empty_link();
    fixture_add_component({{-1, 2, 0.4}, {1, 2, 0.4}}, false);
    sketch_bead_count = 0;
    for (const Vector &p : {Vector{0, 0, 0}, Vector{4, 0, 0}, Vector{4, 4, 0}, Vector{0, 4, 0}})
        lay(1, p.x, p.y);
    out.take();
    sketch_end_component(1);
    EXPECT_EQ(out.take(), "\n *** Can't close component without becoming unsafe!\n"
                          "     Try adding a few beads so there is no obstruction between end points.\n");
    EXPECT_EQ(component_table[1].closed, 0);
    EXPECT_EQ(sketch_bead_count, 4);
    sketch_end_component(0);
    EXPECT_EQ(sketch_bead_count, 0);
}


namespace {
int test_modifiers = 0;
int get_test_modifiers()
{
    return test_modifiers;
}
}  // namespace

TEST_F(SketchFixture, MouseDragsZoomScaleAndLayBeadsEveryEightyPixels)
{
    EditUpcalls saved = edit_upcalls;
    edit_upcalls.get_modifiers = get_test_modifiers;
    edit_upcalls.txt_handle_click = nullptr;
    const double saved_scale = sv::scale;
    next_ray_point = Vector{0, 0, 100};

    // Alt: 300 pixels to the right doubles `scale`.
    test_modifiers = GLUT_ACTIVE_ALT;
    sv::scale = 0.5;
    sketch_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 100);
    sketch_motion(400, 100);
    EXPECT_DOUBLE_EQ(sv::scale, 1.0);
    test_modifiers = 0;
    sketch_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 400, 100);
    EXPECT_EQ(bead_count, 0) << "a drag lays no bead";

    // Shift+Alt: 300 right and 300 up scale x and y of every bead by 1.05.
    fixture_add_component({{1, 2, 3}, {-2, 4, 1}}, false);
    test_modifiers = GLUT_ACTIVE_SHIFT | GLUT_ACTIVE_ALT;
    sketch_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 400);
    sketch_motion(400, 100);
    EXPECT_DOUBLE_EQ(bead_positions[1].x, -2 * 1.05);
    EXPECT_DOUBLE_EQ(bead_positions[1].y, 4 * 1.05);
    EXPECT_DOUBLE_EQ(bead_positions[1].z, 1);
    test_modifiers = 0;
    sketch_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 400, 100);

    // A left press lays an under bead; held, 79 pixels lay nothing, 80 one.
    fixture_empty_link();
    sketch_bead_count = 0;
    next_ray_point = Vector{0, 0, 100};
    sketch_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 100);
    ASSERT_EQ(bead_count, 1);
    EXPECT_DOUBLE_EQ(bead_positions[0].z, -0.4);
    next_ray_point = Vector{3, 0, 100};
    sketch_motion(179, 100);
    EXPECT_EQ(bead_count, 1);
    sketch_motion(180, 100);
    EXPECT_EQ(bead_count, 2);
    EXPECT_NEAR(bead_positions[1].z, -0.4, 0.001 * sv::close);
    sketch_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 180, 100);
    sketch_motion(400, 100);
    EXPECT_EQ(bead_count, 2) << "no bead once the button is up";
    // Shift turns the left button's under into over.
    test_modifiers = GLUT_ACTIVE_SHIFT;
    next_ray_point = Vector{6, 0, 100};
    sketch_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 300, 300);
    EXPECT_EQ(sketch_side, 1);
    EXPECT_NEAR(bead_positions[2].z, 0.4, 0.001 * sv::close);
    sketch_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 300, 300);
    test_modifiers = 0;

    sv::scale = saved_scale;
    edit_upcalls = saved;
}
