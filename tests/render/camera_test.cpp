// The camera, the projections and the conversions between knot space and
// window coordinates, `project`, `blink`, and the window geometry
// arithmetic (`fit_aspect_ratio`, `vport` tiles).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "command/timers.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/windows.h"
#include "physics/relax.h"
#include "render/gl_matrix.h"
#include "render/render.h"

namespace {

using CameraTest = WindowsTest;

// Checks the three coordinates separately with EXPECT_NEAR, so one wrong coordinate doesn't hide
// the others and the calling test carries on; `what` labels the failure.
void expect_point(const double *p, double x, double y, double z, double tolerance, const char *what)
{
    EXPECT_NEAR(p[0], x, tolerance) << what;
    EXPECT_NEAR(p[1], y, tolerance) << what;
    EXPECT_NEAR(p[2], z, tolerance) << what;
}

// The default camera: eye at (0, 0, 8), 60 degrees, near 1, far 28, on an
// 800 by 800 viewport.  A point at the edge of the field of view at the
// eye's distance projects to the window's edge.
TEST_F(CameraTest, ProjectionOfTheDefaultCamera)
{
    double out[3], origin[3] = {0, 0, 0};
    project_point(out, origin);
    // Window depth runs from 0 at the near plane to 1 at the far plane and isn't linear in the
    // distance d. For d = 8 it is 0.5370 - 0.1296 + 0.5 = 0.9074, and for d = 1 the same formula
    // gives 0, which the last check uses.
    double near_plane = 1, far_plane = 28, d = 8;
    double depth = (far_plane + near_plane) / (far_plane - near_plane) / 2 -
                   far_plane * near_plane / (far_plane - near_plane) / d + 0.5;
    expect_point(out, 400, 400, depth, 1e-9, "origin");
    // Half the field of view is 30 degrees, so at distance 8 the visible half-height is 8 tan 30 =
    // 4.62. The depth stays that of the origin because depth follows the distance along the
    // viewing axis, not the length of the line to the eye.
    double top[3] = {0, 8 * tan(M_PI / 6), 0};
    project_point(out, top);
    expect_point(out, 400, 800, depth, 1e-9, "top edge");
    double near_centre[3] = {0, 0, 7};
    project_point(out, near_centre);
    EXPECT_NEAR(out[2], 0, 1e-12) << "the near plane has depth 0";
}

TEST_F(CameraTest, TheViewTransformMovesProjectedPoints)
{
    double out[3], p[3] = {1, 0, 0};
    sv::scale = 2;
    sv::trx = -2;
    // The view settings are written here directly, without a command, so the cached projection has
    // to be marked stale by hand or project_point could answer from the old view.
    mark_projection_stale();
    project_point(out, p);
    EXPECT_NEAR(out[0], 400, 1e-9) << "scaled to 2, moved back by 2";
    rotate_turn(TURN_KNOT_Z, 90);
    // These two settings change after rotate_turn and with no further stale mark, so the test also
    // requires the turn to leave the projection to be recomputed at the next project_point. A
    // leftover trx of -2 would put the point left of 400.
    sv::trx = 0;
    sv::scale = 1;
    project_point(out, p);
    EXPECT_NEAR(out[0], 400, 1e-9);
    EXPECT_GT(out[1], 400) << "the knot's x axis points up";
}

// The round trip goes through turns about both a knot axis and a screen axis, a shift and a scale,
// so an inverse that applies them in the wrong order fails. The farthest point is 4.36 from the
// origin, 5.67 after scaling by 1.3, which keeps every point between about 2.3 and 13.7 from the
// eye, inside the clipping range of 1 to 28.
TEST_F(CameraTest, UnprojectInvertsProject)
{
    rotate_turn(TURN_KNOT_X, 25);
    rotate_turn(TURN_SCREEN_Y, -60);
    sv::try_ = 0.7;
    sv::scale = 1.3;
    mark_projection_stale();
    const double points[][3] = {{0, 0, 0}, {1, 2, 3}, {-2.5, 0.1, 1}, {0.3, -1.7, -4}};
    for (const auto &p : points) {
        double w[3], back[3];
        project_point(w, p);
        unproject_point(back, w);
        expect_point(back, p[0], p[1], p[2], 1e-7, "round trip");
    }
}

TEST_F(CameraTest, UnprojectingToTheCameraIgnoresTheKnotRotation)
{
    rotate_turn(TURN_KNOT_Y, 90);
    sv::scale = 3;
    mark_projection_stale();
    // Window depth 0 is the near plane, 1 in front of the eye at z = 8, hence z = 7. Undoing the
    // knot's scale as well would give a length of 7 / 3, and undoing its quarter turn would move
    // the point off the z axis.
    double centre[3] = {400, 400, 0}, out[3];
    unproject_point_camera(out, centre);
    expect_point(out, 0, 0, 7, 1e-9, "centre of the near plane");
}

TEST_F(CameraTest, EyeFromADirectionAndDistance)
{
    OutputCapture out;
    // The distance is measured from the origin, not from the centre: the eye lands at 5.77 in each
    // coordinate. The centre is 8.66 from the origin on the same line, so it stays about 1.34 in
    // front of the eye.
    run_command("eye from 1 1 1 distance 10 centre 5 5 5");
    Vector eye_point = {10 / sqrt(3.0), 10 / sqrt(3.0), 10 / sqrt(3.0)}, seen;
    // The lookat matrix takes the eye to the origin and looks along negative z, which is why the
    // eye is checked by its length and the centre by the sign of z.
    transform_point_mat4(&seen, lookat_matrix, &eye_point);
    EXPECT_NEAR(length_vector(&seen), 0, 1e-9) << "the eye is at 10 (1, 1, 1) / sqrt 3";
    Vector centre = {5, 5, 5};
    transform_point_mat4(&seen, lookat_matrix, &centre);
    EXPECT_NEAR(seen.x, 0, 1e-9);
    EXPECT_NEAR(seen.y, 0, 1e-9);
    EXPECT_LT(seen.z, 0) << "the centre is in front of the eye";
    EXPECT_EQ(sv::v_dist, 8) << "eye does not change v-dist";
}

TEST_F(CameraTest, EyeRefusesAndReports)
{
    OutputCapture out;
    double before[16];
    gl_mat_copy(before, lookat_matrix);
    EXPECT_EQ(run_command("eye at 5 0 0 up X"), " *** up vector can't be parallel to viewing direction\n");
    EXPECT_EQ(run_command("eye at 1 2"), " *** too few arguments\n");
    EXPECT_EQ(run_command("eye up w"),
              " *** unknown option `w', should be one of: x y z X Y Z (use upper case for negative axis)\n");
    EXPECT_EQ(run_command("eye sideways"), " *** unknown keyword `sideways'\n");
    // Compared exactly, without a tolerance: a refused command must not touch the matrix at all.
    // The listing below then shows that the position 5 0 0 from the first refused command wasn't
    // kept either.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(lookat_matrix[i], before[i]);
    EXPECT_EQ(run_command("eye"), "at 0.000000 0.000000 8.000000\ncentre 0.000000 0.000000 0.000000\n"
                                  "up 0.000000 1.000000 0.000000\n");
}

TEST_F(CameraTest, LookatRefusesAParallelUpVector)
{
    // The nine numbers are eye, centre and up vector. Looking from (0, 5, 0) to the origin runs
    // along the y axis, so up = y leaves the roll undefined, while up = z is accepted.
    EXPECT_EQ(run_command("lookat 0 5 0 0 0 0 0 1 0"), " *** up vector can't be parallel to viewing direction\n");
    EXPECT_EQ(run_command("lookat 0 5 0 0 0 0 0 0 1"), "");
    Vector eye = {0, 5, 0}, seen;
    transform_point_mat4(&seen, lookat_matrix, &eye);
    EXPECT_NEAR(length_vector(&seen), 0, 1e-12);
}

TEST_F(CameraTest, PerspectiveArguments)
{
    OutputCapture out;
    // An angle this large is taken as tenths of a degree: 450 becomes 45.
    run_command("perspective 450");
    EXPECT_DOUBLE_EQ(sv::fov, 45);
    EXPECT_DOUBLE_EQ(last_perspective_angle, 45);
    // A dash keeps the angle and sets only the near distance; the far distance isn't given and
    // stays at 28.
    EXPECT_EQ(run_command("perspective - 2"), "");
    EXPECT_DOUBLE_EQ(last_perspective_angle, 45);
    EXPECT_DOUBLE_EQ(last_perspective_near, 2);
    EXPECT_DOUBLE_EQ(last_perspective_far, 28);
    EXPECT_EQ(run_command("perspective 30 0"),
              " *** absurd value of 0.000000 for near clipping plane distance (must be positive)\n");
    EXPECT_DOUBLE_EQ(sv::fov, 30) << "the angle is stored before the refusal";
    EXPECT_DOUBLE_EQ(last_perspective_near, 2) << "the projection stays";
    EXPECT_EQ(run_command("perspective rotate 15"), "viewport rotation set to 15.00 degrees\n");
}

TEST_F(CameraTest, PerspectiveTakesTheAngleInDegreesWithAComplaint)
{
    // The run of spaces inside the message is part of the expected text.
    EXPECT_EQ(run_command("perspective 600 1 28"),
              " *** `perspective' command now takes angle               in degrees, dividing angle by 10\n");
    EXPECT_DOUBLE_EQ(sv::fov, 60);
}

TEST_F(CameraTest, OrthoHalfSizesFollowTheWindow)
{
    window_slots[VIEW_SLOT].width = 800;
    window_slots[VIEW_SLOT].height = 400;
    run_command("ortho");
    EXPECT_DOUBLE_EQ(projection_params.ortho_x, 8);
    EXPECT_DOUBLE_EQ(projection_params.ortho_y, 4);
    EXPECT_DOUBLE_EQ(projection_params.ortho_z, 22);
    // The argument is the half-height; the half-width follows from the window's shape, 2 x 800 /
    // 400 = 4.
    run_command("ortho 2");
    EXPECT_DOUBLE_EQ(projection_params.ortho_x, 4);
    EXPECT_DOUBLE_EQ(projection_params.ortho_y, 2);
    EXPECT_EQ(projection_type, PROJECTION_ORTHOGRAPHIC);
    EXPECT_EQ(run_command("ortho 0"), " *** one or more absurd values given\n");
    EXPECT_DOUBLE_EQ(projection_params.ortho_y, 2) << "a refused ortho keeps the projection";
    // The point lies at both half sizes, so it must land on the top right corner of the viewport,
    // expected at (800, 800).
    double out[3], p[3] = {4, 2, 0};
    mark_projection_stale();
    project_point(out, p);
    EXPECT_NEAR(out[0], 800, 1e-9);
    EXPECT_NEAR(out[1], 800, 1e-9);
    // Projecting again takes the half-width from the window as it is now,
    // unless it was given.
    window_slots[VIEW_SLOT].width = 1200;
    // The half-height of 2 is kept and the half-width is worked out again: 2 x 1200 / 400 = 6.
    reapply_projection();
    EXPECT_DOUBLE_EQ(projection_params.ortho_x, 6);
    EXPECT_DOUBLE_EQ(projection_params.ortho_y, 2);
    EXPECT_DOUBLE_EQ(projection_params.ortho_z, 22);
    // With false the half-width counts as given. Derived from the window it would become 2 x 800 /
    // 400 = 4 below, but it must stay 3.
    set_ortho(3, 2, 5, false);
    window_slots[VIEW_SLOT].width = 800;
    reapply_projection();
    EXPECT_DOUBLE_EQ(projection_params.ortho_x, 3);
    EXPECT_DOUBLE_EQ(projection_params.ortho_z, 5);
}

TEST_F(CameraTest, CoupledCameraKeepsFovTimesDistance)
{
    // The coupling works from the remembered pair, so the test seeds it: 60 x 8 = 480 is the
    // product to keep. The new value is stored first and the matching function called afterwards;
    // halving the angle to 30 doubles the distance to 16. The memory must move along too, since
    // the next change starts from it.
    camera_coupling = 2;
    camera_memory_fov = 60;
    camera_memory_distance = 8;
    sv::fov = 30;
    camera_fov_changed();
    EXPECT_DOUBLE_EQ(sv::v_dist, 16);
    EXPECT_DOUBLE_EQ(camera_memory_distance, 16);
    // 480 / 102.2 is about 4.70, just under the lower limit of 5 degrees.
    sv::v_dist = 102.2;
    camera_distance_changed();
    EXPECT_DOUBLE_EQ(sv::fov, 5) << "30 * 16 / 102.2 is clamped to 5";
}

TEST_F(CameraTest, ProjectTurnsComponentsToFaceTheViewer)
{
    fixture_empty_link();
    fixture_add_component({{1, 2, 3}, {0, 1, 0}, {-1, 0, 2}}, true);
    fixture_add_component({{5, 5, 5}, {6, 5, 5}, {6, 6, 5}}, true);
    OutputCapture out;
    // The chosen direction becomes the new z axis: (x, y, z) turns into (-y, -z, x), so (1, 2, 3)
    // becomes (-2, -3, 1). This is a proper rotation, which leaves the handedness of a knot as it
    // was.
    run_command("project x 0");
    EXPECT_DOUBLE_EQ(bead_positions[0].x, -2);
    EXPECT_DOUBLE_EQ(bead_positions[0].y, -3);
    EXPECT_DOUBLE_EQ(bead_positions[0].z, 1);
    EXPECT_DOUBLE_EQ(bead_positions[3].x, 5) << "component 1 stays";
    // The direction already faces the viewer here, yet the component still turns within the screen
    // plane: (x, y) becomes (y, -x), so bead 4 goes from (6, 5) to (5, -6).
    EXPECT_EQ(run_command("project 0 0 1 last"), "projecting components #1 to #1 in direction (0.000000, 0.000000, 1.000000)\n"
                          "axes: (0.000, 1.000, 0.000), (-1.000, 0.000, 0.000), (0.000, 0.000, 1.000)\n");
    EXPECT_DOUBLE_EQ(bead_positions[3].x, 5);
    EXPECT_DOUBLE_EQ(bead_positions[3].y, -5);
    EXPECT_DOUBLE_EQ(bead_positions[4].x, 5);
    EXPECT_DOUBLE_EQ(bead_positions[4].y, -6);
    EXPECT_EQ(fixture_check_invariants(), "");
    fixture_empty_link();
}

TEST_F(CameraTest, ProjectAlongTwoBeads)
{
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {0, 0, 2}, {3, 4, 0}}, true);
    OutputCapture out;
    // Bead 2 minus bead 0 is (3, 4, 0), of length 5. Bead 0 lies at the origin, so bead 2 itself
    // ends up at (0, 0, 5).
    run_command("project b 2 0");
    EXPECT_NEAR(bead_positions[2].z, 5, 1e-12) << "bead 2 - bead 0 now points at the viewer";
    EXPECT_NEAR(bead_positions[2].x, 0, 1e-12);
    EXPECT_NEAR(bead_positions[2].y, 0, 1e-12);
    EXPECT_EQ(run_command("project b 1 1"), " *** must be different beads\n");
    // The link has beads 0 to 2 and a single component 0, so bead 7 here and component 3 below
    // don't exist. The zero vector is refused because it gives no direction.
    EXPECT_EQ(run_command("project b 1 7"), " *** invalid or missing parameters\n");
    EXPECT_EQ(run_command("project 1 1"), " *** usage: project X Y Z   project x   project y   project r\n");
    EXPECT_EQ(run_command("project x 0 1 2"), " *** usage: project X Y Z   project x   project y   project r\n");
    EXPECT_EQ(run_command("project x 3"), " *** usage: project X Y Z   project x   project y   project r\n");
    EXPECT_EQ(run_command("project 0 0 0"), " *** invalid or missing parameters\n");
    fixture_empty_link();
}

// Flying follows a component: every relaxation step puts the eye on the
// line from the origin through the component's centre, half as far again
// beyond the centre as the component's bounding box is across, looking
// back at the origin.
TEST_F(CameraTest, EachRelaxationStepMovesTheFlyingEye)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_square(2.0, {3, 0, 0});
    run_command("fly follow 0");
    relax_running = program_running = 1;
    relax_step();
    relax_running = 0;
    run_command("fly follow -1");
    // The square of side 2 has a bounding box diagonal of sqrt 8 = 2.83, so the eye stands 3 +
    // 4.24 = 7.24 from the origin and sees the centre at z = -4.24.
    double eye_distance = 3 + 1.5 * std::sqrt(8.0);
    double centre[3] = {3, 0, 0}, seen[3];
    // The matrix is stored by columns: row r uses elements r, 4 + r and 8 + r, with the
    // translation in 12 + r.
    for (int r = 0; r < 3; ++r)
        seen[r] = lookat_matrix[r] * centre[0] + lookat_matrix[4 + r] * centre[1] + lookat_matrix[8 + r] * centre[2] +
                  lookat_matrix[12 + r];
    expect_point(seen, 0, 0, 3 - eye_distance, 1e-9, "the centre straight ahead of the eye");
    fixture_empty_link();
}

TEST_F(CameraTest, BlinkStoresCommandLinesAndStartsATimedStep)
{
    OutputCapture out;
    // The bare word gets `load` put in front, the quoted text is kept whole with its semicolon,
    // and the number after the apostrophe is the interval in seconds.
    run_command("blink a \"load b;echo x\" '0.25");
    ASSERT_EQ(blink_state.count, 2);
    EXPECT_STREQ(blink_state.lines[0], "load a");
    EXPECT_STREQ(blink_state.lines[1], "load b;echo x");
    EXPECT_EQ(blink_state.blinking, 1);
    EXPECT_DOUBLE_EQ(blink_state.interval, 0.25);
    // The slot of the event isn't fixed, so the whole table is searched. The table pointer and the
    // in-use flag are tested before the command is read, because an unused slot need not hold one.
    bool found = false;
    for (int i = 0; i < TIMED_EVENT_SLOTS; ++i)
        if (timed_events && (timed_events[i].flags & EVENT_IN_USE) && std::string(timed_events[i].command) == "blink") {
            found = true;
            EXPECT_TRUE(timed_events[i].flags & EVENT_REPEAT);
            EXPECT_FLOAT_EQ(timed_events[i].repeat_min, 0.25f);
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(run_command("blink ?"), "blinking: `load a' `load b;echo x' at interval 0.25 seconds\n");
    EXPECT_EQ(run_command("blink -1"), " *** hilarious but invalid value of -1.000000 requested for blinking interval\n");
    EXPECT_EQ(run_command("blink x 'x"), " *** improper usage of this command\n");
    EXPECT_EQ(run_command("blink number 5"), " *** absurd value of 5 requested for the number of blinkers\n"
                          "maximum number of blinkers is 10\n");
    run_command("blink init");
    EXPECT_EQ(blink_state.count, 0);
    EXPECT_EQ(blink_state.blinking, 0);
    // The emptied list takes new blinkers in the places of the old ones.
    run_command("blink add c");
    // The interval is reported as 0.50 afterwards, so `blink init` has also dropped the 0.25 set
    // above.
    run_command("blink add d");
    EXPECT_EQ(run_command("blink ?"), "blinking: `load c' `load d' at interval 0.50 seconds\n");
    run_command("blink init");
}

TEST_F(CameraTest, AspectRatioFitting)
{
    OutputCapture out;
    struct Case {
        int b, p, q, ok, a_out, b_out;
    } cases[] = {
        {826, 16, 9, 1, 1472, 828},
        {450, 16, 9, 1, 800, 450},
        {800, 9, 16, 1, 450, 800},
        {600, 4, 3, 1, 800, 600},
        {600, 40, 1, 0, 0, 600},
        {1500, 3, 2, 0, 0, 0},
        {19, 1, 1, 0, 0, 19},
        {100, 0, 1, 0, 0, 100},
    };
    // b goes in as the wanted height and comes back as a multiple of q, with a as the matching
    // width. For 826 at 16:9, 826 / 9 = 91.8 rounds to 92, giving 9 x 92 = 828 and 16 x 92 = 1472.
    // The sizes are compared only for accepted rows; in refused rows a_out and b_out play no part.
    for (const Case &c : cases) {
        int a = 0, b = c.b;
        EXPECT_EQ(fit_aspect_ratio(&a, &b, c.p, c.q), c.ok) << c.b << " " << c.p << ":" << c.q;
        if (c.ok) {
            EXPECT_EQ(a, c.a_out);
            EXPECT_EQ(b, c.b_out);
        }
    }
    // One message for each refused row, in table order; the accepted rows print nothing, not even
    // when the height was adjusted.
    EXPECT_EQ(out.take(), " *** uncomfortable with an aspect ratio of 40:1\n"
                          " *** unacceptable values, ignoring...\n"
                          " *** one or more absurd values given\n"
                          " *** one or more absurd values given\n");
}

TEST_F(CameraTest, ViewportTiles)
{
    window_slots[VIEW_SLOT].width = window_slots[VIEW_SLOT].height = 400;
    OutputCapture out;
    run_command("vport tile 5");
    // The window size was set directly, so the cache needs the explicit mark. The later `vport`
    // commands are followed by an update alone and must mark the cache themselves.
    mark_projection_stale();
    update_projection_cache();
    // This points into the cache itself, so the same pointer shows the new viewport after each
    // update.
    const int *v = projection_cache.viewport;
    // Tiles of 100 in a window of 400 make a grid of 4 by 4, where tile 5 is column 1, row 1.
    EXPECT_EQ(v[0], 100);
    EXPECT_EQ(v[1], 100);
    EXPECT_EQ(v[2], 100);
    EXPECT_EQ(v[3], 100);
    EXPECT_EQ(run_command("vport map 2 1"), "Viewport mapping set to 2 N + 1.\n");
    // The mapping gives 2 x 3 + 1 = 7, which wraps round the four tiles of the grid to 3.
    run_command("vport tile 3 2");
    update_projection_cache();
    EXPECT_EQ(v[0], 200) << "tile 7 of a 2 by 2 grid is 3: column 1, row 1";
    EXPECT_EQ(v[1], 200);
    run_command("vport reset");
    update_projection_cache();
    EXPECT_EQ(v[2], 400);
    viewport_tile_count = 0;
    EXPECT_EQ(run_command("vport tile 5 0"), " *** Bad value for number of tiles.\n");
    EXPECT_EQ(run_command("vport tile 5 100000"), " *** Bad value for number of tiles.\n");
    EXPECT_EQ(run_command("vport 10 10"), " *** Needs more parameters.\n");
    // The last two numbers are taken off the window's size, not used as a size: 400 - 50 = 350 and
    // 400 - 60 = 340.
    run_command("vport 0 0 50 60");
    update_projection_cache();
    EXPECT_EQ(v[2], 350);
    EXPECT_EQ(v[3], 340);
}

} // namespace
