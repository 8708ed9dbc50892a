// The stereo viewer: the screen of an 827 by 827 window at 92 pixels per
// inch seen by two eyes 3 cm apart and 68 cm in front of it, whole and side
// by side, and the eye cameras that `aa` and `fly` move.
//
// The expected bounds were worked out by hand from the viewer's model: a
// screen W = 827 / 92 * 2.54 cm wide (times 0.40609137 world units per cm),
// the eyes at E = 68 cm, near = 0.2 E, so every bound is 0.2 times the
// screen edge's offset from that eye.
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/capture.h"
#include "fixtures/windows.h"
#include "render/camera.h"
#include "render/gl_matrix.h"
#include "render/render.h"
#include "render/stereo.h"

namespace {

class StereoTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        saved_params_ = projection_params;
        gl_mat_copy(saved_lookat_, lookat_matrix);
        saved_sstereo_ = sstereo_on;
        saved_separation_ = stereo_eye_separation;
        stereo_eye_separation = 3.0;
    }
    void TearDown() override
    {
        sstereo_on = saved_sstereo_;
        stereo_eye_separation = saved_separation_;
        projection_params = saved_params_;
        gl_mat_copy(lookat_matrix, saved_lookat_);
        stereo_setup(window_slots[VIEW_SLOT].width, window_slots[VIEW_SLOT].height);
        mark_projection_stale();
        WindowsTest::TearDown();
    }

private:
    ProjectionParams saved_params_;
    Mat4 saved_lookat_;
    int saved_sstereo_ = 0;
    double saved_separation_ = 0;
};

struct Frustum {
    double left, right, bottom, top;
};

void expect_frustum(const Frustum &want, const char *what)
{
    const ProjectionParams &p = projection_params;
    EXPECT_EQ(p.kind, 2) << what;
    EXPECT_NEAR(p.frustum_left, want.left, 1e-9) << what;
    EXPECT_NEAR(p.frustum_right, want.right, 1e-9) << what;
    EXPECT_NEAR(p.frustum_bottom, want.bottom, 1e-9) << what;
    EXPECT_NEAR(p.frustum_top, want.top, 1e-9) << what;
    EXPECT_NEAR(p.frustum_near, 5.522842632, 1e-9) << what;
    EXPECT_DOUBLE_EQ(p.frustum_far, 1022.0) << what;
}

// The screen's corners (in the plane z = 0, centred on the origin) land
// on the corners of a viewport of the given width through the eye's
// matrices as they are kept for picking.
void expect_screen_corners(int width, double screen_width, const char *what)
{
    const double half_w = screen_width / 2, half_h = 9.272037065158695 / 2;
    const int viewport[4] = {0, 0, width, 827};
    double in[3] = {half_w, half_h, 0}, out[3];
    ASSERT_TRUE(gl_project(out, in, lookat_matrix, projection_cache.projection, viewport));
    EXPECT_NEAR(out[0], width, 1e-6) << what;
    EXPECT_NEAR(out[1], 827, 1e-6) << what;
    in[0] = -half_w, in[1] = -half_h;
    ASSERT_TRUE(gl_project(out, in, lookat_matrix, projection_cache.projection, viewport));
    EXPECT_NEAR(out[0], 0, 1e-6) << what;
    EXPECT_NEAR(out[1], 0, 1e-6) << what;
}

// The eye's position in world space, from its look-at matrix.
Vector eye_position()
{
    Mat4 inverse;
    EXPECT_TRUE(gl_mat_invert(inverse, lookat_matrix));
    return {inverse[12], inverse[13], inverse[14]};
}

TEST_F(StereoTest, WholeWindowGeometryAndBothEyeFrusta)
{
    stereo_setup(827, 827);
    const StereoGeometry &g = stereo_geometry;
    EXPECT_NEAR(g.top_right.x - g.bottom_left.x, 9.272037065158695, 1e-9);
    EXPECT_NEAR(g.top_right.y - g.bottom_left.y, 9.272037065158695, 1e-9);
    EXPECT_NEAR(-g.top_right.z, 27.61421316, 1e-9);
    EXPECT_NEAR(g.near_plane, 5.522842632, 1e-9);
    EXPECT_DOUBLE_EQ(g.far_plane, 1022.0);
    EXPECT_NEAR(g.separation, 1.21827411, 1e-9);

    stereo_eye_view(0);
    expect_frustum({-0.8053762955158695, 1.0490311175158695, -0.9272037065158695, 0.9272037065158695}, "left eye");
    expect_screen_corners(827, 9.272037065158695, "left eye");
    Vector p = eye_position();
    EXPECT_NEAR(p.x, -0.609137055, 1e-9);
    EXPECT_NEAR(p.z, 27.61421316, 1e-9);

    stereo_eye_view(1);
    expect_frustum({-1.0490311175158695, 0.8053762955158695, -0.9272037065158695, 0.9272037065158695}, "right eye");
    expect_screen_corners(827, 9.272037065158695, "right eye");
    EXPECT_NEAR(eye_position().x, 0.609137055, 1e-9);
}

TEST_F(StereoTest, SideBySideHalvesTheScreen)
{
    sstereo_on = 1;
    stereo_setup(827, 827);  // each eye gets 827 / 2 = 413 pixels
    EXPECT_NEAR(stereo_geometry.top_right.x - stereo_geometry.bottom_left.x, 4.630412706058695, 1e-9);

    stereo_eye_view(0);
    expect_frustum({-0.3412138596058695, 0.5848686816058695, -0.9272037065158695, 0.9272037065158695}, "left half");
    expect_screen_corners(413, 4.630412706058695, "left half");
    stereo_eye_view(1);
    expect_frustum({-0.5848686816058695, 0.3412138596058695, -0.9272037065158695, 0.9272037065158695}, "right half");
    expect_screen_corners(413, 4.630412706058695, "right half");
}

// After a setup the first frame leaves the right eye's camera for picking;
// later frames keep it, until the next setup.
TEST_F(StereoTest, PickingKeepsTheRightEyeOfTheFirstFrame)
{
    stereo_setup(827, 827);
    stereo_eye_view(0);
    stereo_eye_view(1);
    stereo_eye_view(0);
    EXPECT_NEAR(eye_position().x, 0.609137055, 1e-9);
    stereo_setup(827, 827);
    stereo_eye_view(0);
    EXPECT_NEAR(eye_position().x, -0.609137055, 1e-9);
}

// A camera looking along +x with z up has its right vector along -y: the
// eyes sit either side of the eye point along it.  A zero direction keeps
// the one before.
TEST_F(StereoTest, MovedCameraSeparatesTheEyesAlongItsRightVector)
{
    stereo_setup(827, 827);
    Vector eye = {1, 2, 10}, direction = {5, 0, 0}, up = {0, 0, 2}, zero = {0, 0, 0};
    stereo_set_camera(&eye, &direction, &up);
    EXPECT_DOUBLE_EQ(stereo_camera.direction.x, 1.0);
    EXPECT_DOUBLE_EQ(stereo_camera.up.z, 1.0);
    stereo_eye_view(1);
    Vector p = eye_position();
    EXPECT_NEAR(p.x, 1, 1e-9);
    EXPECT_NEAR(p.y, 2 - 0.609137055, 1e-9);
    EXPECT_NEAR(p.z, 10, 1e-9);

    stereo_set_camera(&eye, &zero, &up);
    EXPECT_DOUBLE_EQ(stereo_camera.direction.x, 1.0);
}

// `anaglyph eye` moves the eyes apart by the new spacing.
TEST_F(StereoTest, EyeSpacingSetsTheSeparation)
{
    window_slots[VIEW_SLOT].width = window_slots[VIEW_SLOT].height = 827;
    EXPECT_EQ(run_command("anaglyph eye 6"), "eye spacing = 6.00\n");
    stereo_eye_view(1);
    EXPECT_NEAR(eye_position().x, 3 * 0.40609137, 1e-9);
    EXPECT_NEAR(stereo_geometry.top_right.x - stereo_geometry.bottom_left.x, 9.272037065158695, 1e-9);
    EXPECT_EQ(run_command("anaglyph eye 3"), "eye spacing = 3.00\n");
}

}  // namespace
