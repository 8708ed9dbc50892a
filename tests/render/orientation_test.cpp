// The orientation of the view: turns about the knot's and the screen's
// axes, presets and axis pairs, view directions, the printed view matrix
// as a script, and baking the rotation into the beads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "edit/edit.h"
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
    return Vector{view_rotation[r], view_rotation[4 + r], view_rotation[8 + r]};
}

void expect_vector(const Vector &v, double x, double y, double z, const char *what)
{
    EXPECT_NEAR(v.x, x, 1e-9) << what;
    EXPECT_NEAR(v.y, y, 1e-9) << what;
    EXPECT_NEAR(v.z, z, 1e-9) << what;
}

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
    rotate_view("y", 2, 40);
    rotate_view("x", 2, 90);
    gl_mat_copy(knot_turn, view_rotation);
    rotate_view("i", 2, 90);
    gl_mat_copy(x_then_i, view_rotation);
    rotate_view("home", 1, 0);
    rotate_view("y", 2, 40);
    rotate_view("i", 2, 90);
    gl_mat_copy(screen_turn, view_rotation);
    rotate_view("x", 2, 90);
    double differ = 0;
    for (int i = 0; i < 16; ++i)
        differ += fabs(knot_turn[i] - screen_turn[i]);
    EXPECT_GT(differ, 0.5);
    expect_same_rotation(view_rotation, x_then_i, 1e-12);
}

TEST_F(OrientationTest, TurnsAboutTheKnotAndTheScreen)
{
    rotate_view("z", 2, 90);
    // The knot's x axis now points up on the screen.
    expect_vector(view_row(1), 1, 0, 0, "up after z 90");
    rotate_view("k", 2, -90);
    expect_same_rotation(view_rotation, identity_matrix, 1e-12);
    rotation_angle_unit = 90;
    rotate_view("y", 2, 1);
    rotation_angle_unit = 1;
    expect_vector(view_row(2), -1, 0, 0, "towards the viewer after a quarter turn about y");
}

TEST_F(OrientationTest, TurnsNeedGraphicsAndAnAngle)
{
    OutputCapture out;
    graphics_enabled = 0;
    rotate_view("x", 2, 90);
    expect_same_rotation(view_rotation, identity_matrix, 0);
    graphics_enabled = 1;
    sv::dirty = 0;
    rotate_view("i", 1, 0);
    EXPECT_EQ(out.take(), " *** unknown option: i\n");
    EXPECT_EQ(sv::dirty, 1) << "the view is still marked for redrawing";
    expect_same_rotation(view_rotation, identity_matrix, 0);
}

TEST_F(OrientationTest, PresetsAndAxisPairs)
{
    OutputCapture out;
    rotate_view("x", 2, 33);
    rotate_view("preset", 2, 0);
    expect_same_rotation(view_rotation, identity_matrix, 0);
    rotate_view("zY", 1, 0);
    expect_vector(view_row(0), 0, 0, 1, "right");
    expect_vector(view_row(1), 0, -1, 0, "up");
    expect_vector(view_row(2), 1, 0, 0, "towards the viewer");
    for (int n = 0; n < VIEW_PRESET_COUNT; ++n) {
        rotate_view("preset", 2, n);
        Vector r = view_row(0), u = view_row(1), w = view_row(2), c;
        cross_vector(&c, &r, &u);
        EXPECT_TRUE(frame_is_orthonormal(&r, &u, &w)) << "preset " << n;
        expect_vector(w, c.x, c.y, c.z, "right-handed");
    }
    out.take();
    rotate_view("preset", 2, 24);
    EXPECT_EQ(out.take(), " *** bad value of 24 for preset index (should be from 0 to 23)\n");
    rotate_view("preset", 1, 0);
    EXPECT_EQ(out.take(), "usage: rotate preset N   (where 0 <= N <= 23)\n");
    rotate_view("xX", 1, 0);
    EXPECT_EQ(out.take(), " *** axes should be perpendicular (x and X are parallel)\n");
    rotate_view("qy", 1, 0);
    EXPECT_EQ(out.take().rfind(" *** bad parameter qy, must be of form RU\n", 0), 0u);
}

TEST_F(OrientationTest, ResetWords)
{
    for (const char *word : {"norotate", "home", "id", "identity", "unit", "u", "h"}) {
        rotate_view("x", 2, 40);
        rotate_view(word, 1, 0);
        expect_same_rotation(view_rotation, identity_matrix, 0);
    }
}

TEST_F(OrientationTest, ADirectionIsSeenFromTheViewer)
{
    OutputCapture out;
    sv::verbose = 0;
    rotate_dir('y', 4, 1, 1, 1);
    double s = 1 / sqrt(3.0);
    expect_vector(view_row(2), s, s, s, "the direction points at the viewer");
    EXPECT_NEAR(view_row(0).y, 0, 1e-9) << "y has no part pointing right";
    EXPECT_GT(view_row(1).y, 0) << "y points up";

    rotate_dir(0, 4, 0, 5, 0);
    double quarter[16];
    gl_mat_identity(quarter);
    gl_mat_rotate(quarter, 90, 1, 0, 0);
    expect_same_rotation(view_rotation, quarter, 1e-12);

    rotate_dir('z', 5, 2, 0, 1);
    Vector w = view_row(2);
    expect_vector(w, 2 / sqrt(5.0), 0, 1 / sqrt(5.0), "z up");
    EXPECT_NEAR(view_row(0).z, 0, 1e-9);
    EXPECT_GT(view_row(1).z, 0);

    rotate_dir('x', 5, 0, 1, 1);
    expect_vector(view_row(2), 0, 1 / sqrt(2.0), 1 / sqrt(2.0), "x up");
    EXPECT_GT(view_row(1).x, 0);
}

TEST_F(OrientationTest, BadDirectionsChangeNothing)
{
    OutputCapture out;
    rotate_view("x", 2, 10);
    double before[16];
    gl_mat_copy(before, view_rotation);
    rotate_dir('y', 4, 0, 0, 0);
    EXPECT_EQ(out.take(), " *** null vector specified for view direction!\n");
    rotate_dir('w', 5, 1, 1, 1);
    EXPECT_EQ(out.take(), " *** unknown axis `w', use one of `x', `y' or 'z'\n");
    rotate_dir('y', 3, 1, 1, 1);
    EXPECT_EQ(out.take().rfind("Usage: rotate dir X Y Z [UP-AXIS]\n", 0), 0u);
    expect_same_rotation(view_rotation, before, 0);
}

TEST_F(OrientationTest, ThePrintedViewMatrixSetsTheSameRotation)
{
    rotate_view("x", 2, 30);
    rotate_view("j", 2, 20);
    rotate_view("z", 2, -75);
    double before[16];
    gl_mat_copy(before, view_rotation);
    std::string text = run_command("viewmatrix");
    size_t at = text.find("viewmatrix ");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.rfind("% ", 0), 0u) << text;
    std::string line = text.substr(at, text.find('\n', at) - at);
    rotate_view("home", 1, 0);
    run_command(line.c_str());
    expect_same_rotation(view_rotation, before, 2e-6);
}

TEST_F(OrientationTest, EulerAnglesRebuildTheRotation)
{
    rotate_view("x", 2, 10);
    rotate_view("y", 2, 20);
    rotate_view("z", 2, 30);
    double before[16];
    gl_mat_copy(before, view_rotation);
    std::string text = run_command("viewmatrix test");
    EXPECT_EQ(text.rfind("rotate norotate\nrotate z ", 0), 0u) << text;
    expect_same_rotation(view_rotation, before, 1e-9);
}

TEST_F(OrientationTest, FixingTheRotationKeepsThePicture)
{
    fixture_empty_link();
    fixture_add_component({{1, 2, 3}, {-1, 0.5, 2}, {0, -2, 1}}, true);
    rotate_view("x", 2, 35);
    rotate_view("j", 2, -50);
    Vector seen[3];
    for (int b = 0; b < 3; ++b)
        transform_point_mat4(&seen[b], view_rotation, &bead_positions[b]);
    rotate_view("fix", 1, 0);
    expect_same_rotation(view_rotation, identity_matrix, 0);
    for (int b = 0; b < 3; ++b)
        expect_vector(bead_positions[b], seen[b].x, seen[b].y, seen[b].z, "bead after fix");
    fixture_empty_link();
}

TEST_F(OrientationTest, IncrementalEulerSteps)
{
    EXPECT_EQ(run_command("rotate incr 1 2 3 4 0"), " *** illegal value of 0\n");
    run_command("rotate incr 90 0 0 1 2");
    double half_z[16];
    gl_mat_identity(half_z);
    gl_mat_rotate(half_z, 45, 0, 0, 1);
    expect_same_rotation(view_rotation, half_z, 1e-12);
}

} // namespace
