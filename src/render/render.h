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
//   textures.h           `enable`, `disable`, `scissor`, `texture`, and
//                        the texture makers
//   noise.h              the gradient-noise 3-D texture of the shaders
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
#include "render/noise.h"
#include "render/primitives.h"
#include "render/textures.h"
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

// ---------------------------------------------------------------------------
// Modules not built yet
// ---------------------------------------------------------------------------
//
// Each has one source file named after it, holding the placeholders that
// the rest of the program calls: switches off, routines that do nothing or
// draw the plain way.  The module's own code replaces its file's
// placeholders.

// Stereo and anaglyph (stereo.cpp).  anaglyph_on is read by conditions;
// the saturation used while it is on, the grey levels of the left and
// right materials, the stereo geometry for a window size, the stereo frame
// drawers and the stereo camera.
extern int anaglyph_on;
extern double anaglyph_saturation;
extern double anaglyph_left_grey;
extern double anaglyph_right_grey;
void stereo_setup(int w, int h);
void display_stereo();
void display_sidebyside();
void stereo_set_camera(const Vector *eye, const Vector *direction, const Vector *up);

// The accumulation buffer (accbuffer.cpp): its switch, read by conditions,
// and its per-frame step.
extern int accbuffer_on;
void accbuffer_frame();

// Rotors and component draw styles (rotors.cpp): the rotors are on and
// turn each relaxation step; the scene-draw function of `dfunc new` draws
// each component by its style letters.
extern int rotors_on;
void step_rotors();
void draw_components_by_style();

// The function language and surfaces (function_language.cpp): sets
// `tube_radius` before every ring of a tube path.
void tube_radius_hook();

// The mouse trackball (trackball.cpp): points the trackball's scale and x,
// y translation at three doubles; the mouse callbacks of the viewing and
// relaxation modes.
void trackball_set_target(double *scale, double *x, double *y);
void trackball_mouse_callback(int button, int state, int x, int y);
void trackball_motion_callback(int x, int y);
