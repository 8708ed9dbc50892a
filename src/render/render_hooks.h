// What the windows, the view display and the Command Window use of the
// drawing pass, materials, interaction modes, stereo and the accumulation
// buffer, whose modules are built elsewhere in this folder.  Each name has
// a weak placeholder in render_hooks.cpp (a no-op or the plain value); the
// module that builds it defines it for real.
#pragma once

#include "model/vector.h"
#include "render/render.h"
#include "render/startup_services.h"

// The drawing pass: the scene-draw function chosen by `dfunc` and its
// default, and the state the display reads (the dirt test is declared in
// render/startup_services.h).
extern void (*scene_draw_function)();
void draw_knot();
extern double nonprop_scale[3];
extern int clear_mask;
extern int double_buffered;
void set_background_colour(int packed);
// Exposures of `dfunc glowing` (2 to 222).
extern int glowing_exposure_count;
// glColor of a packed colour (red in bits 0-7, alpha in 24-31).
void set_packed_colour(int packed);
// GL state commands and the set-up of materials and lights.
void blendfunction_command(const char *source, const char *destination, int count);
void zbuffer_command(int on);
void init_materials();
void init_lighting();
// The outline pass of the view display: the scene again as thick black
// back-face lines, while its flag is set.
extern int silhouette_on;
void draw_silhouette();

// The current interaction mode (set_interaction_mode is in render.h).
extern int interaction_mode;

// Stereo (anaglyph_on is in render.h): the stereo geometry for a window
// size, the stereo frame drawers and the stereo camera.
void stereo_setup(int w, int h);
void display_stereo();
void display_sidebyside();
void stereo_set_camera(const Vector *eye, const Vector *direction, const Vector *up);

// The per-frame step of the accumulation buffer (accbuffer_on is in
// render.h).
void accbuffer_frame();
