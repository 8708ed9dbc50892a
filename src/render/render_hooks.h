// What the windows and the view display use of stereo and the
// accumulation buffer, whose modules are built elsewhere in this folder.
// Each name has a weak placeholder in render_hooks.cpp (a no-op or the
// plain value); the module that builds it defines it for real.  The
// interaction modes and the lights are in modes.h and lights.h.
#pragma once

#include "model/vector.h"
#include "render/render.h"

#include "render/lights.h"
#include "render/modes.h"

// Stereo (anaglyph_on is in render.h): the stereo geometry for a window
// size, the stereo frame drawers and the stereo camera.
void stereo_setup(int w, int h);
void display_stereo();
void display_sidebyside();
void stereo_set_camera(const Vector *eye, const Vector *direction, const Vector *up);

// The per-frame step of the accumulation buffer (accbuffer_on is in
// render.h).
void accbuffer_frame();
