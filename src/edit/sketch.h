// Sketch mode (interaction mode 2) and the placement of sketched beads.
//
// Sketch mode looks down the z axis; every click, and every stretch of
// mouse travel while a button is held, lays a bead on the mouse ray at the
// height z = +alpha (over, side 1) or -alpha (under, side 0).  Where the
// new edge crosses strands already there in the xy projection, the beads
// around the crossing are lifted above (or lowered below) the crossed
// strands by c = 1.1 x `close`, and the side flips, so one stroke
// alternates over and under.  Beads that would come closer than `close` to
// another strand are withdrawn again.
//
// The component being sketched is the last component of the link; it is
// open while it grows:
//
//   first ... B=N-2 ... A? -- N   (N the bead just appended, B the one
//                                   before it, A the one before B)
#pragma once

#include "model/vector.h"

struct CommandArgs;

// 1 from `sketch` until finish_sketch; the panel's buttons refuse to act
// while it is 0.
extern int sketching;
// Beads of the component being sketched; 0: the next bead starts a new one.
extern int sketch_bead_count;
// 1 over (z = +alpha), 0 under (z = -alpha).
extern int sketch_side;
// Mouse travel in pixels after which a held button lays the next bead
// (the Sketch page's "threshold", 4 to 80).
extern int sketch_bead_spacing;
// Window point of the last bead laid by sketch_new_bead.
extern int sketch_last_bead_point[2];
// The panel's " enable auto splitting" option.
extern int sketch_auto_split;
// Shown backdrop image, and the panel's copy of it.
extern int backdrop_shown;
extern int backdrop_button_state;
// Set by Delete all: finish_sketch resets the view rotation.
extern int sketch_view_reset;
// The z factor of the Main page's flatten button.
extern double flatten_factor;

// Two clicks closer than this (window pixels) lay one bead.
constexpr double SKETCH_MIN_BEAD_DISTANCE = 10.2;
constexpr int SKETCH_DEFAULT_SPACING = 80;
// The heights of the crossings: c = SKETCH_LIFT_FACTOR x `close`.
constexpr double SKETCH_LIFT_FACTOR = 1.1;

// The `sketch` command (also run on entering the Sketch page).
void sketch_command();
int sketch_action(CommandArgs &args);
// Ends sketch mode (the Finish button, or leaving the Sketch page).
void finish_sketch();
// Ends the component being sketched, open (0) or closed (1).
void sketch_end_component(int closed);
void sketch_delete_all();
void sketch_delete_last_bead();
void sketch_toggle_backdrop();
void sketch_toggle_hidden();
// Start-up and the program reset.
void init_sketch_settings();

// GLUT callbacks of mode 2.
void sketch_mouse(int button, int state, int x, int y);
void sketch_motion(int x, int y);
void sketch_keyboard(unsigned char key, int x, int y);
void sketch_special_key(int key, int x, int y);

// The mouse ray of the window point met with the plane z = depth.
void window_to_world_at_depth(int x, int y, Vector *point, double depth);
// The consistency check of the rings (only with `Debug` on).
void check_sketch_tables(const char *label);

// Appends a bead for the window point and places it; returns the side of
// the next bead.
int sketch_new_bead(int side, int x, int y);
// Places the bead just appended (the last bead of the last component) on
// the mouse ray of the window point; nothing without graphics.
int place_bead(int side, int x, int y);
// The mouse ray that place_bead follows (mouse_to_world_ray; tests put
// their own view here).
extern void (*sketch_mouse_ray)(int x, int y, Vector *point, Vector *direction);
// The same on the ray of point and unit direction (the window-free core).
int place_bead_on_ray(int side, const Vector &point, const Vector &direction);
