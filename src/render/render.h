// Drawing, windows and views.
//
// The link is drawn by one pass, `draw_knot`, that walks the components
// and emits smooth tubes, cylinders and end caps through the swappable
// table of drawing functions (so that exports reuse exactly this pass),
// and beads, points, lines and markers through GL, lit with the thirteen
// materials.  Without graphics nothing reaches GL: the table holds the
// "nothing" mode and every GL drawer returns at once.
//
// Modules
//   draw_knot.h          the pass, the dirt test, the scene choice, clrfun,
//                        dbuffer, nonprop, parsave, fitting, the icosphere
//   drawing_functions.h  the table of ten emitters and its 43 modes, `draw`
//   tube_frames.h        the tube path, its rings and trig tables, arrows
//   breakup.h            quad deformations of the broken modes, `breakup`
//   primitives.h         cylinders, mitred cylinders, end caps, markers,
//                        `arrows`, `head`
//   materials.h          the material slots and their commands
//   colour_function.h    hue to colour, `cmode`
//   drawing_mode.h       `mode`
//   gl_state.h           zfunction, blendfunction, backface, zbuffer,
//                        shade model, silhouettes
//   fog.h                `fog`
//   lights.h             the GL lights, `light`, `gloption`
//   modes.h              interaction modes, `idlefunc`, `moire`
//   draw_commands.h      the command handlers
//
// The windows (window slots, the view window's frame, the camera and the
// Command Window's text) are declared in their own headers, included here.
#pragma once

#include <cstdint>

#include "model/vector.h"
#include "render/camera.h"
#include "render/colour_function.h"
#include "render/command_window.h"
#include "render/draw_knot.h"
#include "render/drawing_functions.h"
#include "render/lights.h"
#include "render/materials.h"
#include "render/modes.h"
#include "render/primitives.h"
#include "render/tube_frames.h"
#include "render/view_display.h"
#include "render/windows.h"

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

// Display switches that conditions read: anaglyph stereo and the
// accumulation buffer (the idle command line is in modes.h).
extern int anaglyph_on;
extern int accbuffer_on;

// What the relaxation step calls of the windows, the fly and the rotors
// (weak placeholders in relaxation_stubs.cpp until they are built): makes
// the window of the slot current; the fly and the rotors are on.
void make_window_current(int slot);
extern int flying_on;
extern int rotors_on;
void step_rotors();
