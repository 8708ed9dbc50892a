// The camera of the view window, its projection, and the cached matrices
// through which every subsystem converts between knot space and window
// coordinates.
//
// The modelview matrix of a frame is the camera's look-at matrix times the
// view transform of the display (translation, `view_rotation`, scale).
// `projection_cache` holds that product with the projection and viewport;
// code that changes any of them marks the cache stale (state 1:
// recompose from the camera and the view transform; state 2: read the
// current modelview as it is), and the conversions refresh it first.
// Window coordinates are GL's: x to the right, y up from the bottom of
// the viewport, depth 0 at the near plane and 1 at the far plane.
// Matrices are 16 doubles in column order (Mat4 of model/vector.h).
#pragma once

#include <cstdint>

#include "common/common.h"
#include "model/vector.h"

constexpr int PROJECTION_PERSPECTIVE = 2;
constexpr int PROJECTION_ORTHOGRAPHIC = 1;

// The cached matrices; their state is projection_cache_state (0 valid,
// 1 and 2 stale as above).
struct ProjectionCache {
    Mat4 modelview;
    Mat4 projection;
    int viewport[4];
};

struct ProjectionParams {
    double near_plane, far_plane;
    double ortho_x, ortho_y, ortho_z;
    double frustum_left, frustum_right, frustum_top, frustum_bottom, frustum_near, frustum_far;
    int kind;  // 0 perspective, 1 orthographic, 2 stereo frustum
};

struct FlyState {
    int method;        // 1 warp, 2 follow a component, 3 paths
    int look_method;
    int component;
    double period;
    double start;
    Vector *paths[3];  // eye, centre, up point
    int path_length[3];
};

struct BlinkState {
    char **lines;
    int capacity;
    int count;
    int index;
    int mode;      // 0 up, 1 down, 2 updown
    int reverse;
    int stop_index;
    double interval;
    int blinking;
};

extern Mat4 lookat_matrix;
extern ProjectionCache projection_cache;
extern int projection_cache_state;
extern int projection_type;
extern double last_perspective_angle, last_perspective_near, last_perspective_far;
extern double viewport_rotation;
extern ProjectionParams projection_params;
extern int camera_coupling;
extern int camera_projection_kind;
extern double camera_memory_fov, camera_memory_distance;
extern FlyState fly_state;
extern BlinkState blink_state;

// ---------------------------------------------------------------------------
// Projection helpers
// ---------------------------------------------------------------------------

void project_point(double *out, const double *in);
void project_point(Vector *out, const Vector *in);
void unproject_point(double *out, const double *in);
void unproject_point_camera(double *out, const double *in);
void update_projection_cache();
inline void mark_projection_stale() { projection_cache_state = 1; }
// Loads a projection matrix into GL (the view window's) and keeps a copy
// for the conversions.
void load_projection_matrix(const Mat4 m);
// Sets the view window's GL viewport and keeps a copy.
void set_view_viewport(int x, int y, int w, int h);

// ---------------------------------------------------------------------------
// Camera and projection
// ---------------------------------------------------------------------------

// The camera at eye looking at centre with y up; `v-dist` becomes the
// eye's z.  Refused when the two coincide.
void set_lookat(const Vector *eye, const Vector *centre);
// The default camera: the eye at (0, 0, `v-dist`) looking at the origin.
void set_default_lookat();
void reapply_projection();
// Points the camera from eye at centre with that up direction (refused
// when up is parallel to the view); the cache is marked stale always.
void set_camera(const Vector *eye, const Vector *centre, const Vector *up);
// `eye`'s camera: printed first when print is true or `Debug` is on.
void eye_apply(const Vector *eye, const Vector *centre, const Vector *up, bool print);
// The perspective projection (angle in degrees, above 179 taken as
// tenths); with remember the camera panel keeps the angle.  Nothing
// without graphics or while stereo owns the projection.
void set_perspective(double angle, double near_plane, double far_plane, int remember);
// Turns the projection about the viewing axis from the next projection on.
void set_viewport_rotation(double degrees);
// The orthographic projection of half-sizes x, y and z; with
// x_from_window the half-width is y times the window's width / height.
void set_ortho(double x, double y, double z, bool x_from_window);
// Half-height and half-depth of `ortho` when not given.
constexpr double ORTHO_HALF_HEIGHT = 4;
constexpr double ORTHO_HALF_DEPTH = 22;

// The camera page of the control panel and its callbacks.
void make_camera_panel();
void camera_fov_changed();
void camera_distance_changed();
void camera_projection_choice(uint32_t previous, uint32_t *value);
void camera_apply(int redraw);

// ---------------------------------------------------------------------------
// Flying, projecting components, blinking
// ---------------------------------------------------------------------------

// `fly`: the look method (1 the checked camera, 2 the plain matrix); the
// three components of the link as the paths of the eye, the centre and the
// up point; following a component (below 0 stops flying); the warping
// link; and starting with a period in seconds.
void fly_set_look_method(int method);
void fly_paths_init();
void fly_follow(int component);
void fly_warp();
void fly_start(double period);
void fly_step();
// Turns every bead p of components lo..hi into (p.u, p.v, p.d).
void project_components(int lo, int hi, const Vector *u, const Vector *v, const Vector *d);
// Turns components lo..hi so that the unit direction points at the
// viewer, in a frame turned at random when random_turn is set; saves an
// undo point first.
void project_in_direction(const Vector *direction, int lo, int hi, bool random_turn);
void reset_blink();

int lookat_action(CommandArgs &args);
int eye_action(CommandArgs &args);
int perspective_action(CommandArgs &args);
int ortho_action(CommandArgs &args);
int fly_action(CommandArgs &args);
int project_action(CommandArgs &args);
int blink_action(CommandArgs &args);
