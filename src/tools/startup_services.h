// Services of the specialist tools that start-up and the GUI preferences
// use.  Until their modules are built the routines are silent no-ops; a
// module that builds one takes its entry out of here.
#pragma once

#include <cstdio>

// Bit set of the DNA-looping search display (1 at start).
extern int ldna_draw_mode;

// The four axis labels of the four-dimensional view.
void fourd_set_axis_labels(const char *x, const char *y, const char *z, const char *w);
// The 4-D to 3-D projection modes.
constexpr int FOURD_ORTHOGRAPHIC = 1;
constexpr int FOURD_PERSPECTIVE = 2;
constexpr int FOURD_HOPF = 4;
constexpr int FOURD_TEST = 8;
// Installs the projection of the mode (any mode other than those four is
// a perspective one).
void fourd_select_projection(int mode);
// Writes "dna draw N" when the DNA draw mode is not 1.
void ldna_write_guipref(FILE *stream);
// Writes the Nexalon tool's preference lines that differ from the defaults.
void tsolver_write_guipref(FILE *stream);
// The Nexalon tool's preferences: its zoo size and zoo mode, the zoo
// knot scale and tube radius, and the 3-D reaction-path switch.
void tsolver_set_zoo_preference(int size, int mode);
void tsolver_set_tube_preference(double scale, double radius);
void tsolver_set_3d_rpath_preference(int choice);
