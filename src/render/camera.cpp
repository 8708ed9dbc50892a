// The camera and the projection of the view window, the projection cache
// and the camera page of the control panel.
//
// Every matrix loaded into GL here is computed first (render/gl_matrix.h)
// and kept, so that the conversions give the same answer with GL and
// without a GL context.
#include "render/camera.h"

#include <GL/gl.h>
#include <cctype>
#include <cmath>
#include <cstring>

#include "model/extents.h"
#include "panel/panel.h"
#include "physics/measures.h"
#include "physics/relax.h"
#include "render/gl_matrix.h"
#include "render/render.h"
#include "render/view_display.h"
#include "render/windows.h"

Mat4 lookat_matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
ProjectionCache projection_cache = {{0}, {0}, {0, 0, 0, 0}};
// 0: the cache is valid. 2: the next update reads the modelview from GL. Otherwise it is composed
// afresh from the look-at matrix and the view transform.
int projection_cache_state = 1;
int projection_type = PROJECTION_PERSPECTIVE;
// -1 stands for no perspective set so far; set_perspective refuses such a near plane, so no matrix
// is built from it.
double last_perspective_angle = -1.0, last_perspective_near = -1.0, last_perspective_far = -1.0;
double viewport_rotation = 0.0;
ProjectionParams projection_params = {1.0, 28.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// 2 couples the field of view and the distance, so that moving one slider adjusts the other; the
// radio's first choice leaves them independent.
int camera_coupling = 2;
// 1 orthographic, 2 perspective. The panel's radio button is bound to it, and the projection
// routines write it too, so a typed command also moves the button.
int camera_projection_kind = 2;
// The last pair of field of view and distance in force. A coupled slider takes their product as
// the quantity to preserve.
double camera_memory_fov = 60.0, camera_memory_distance = 8.0;

// What was last loaded into the view window's projection and viewport.
static Mat4 current_projection = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Starts as one pixel rather than empty, because unprojecting divides by the width and height.
static int current_viewport[4] = {0, 0, 1, 1};
// The last `ortho` request, applied again when the window is reshaped.
// The last orthographic projection, as set_ortho took it.
static bool last_ortho_from_window = true;
// The values are kept as they were requested, before x is worked out from the window, so that a
// reshape can work it out again.
static double last_ortho_values[3] = {0, ORTHO_HALF_HEIGHT, ORTHO_HALF_DEPTH};

static bool camera_panel_built = false;
static PanelWidget *fov_slider = nullptr, *distance_slider = nullptr, *coupling_radio = nullptr;

static const double CAMERA_FOV_MIN = 5.0, CAMERA_FOV_MAX = 75.0;
static const double CAMERA_DISTANCE_MIN = 7.0, CAMERA_DISTANCE_MAX = 102.2;
// Panel page of the camera widgets (the Surface page, subpanel 1), their
// column and the top of the block: below the Surface page's sliders and
// above the panel's shared row.
static const uint32_t CAMERA_PANEL_MASK = 8;
static const double CAMERA_PANEL_X = 4, CAMERA_PANEL_WIDTH = 152, CAMERA_PANEL_TOP = 80;

// ---------------------------------------------------------------------------
// Projection cache and conversions
// ---------------------------------------------------------------------------

void load_projection_matrix(const Mat4 m)
{
    // Kept even without a GL context, since update_projection_cache falls back on this copy when
    // it has no window to read from.
    gl_mat_copy(current_projection, m);
    if (glut_ready()) {
        view_window_make_current();
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(m);
        // GL's matrix calls act on the selected mode, so modelview is selected again for the code
        // that follows.
        glMatrixMode(GL_MODELVIEW);
    }
    mark_projection_stale();
}

void set_view_viewport(int x, int y, int w, int h)
{
    // The copy serves the conversions when there is no GL context. glViewport applies to the
    // current window, so the view window must be current here.
    current_viewport[0] = x, current_viewport[1] = y, current_viewport[2] = w, current_viewport[3] = h;
    glViewport(x, y, w, h);
}

// Brings the three cached matrices up to date before a conversion. A valid cache returns at once,
// without touching the current window; otherwise, with GL, the view window is made current and
// left so.
void update_projection_cache()
{
    ProjectionCache &c = projection_cache;
    if (projection_cache_state == 0)
        return;
    bool gl = glut_ready();
    if (gl)
        view_window_make_current();
    if (projection_cache_state == 2) {
        // For callers that have changed GL's modelview themselves. Without GL there is nothing to
        // read, and the cached modelview stays as it was.
        if (gl)
            glGetDoublev(GL_MODELVIEW_MATRIX, c.modelview);
    } else {
        // Composes the look-at matrix with the view's translation, rotation and scale.
        // `nonprop_scale` stretches each axis separately on top of the common scale, so with scale
        // 2 and factors 1, 1, 3 the axes grow by 2, 2 and 6.
        gl_mat_copy(c.modelview, lookat_matrix);
        gl_mat_translate(c.modelview, sv::trx, sv::try_, sv::trz);
        mat4_multiply(c.modelview, c.modelview, view_rotation);
        gl_mat_scale(c.modelview, sv::scale * nonprop_scale[0], sv::scale * nonprop_scale[1],
                     sv::scale * nonprop_scale[2]);
    }
    if (gl) {
        // The projection and viewport come from GL itself where possible, so they also reflect
        // matrices loaded by other code.
        glGetDoublev(GL_PROJECTION_MATRIX, c.projection);
        glGetIntegerv(GL_VIEWPORT, c.viewport);
    } else {
        gl_mat_copy(c.projection, current_projection);
        memcpy(c.viewport, current_viewport, sizeof c.viewport);
    }
    projection_cache_state = 0;
}

void project_point(double *out, const double *in)
{
    update_projection_cache();
    const ProjectionCache &c = projection_cache;
    gl_project(out, in, c.modelview, c.projection, c.viewport);
}

void project_point(Vector *out, const Vector *in)
{
    // Treats the vector as an array of three doubles, which relies on y and z following x in
    // memory.
    project_point(&out->x, &in->x);
}

void unproject_point(double *out, const double *in)
{
    update_projection_cache();
    const ProjectionCache &c = projection_cache;
    gl_unproject(out, in, c.modelview, c.projection, c.viewport);
}

void unproject_point_camera(double *out, const double *in)
{
    update_projection_cache();
    const ProjectionCache &c = projection_cache;
    // With both matrices the identity, the result is in normalised device coordinates, -1 to 1
    // across the viewport: in a viewport 800 wide starting at 0, window x 400 gives 0. These
    // displays therefore do not depend on the cached projection.
    if (anaglyph_on || hardware_stereo_on || sstereo_on) {
        Mat4 identity;
        gl_mat_identity(identity);
        gl_unproject(out, in, identity, identity, c.viewport);
    } else
        gl_unproject(out, in, lookat_matrix, c.projection, c.viewport);
}

// ---------------------------------------------------------------------------
// Camera
// ---------------------------------------------------------------------------

// Loads the look-at matrix into the view window's modelview and keeps it.
static void apply_lookat(const Vector *eye, const Vector *centre, const Vector *up)
{
    // Computed before the test for a window, so the conversions have the matrix even when nothing
    // can be loaded into GL.
    gl_mat_lookat(lookat_matrix, eye, centre, up);
    if (glut_ready()) {
        view_window_make_current();
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(lookat_matrix);
    }
    sv::dirty = 1;
}

// The length of the cross product is |up| |d| sin(angle), so the test compares the sine with 1e-12
// whatever the lengths. A zero up vector or an eye on the centre also counts as parallel, as both
// sides are then 0.
static bool up_is_parallel(const Vector *eye, const Vector *centre, const Vector *up)
{
    Vector d, c;
    sub_vector(&d, eye, centre);
    cross_vector(&c, up, &d);
    return length_vector(&c) <= 1e-12 * length_vector(up) * length_vector(&d);
}

void set_lookat(const Vector *eye, const Vector *centre)
{
    Vector up = {0, 1, 0};
    mark_projection_stale();
    // Without a distance between the two points there is no viewing direction to build a matrix
    // from, so the old camera stays.
    if (eye->x == centre->x && eye->y == centre->y && eye->z == centre->z) {
        complain("!View point and eye point can't coincide.");
        return;
    }
    // Keeps `v_dist` in step with the eye, so that the distance slider and set_default_lookat
    // start from the present value.
    sv::v_dist = eye->z;
    // Without graphics the matrix is still computed, so points can be projected; only the GL load
    // and the redraw are left out.
    if (graphics_enabled)
        apply_lookat(eye, centre, &up);
    else
        gl_mat_lookat(lookat_matrix, eye, centre, &up);
}

void set_default_lookat()
{
    Vector eye = {0, 0, sv::v_dist}, centre = {0, 0, 0};
    set_lookat(&eye, &centre);
}

// Places the camera with a free up vector. Unlike set_lookat it does nothing but mark the cache
// stale when graphics are off, and it leaves `v_dist` alone.
void set_camera(const Vector *eye, const Vector *centre, const Vector *up)
{
    mark_projection_stale();
    if (!graphics_enabled)
        return;
    if (up_is_parallel(eye, centre, up)) {
        complain("!up vector can't be parallel to viewing direction");
        return;
    }
    apply_lookat(eye, centre, up);
}

// lookat EX EY EZ CX CY CZ UX UY UZ; missing values are 0.
int lookat_action(CommandArgs &args)
{
    // The nine numbers fill the vectors in order, so `lookat 0 0 8 0 0 0 0 1` is accepted: only
    // the last component is missing, and up is (0, 1, 0).
    const double *v = args.reals;
    Vector eye = {v[0], v[1], v[2]}, centre = {v[3], v[4], v[5]}, up = {v[6], v[7], v[8]};
    // With the up vector left out it is zero, and "parallel" would not say
    // what is wrong.
    if (args.nargs < 9 && up.x == 0 && up.y == 0 && up.z == 0) {
        complain_d("!lookat needs nine numbers: eye x y z, centre x y z, up x y z (%d given)", args.nargs);
        mark_projection_stale();
        return 1;
    }
    set_camera(&eye, &centre, &up);
    return 1;
}

// Reads three numbers after keyword word k; false (with the complaint) when
// they are missing.
static bool eye_values(CommandArgs &args, int k, Vector *v)
{
    // Words count from 1 and reals from 0, so the numbers after keyword word k are reals[k] to
    // reals[k + 2]. In `eye at 0 0 5` the keyword is word 1, nargs is 4, and 1 + 3 just fits.
    if (k + 3 > args.nargs) {
        complain("!too few arguments");
        return false;
    }
    set_vector(v, args.reals[k], args.reals[k + 1], args.reals[k + 2]);
    return true;
}

void eye_apply(const Vector *eye, const Vector *centre, const Vector *up, bool print)
{
    if (print || sv::Debug) {
        snprintf(message_buffer, sizeof message_buffer, "at %f %f %f\ncentre %f %f %f\nup %f %f %f\n", eye->x,
                 eye->y, eye->z, centre->x, centre->y, centre->z, up->x, up->y, up->z);
        print_message(message_buffer);
    }
    set_camera(eye, centre, up);
}

// eye [at X Y Z] [centre X Y Z] [from X Y Z] [distance D] [up X Y Z | up
// AXIS]: from eye (0, 0, 8), centre 0, up y; from and distance put the eye
// at distance D along the unit direction from the origin.
int eye_action(CommandArgs &args)
{
    Vector eye = {0, 0, 8}, centre = {0, 0, 0}, up = {0, 1, 0}, from = {0, 0, 1};
    double distance = 8;
    bool from_mode = false;
    int k = 1;
    // Each keyword moves k past itself and its values: 4 words for a vector, 2 for a single value.
    // Nothing is applied until the whole line has been read, so an error leaves the camera as it
    // was.
    while (k <= args.nargs) {
        const char *w = args.words[k];
        if (match_prefix(w, "at")) {
            if (!eye_values(args, k, &eye))
                return 1;
            // `at` and `from`/`distance` are two ways to place the eye; whichever comes last on
            // the line wins.
            from_mode = false;
            k += 4;
        } else if (match_prefix(w, "centre") || match_prefix(w, "center")) {
            if (!eye_values(args, k, &centre))
                return 1;
            k += 4;
        } else if (match_prefix(w, "from")) {
            if (!eye_values(args, k, &from))
                return 1;
            double len = length_vector(&from);
            // A zero direction cannot be normalised and is left as it is.
            if (len > 0)
                mult_vector(&from, &from, 1 / len);
            from_mode = true;
            k += 4;
        } else if (match_prefix(w, "distance")) {
            if (k + 1 > args.nargs) {
                complain("!too few arguments");
                return 1;
            }
            // `eye distance 12` alone uses the starting direction (0, 0, 1) and puts the eye at
            // (0, 0, 12).
            distance = args.reals[k];
            from_mode = true;
            k += 2;
        } else if (match_prefix(w, "up")) {
            if (k + 1 > args.nargs) {
                complain("!too few arguments");
                return 1;
            }
            const char *value = args.words[k + 1];
            // A letter names an axis; anything else, such as a minus sign or digit, starts three
            // numbers. The test also keeps an empty word away from strchr, which would find the
            // terminating null.
            if (isalpha((unsigned char)value[0])) {
                if (!strchr("xyzXYZ", value[0])) {
                    snprintf(format_buffer, sizeof format_buffer,
                             "!unknown option `%c', should be one of: x y z X Y Z (use upper case for negative axis)",
                             value[0]);
                    complain(format_buffer);
                    return 1;
                }
                int c = tolower((unsigned char)value[0]);
                // Upper case is the negative axis: `up X` gives (-1, 0, 0).
                double s = isupper((unsigned char)value[0]) ? -1 : 1;
                set_vector(&up, c == 'x' ? s : 0, c == 'y' ? s : 0, c == 'z' ? s : 0);
                k += 2;
            } else {
                if (!eye_values(args, k, &up))
                    return 1;
                k += 4;
            }
        } else {
            complain_s("!unknown keyword `%s'", w);
            return 1;
        }
    }
    // The distance runs from the origin, not from the centre: `eye from 2 0 0 distance 5` gives
    // (5, 0, 0) whatever the centre is.
    if (from_mode)
        mult_vector(&eye, &from, distance);
    eye_apply(&eye, &centre, &up, args.nargs == 0);
    return 1;
}

// ---------------------------------------------------------------------------
// Projections
// ---------------------------------------------------------------------------

static bool stereo_owns_projection()
{
    // While one of these is on, the projection commands leave the matrix alone.
    return anaglyph_on || hardware_stereo_on;
}

static void set_camera_widgets_active(int active)
{
    // The widget pointers are null until the panel is built; make_camera_panel then sets the state
    // itself.
    if (!camera_panel_built)
        return;
    panel_widget_set_active(fov_slider, active);
    panel_widget_set_active(distance_slider, active);
    panel_widget_set_active(coupling_radio, active);
}

// With graphics and no stereo owning the projection: the cache stale,
// the perspective choice recorded, the view window current.
static bool perspective_ready()
{
    if (!graphics_enabled || stereo_owns_projection())
        return false;
    mark_projection_stale();
    camera_projection_kind = 2;
    view_window_make_current();
    return true;
}

void set_viewport_rotation(double degrees)
{
    if (!perspective_ready())
        return;
    // Only recorded here: set_perspective works it into the matrix the next time it builds one.
    viewport_rotation = degrees;
    print_message_f("viewport rotation set to %.2f degrees\n", viewport_rotation);
}

// Builds and loads a perspective projection and records its values for reapply_projection and the
// panel. `remember` also makes the angle the reference for the coupled sliders, which a mere
// reapplication must not do.
void set_perspective(double angle, double near_plane, double far_plane, int remember)
{
    if (!perspective_ready())
        return;
    projection_type = PROJECTION_PERSPECTIVE;
    // Larger angles are read as tenths of a degree: 450 becomes 45.
    if (angle > 179) {
        complain("`perspective' command now takes angle               in degrees, dividing angle by 10");
        angle /= 10;
    }
    sv::fov = angle;
    // A perspective matrix needs a near plane in front of the eye, so zero and negative distances
    // are refused before any matrix is built.
    if (near_plane <= 0) {
        complain_f("!absurd value of %f for near clipping plane distance (must be positive)", near_plane);
        return;
    }
    double aspect = window_aspect * sv::aspect * pixel_aspect.x / pixel_aspect.y;
    Mat4 p, persp;
    gl_mat_identity(p);
    // The rotation is combined with the projection rather than the modelview, so it turns the
    // finished picture and leaves the scene's own transform alone.
    if (viewport_rotation != 0)
        gl_mat_rotate(p, viewport_rotation, 0, 0, 1);
    gl_mat_perspective(persp, angle * pixel_aspect.y, aspect, near_plane, far_plane);
    mat4_multiply(p, p, persp);
    load_projection_matrix(p);
    projection_params.near_plane = near_plane;
    projection_params.far_plane = far_plane;
    projection_params.kind = 0;
    sv::dirty = 1;
    // Recorded after the angle has been converted to degrees, so that using it again does not
    // divide it a second time.
    last_perspective_angle = angle;
    last_perspective_near = near_plane;
    last_perspective_far = far_plane;
    if (sv::verbose >= 3) {
        // The angle is printed in tenths of a degree, so 45 appears as 450.
        snprintf(message_buffer, sizeof message_buffer, "using `perspective (%d, %f, %f, %f)'\n",
                 round_to_int(angle * 10), aspect, near_plane, far_plane);
        print_message(message_buffer);
    }
    if (remember)
        camera_memory_fov = angle;
    set_camera_widgets_active(1);
}

// perspective [ANGLE [NEAR [FAR]]]; perspective rotate DEGREES.  A value
// not given, or given as "-", is the last one used.
int perspective_action(CommandArgs &args)
{
    const char *w1 = args.words[1], *w2 = args.words[2], *w3 = args.words[3];
    if (match_prefix(w1, "rotate")) {
        set_viewport_rotation(args.reals[1]);
        return 1;
    }
    int count = args.nargs;
    // A dash keeps the earlier value while a later argument is given: `perspective - 2` changes
    // only the near plane.
    double angle = count >= 1 && strcmp(w1, "-") != 0 ? args.reals[0] : last_perspective_angle;
    double near_plane = count >= 2 && strcmp(w2, "-") != 0 ? args.reals[1] : last_perspective_near;
    double far_plane = count >= 3 && strcmp(w3, "-") != 0 ? args.reals[2] : last_perspective_far;
    set_perspective(angle, near_plane, far_plane, 1);
    return 1;
}

void set_ortho(double x, double y, double z, bool x_from_window)
{
    if (!graphics_enabled || stereo_owns_projection())
        return;
    view_window_make_current();
    camera_projection_kind = 1;
    // Copied before x is replaced below, because the request as given is what a reshape repeats.
    double given[3] = {x, y, z};
    if (x_from_window) {
        const WindowSlot &view = window_slots[VIEW_SLOT];
        // A window without height counts as square, which avoids dividing by zero. In a window of
        // 800 by 400, y 4 gives x 8.
        double ratio = view.height > 0 ? (double)view.width / view.height : 1.0;
        x = y * ratio;
    }
    if (x <= 0 || y <= 0 || z <= 0) {
        complain("!one or more absurd values given");
        return;
    }
    // Stored only once the values have passed the check, so a refused request does not replace the
    // one that a reshape repeats.
    last_ortho_from_window = x_from_window;
    memcpy(last_ortho_values, given, sizeof given);
    if (sv::verbose > 1) {
        print_message("setting to orthographic projection\n");
        snprintf(message_buffer, sizeof message_buffer,
                 "clipping planes x = (%f, %f), y = (%f, %f), z = (%f, %f)\n", -x, x, -y, y, -z, z);
        print_message(message_buffer);
    }
    projection_type = PROJECTION_ORTHOGRAPHIC;
    Mat4 p;
    gl_mat_ortho(p, -x * pixel_aspect.x, x * pixel_aspect.x, -y * pixel_aspect.y, y * pixel_aspect.y, -z, z);
    load_projection_matrix(p);
    projection_params.ortho_x = x;
    projection_params.ortho_y = y;
    projection_params.ortho_z = z;
    projection_params.kind = 1;
    // Field of view and distance coupling mean nothing in an orthographic view, so their widgets
    // are switched off; set_perspective switches them on again.
    set_camera_widgets_active(0);
    mark_projection_stale();
    sv::dirty = 1;
}

// ortho [X [Y [Z]]]: no value: y 4; one value: y; two: x and y; three:
// x, y and z.  x is y times the window's width / height unless given, z
// is 22 unless given.
int ortho_action(CommandArgs &args)
{
    const double *r = args.reals;
    int count = args.nargs;
    // A single value is the half height, but with two or more the first is the half width: `ortho
    // 5` sets y to 5, `ortho 6 5` sets x to 6 and y to 5.
    double y = count <= 0 ? ORTHO_HALF_HEIGHT : count == 1 ? r[0] : r[1];
    double x = count >= 2 ? r[0] : 0;
    double z = count >= 3 ? r[2] : ORTHO_HALF_DEPTH;
    set_ortho(x, y, z, count < 2);
    return 1;
}

// Rebuilds the projection last used from its stored request, so that it fits a changed window.
void reapply_projection()
{
    if (projection_type == PROJECTION_ORTHOGRAPHIC)
        set_ortho(last_ortho_values[0], last_ortho_values[1], last_ortho_values[2], last_ortho_from_window);
    else
        set_perspective(last_perspective_angle, last_perspective_near, last_perspective_far, 0);
}

// ---------------------------------------------------------------------------
// Camera page of the control panel
// ---------------------------------------------------------------------------

void camera_apply(int redraw)
{
    // The clipping planes lie 7 in front of and behind the origin: at distance 12 they are 5 and
    // 19. The angle is not remembered by this call because the pair is stored together at the end.
    set_perspective(sv::fov, sv::v_dist - 7, sv::v_dist + 7, 0);
    set_default_lookat();
    if (redraw) {
        sv::dirty = 1;
        redisplay_if_changed();
    }
    // Stored last, when both values are in effect: this pair is what the next coupled slider move
    // is measured from.
    camera_memory_fov = sv::fov;
    camera_memory_distance = sv::v_dist;
}

static double clamp(double v, double lo, double hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

void camera_fov_changed()
{
    if (camera_coupling == 2 && sv::fov != 0) {
        // Keeps field of view times distance constant, which roughly keeps the size of the
        // picture. From 60 degrees at 8 the product is 480, so 40 degrees moves the eye to 12.
        sv::v_dist = clamp(camera_memory_distance * camera_memory_fov / sv::fov, CAMERA_DISTANCE_MIN,
                           CAMERA_DISTANCE_MAX);
        // The other slider's variable was changed behind its back, so the panel has to be
        // refreshed to show it.
        panel_refresh();
    }
    camera_apply(1);
}

void camera_distance_changed()
{
    if (camera_coupling == 2 && sv::v_dist != 0) {
        // The same rule the other way: from 60 degrees at 8, a distance of 16 gives 30 degrees.
        sv::fov = clamp(camera_memory_fov * camera_memory_distance / sv::v_dist, CAMERA_FOV_MIN, CAMERA_FOV_MAX);
        panel_refresh();
    }
    camera_apply(1);
}

void camera_projection_choice(uint32_t, uint32_t *value)
{
    // Runs the typed commands, so the button goes through the same defaults: `ortho` takes its
    // standard size and `persp` the last perspective values.
    if (*value == 1)
        execute_command_text("ortho");
    else if (*value == 2)
        execute_command_text("persp");
}

void make_camera_panel()
{
    if (camera_panel_built)
        return;
    // Set before the widgets are made; set_camera_widgets_active at the end does nothing unless it
    // is already true.
    camera_panel_built = true;
    double x = CAMERA_PANEL_X, w = CAMERA_PANEL_WIDTH, y = CAMERA_PANEL_TOP;
    panel_label("Camera settings", CAMERA_PANEL_MASK, x, y - 10, w, 8);
    fov_slider = panel_slider(0x82, &sv::fov, nullptr, " FOV", camera_fov_changed, CAMERA_PANEL_MASK, x, y - 21, 9, w,
                              CAMERA_FOV_MIN, CAMERA_FOV_MAX);
    distance_slider = panel_slider(0x81, &sv::v_dist, nullptr, " Distance", camera_distance_changed,
                                   CAMERA_PANEL_MASK, x, y - 32, 9, w, CAMERA_DISTANCE_MIN, CAMERA_DISTANCE_MAX);
    coupling_radio = panel_radio(RADIO_ONE_OF, (uint32_t *)&camera_coupling, " Uncoupled| Coupled  ",
                                 CAMERA_PANEL_MASK, x, y - 52, 70, 16);
    // This radio button is not among the widgets that get switched off, so the way back from
    // orthographic to perspective stays open.
    panel_radio_sub(RADIO_ONE_OF, (uint32_t *)&camera_projection_kind, " Orthographic| Perspective",
                    camera_projection_choice, CAMERA_PANEL_MASK, 1, x + 76, y - 52, w - 76, 16);
    // The projection may have been changed before the panel existed, so the widgets take their
    // state from the present type.
    set_camera_widgets_active(projection_type == PROJECTION_PERSPECTIVE);
}
