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

// Display switches that conditions read: anaglyph stereo, the
// accumulation buffer, and the idle command line (none when no idle
// command is set).
extern int anaglyph_on;
extern int accbuffer_on;
extern char *idle_command;

// Installs the input and idle callbacks of an interaction mode.
void set_interaction_mode(int mode);

// The view's projection for code that projects beads (the crossings of the
// "view" projection): window coordinates (x, y, depth) of a knot-space
// point with the cached matrices, refreshed first while
// projection_cache_state is non-zero.
extern int projection_cache_state;
void update_projection_cache();
void project_point(Vector *out, const Vector *in);
