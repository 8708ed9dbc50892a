// The mouse trackball: turning, scaling and moving the view with the mouse.
#include "render/trackball.h"

#include <GL/freeglut.h>
#include <algorithm>
#include <cmath>

#include "common/common.h"
#include "edit/edit.h"
#include "extras/extras.h"
#include "model/drawing_state.h"
#include "model/history.h"
#include "model/vector.h"
#include "panel/panel.h"
#include "physics/forces.h"
#include "physics/relax.h"
#include "render/camera.h"
#include "render/draw_knot.h"
#include "render/gl_matrix.h"
#include "render/view_display.h"
#include "render/windows.h"

uint8_t trackmouse_enabled = 1;
uint8_t trackmouse_rotate = 1;
uint8_t trackmouse_translate = 1;
uint8_t trackmouse_scale = 1;

int trackball_drag_kind = TRACKBALL_NONE;
double *trackball_target[3] = {&sv::scale, &sv::trx, &sv::try_};
TrackballConstraint trackball_constraint = {0, {1, 0, 0}};
uint8_t txt_click_active = 0;
int mouse_button_state = GLUT_UP;
int (*trackball_get_modifiers)() = glutGetModifiers;

// The press of the present drag: its position, and the targets' values at
// the press and as last applied.
static struct {
    int x0, y0;
    double scale_at_press, scale_last;
    double x_at_press, y_at_press, x_last, y_last;
} start;

// view_rotation when a constrained turn began.
static double saved_rotation[16];

// The virtual sphere: its scale and centre in window pixels, the last
// sphere point, the drag state (0 while a sphere drag runs) and the matrix
// that the matrix drag turns.
static struct {
    double s, cx, cy;
    Vector p;
    int state;
    double *matrix;
} sphere = {1, 0, 0, {0, 0, 1}, 1, nullptr};

void trackball_set_target(double *scale, double *x, double *y)
{
    trackball_target[0] = scale;
    trackball_target[1] = x;
    trackball_target[2] = y;
}

void trackball_permissions_reset()
{
    trackmouse_enabled = trackmouse_rotate = trackmouse_translate = trackmouse_scale = 1;
}

void trackball_constrain(int mode, int axis)
{
    trackball_constraint.mode = mode;
    for (int i = 0; i < 3; ++i)
        trackball_constraint.axis[i] = i == axis ? 1 : 0;
}

static void show_trackball_cursor()
{
    if (set_slot_window_current(VIEW_SLOT))
        glutSetCursor(trackball_cursor);
}

// In side-by-side stereo both halves of the window act alike.
static int fold_side_by_side(int x)
{
    int width = window_slots[VIEW_SLOT].viewport_width;
    return sstereo_on && x > width ? x - width : x;
}

// The button that a left press stands for under the held modifiers.
static int remap_left_button(int modifiers)
{
    int shift = modifiers & GLUT_ACTIVE_SHIFT, ctrl = modifiers & GLUT_ACTIVE_CTRL;
    int alt = modifiers & GLUT_ACTIVE_ALT;
    if (shift && !ctrl && !alt)
        return GLUT_RIGHT_BUTTON;
    if (ctrl && !shift && !alt)
        return GLUT_MIDDLE_BUTTON;
    if (alt && !shift && !ctrl)
        return GLUT_MIDDLE_BUTTON;
    return GLUT_LEFT_BUTTON;
}

// The sphere's scale comes from the smaller side of the view's viewport
// (at least one pixel, so that an unsized window gives finite points).
static double sphere_scale()
{
    const WindowSlot &w = window_slots[VIEW_SLOT];
    return 1.0 / std::max(1, std::min(w.viewport_width, w.viewport_height));
}

static void sphere_point(int x, int y, Vector *p)
{
    p->x = (x - sphere.cx) * sphere.s;
    p->y = (sphere.cy - y) * sphere.s;
    p->z = sqrt(1 - std::min(1.0, p->x * p->x + p->y * p->y));
}

void trackball_scale_begin(int x, int y)
{
    start.scale_at_press = start.scale_last = *trackball_target[0];
    start.x_at_press = *trackball_target[1];
    start.y_at_press = *trackball_target[2];
    start.x0 = x;
    start.y0 = y;
}

static void rotation_begin(int x, int y)
{
    if (trackball_constraint.mode != 0) {
        show_trackball_cursor();
        post_redisplay();
        gl_mat_copy(saved_rotation, view_rotation);
        start.x0 = x;
        return;
    }
    const WindowSlot &w = window_slots[VIEW_SLOT];
    sphere.state = 0;
    sphere.s = sphere_scale();
    sphere.cx = w.viewport_width * 0.5;
    sphere.cy = w.viewport_height * 0.5;
    sphere_point(x, y, &sphere.p);
}

// Steps of a press shared by the view callback and the basic handler;
// `checked` tests the trackmouse permissions.
static void press(int button, int x, int y, bool checked)
{
    if (button == GLUT_RIGHT_BUTTON) {
        if (!checked || trackmouse_scale) {
            trackball_drag_kind = TRACKBALL_SCALE;
            show_trackball_cursor();
            trackball_scale_begin(x, y);
        }
        return;
    }
    if (button == GLUT_MIDDLE_BUTTON) {
        if (!checked || trackmouse_translate) {
            trackball_drag_kind = TRACKBALL_TRANSLATE;
            start.x_at_press = start.x_last = *trackball_target[1];
            start.y_at_press = start.y_last = *trackball_target[2];
            start.x0 = x;
            start.y0 = y;
        }
        return;
    }
    if (button == GLUT_LEFT_BUTTON)
        trackball_drag_kind = TRACKBALL_ROTATE;
    if (!checked || trackmouse_rotate)
        rotation_begin(x, y);
}

// The mouse pull of a running relaxation: a left press with exactly Alt
// and Shift pulls the bead nearest the mouse ray towards the viewer, with
// Ctrl and Alt away from the viewer; the motion keeps pulling and the
// release lets go.  True when the event was the pull's.
static bool mouse_pull_event(int button, int state, int x, int y)
{
    if (state == GLUT_UP) {
        if (!pull_state)
            return false;
        pull_state = 0;
        pulled_bead = -1;
        return true;
    }
    if (button != GLUT_LEFT_BUTTON || !relax_running)
        return false;
    int modifiers = trackball_get_modifiers();
    if (modifiers == (GLUT_ACTIVE_ALT | GLUT_ACTIVE_SHIFT))
        pull_state = 1;
    else if (modifiers == (GLUT_ACTIVE_CTRL | GLUT_ACTIVE_ALT))
        pull_state = 2;
    else
        return false;
    pulled_bead = -1;
    set_mouse_pull(x, y);
    return true;
}

void trackball_mouse_callback(int button, int state, int x, int y)
{
    if (!trackmouse_enabled)
        return;
    x = fold_side_by_side(x);
    if (mouse_pull_event(button, state, x, y))
        return;
    if (button == GLUT_LEFT_BUTTON)
        button = remap_left_button(trackball_get_modifiers());
    if (txt_handle_click(button, state, x, y)) {
        txt_click_active = state == GLUT_DOWN;
        return;
    }
    txt_click_active = 0;
    mouse_button_state = state;
    if (!edit_key_held)
        trackball_constrain(0, 0);
    if (state == GLUT_UP) {
        set_cursor_mode(cursor_mode);
        history_update_view();
        trackball_drag_kind = TRACKBALL_NONE;
        return;
    }
    press(button, x, y, true);
}

void trackball_mouse_basic(int button, int state, int x, int y)
{
    mouse_button_state = state;
    if (state == GLUT_UP) {
        set_cursor_mode(cursor_mode);
        return;
    }
    press(button, x, y, false);
}

// ---------------------------------------------------------------------------
// Drags
// ---------------------------------------------------------------------------

static void after_view_drag()
{
    clear_next_frame = trackball_clears;
    if (clip_plane_on)
        update_clip_plane();
}

// 300 pixels to the right double the scale, about the window centre.
static void scale_drag(int x)
{
    double scaled = pow(2.0, (x - start.x0) / 300.0) * start.scale_at_press;
    *trackball_target[0] = scaled;
    if (scaled != start.scale_last) {
        if (shm_enabled)
            shm_publish_parameters();
        *trackball_target[1] = scaled / start.scale_at_press * start.x_at_press;
        *trackball_target[2] = scaled / start.scale_at_press * start.y_at_press;
        post_redisplay();
        start.scale_last = scaled;
        mark_projection_stale();
    }
    after_view_drag();
}

// A hundredth of a unit per pixel, whatever the scale; up moves up.
static void translation_drag(int x, int y)
{
    double tx = start.x_at_press + (x - start.x0) * 0.01;
    double ty = start.y_at_press + (start.y0 - y) * 0.01;
    *trackball_target[1] = tx;
    *trackball_target[2] = ty;
    if (tx != start.x_last || ty != start.y_last) {
        post_redisplay();
        start.x_last = tx;
        start.y_last = ty;
        mark_projection_stale();
    }
    after_view_drag();
}

// Half a degree per pixel from the press about the constraint's axis: of
// the knot (on the right) or of the screen (on the left).
static void trackball_axis_drag(int x)
{
    const double *a = trackball_constraint.axis;
    double turn[16];
    gl_mat_identity(turn);
    gl_mat_rotate(turn, (x - start.x0) * 0.5, a[0], a[1], a[2]);
    if (trackball_constraint.mode == 1)
        mat4_multiply(view_rotation, saved_rotation, turn);
    else
        mat4_multiply(view_rotation, turn, saved_rotation);
    mark_projection_stale();
    post_redisplay();
}

// Turns m by the sphere motion from the last point to (x, y) and makes
// (x, y) the last point.  The turn is built in single precision, as
// glRotatef builds it.
static void sphere_turn(double *m, int x, int y)
{
    Vector q, axis;
    sphere_point(x, y, &q);
    cross_vector(&axis, &sphere.p, &q);
    double length = length_vector(&axis);
    if (length > 0) {
        double theta = asin(std::min(1.0, length));
        if (dot_vector(&sphere.p, &q) < 0)
            theta += M_PI / 2;
        float degrees = (float)(theta * 180 / M_PI * sv::tbgain * 3);
        double turn[16];
        gl_mat_identity(turn);
        gl_mat_rotate(turn, degrees, (float)axis.x, (float)axis.y, (float)axis.z);
        for (double &e : turn)
            e = (float)e;
        mat4_multiply(m, turn, m);
    }
    sphere.p = q;
}

static void trackball_sphere_drag(int x, int y)
{
    if (sphere.state != 0)
        return;
    sphere_turn(view_rotation, x, y);
    mark_projection_stale();
    clear_next_frame = trackball_clears;
    post_redisplay();
    if (clip_plane_on)
        update_clip_plane();
}

void trackball_motion_callback(int x, int y)
{
    if (!trackmouse_enabled)
        return;
    x = fold_side_by_side(x);
    if (pull_state) {
        set_mouse_pull(x, y);
        return;
    }
    if (txt_click_active) {
        txt_subwindow_motion(x, y);
        return;
    }
    fps_frame_count = 0;
    if (trackball_drag_kind == TRACKBALL_SCALE && trackmouse_scale)
        scale_drag(x);
    else if (trackball_drag_kind == TRACKBALL_ROTATE && trackmouse_rotate) {
        if (trackball_constraint.mode != 0)
            trackball_axis_drag(x);
        else
            trackball_sphere_drag(x, y);
    } else if (trackball_drag_kind == TRACKBALL_TRANSLATE && trackmouse_translate)
        translation_drag(x, y);
}

// ---------------------------------------------------------------------------
// The sphere drag on a matrix of the caller's
// ---------------------------------------------------------------------------

void trackball_matrix_begin(double centre_x, double centre_y, double *matrix, int, int state, int x, int y)
{
    sphere.state = state;
    if (state == GLUT_UP)
        return;
    sphere.matrix = matrix;
    sphere.s = sphere_scale();
    sphere.cx = centre_x;
    sphere.cy = centre_y;
    sphere_point(x, y, &sphere.p);
}

void trackball_matrix_drag(int x, int y)
{
    if (sphere.state != 0 || !sphere.matrix)
        return;
    sphere_turn(sphere.matrix, x, y);
    post_redisplay();
}
