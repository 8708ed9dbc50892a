// Services of drawing and the view that the link files and the colour
// command use.  Until their modules are built these are plain values here
// (weak definitions); a module that builds one takes its entry out of here.
#pragma once

#include "model/vector.h"

// What the knot drawing pass draws: bit 1 smooth tubes (s), 2 cylinders
// (c), 8 lines (l), ...; 0x800 the four-dimensional mode.
extern int knot_drawing_mode;
// The view rotation, 16 doubles in column order.
extern double view_rotation[16];
// Knot-space point to window coordinates (x, y, depth).
void project_point(Vector *out, const Vector *in);
