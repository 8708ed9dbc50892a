// The mouse trackball: turning, panning and zooming the view with the
// mouse in the view window.
//
// A left drag turns the view, a middle drag pans it and a right drag
// scales it; with the left button, Shift stands for the right button,
// Ctrl or Alt for the middle one (Shift with Ctrl is the left button
// again).  Free turns follow a virtual sphere under the pointer; while an
// edit-mode key is held (`trackball_constrain`) a horizontal drag turns
// about one axis fixed in the knot (mode 1) or on the screen (mode 2).
//
// The scale and the x and y translation are reached through
// `trackball_target` (the settings `scale`, `trx`, `try`, or the equation
// box's own view); the turns change `view_rotation`.  `trackmouse` allows
// or forbids each motion and the whole trackball.
//
// Positions are window pixels as GLUT gives them (y downwards).
#pragma once

#include <cstdint>

extern uint8_t trackmouse_enabled;
extern uint8_t trackmouse_rotate;
extern uint8_t trackmouse_translate;
extern uint8_t trackmouse_scale;

// What the present drag changes.
enum TrackballDrag { TRACKBALL_ROTATE = 0, TRACKBALL_SCALE = 1, TRACKBALL_TRANSLATE = 2, TRACKBALL_NONE = 4 };
extern int trackball_drag_kind;

// The scale target, the x target and the y target.
extern double *trackball_target[3];

// Mode 0 free sphere, 1 about an axis of the knot, 2 about an axis of the
// screen; the axis is a unit coordinate vector.
struct TrackballConstraint {
    int mode;
    double axis[3];
};
extern TrackballConstraint trackball_constraint;

// 1 while a press that a text object took is held.
extern uint8_t txt_click_active;
// GLUT state (0 down, 1 up) of the last press or release the trackball saw.
extern int mouse_button_state;
// Reads the keyboard modifiers of the present mouse event (glutGetModifiers;
// tests put their own routine here).
extern int (*trackball_get_modifiers)();

void trackball_set_target(double *scale, double *x, double *y);
// All four `trackmouse` flags back to 1.
void trackball_permissions_reset();
// Constraint mode 0, 1 or 2 about coordinate axis 0, 1 or 2.
void trackball_constrain(int mode, int axis);
// Records a scale drag's start values; the drag kind and cursor are the
// caller's.
void trackball_scale_begin(int x, int y);
// The press handling of the mouse callback without its checks: no
// permission tests, no remapped buttons, no text objects, no constraint
// reset; a release only restores the cursor.
void trackball_mouse_basic(int button, int state, int x, int y);
// The sphere drag applied to a matrix of the caller's (16 doubles, column
// order), about the window point (centre_x, centre_y), y from the top.
void trackball_matrix_begin(double centre_x, double centre_y, double *matrix, int button, int state, int x, int y);
void trackball_matrix_drag(int x, int y);

// GLUT mouse and motion callbacks of the view window.
void trackball_mouse_callback(int button, int state, int x, int y);
void trackball_motion_callback(int x, int y);
