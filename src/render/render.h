// Drawing, windows and views.
//
// The windows (window slots, the view window's frame, the camera and the
// Command Window's text) are declared in their own headers, included here.
#pragma once

#include <cstdint>

#include "model/vector.h"
#include "render/camera.h"
#include "render/command_window.h"
#include "render/view_display.h"
#include "render/windows.h"

// The Command Window's text output; every message ends here when graphics
// are on and the window exists.
int command_window_available();
void command_window_print(const char *text);

// GLUT's elapsed time, once GLUT has been initialised.
int glut_clock_available();
int glut_elapsed_milliseconds();

// Makes the view window current and waits for GL to finish.
void gl_finish_view_window();
// The cosine and sine of the tube cross-section table at index i.
void tube_trig_value(int i, double *c, double *s);

// GLinfo's report with graphics; glmatrix's matrices.
void gl_info_report(int nargs, const char *word1);
void gl_print_matrices();

// Display switches that conditions read: anaglyph stereo, the
// accumulation buffer, and the idle command line (none when no idle
// command is set).
extern int anaglyph_on;
extern int accbuffer_on;
extern char *idle_command;

// Per-component drawing switches: each component's radius, or its ncur and
// nseg, replace the settings while its tube is drawn.
extern int per_component_radius;
extern int per_component_resolution;
// Limits of tube segments per edge and of tube sides.
extern int max_ncur;
extern int max_nseg;
constexpr int MAX_NCUR_AT_START = 60;
constexpr int MAX_NSEG_AT_START = 40;

// Installs the input and idle callbacks of an interaction mode.
void set_interaction_mode(int mode);

// The view's projection for code that projects beads (the crossings of the
// "view" projection): window coordinates (x, y, depth) of a knot-space
// point with the cached matrices, refreshed first while
// projection_cache_state is non-zero.
extern int projection_cache_state;
void update_projection_cache();
void project_point(Vector *out, const Vector *in);
// What the knot drawing pass draws (bit 1 smooth tubes, 2 cylinders, 16
// beads, 32 large beads).
extern uint32_t knot_drawing_mode;
