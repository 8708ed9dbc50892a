// What the drawing pass needs of the extras (field lines, wavefronts, the
// utility sphere, shaders, the special displays), until they are built:
// weak placeholders in drawing_hooks.cpp.
#pragma once

#include <cstdio>

#include "model/vector.h"

// Letters F and w of the drawing mode.
void draw_field_lines();
void draw_wavefronts();
// True when the point lies inside the utility sphere.
bool point_in_utility_sphere(const Vector *p);
// Passes the view's z axis to the current emit_normal slot.
void emit_view_normal();
// While a shader is in use, sets its per-bead uniform.
void set_bead_shader_uniforms(int bead);
// Multiplies the current GL matrix by the frame (x, y, z axes as columns).
void mult_matrix_frame(const Vector *x, const Vector *y, const Vector *z);

// Set while beads are drawn through the bead shader.
extern int bead_shader_on;
// Bit set of the special displays (0x40: the energy display).
extern int special_mode;
// Line width of the line drawing mode (the `3doptions` line option).
extern double line_width_setting;
// The sphere output file of the utility sphere, when open.
extern FILE *sphere_output_file;
