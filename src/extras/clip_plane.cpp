// The clip plane (`clipplane`): one plane fixed in model coordinates that
// cuts the scene, GL clip plane 0.  The display pass sets it after the
// view transform (load_clip_plane), so that every view change keeps it in
// model coordinates; the handle (a grid in the plane and a small globe at
// its point) is the clipplane special.  While the plane is on, the mouse
// can grab the handle: a drag with Shift (or another button than the left)
// moves the point in the plane of the screen, a left drag turns the plane
// about its point; away from the handle the view's trackball has the mouse.
#include "extras/extras.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <cmath>
#include <cstdio>

#include "common/common.h"
#include "common/settings_vars.h"
#include "extras/upcalls.h"
#include "model/drawing_state.h"

ClipPlane clip_plane = {{0, 0, 0}, {0, 0, 1}, {0, 0, 1, 0}, {}};
int clip_plane_on = 0;
int clip_hover = 0;
int clip_drag_mode = 0;
ClipDrag clip_drag;

void clip_plane_equation(double equation[4])
{
    const Vector &n = clip_plane.normal;
    equation[0] = n.x;
    equation[1] = n.y;
    equation[2] = n.z;
    equation[3] = -dot_vector(&n, &clip_plane.point);
}

void clip_plane_placement(double m[16])
{
    Vector u, w;
    perpendicular_vector(&u, &clip_plane.normal);
    normalize_vector(&u, &u);
    cross_vector(&w, &u, &clip_plane.normal);
    const Vector columns[3] = {w, u, clip_plane.normal};
    for (int c = 0; c < 3; ++c) {
        m[4 * c] = columns[c].x;
        m[4 * c + 1] = columns[c].y;
        m[4 * c + 2] = columns[c].z;
        m[4 * c + 3] = 0;
    }
    m[12] = m[13] = m[14] = 0;
    m[15] = 1;
}

void load_clip_plane()
{
    clip_plane_equation(clip_plane.equation);
    if (graphics_enabled)
        glClipPlane(GL_CLIP_PLANE0, clip_plane.equation);
}

void update_clip_plane()
{
    if (!graphics_enabled)
        return;
    const double *f = extras_upcalls.nonprop_scale;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(sv::trx, sv::try_, sv::trz);
    glMultMatrixd(view_rotation);
    glScaled(sv::scale * (f ? f[0] : 1), sv::scale * (f ? f[1] : 1), sv::scale * (f ? f[2] : 1));
    load_clip_plane();
    glPopMatrix();
}

namespace {

// GLUT is running and a window (the view window, made current) is there
// to take callbacks; a start-up script may turn the plane on before.
bool view_window_open()
{
    return glutGet(GLUT_INIT_STATE) && glutGetWindow() != 0;
}

}  // namespace

int clipplane_command(const char *word, int n, double x, double y, double z)
{
    if (!graphics_enabled)
        return 1;
    if (extras_upcalls.view_window_make_current)
        extras_upcalls.view_window_make_current();
    if (n == 0) {
        char text[200];
        snprintf(text, sizeof text, "clipplane point %f %f %f\n", clip_plane.point.x, clip_plane.point.y,
                 clip_plane.point.z);
        print_message(text);
        snprintf(text, sizeof text, "clipplane normal  %f %f %f\n", clip_plane.normal.x, clip_plane.normal.y,
                 clip_plane.normal.z);
        print_message(text);
        return 1;
    }
    if (match_prefix(word, "reset")) {
        clip_plane.point = {0, 0, 0};
        clip_plane.normal = {0, 0, 1};
    } else if (match_prefix(word, "flip"))
        clip_plane.normal = {-clip_plane.normal.x, -clip_plane.normal.y, -clip_plane.normal.z};
    else if (match_prefix(word, "normal")) {
        const Vector v = {x, y, z};
        clip_plane.normal = {0, 0, 0};
        normalize_vector(&clip_plane.normal, &v);
    } else if (match_prefix(word, "random"))
        random_unit_vector(&clip_plane.normal);
    else if (match_prefix(word, "point"))
        clip_plane.point = {x, y, z};
    else if (match_prefix(word, "toggle"))
        return clipplane_command(clip_plane_on ? "off" : "on", 1, 0, 0, 0);
    else if (match_prefix(word, "on")) {
        clip_plane_on = 1;
        if (view_window_open()) {
            glutPassiveMotionFunc(clipplane_passive_motion);
            glutMouseFunc(clipplane_mouse);
            glutMotionFunc(clipplane_motion);
        }
    } else if (match_prefix(word, "off")) {
        clip_plane_on = 0;
        // The mouse and motion callbacks stay: away from the handle they
        // hand every event to the trackball.
        if (view_window_open())
            glutPassiveMotionFunc(nullptr);
    } else {
        complain_s("!unknown option `%s'", word);
        return 1;
    }
    update_clip_plane();
    if (extras_upcalls.redisplay_view)
        extras_upcalls.redisplay_view();
    sv::dirty = 1;
    clip_plane_placement(clip_plane.placement);
    return 1;
}

int clipplane_action(CommandArgs &args)
{
    return clipplane_command(args.nargs >= 1 ? args.words[1] : "", args.nargs, args.reals[1], args.reals[2],
                             args.reals[3]);
}

void draw_clip_plane_handle()
{
    if (extras_upcalls.set_packed_colour)
        extras_upcalls.set_packed_colour(clip_hover ? 0xffaa66 : 0xaa7733);
    if (clip_plane_on)
        glDisable(GL_CLIP_PLANE0);
    glPushMatrix();
    glTranslated(clip_plane.point.x, clip_plane.point.y, clip_plane.point.z);
    clip_plane_placement(clip_plane.placement);
    glMultMatrixd(clip_plane.placement);
    draw_grid(clip_hover ? 0xffaa66u : 0xaa7733u, 0, 19, 0, sv::grsize);
    if (clip_drag_mode == 0)
        usphere_globe_list();
    glPopMatrix();
    if (clip_plane_on)
        glEnable(GL_CLIP_PLANE0);
}

// ---------------------------------------------------------------------------
// Dragging the handle
// ---------------------------------------------------------------------------

namespace {

void post_redisplay()
{
    if (extras_upcalls.post_redisplay)
        extras_upcalls.post_redisplay();
}

int window_height()
{
    return extras_upcalls.view_window_height ? extras_upcalls.view_window_height() : 0;
}

// The plane's point in window coordinates (y from the bottom, depth 0..1).
void point_in_window(double out[3])
{
    const double in[3] = {clip_plane.point.x, clip_plane.point.y, clip_plane.point.z};
    out[0] = out[1] = out[2] = 0;
    if (extras_upcalls.project_point)
        extras_upcalls.project_point(out, in);
}

void window_to_model(Vector *out, const double window[3])
{
    double p[3] = {0, 0, 0};
    if (extras_upcalls.unproject_point)
        extras_upcalls.unproject_point(p, window);
    *out = {p[0], p[1], p[2]};
}

}  // namespace

void clipplane_passive_motion(int x, int y)
{
    if (!clip_plane_on)
        return;
    double window[3];
    point_in_window(window);
    const double under[3] = {(double)x, (double)(window_height() - y), window[2]};
    Vector p;
    window_to_model(&p, under);
    clip_drag.hover_before = clip_hover;
    clip_hover = distance_vector(&p, &clip_plane.point) < 1.0;
    if (clip_hover != clip_drag.hover_before)
        post_redisplay();
}

void clipplane_mouse(int button, int state, int x, int y)
{
    if (!clip_hover || !clip_plane_on) {
        if (extras_upcalls.trackball_mouse)
            extras_upcalls.trackball_mouse(button, state, x, y);
        return;
    }
    if (state == GLUT_UP) {
        // A turn ends the trackball's drag on the frame too.
        if (clip_drag_mode == 1 && extras_upcalls.trackball_matrix_begin)
            extras_upcalls.trackball_matrix_begin(0, 0, clip_drag.frame, button, state, x, y);
        clip_drag_mode = 0;
        // The handle's globe, left out while dragging, comes back.
        post_redisplay();
        return;
    }
    const int modifiers = extras_upcalls.mouse_modifiers ? extras_upcalls.mouse_modifiers() : 0;
    clip_drag_mode = modifiers == GLUT_ACTIVE_SHIFT || button != GLUT_LEFT_BUTTON ? 2 : 1;
    double window[3];
    point_in_window(window);
    clip_plane_placement(clip_plane.placement);
    mat4_multiply(clip_drag.frame, view_rotation, clip_plane.placement);
    mat4_transpose(clip_drag.inverse_view, view_rotation);
    if (clip_drag_mode == 1) {
        if (extras_upcalls.trackball_matrix_begin)
            extras_upcalls.trackball_matrix_begin(std::round(window[0]), window_height() - std::round(window[1]),
                                                  clip_drag.frame, button, state, x, y);
    } else {
        for (int k = 0; k < 3; ++k)
            clip_drag.window_start[k] = window[k];
        clip_drag.mouse_start[0] = x;
        clip_drag.mouse_start[1] = y;
    }
}

void clipplane_motion(int x, int y)
{
    if (!clip_hover || clip_drag_mode == 0) {
        if (extras_upcalls.trackball_motion)
            extras_upcalls.trackball_motion(x, y);
        return;
    }
    if (clip_drag_mode == 2) {
        const double window[3] = {clip_drag.window_start[0] + (x - clip_drag.mouse_start[0]),
                                  clip_drag.window_start[1] + (clip_drag.mouse_start[1] - y),
                                  clip_drag.window_start[2]};
        window_to_model(&clip_plane.point, window);
        update_clip_plane();
        post_redisplay();
        return;
    }
    if (extras_upcalls.trackball_matrix_drag)
        extras_upcalls.trackball_matrix_drag(x, y);
    mat4_multiply(clip_plane.placement, clip_drag.inverse_view, clip_drag.frame);
    clip_plane.normal = {clip_plane.placement[8], clip_plane.placement[9], clip_plane.placement[10]};
    update_clip_plane();
}
