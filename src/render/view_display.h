// The view window's frame and the orientation of the picture.
//
// The displayed position of a knot point p is T . R . S . p, inside the
// camera's look-at matrix: T the translation (trx, try, trz), R the
// rotation `view_rotation` and S the scale (scale times the three
// non-proportional factors).  `view_rotation` is a column-major GL matrix;
// rows 0, 1 and 2 of its upper 3 by 3 block are the knot-space vectors
// that appear pointing right, up and towards the viewer.  Turns about the
// knot's own axes (rotate x, y, z, r) multiply on the right, turns about
// the screen's axes (rotate i, j, k) on the left.  Angles are in degrees
// times `rotation_angle_unit`.
#pragma once

#include "common/common.h"
#include "model/drawing_state.h"
#include "model/vector.h"
#include "export/export.h"

constexpr int VIEW_PRESET_COUNT = 24;

extern double identity_matrix[16];
extern const char *const view_presets[VIEW_PRESET_COUNT];
extern char *live_code_text[2];
extern int clear_next_frame;
extern uint8_t view_transform_off;
extern int frame_locdirty;
extern int triptych_value;

// Both view matrices back to the identity (start-up).
void view_rotation_init();

void display_view_window();
// The scene of a frame in the view transform, then the overlays, without
// clearing or swapping (the frame and `imtile`'s tiles).
void draw_view_scene();
// One tile of `imtile`: cleared, then the scene.
void draw_tile_scene();
// The view's projection as the tile kit takes it.
void view_tile_projection(TileProjection *projection);
void display_glowing();

// The view changed: the projection cache stale and the view dirty.
void mark_view_changed();

// The axes of a turn: the knot's own x, y, z or a random axis, or the
// screen's x, y, z (`rotate i`, `j`, `k`).
enum TurnAxis { TURN_KNOT_X, TURN_KNOT_Y, TURN_KNOT_Z, TURN_RANDOM, TURN_SCREEN_X, TURN_SCREEN_Y, TURN_SCREEN_Z };
// Turns the view by angle (times `rotation_angle_unit`); needs graphics.
void rotate_turn(TurnAxis axis, double angle);
// The identity rotation.
void rotate_home();
// Preset n (0 .. VIEW_PRESET_COUNT - 1) of `view_presets`.
void rotate_preset(int n);
enum UpAxis { UP_X, UP_Y, UP_Z };
// Turns the view so that the direction (x, y, z) points at the viewer
// with the knot's up axis pointing up; needs graphics and a direction.
void rotate_to_direction(double x, double y, double z, UpAxis up);
// The right and up vectors of two axis letters (x y z, upper case the
// negative axis), or false after the complaint.
bool view_axes_from_letters(const char *letters, Vector *right, Vector *up);
// The rotation that shows right pointing right and up pointing up.
void set_view_axes(const Vector *right, const Vector *up);
// Bakes the rotation into the beads (the picture stays).
void rotate_fix();
// rotate_fix, then the identity rotation.
void rotate_fix_and_home();

// `viewmatrix`: the rotation's rows with right, up and right x up; the
// rotation as Euler-angle `rotate` lines (with rebuild also rebuilt from
// them); its rows as a comment and a `viewmatrix` line; that line after
// the drawing parameters.
void viewmatrix_set(const Vector *right, const Vector *up);
void viewmatrix_print_euler(bool rebuild);
void viewmatrix_print();
void viewmatrix_print_parameters();
void triptych_command(int n);
void set_live_code_text(char *buffer);
void set_live_code_extra(char *buffer);

int rotate_action(CommandArgs &args);
int viewmatrix_action(CommandArgs &args);
int triptych_action(CommandArgs &args);
