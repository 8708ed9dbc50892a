// What the windows and the view display use of the interaction modes,
// the lights, stereo and the accumulation buffer, whose modules are built
// elsewhere in this folder.  Each name has a weak placeholder in
// render_hooks.cpp (a no-op or the plain value); the module that builds it
// defines it for real.
#pragma once

#include "model/vector.h"
#include "render/render.h"

// The current interaction mode (set_interaction_mode is in render.h).
extern int interaction_mode;

// The GL lights' defaults (start-up).
void init_lighting();

// Stereo (anaglyph_on is in render.h): the stereo geometry for a window
// size, the stereo frame drawers and the stereo camera.
void stereo_setup(int w, int h);
void display_stereo();
void display_sidebyside();
void stereo_set_camera(const Vector *eye, const Vector *direction, const Vector *up);

// The per-frame step of the accumulation buffer (accbuffer_on is in
// render.h).
void accbuffer_frame();
