// The mouse trackball driven by synthetic GLUT events in a 600 by 600
// view: each case presses a button (with the modifiers it holds), drags
// and releases, and is checked against numbers worked out by hand from the
// drag's geometry (powers of two for the zoom, a hundredth per pixel for
// the pan, half a degree per pixel for an axis turn, the sphere's arc
// times three for a free turn).  No GL is involved: the view's bookkeeping
// is what the callbacks change.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <cmath>
#include <functional>
#include <string>

#include "common/common.h"
#include "edit/edit.h"
#include "model/drawing_state.h"
#include "render/gl_matrix.h"
#include "render/trackball.h"
#include "render/view_display.h"
#include "render/windows.h"

namespace {

int held_modifiers = 0;
int fake_modifiers() { return held_modifiers; }

// Where the rotation takes a knot-space vector (the upper 3 by 3 block of
// the column-major matrix).
Vector turned(const double *m, Vector v)
{
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

void expect_matrix_near(const double *a, const double *b, double tolerance, const std::string &name)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << name << " element " << i;
}

class Trackball : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_graphics = graphics_enabled;
        graphics_enabled = 0;
        trackball_get_modifiers = fake_modifiers;
        held_modifiers = 0;
        saved_view = window_slots[VIEW_SLOT];
        window_slots[VIEW_SLOT].viewport_width = window_slots[VIEW_SLOT].viewport_height = 600;
        trackball_permissions_reset();
        trackball_set_target(&sv::scale, &sv::trx, &sv::try_);
        trackball_constrain(0, 0);
        view_rotation_init();
        sv::scale = 0.75;
        sv::trx = 0.4;
        sv::try_ = -1.2;
        sv::tbgain = 1.0;
    }
    void TearDown() override
    {
        trackball_get_modifiers = glutGetModifiers;
        graphics_enabled = saved_graphics;
        window_slots[VIEW_SLOT] = saved_view;
        trackball_permissions_reset();
        trackball_constrain(0, 0);
        view_rotation_init();
        sv::scale = 1;
        sv::trx = sv::try_ = 0;
    }

    // Press at (x0, y0), move through (x1, y1), release there.
    static void drag(int button, int x0, int y0, int x1, int y1)
    {
        trackball_mouse_callback(button, GLUT_DOWN, x0, y0);
        trackball_motion_callback((x0 + x1) / 2, (y0 + y1) / 2);
        trackball_motion_callback(x1, y1);
        trackball_mouse_callback(button, GLUT_UP, x1, y1);
    }

    int saved_graphics = 0;
    WindowSlot saved_view{};
};

TEST_F(Trackball, DragsChangeTheViewAsTheirGeometrySays)
{
    double start_rotation[16];
    struct Case {
        std::string name;
        std::function<void()> setup;
        int modifiers, button, x0, y0, x1, y1;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"a right drag of 300 px doubles scale, trx and try", [] {}, 0, GLUT_RIGHT_BUTTON, 100, 300, 400, 250,
         [] {
             EXPECT_EQ(sv::scale, 1.5);
             EXPECT_EQ(sv::trx, 0.8);
             EXPECT_EQ(sv::try_, -2.4);
         }},
        {"300 px to the left halve them", [] {}, 0, GLUT_RIGHT_BUTTON, 400, 300, 100, 300,
         [] {
             EXPECT_EQ(sv::scale, 0.375);
             EXPECT_EQ(sv::trx, 0.2);
             EXPECT_EQ(sv::try_, -0.6);
         }},
        {"a scale drag back at its start column restores all three exactly",
         [] {
             sv::scale = 0.3;
             sv::trx = 0.1;
             sv::try_ = 0.7;
         },
         0, GLUT_RIGHT_BUTTON, 200, 300, 200, 90,
         [] {
             EXPECT_EQ(sv::scale, 0.3);
             EXPECT_EQ(sv::trx, 0.1);
             EXPECT_EQ(sv::try_, 0.7);
         }},
        {"100 px of pan right and up add 1.0 to trx and try", [] { sv::scale = 20; }, 0, GLUT_MIDDLE_BUTTON, 250,
         300, 350, 200,
         [] {
             EXPECT_EQ(sv::scale, 20);
             EXPECT_DOUBLE_EQ(sv::trx, 1.4);
             EXPECT_DOUBLE_EQ(sv::try_, -0.2);
         }},
        {"Shift turns a left drag into a zoom", [] {}, GLUT_ACTIVE_SHIFT, GLUT_LEFT_BUTTON, 100, 300, 400, 300,
         [] { EXPECT_EQ(sv::scale, 1.5); }},
        {"Ctrl turns a left drag into a pan", [] {}, GLUT_ACTIVE_CTRL, GLUT_LEFT_BUTTON, 300, 300, 400, 300,
         [] {
             EXPECT_DOUBLE_EQ(sv::trx, 1.4);
             EXPECT_EQ(sv::scale, 0.75);
         }},
        {"Alt turns a left drag into a pan", [] {}, GLUT_ACTIVE_ALT, GLUT_LEFT_BUTTON, 300, 300, 300, 200,
         [] { EXPECT_DOUBLE_EQ(sv::try_, -0.2); }},
        {"Shift with Ctrl keeps the left drag a turn", [] {}, GLUT_ACTIVE_SHIFT | GLUT_ACTIVE_CTRL, GLUT_LEFT_BUTTON,
         300, 300, 600, 300,
         [] {
             EXPECT_EQ(sv::scale, 0.75);
             EXPECT_EQ(sv::trx, 0.4);
             Vector front = turned(view_rotation, {0, 0, 1});
             EXPECT_NEAR(front.x, 1, 1e-5);
         }},
        {"modifiers leave the middle button alone", [] {}, GLUT_ACTIVE_SHIFT, GLUT_MIDDLE_BUTTON, 300, 300, 400, 300,
         [] {
             EXPECT_DOUBLE_EQ(sv::trx, 1.4);
             EXPECT_EQ(sv::scale, 0.75);
         }},
        {"centre to the right edge turns 90 degrees about the vertical", [] {}, 0, GLUT_LEFT_BUTTON, 300, 300, 600,
         300,
         [] {
             // The side facing the viewer follows the pointer to the right;
             // the vertical stays.
             Vector front = turned(view_rotation, {0, 0, 1}), up = turned(view_rotation, {0, 1, 0});
             EXPECT_NEAR(front.x, 1, 1e-5);
             EXPECT_NEAR(front.z, 0, 1e-5);
             EXPECT_NEAR(up.y, 1, 1e-6);
         }},
        {"a constrained 180 px drag turns 90 degrees about the knot's own z",
         [&start_rotation] {
             gl_mat_identity(view_rotation);
             gl_mat_rotate(view_rotation, 35, 1, 2, 0.5);
             gl_mat_copy(start_rotation, view_rotation);
             trackball_constrain(1, 2);
             edit_key_held = 1;
         },
         0, GLUT_LEFT_BUTTON, 100, 300, 280, 450,
         [&start_rotation] {
             edit_key_held = 0;
             // The knot's x axis goes where its y axis was shown.
             Vector x_now = turned(view_rotation, {1, 0, 0}), y_before = turned(start_rotation, {0, 1, 0});
             EXPECT_NEAR(x_now.x, y_before.x, 1e-12);
             EXPECT_NEAR(x_now.y, y_before.y, 1e-12);
             EXPECT_NEAR(x_now.z, y_before.z, 1e-12);
             Vector z_now = turned(view_rotation, {0, 0, 1}), z_before = turned(start_rotation, {0, 0, 1});
             EXPECT_NEAR(z_now.x, z_before.x, 1e-12);
             EXPECT_NEAR(z_now.y, z_before.y, 1e-12);
         }},
        {"a constrained 180 px drag about the screen's vertical",
         [] {
             trackball_constrain(2, 1);
             edit_key_held = 1;
         },
         0, GLUT_LEFT_BUTTON, 300, 300, 480, 300,
         [] {
             edit_key_held = 0;
             Vector front = turned(view_rotation, {0, 0, 1});
             EXPECT_NEAR(front.x, 1, 1e-12);
         }},
        {"without a held key the constraint is dropped at the press", [] { trackball_constrain(1, 2); }, 0,
         GLUT_LEFT_BUTTON, 300, 300, 480, 300,
         [] {
             EXPECT_EQ(trackball_constraint.mode, 0);
             // A free turn: the pointer's 180 px are an arc of asin(0.3).
             Vector front = turned(view_rotation, {0, 0, 1});
             EXPECT_NEAR(front.x, sin(3 * asin(0.3)), 1e-5);
         }},
        {"trackmouse scale off: a right drag does nothing", [] { trackmouse_scale = 0; }, 0, GLUT_RIGHT_BUTTON, 100,
         300, 400, 300,
         [] {
             EXPECT_EQ(sv::scale, 0.75);
             EXPECT_EQ(sv::trx, 0.4);
         }},
        {"trackmouse translate off: a pan does nothing", [] { trackmouse_translate = 0; }, 0, GLUT_MIDDLE_BUTTON,
         300, 300, 400, 200,
         [] {
             EXPECT_EQ(sv::trx, 0.4);
             EXPECT_EQ(sv::try_, -1.2);
         }},
        {"trackmouse rotate off: a turn does nothing", [] { trackmouse_rotate = 0; }, 0, GLUT_LEFT_BUTTON, 300, 300,
         600, 300, [] { expect_matrix_near(view_rotation, identity_matrix, 0, "view"); }},
        {"trackmouse off: nothing moves", [] { trackmouse_enabled = 0; }, GLUT_ACTIVE_SHIFT, GLUT_LEFT_BUTTON, 100,
         300, 400, 300,
         [] {
             EXPECT_EQ(sv::scale, 0.75);
             EXPECT_EQ(trackball_drag_kind, TRACKBALL_NONE);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.setup();
        held_modifiers = c.modifiers;
        drag(c.button, c.x0, c.y0, c.x1, c.y1);
        c.check();
        EXPECT_EQ(trackball_drag_kind, TRACKBALL_NONE);
        TearDown();
    }
}

TEST_F(Trackball, PressAndReleaseBookkeeping)
{
    // The drag kind follows the button; a release ends it and records the
    // state for edit mode.
    trackball_mouse_callback(GLUT_RIGHT_BUTTON, GLUT_DOWN, 10, 10);
    EXPECT_EQ(trackball_drag_kind, TRACKBALL_SCALE);
    EXPECT_EQ(mouse_button_state, GLUT_DOWN);
    trackball_mouse_callback(GLUT_RIGHT_BUTTON, GLUT_UP, 10, 10);
    EXPECT_EQ(trackball_drag_kind, TRACKBALL_NONE);
    EXPECT_EQ(mouse_button_state, GLUT_UP);

    // The equation box zooms its own view through the same drag.
    double box[3] = {0.35, 1, -1};
    trackball_set_target(&box[0], &box[1], &box[2]);
    trackball_drag_kind = TRACKBALL_SCALE;
    trackball_scale_begin(50, 50);
    trackball_motion_callback(350, 80);
    EXPECT_EQ(box[0], 0.7);
    EXPECT_EQ(box[1], 2);
    EXPECT_EQ(box[2], -2);
    EXPECT_EQ(sv::scale, 0.75);

    // The basic handler zooms even where trackmouse forbids it.
    trackball_set_target(&sv::scale, &sv::trx, &sv::try_);
    trackmouse_scale = 0;
    trackball_mouse_basic(GLUT_RIGHT_BUTTON, GLUT_DOWN, 0, 0);
    trackmouse_scale = 1;
    trackball_motion_callback(300, 0);
    trackball_mouse_basic(GLUT_RIGHT_BUTTON, GLUT_UP, 300, 0);
    EXPECT_EQ(sv::scale, 1.5);
}

TEST_F(Trackball, SphereDragOnAMatrixOfTheCaller)
{
    // A plane's matrix turned about its own projected centre; the view
    // stays as it was.
    double plane[16];
    gl_mat_identity(plane);
    trackball_matrix_begin(100, 300, plane, GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 300);
    trackball_matrix_drag(100, 0);
    Vector front = turned(plane, {0, 0, 1});
    // Upwards by half the sphere (s = 1/600): asin(0.5) times three.
    EXPECT_NEAR(front.y, 1, 1e-5);
    expect_matrix_near(view_rotation, identity_matrix, 0, "view");
    // After the release further motion does nothing.
    double before[16];
    gl_mat_copy(before, plane);
    trackball_matrix_begin(100, 300, plane, GLUT_LEFT_BUTTON, GLUT_UP, 100, 0);
    trackball_matrix_drag(400, 300);
    expect_matrix_near(plane, before, 0, "plane");
}

}  // namespace
