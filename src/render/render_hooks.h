// What the windows, the view display and the Command Window use of the
// drawing pass, materials, interaction modes, stereo and the accumulation
// buffer, whose modules are built elsewhere in this folder.  Each name has
// a weak placeholder in render_hooks.cpp (a no-op or the plain value); the
// module that builds it defines it for real.
#pragma once

#include "model/vector.h"

// The drawing pass: the dirt test, the scene-draw function chosen by
// `dfunc` and its default, and the state the display reads.
int check_for_dirt();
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
// The outline pass of the view display: the scene again as thick black
// back-face lines, while its flag is set.
extern int silhouette_on;
void draw_silhouette();

// Interaction modes.
extern int interaction_mode;
void set_interaction_mode(int mode);

// Stereo: anaglyph on, the stereo geometry for a window size, the stereo
// frame drawers and the stereo camera.
extern int anaglyph_on;
void stereo_setup(int w, int h);
void display_stereo();
void display_sidebyside();
void stereo_set_camera(const Vector *eye, const Vector *direction, const Vector *up);

// The accumulation buffer: on flag and the per-frame step.
extern int accbuffer_on;
void accbuffer_frame();
