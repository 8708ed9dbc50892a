// The drawing-function table, the trigonometric tables, the primitives,
// the quad deformations and the dirt test, without a display.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "command/command.h"
#include "fixtures/capture.h"
#include "fixtures/capture_table.h"
#include "render/draw_links.h"
#include "model/link.h"
#include "render/breakup.h"
#include "render/draw_commands.h"
#include "render/draw_knot.h"
#include "render/drawing_functions.h"
#include "render/drawing_mode.h"
#include "render/pending_hooks.h"
#include "render/primitives.h"
#include "render/render.h"
#include "render/tube_frames.h"

namespace {

// Keeps graphics off for the length of a test and puts the caller's flag back afterwards. Drawing
// mode, link and parameters are globals, so each test starts from reset_drawing_state() and ends
// with the mode "nothing" and an empty link. The suites below are aliases of this class; a global
// it doesn't reset, such as a limit or a grid vector, has to be put back by the test that changes
// it.
class Headless : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_graphics = graphics_enabled;
        graphics_enabled = 0;
        reset_drawing_state();
    }
    void TearDown() override
    {
        graphics_enabled = saved_graphics;
        set_drawing_function("nothing");
        fixture_empty_link();
    }
    int saved_graphics = 1;
};

// Takes a plain function pointer, so only lambdas without captures fit, and the action can reach
// nothing but globals. Googletest allows one stdout capture at a time: don't call this between a
// CaptureStdout() and its GetCapturedStdout().
std::string complaints_of(void (*action)())
{
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

// ---------------------------------------------------------------------------
// Modes
// ---------------------------------------------------------------------------

using DrawingTable = Headless;

TEST_F(DrawingTable, HasFortyThreeModesAndEveryNameSelectsItsOwnRow)
{
    for (int i = 0; i < DRAWING_MODE_COUNT; ++i) {
        const char *name = drawing_mode_table_name(i);
        ASSERT_NE(name, nullptr);
        // These two modes are passed over before they are selected, so neither their name nor
        // their output is checked here.
        if (std::string(name) == "shadow" || std::string(name) == "wshadow")
            continue;
        testing::internal::CaptureStdout();
        set_drawing_function(name);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_STREQ(drawing_mode_name, name);
        // Selecting "forces" prints a line at once, so its expected text differs from the silent
        // modes. The output of "skipping" is left unchecked, because it depends on the sum of
        // sv::i, sv::j and sv::k.
        if (std::string(name) == "forces")
            EXPECT_EQ(out, "Maximum force of -1.000000 on bead -102.\n") << name;
        else if (std::string(name) != "skipping") {
            EXPECT_EQ(out, "") << name;
        }
    }
    // The index one past the last row gives null. With the non-null check in the loop, this fixes
    // where the table ends.
    EXPECT_EQ(drawing_mode_table_name(DRAWING_MODE_COUNT), nullptr);
}

TEST_F(DrawingTable, AbbreviationsTakeTheFirstRowInOrderAndStayAsTyped)
{
    struct Case {
        const char *word, *effect;
    } cases[] = {{"s", "spectrum"}, {"b", "bnormal"}, {"n", "normal"}, {"sb", "sbroken"}, {"t2", "t2broken"}};
    for (const Case &c : cases) {
        // Going through "nothing" keeps the slots of one word's mode from carrying over into the
        // next case.
        set_drawing_function("nothing");
        set_drawing_function(c.word);
        EXPECT_STREQ(drawing_mode_name, c.word);
    }
    // The stored name is the typed word, so the row it reached has to be seen from its effects:
    // "s" gives the GL vertex emitter and a clear broken flag, while the longer "sb" reaches a row
    // that sets the flag.
    set_drawing_function("s");
    EXPECT_EQ(drawing_functions.emit_vertex, default_drawing_functions.emit_vertex);
    EXPECT_EQ(broken_surface_mode, 0);
    set_drawing_function("sb");
    EXPECT_EQ(broken_surface_mode, 1);
}

TEST_F(DrawingTable, BrokenFlagAndLineSlotsFollowTheRows)
{
    set_drawing_function("normal");
    set_drawing_function("broken");
    EXPECT_EQ(broken_surface_mode, 1);
    EXPECT_EQ(drawing_functions.begin_line_loop, default_drawing_functions.begin_line_loop);
    // The flag has to go both ways. If "normal" didn't clear what "broken" set, ordinary surfaces
    // chosen later would still count as broken.
    set_drawing_function("normal");
    EXPECT_EQ(broken_surface_mode, 0);
    EXPECT_EQ(drawing_functions.begin_line_loop, default_drawing_functions.begin_line_loop);
    EXPECT_EQ(drawing_functions.end_line_strip, default_drawing_functions.end_line_strip);

    // Slots a row leaves empty keep the previous mode's functions.
    set_drawing_function("nothing");
    set_drawing_function("bnormal");
    EXPECT_EQ(drawing_functions.emit_normal, default_drawing_functions.emit_normal);
    EXPECT_EQ(drawing_functions.emit_vertex, default_drawing_functions.emit_vertex);
    EXPECT_EQ(drawing_functions.end_quads, default_drawing_functions.end_quads);
    // These slots still hold what "nothing" put there, which is why the order of the two
    // selections above matters.
    EXPECT_NE(drawing_functions.begin_polygon, default_drawing_functions.begin_polygon);
    EXPECT_NE(drawing_functions.end_polygon, default_drawing_functions.end_polygon);
    EXPECT_NE(drawing_functions.begin_line_strip, default_drawing_functions.begin_line_strip);
}

TEST_F(DrawingTable, FileModesAreForExportsNotForTheDrawCommand)
{
    set_drawing_function("normal");
    testing::internal::CaptureStdout();
    set_user_drawing_function("post");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** Unknown drawing function.\n");
    EXPECT_STREQ(drawing_mode_name, "normal");
    // The refusal must leave file modes allowed again, or the direct selection of "post" that
    // follows would be turned down too.
    EXPECT_EQ(file_modes_allowed, 1);

    set_drawing_function("post");
    EXPECT_STREQ(drawing_mode_name, "post");
    // "p" passes over both file modes to reach nothing while they are refused.
    testing::internal::CaptureStdout();
    set_user_drawing_function("p");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** Unknown drawing function.\n");
}

TEST_F(DrawingTable, SaveAndRestoreTheModeByName)
{
    saved_drawing_mode_name[0] = 0;  // as at start-up
    EXPECT_EQ(complaints_of([] { save_restore_drawing_function(1); }), " *** Unknown drawing function.\n");
    set_drawing_function("wavefront-2");
    // An argument of 0 stores the current name and 1 selects the stored one. The 7 further down is
    // neither, and the mode stays as it was.
    save_restore_drawing_function(0);
    set_drawing_function("normal");
    save_restore_drawing_function(1);
    EXPECT_STREQ(drawing_mode_name, "wavefront-2");
    save_restore_drawing_function(7);
    EXPECT_STREQ(drawing_mode_name, "wavefront-2");
}

TEST_F(DrawingTable, SkippingNeedsAPositiveSum)
{
    // A sum of zero is corrected rather than refused: the complaint is printed, sv::k becomes 102,
    // which makes the sum 102, and the mode is selected all the same.
    sv::i = sv::j = 0;
    sv::k = 0;
    EXPECT_EQ(complaints_of([] { set_drawing_function("skipping"); }),
              " *** i + j + k must be greater than zero.\n");
    EXPECT_EQ(sv::k, 102);
    EXPECT_STREQ(drawing_mode_name, "skipping");
}

TEST_F(DrawingTable, NothingModeReachesNoEmitterAndTheDefaultIsGl)
{
    fixture_empty_link();
    fixture_square();
    set_drawing_function("nothing");
    // The counter runs on from whatever it held, so it is zeroed to make the total that of this
    // single drawing, 4 * 3 * 12 = 144.
    sv::par_Npoly = 0;
    draw_knot();
    // Quads still count through the convention, but nothing is emitted.
    EXPECT_EQ(sv::par_Npoly, 4 * 3 * 12);
    // Comparing addresses checks the defaults without calling them; a headless run has no GL
    // context to draw into.
    EXPECT_EQ(default_drawing_functions.emit_vertex, gl_vertex_emitter);
    EXPECT_EQ(default_drawing_functions.begin_quads, gl_begin_quads);
}

// ---------------------------------------------------------------------------
// Trigonometric tables
// ---------------------------------------------------------------------------

using TubeTables = Headless;

TEST_F(TubeTables, HoldTheAccumulatedAnglesUpToAFullTurn)
{
    // The loop over i includes n itself, because a ring needs the closing angle of 2 * pi as well
    // as the starting one. For n = 12, entry 3 is a quarter turn, with cosine 0 and sine 1. The
    // tolerance leaves room for rounding.
    for (int n : {2, 3, 12, 40}) {
        sv::nsegments = n;
        update_tube_tables();
        for (int i = 0; i <= n; ++i) {
            EXPECT_NEAR(tube_cos(i), cos(2 * M_PI * i / n), 1e-13);
            EXPECT_NEAR(tube_sin(i), sin(2 * M_PI * i / n), 1e-13);
        }
        double c, s;
        tube_trig_value(n, &c, &s);
        EXPECT_NEAR(c, 1, 1e-13);
        EXPECT_NEAR(s, 0, 1e-13);
    }
    // Indices below 0 or above max_nseg read as 0 instead of running off the table.
    EXPECT_EQ(tube_cos(-1), 0);
    EXPECT_EQ(tube_cos(max_nseg + 1), 0);
}

TEST_F(TubeTables, LimitsOfSidesAndSteps)
{
    testing::internal::CaptureStdout();
    set_max_nseg(MAX_NSEG_AT_START);  // as start-up does
    testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    set_max_nseg(2);
    std::string refused = testing::internal::GetCapturedStdout();
    EXPECT_EQ(refused, " *** That value of 2 is unacceptable.\n");
    EXPECT_EQ(max_nseg, MAX_NSEG_AT_START);

    sv::nsegments = 12;
    testing::internal::CaptureStdout();
    // Lowering the limit also pulls the current value down with it, here from 12 to 6.
    set_max_nseg(6);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Maximum allowable value for nseg set to 6.\n");
    EXPECT_EQ(sv::nsegments, 6);
    // A direct assignment passes the limit unnoticed; the value is cut back to 6 only by the calls
    // that follow.
    sv::nsegments = 12;
    compute_tube_trig_tables();  // as reset does, with the limit below
    update_tube_tables();
    EXPECT_EQ(sv::nsegments, 6);
    testing::internal::CaptureStdout();
    // The fixture doesn't restore the limits, so later tests depend on this being put back.
    set_max_nseg(MAX_NSEG_AT_START);
    testing::internal::GetCapturedStdout();

    // The first update cuts 100 down to the limit of 60 and warns. The second finds 60, which is
    // allowed, so the warning must appear only once.
    sv::ncurve = 100;
    testing::internal::CaptureStdout();
    update_tube_tables();
    update_tube_tables();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " *** Absurdly large value (100) of ncur found, setting ncur to 60.\n"
              "use the command `3dop maxncur 100' to increase the maximum\n");
    EXPECT_EQ(sv::ncurve, 60);

    testing::internal::CaptureStdout();
    // Zero is ignored without a message; the one line of output expected belongs to the 80.
    set_max_ncur(0);
    set_max_ncur(80);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Maximum allowable value for ncur set to 80.\n");
    testing::internal::CaptureStdout();
    set_max_ncur(MAX_NCUR_AT_START);
    testing::internal::GetCapturedStdout();
}

// ---------------------------------------------------------------------------
// Primitives
// ---------------------------------------------------------------------------

using DrawPrimitives = Headless;

TEST_F(DrawPrimitives, CylinderBetweenEqualPointsDrawsNothing)
{
    install_capture_table();
    Vector a = {1, 2, 3};
    // Starting from 5 rather than 0 shows both a stray increment and a stray reset. Equal end
    // points give an axis with no direction, so there is nothing to build a ring around.
    sv::par_Npoly = 5;
    draw_cylinder(&a, &a, 0.5);
    EXPECT_TRUE(capture.quads.empty());
    EXPECT_EQ(sv::par_Npoly, 5);
}

TEST_F(DrawPrimitives, CylinderIsARingOfQuadsOnItsSurface)
{
    install_capture_table();
    sv::nsegments = 12;
    Vector a = {1, 2, 3}, b = {2, 0, 5}, t;
    // The unit axis of the cylinder: b - a is (1, -2, 2), of length 3, so t is (1, -2, 2) / 3.
    sub_vector(&t, &b, &a);
    normalize_vector(&t, &t);
    sv::par_Npoly = 0;
    draw_cylinder(&a, &b, 0.5);
    ASSERT_EQ(capture.quads.size(), 12u);
    EXPECT_EQ(sv::par_Npoly, 12);
    EXPECT_EQ(capture.convention_faults, 0);
    for (size_t k = 0; k < 12; ++k) {
        const CapturedPrimitive &q = capture.quads[k];
        for (int i = 0; i < 4; ++i) {
            // Taking the part along the axis away from the vector between a and the vertex leaves
            // the radial part. Its length must be the radius 0.5, and its direction must match the
            // stored normal, which makes their dot product 1.
            Vector d, along;
            sub_vector(&d, &q.vertices[i], &a);
            mult_vector(&along, &t, dot_vector(&d, &t));
            sub_vector(&d, &d, &along);
            EXPECT_NEAR(length_vector(&d), 0.5, 1e-12);
            normalize_vector(&d, &d);
            EXPECT_NEAR(dot_vector(&d, &q.normals[i]), 1, 1e-12);
        }
        // Vertex 0 of one quad must meet vertex 1 of the next, or the tube would show gaps. The
        // modulo compares quad 11 with quad 0 and so closes the ring.
        const CapturedPrimitive &next = capture.quads[(k + 1) % 12];
        EXPECT_NEAR(distance_vector(&q.vertices[0], &next.vertices[1]), 0, 1e-12);
    }
}

TEST_F(DrawPrimitives, MitredCylinderOfTwoSidesAndOfNoLength)
{
    install_capture_table();
    Vector p = {-1, 0, 0}, a = {0, 0, 0}, b = {1, 1, 0}, n = {1, 2, 0};
    // Two sides is a flat tube, yet each side still gives its quad. The second call has no length
    // and adds nothing, so the running count stays at 2.
    sv::nsegments = 2;
    draw_mitred_cylinder(&p, &a, &b, &n, 0.3);
    EXPECT_EQ(capture.quads.size(), 2u);
    draw_mitred_cylinder(&p, &a, &a, &n, 0.3);
    EXPECT_EQ(capture.quads.size(), 2u);
}

TEST_F(DrawPrimitives, MitreFrameOfAStraightJointIsTheCrossSection)
{
    // The segment from p to a and the vector n both point along x, so the joint has no bend. The
    // bisector and the axis must then be unit vectors in the yz plane; their direction within it
    // is left open.
    Vector p = {-1, 0, 0}, a = {0, 0, 0}, n = {1, 0, 0}, bisector, axis, tangent;
    mitre_frame(&bisector, &axis, &tangent, &p, &a, &n);
    EXPECT_NEAR(tangent.x, 1, 1e-12);
    EXPECT_NEAR(bisector.x, 0, 1e-12);
    EXPECT_NEAR(axis.x, 0, 1e-12);
    EXPECT_NEAR(length_vector(&bisector), 1, 1e-12);
    EXPECT_NEAR(length_vector(&axis), 1, 1e-12);
}

TEST_F(DrawPrimitives, ArrowsCommandClampsAndReports)
{
    // The arrow shape is global. Values out of range are moved to the nearest bound instead of
    // being refused: slices to 2 or 50, stacks to at most 20, N to at least 1.
    reset_arrows();
    arrows_set_slices(1);
    EXPECT_EQ(arrow_shape.slices, 2);
    arrows_set_slices(70);
    EXPECT_EQ(arrow_shape.slices, 50);
    arrows_set_stacks(30);
    EXPECT_EQ(arrow_shape.stacks, 20);
    run_command("arrows N 0");
    EXPECT_EQ(arrow_shape.n, 1);
    run_command("arrows b 0.5 1.5");
    EXPECT_EQ(arrow_shape.b0, 0.5);
    EXPECT_EQ(arrow_shape.b1, 1.5);
    sv::dirty = 0;
    // An unknown subcommand prints nothing but still marks the scene dirty.
    EXPECT_EQ(run_command("arrows bogus"), "");
    EXPECT_EQ(sv::dirty, 1);
    run_command("arrows init");
    testing::internal::CaptureStdout();
    arrows_report();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "b0 = 0.100000, b1 = 2.000000, h0 = 0.200000, h1 = 4.000000, o0 = -0.100000, o1 = 0.000000\n"
              "slices = 12, stacks = 5, N = 30 cap = false\n");
}

TEST_F(DrawPrimitives, TessellationModeNamesTheWindingRule)
{
    // Mode 5 is refused with a complaint and 4 is accepted. Ending on 0 leaves the "odd" rule in
    // force for later tests.
    testing::internal::CaptureStdout();
    set_tessellation_mode(4);
    set_tessellation_mode(5);
    set_tessellation_mode(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "tessellation mode set to `aGE2'\n *** bad value\ntessellation mode set to `odd'\n");
}

// ---------------------------------------------------------------------------
// Quad deformations
// ---------------------------------------------------------------------------

using QuadBreakup = Headless;

// Fills the global quad that the deformations change in place, so it has to be called again before
// each one. The corners run anticlockwise about the normal +z.
void unit_square_quad()
{
    quad_points[0] = {0, 0, 0};
    quad_points[1] = {1, 0, 0};
    quad_points[2] = {1, 1, 0};
    quad_points[3] = {0, 1, 0};
    for (Vector &n : quad_normals)
        n = {0, 0, 1};
}

TEST_F(QuadBreakup, OffsetMovesAlongTheSummedNormals)
{
    unit_square_quad();
    // The four normals are summed, not averaged: (0, 0, 4) times 0.1 lifts each corner by 0.4.
    sv::broff = 0.1;
    offset_quad_by_normals();
    for (const Vector &p : quad_points)
        EXPECT_DOUBLE_EQ(p.z, 0.4);
}

TEST_F(QuadBreakup, MatrixRotatesEachQuadAboutItsOwnNormalAndTranslates)
{
    // No offset along the normals may enter the corners expected below.
    sv::broff = 0;
    testing::internal::CaptureStdout();
    select_breakup_function(3);
    breakup_set_vector(BREAKUP_ROTATION, 0, 0, 90);
    EXPECT_EQ(texture_function, quad_matrix_breakup);
    unit_square_quad();
    quad_matrix_breakup();
    // A quarter turn about z sends (x, y) to (-y, x), so (1, 1) becomes (-1, 1). The corner at the
    // origin stays put, which shows that the turn is not about the centre of the quad.
    const Vector turned[4] = {{0, 0, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(distance_vector(&quad_points[i], &turned[i]), 0, 1e-12) << i;
        EXPECT_NEAR(quad_normals[i].z, 1, 1e-12);
    }
    // The rotation is cleared first, so that the shift of 2 along z is the only change left to
    // see.
    breakup_set_vector(BREAKUP_ROTATION, 0, 0, 0);
    breakup_set_vector(BREAKUP_TRANSLATION, 0, 0, 2);
    unit_square_quad();
    quad_matrix_breakup();
    for (const Vector &p : quad_points)
        EXPECT_NEAR(p.z, 2, 1e-12);
    breakup_set_vector(BREAKUP_TRANSLATION, 0, 0, 0);
    testing::internal::GetCapturedStdout();
    select_breakup_function(1);
    EXPECT_EQ(texture_function, offset_quad_by_normals);
}

TEST_F(QuadBreakup, GridUnrollsTheTubeAtParameterOne)
{
    sv::broff = 0;
    sv::par0 = 1;
    sv::nsegments = 12;
    // With 12 sides to a ring, 14 is 1 * 12 + 2. The side counts steps along x and the ring steps
    // along y, from the origin (-5, -5, 0) with steps of 1.5 and 0.2. The first corner is
    // therefore (-5 + 2 * 1.5, -5 + 1 * 0.2) = (-2, -4.8), and the opposite one, a step further
    // each way, is (-0.5, -4.6).
    sv::par_Npoly = 14;  // side 2 of ring 1
    unit_square_quad();
    quad_grid_breakup();
    const Vector grid[4] = {{-2, -4.8, 0}, {-0.5, -4.8, 0}, {-0.5, -4.6, 0}, {-2, -4.6, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(distance_vector(&quad_points[i], &grid[i]), 0, 1e-12) << i;
}

TEST_F(QuadBreakup, CommandComplainsReportsAndSetsTheGrid)
{
    std::string out = run_command("breakup o");
    sv::dirty = 0;
    testing::internal::CaptureStdout();
    // Setting a vector prints the whole grid and marks the scene dirty; showing the grid prints
    // the same three lines and must leave the flag alone.
    breakup_set_vector(BREAKUP_GRID_ORIGIN, 1, 2, 3);
    EXPECT_EQ(sv::dirty, 1);
    sv::dirty = 0;
    breakup_show_grid(false);
    EXPECT_EQ(sv::dirty, 0);
    EXPECT_EQ(out + testing::internal::GetCapturedStdout(),
              " *** Command needs some parameters.\n"
              "xHat = (1.500, 0.000, 0.000)\nyHat = (0.000, 0.200, 0.000)\norigin = (1.000, 2.000, 3.000)\n"
              "xHat = (1.500, 0.000, 0.000)\nyHat = (0.000, 0.200, 0.000)\norigin = (1.000, 2.000, 3.000)\n");
    testing::internal::CaptureStdout();
    // The grid test depends on this origin, and the fixture doesn't restore it.
    breakup_set_vector(BREAKUP_GRID_ORIGIN, -5, -5, 0);
    testing::internal::GetCapturedStdout();
}

// ---------------------------------------------------------------------------
// Dirt, fitting and the icosphere
// ---------------------------------------------------------------------------

using DrawServices = Headless;

TEST_F(DrawServices, DirtIsFoundOnceAndOnlyInComparedValues)
{
    sv::dirty = 0;
    // This first call only takes the current values as the reference, so its result isn't checked.
    check_for_dirt();
    sv::dirty = 0;
    EXPECT_EQ(check_for_dirt(), 0);
    sv::trz += 3;
    EXPECT_EQ(check_for_dirt(), 0);
    sv::broff += 1;  // compared only for broken surfaces
    EXPECT_EQ(check_for_dirt(), 0);
    sv::cyl_rad += 0.1;
    EXPECT_EQ(check_for_dirt(), 1);
    // With the flag cleared, a second call must find nothing: the changed radius has become the
    // new reference.
    sv::dirty = 0;
    EXPECT_EQ(check_for_dirt(), 0);
    knot_drawing_mode = DRAW_CYLINDERS;
    EXPECT_EQ(check_for_dirt(), 1);
    sv::dirty = 0;
    // The mode is now cylinders alone, so a change of ncurve cannot alter the picture and must not
    // be reported.
    sv::ncurve += 1;  // compared only while smooth tubes are drawn
    EXPECT_EQ(check_for_dirt(), 0);
}

TEST_F(DrawServices, FittingScalesAboutTheCentroidOrOntoASphere)
{
    // Bead 8 is the second component, a single bead at the origin. It has no direction in which to
    // be moved onto the sphere, so it must stay at 0, while the ring beads go to distance 3 from
    // the origin.
    loops_link({circle_points(8, 2, {1, 1, 1}), {{0, 0, 0}}});
    fit_knot_to_sphere(FIT_SPHERE_RADIUS);
    EXPECT_NEAR(length_vector(&bead_positions[3]), 3, 1e-12);
    EXPECT_EQ(bead_positions[8].x, 0);
    EXPECT_EQ(complaints_of([] { fit_knot_to_sphere(0); }), " *** Bad value for parameter.\n");
    // The ring is set up again without the extra bead, which would pull the centroid away from (1,
    // 1, 1).
    loops_link({circle_points(8, 2, {1, 1, 1})});
    fit_knot_radius(4);
    Vector centre = {1, 1, 1};
    for (int b = 0; b < 8; ++b)
        EXPECT_NEAR(distance_vector(&bead_positions[b], &centre), 4, 1e-12);
}

// The walk takes a bare function with no context argument, so the results are gathered in globals.
// The two flags can only go from true to false, so one bad triangle at any depth is still seen at
// the end.
int triangles = 0;
bool on_sphere = true;
bool anticlockwise_outside = true;

void count_triangle(const Vector *a, const Vector *b, const Vector *c)
{
    ++triangles;
    for (const Vector *v : {a, b, c})
        on_sphere = on_sphere && fabs(length_vector(v) - 1) < 1e-12;
    // Seen from outside the corners turn anticlockwise (GL's front face).
    Vector ab, bc, turn, centre;
    sub_vector(&ab, b, a);
    sub_vector(&bc, c, b);
    cross_vector(&turn, &ab, &bc);
    // The sum of the corners points outwards from the sphere's centre at the origin. Only the sign
    // of the dot product counts, so there is no need to divide by three.
    add_vector(&centre, a, b);
    add_vector(&centre, &centre, c);
    anticlockwise_outside = anticlockwise_outside && dot_vector(&turn, &centre) > 0;
}

TEST_F(DrawServices, IcosphereVisitsFourTimesMoreTrianglesPerLevel)
{
    for (int depth : {0, 1, 2}) {
        triangles = 0;
        EXPECT_TRUE(icosphere_walk(depth, count_triangle));
        // Each level splits a triangle into four, so the 20 faces become 80 at depth 1 and 320 at
        // depth 2.
        EXPECT_EQ(triangles, 20 << (2 * depth));
    }
    EXPECT_TRUE(on_sphere);
    EXPECT_TRUE(anticlockwise_outside);
    double out = 0;
    triangles = 0;
    EXPECT_TRUE(icosphere_walk_timed(&out, 1, count_triangle, 100));
    EXPECT_EQ(out, 108.0);
    testing::internal::CaptureStdout();
    // A negative limit has already run out when the walk starts, which forces the timeout without
    // any waiting.
    EXPECT_FALSE(icosphere_walk_timed(&out, 1, count_triangle, -1));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** icosahedron subdivision timeout\n");
    // A timeout must not stick: the next walk has to succeed.
    EXPECT_TRUE(icosphere_walk(0, count_triangle));
}


TEST_F(DrawServices, ModeWithComponentsSetsTheirStylesAndTheStyleScene)
{
    // Three components, so the valid numbers are 0 to 2.
    loops_link({circle_points(5, 2), circle_points(5, 2, {6, 0, 0}), circle_points(5, 2, {12, 0, 0})});
    CommandArgs a{};
    // Builds the arguments by hand and calls the action directly. The command word is words[0] and
    // isn't counted in nargs, while kinds, ints and reals start at the first argument, so the
    // value of words[2] is found in ints[1].
    auto run = [&a](std::vector<const char *> words) {
        a = CommandArgs{};
        for (size_t i = 0; i < words.size(); ++i) {
            snprintf(a.words[i], WORD_SLOT, "%s", words[i]);
            if (i > 0)
                a.kinds[i - 1] = parse_value(a.words[i], &a.ints[i - 1], &a.reals[i - 1]);
        }
        a.nargs = (int)words.size() - 1;
        testing::internal::CaptureStdout();
        mode_action(a);
        return testing::internal::GetCapturedStdout();
    };
    // The range is given backwards and comes out in order as 1 to 2. The style has eight letters
    // and only the first seven are kept. Component 0 lies outside the range and keeps its empty
    // style.
    EXPECT_EQ(run({"mode", "sbcVlpqr", "2", "1"}), "1 2\n");
    EXPECT_STREQ(component_table[1].style, "sbcVlpq");
    EXPECT_STREQ(component_table[2].style, "sbcVlpq");
    EXPECT_STREQ(component_table[0].style, "");
    EXPECT_EQ(dfunc_mode, 3);
    EXPECT_EQ(scene_draw_function, draw_components_by_style);
    EXPECT_EQ(run({"mode", "c", "all"}), "0 2\n");
    EXPECT_STREQ(component_table[0].style, "c");
    // Numbers past either end, 3 or -1, are refused as component numbers; a third number is
    // refused as wrong usage.
    EXPECT_EQ(run({"mode", "c", "3"}), " *** Improper component numbers!\n");
    EXPECT_EQ(run({"mode", "c", "-1", "1"}), " *** Improper component numbers!\n");
    EXPECT_EQ(run({"mode", "c", "0", "1", "2"}), " *** Improper usage of command!\n");
    // Without component numbers the letters set the mode of the whole knot, combined as bit flags.
    EXPECT_EQ(run({"mode", "sc"}), "");
    EXPECT_EQ(knot_drawing_mode, DRAW_SMOOTH | DRAW_CYLINDERS);
    dfunc_normal();
    EXPECT_EQ(scene_draw_function, draw_knot);
}

TEST_F(DrawServices, DfuncBoundsItsCounts)
{
    dfunc_symmetry(108, 2);
    EXPECT_EQ(symmetry_copies, 108);
    EXPECT_EQ(symmetry_mirror, 2);
    EXPECT_EQ(scene_draw_function, draw_symmetric_copies);
    // 108 is the largest count taken. Values outside 1 to 108 are refused, and the earlier count
    // stays in force.
    std::string out = run_command("dfunc symmetry 109") + run_command("dfunc symmetry 0");
    EXPECT_EQ(out, " *** bad value (109) for parameter\n *** bad value (0) for parameter\n");
    EXPECT_EQ(symmetry_copies, 108);
    testing::internal::CaptureStdout();
    // Unlike the symmetry count, the exposures are moved into range, 1000 to 222 and 1 to 2. The
    // glowing mode also sets the background to 0.
    dfunc_glowing(1000);
    EXPECT_EQ(glow_exposures, 222);
    EXPECT_EQ(dfunc_mode, 1);
    EXPECT_EQ(sv::background, 0);
    dfunc_glowing(1);
    EXPECT_EQ(glow_exposures, 2);
    testing::internal::GetCapturedStdout();
    run_command("dfunc flat");
    EXPECT_EQ(scene_draw_function, draw_flattened);
    run_command("dfunc reset");
    EXPECT_EQ(dfunc_mode, 0);
    EXPECT_EQ(scene_draw_function, draw_knot);
}

TEST_F(DrawServices, ParrestoreBringsBackTheSavedParameters)
{
    sv::par0 = 2.5;
    sv::nsegments = 9;
    knot_drawing_mode = DRAW_BEADS;
    // An argument of 0 saves and 1 restores. The values are changed in between so that a restore
    // can be seen, and the 2 must do neither, leaving par0 at 0.
    parsave_command(0);
    sv::par0 = 0;
    sv::nsegments = 20;
    knot_drawing_mode = DRAW_SMOOTH;
    parsave_command(2);
    EXPECT_EQ(sv::par0, 0);
    parsave_command(1);
    EXPECT_EQ(sv::par0, 2.5);
    EXPECT_EQ(sv::nsegments, 9);
    EXPECT_EQ(knot_drawing_mode, DRAW_BEADS);
}

}  // namespace
