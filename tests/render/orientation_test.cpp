// The orientation of the view: turns about the knot's and the screen's
// axes, presets and axis pairs, view directions, the printed view matrix
// as a script, and baking the rotation into the beads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "edit/view_hooks.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/windows.h"
#include "render/gl_matrix.h"
#include "render/render.h"

namespace {

// Row r of the rotation block: the knot vector shown pointing right (0),
// up (1) or at the viewer (2).
Vector view_row(int r)
{
    // The matrix is stored by columns, as OpenGL does, so the entries of one row lie four apart:
    // row 1 is elements 1, 5 and 9.
    return Vector{view_rotation[r], view_rotation[4 + r], view_rotation[8 + r]};
}

void expect_vector(const Vector &v, double x, double y, double z, const char *what)
{
    EXPECT_NEAR(v.x, x, 1e-9) << what;
    EXPECT_NEAR(v.y, y, 1e-9) << what;
    EXPECT_NEAR(v.z, z, 1e-9) << what;
}

// Compares all 16 elements, not just the rotation block. A tolerance of 0 demands exact equality,
// used where the matrix should be reset or left untouched rather than recomputed.
void expect_same_rotation(const double *a, const double *b, double tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

using OrientationTest = WindowsTest;

// Once the view is turned, a turn about the knot's x axis and one about
// the screen's x axis give different pictures.  A knot turn multiplies on
// the right and a screen turn on the left, so one of each commutes.
TEST_F(OrientationTest, KnotAxisAndScreenAxisTurnsDiffer)
{
    double knot_turn[16], screen_turn[16], x_then_i[16];
    // From an unturned view both kinds of turn would give the same matrix; these 40 degrees make
    // the order of multiplication visible.
    rotate_turn(TURN_KNOT_Y, 40);
    rotate_turn(TURN_KNOT_X, 90);
    gl_mat_copy(knot_turn, view_rotation);
    rotate_turn(TURN_SCREEN_X, 90);
    gl_mat_copy(x_then_i, view_rotation);
    // The second sequence has to start from the identity again, or the first one's turns would be
    // part of its result.
    rotate_home();
    rotate_turn(TURN_KNOT_Y, 40);
    rotate_turn(TURN_SCREEN_X, 90);
    gl_mat_copy(screen_turn, view_rotation);
    rotate_turn(TURN_KNOT_X, 90);
    double differ = 0;
    for (int i = 0; i < 16; ++i)
        differ += fabs(knot_turn[i] - screen_turn[i]);
    EXPECT_GT(differ, 0.5);
    // Both sequences end as X90 * Y40 * X90: the first added the left factor last, the second the
    // right one.
    expect_same_rotation(view_rotation, x_then_i, 1e-12);
}

TEST_F(OrientationTest, TurnsAboutTheKnotAndTheScreen)
{
    rotate_turn(TURN_KNOT_Z, 90);
    // The knot's x axis now points up on the screen.
    expect_vector(view_row(1), 1, 0, 0, "up after z 90");
    // Both turns are about z, so the screen turn cancels the knot turn although it multiplies on
    // the other side.
    rotate_turn(TURN_SCREEN_Z, -90);
    expect_same_rotation(view_rotation, identity_matrix, 1e-12);
    // The angle passed in is scaled by this unit, so 1 becomes 90 degrees. It is a global and is
    // set back to 1 for later turns.
    rotation_angle_unit = 90;
    rotate_turn(TURN_KNOT_Y, 1);
    rotation_angle_unit = 1;
    expect_vector(view_row(2), -1, 0, 0, "towards the viewer after a quarter turn about y");
}

TEST_F(OrientationTest, TurnsNeedGraphicsAndAnAngle)
{
    OutputCapture out;
    graphics_enabled = 0;
    rotate_turn(TURN_KNOT_X, 90);
    expect_same_rotation(view_rotation, identity_matrix, 0);
    graphics_enabled = 1;
    // Cleared first, so that the 1 seen below can only come from the rejected command.
    sv::dirty = 0;
    EXPECT_EQ(run_command("rotate i"), " *** unknown option: i\n");
    EXPECT_EQ(sv::dirty, 1) << "the view is still marked for redrawing";
    expect_same_rotation(view_rotation, identity_matrix, 0);
}

TEST_F(OrientationTest, PresetsAndAxisPairs)
{
    OutputCapture out;
    rotate_turn(TURN_KNOT_X, 33);
    rotate_preset(0);
    expect_same_rotation(view_rotation, identity_matrix, 0);
    // The first letter is the axis shown pointing right, the second the one pointing up, and a
    // capital negates it. Right z and up -y leave z x (-y) = +x towards the viewer.
    run_command("rotate zY");
    expect_vector(view_row(0), 0, 0, 1, "right");
    expect_vector(view_row(1), 0, -1, 0, "up");
    expect_vector(view_row(2), 1, 0, 0, "towards the viewer");
    for (int n = 0; n < VIEW_PRESET_COUNT; ++n) {
        rotate_preset(n);
        Vector r = view_row(0), u = view_row(1), w = view_row(2), c;
        // Orthonormal rows could still form a mirror image; requiring the third row to equal right
        // x up rules that out.
        cross_vector(&c, &r, &u);
        EXPECT_TRUE(frame_is_orthonormal(&r, &u, &w)) << "preset " << n;
        expect_vector(w, c.x, c.y, c.z, "right-handed");
    }
    // Drops what was printed so far, so the next take holds only the message for index 24, the
    // first one out of range.
    out.take();
    rotate_preset(24);
    EXPECT_EQ(out.take(), " *** bad value of 24 for preset index (should be from 0 to 23)\n");
    EXPECT_EQ(run_command("rotate preset"), "usage: rotate preset N   (where 0 <= N <= 23)\n");
    EXPECT_EQ(run_command("rotate xX"), " *** axes should be perpendicular (x and X are parallel)\n");
    EXPECT_EQ(run_command("rotate qy").rfind(" *** bad parameter qy, must be of form RU\n", 0), 0u);
}

TEST_F(OrientationTest, ResetWords)
{
    for (const char *word : {"norotate", "home", "id", "identity", "unit", "u", "h"}) {
        // Turned afresh for each word, so that an identity left by the previous word cannot pass
        // for a reset.
        rotate_turn(TURN_KNOT_X, 40);
        run_command((std::string("rotate ") + word).c_str());
        expect_same_rotation(view_rotation, identity_matrix, 0);
    }
}

TEST_F(OrientationTest, ADirectionIsSeenFromTheViewer)
{
    OutputCapture out;
    sv::verbose = 0;
    rotate_to_direction(1, 1, 1, UP_Y);
    double s = 1 / sqrt(3.0);
    expect_vector(view_row(2), s, s, s, "the direction points at the viewer");
    EXPECT_NEAR(view_row(0).y, 0, 1e-9) << "y has no part pointing right";
    EXPECT_GT(view_row(1).y, 0) << "y points up";

    // With y pointing at the viewer, y cannot also point up, so the expected view is a plain
    // quarter turn about x, which puts -z up. The length 5 has no effect.
    run_command("rotate dir 0 5 0");
    double quarter[16];
    gl_mat_identity(quarter);
    gl_mat_rotate(quarter, 90, 1, 0, 0);
    expect_same_rotation(view_rotation, quarter, 1e-12);

    rotate_to_direction(2, 0, 1, UP_Z);
    Vector w = view_row(2);
    expect_vector(w, 2 / sqrt(5.0), 0, 1 / sqrt(5.0), "z up");
    EXPECT_NEAR(view_row(0).z, 0, 1e-9);
    EXPECT_GT(view_row(1).z, 0);

    rotate_to_direction(0, 1, 1, UP_X);
    expect_vector(view_row(2), 0, 1 / sqrt(2.0), 1 / sqrt(2.0), "x up");
    EXPECT_GT(view_row(1).x, 0);
}

TEST_F(OrientationTest, BadDirectionsChangeNothing)
{
    OutputCapture out;
    // Starting from a turned view makes a reset to the identity show up as a change too.
    rotate_turn(TURN_KNOT_X, 10);
    double before[16];
    gl_mat_copy(before, view_rotation);
    rotate_to_direction(0, 0, 0, UP_Y);
    EXPECT_EQ(out.take(), " *** null vector specified for view direction!\n");
    EXPECT_EQ(run_command("rotate dir 1 1 1 w"), " *** unknown axis `w', use one of `x', `y' or 'z'\n");
    // With both a null vector and a bad axis given, the vector is the one reported.
    EXPECT_EQ(run_command("rotate dir 0 0 0 w"), " *** null vector specified for view direction!\n");
    EXPECT_EQ(run_command("rotate dir 1 1").rfind("Usage: rotate dir X Y Z [UP-AXIS]\n", 0), 0u);
    expect_same_rotation(view_rotation, before, 0);
}

TEST_F(OrientationTest, ThePrintedViewMatrixSetsTheSameRotation)
{
    rotate_turn(TURN_KNOT_X, 30);
    rotate_turn(TURN_SCREEN_Y, 20);
    rotate_turn(TURN_KNOT_Z, -75);
    double before[16];
    gl_mat_copy(before, view_rotation);
    std::string text = run_command("viewmatrix");
    size_t at = text.find("viewmatrix ");
    // Must stop the test here: substr with a start of npos would throw.
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.rfind("% ", 0), 0u) << text;
    std::string line = text.substr(at, text.find('\n', at) - at);
    // Without going home the comparison would pass even if the replayed line did nothing.
    rotate_home();
    run_command(line.c_str());
    // Looser than the other checks because the numbers have been through printed, rounded text.
    expect_same_rotation(view_rotation, before, 2e-6);
}

TEST_F(OrientationTest, EulerAnglesRebuildTheRotation)
{
    rotate_turn(TURN_KNOT_X, 10);
    rotate_turn(TURN_KNOT_Y, 20);
    rotate_turn(TURN_KNOT_Z, 30);
    double before[16];
    gl_mat_copy(before, view_rotation);
    std::string text = run_command("viewmatrix test");
    // The script opens with a reset, so its Euler turns build up from the identity, the z turn
    // first.
    EXPECT_EQ(text.rfind("rotate norotate\nrotate z ", 0), 0u) << text;
    expect_same_rotation(view_rotation, before, 1e-9);
}

TEST_F(OrientationTest, FixingTheRotationKeepsThePicture)
{
    fixture_empty_link();
    fixture_add_component({{1, 2, 3}, {-1, 0.5, 2}, {0, -2, 1}}, true);
    rotate_turn(TURN_KNOT_X, 35);
    rotate_turn(TURN_SCREEN_Y, -50);
    // The on-screen positions must be taken before the fix, which changes both the beads and the
    // matrix they are computed from.
    Vector seen[3];
    for (int b = 0; b < 3; ++b)
        transform_point_mat4(&seen[b], view_rotation, &bead_positions[b]);
    rotate_fix_and_home();
    expect_same_rotation(view_rotation, identity_matrix, 0);
    // With the view back at the identity, the stored coordinates themselves must equal the
    // positions seen before.
    for (int b = 0; b < 3; ++b)
        expect_vector(bead_positions[b], seen[b].x, seen[b].y, seen[b].z, "bead after fix");
    fixture_empty_link();
}

TEST_F(OrientationTest, IncrementalEulerSteps)
{
    EXPECT_EQ(run_command("rotate incr 1 2 3 4 0"), " *** illegal value of 0\n");
    // The first angle is about z, and the last two numbers scale it: 90 * 1 / 2 = 45 degrees. That
    // last number is the one refused when 0 above.
    run_command("rotate incr 90 0 0 1 2");
    double half_z[16];
    gl_mat_identity(half_z);
    gl_mat_rotate(half_z, 45, 0, 0, 1);
    expect_same_rotation(view_rotation, half_z, 1e-12);
}

} // namespace
