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
void display_glowing();

int rotate_command(CommandArgs &args);
void rotate_view(const char *word, int count, double angle);
void rotate_dir(int up_letter, int count, double x, double y, double z);
void set_view_axes(const char *word);
void rotate_fix();
void viewmatrix_command(const char *word, int count, double a, double b, double c, double d, double e, double f);
void triptych_command(int n);
void set_live_code_text(char *buffer);
void set_live_code_extra(char *buffer);

int viewmatrix_action(CommandArgs &args);
int triptych_action(CommandArgs &args);
