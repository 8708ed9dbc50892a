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

void set_lookat(int spare, int given, double ex, double ey, double ez, double cx, double cy, double cz);
void reapply_projection();
void lookat_command(const double *values);
// `eye` with its keywords; returns 0 when refused.
int eye_command(CommandArgs &args);
void perspective_command(int remember, int count, const char *w1, const char *w2, const char *w3, double angle,
                         double near_plane, double far_plane);
void ortho_command(int count, double x, double y, double z);

// The camera page of the control panel and its callbacks.
void make_camera_panel();
void camera_fov_changed();
void camera_distance_changed();
void camera_projection_choice(int *value);
void camera_apply(int redraw);

// ---------------------------------------------------------------------------
// Flying, projecting components, blinking
// ---------------------------------------------------------------------------

void fly_command(const char *word1, int word2_int, int count, double value1);
void fly_step();
// The relaxation flies the view a step each step while set; the flying
// front end that sets it is not built yet (0, a placeholder).
extern int flying_on;
// Turns every bead p of components lo..hi into (p.u, p.v, p.d).
void project_components(int lo, int hi, const Vector *u, const Vector *v, const Vector *d);
int project_command(CommandArgs &args);
int blink_command(CommandArgs &args);
void reset_blink();

int lookat_action(CommandArgs &args);
int eye_action(CommandArgs &args);
int perspective_action(CommandArgs &args);
int ortho_action(CommandArgs &args);
int fly_action(CommandArgs &args);
int project_action(CommandArgs &args);
int blink_action(CommandArgs &args);
