// What the drawing pass needs of the window, view, text, texture, draw-style
// and surface modules of this folder, which are not built yet.  Each name
// has a weak placeholder in pending_hooks.cpp (a no-op, or the plain value);
// the module that builds one defines it for real and takes it out of there.
#pragma once

#include <cstdio>

// The window slots, the view's display and rotation and the 8x13 text come
// from their own modules.
#include "render/command_window.h"
#include "render/view_display.h"
#include "render/windows.h"

// Set while the knot is drawn with a 2-D texture.
extern int texture_enabled;

// The scene-draw function of `dfunc new`: each component by its style letters.
void draw_components_by_style();

// Sets `tube_radius` before every ring of a tube path.
void tube_radius_hook();

// Anaglyph stereo (render.h has its on flag): the saturation used while it
// is on and the grey levels of the left and right materials.
extern double anaglyph_saturation;
extern double anaglyph_left_grey;
extern double anaglyph_right_grey;
