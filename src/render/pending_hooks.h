// What the drawing pass needs of the window, view, text, texture, draw-style
// and surface modules of this folder, which are not built yet.  Each name
// has a weak placeholder in pending_hooks.cpp (a no-op, or the plain value);
// the module that builds one defines it for real and takes it out of there.
#pragma once

#include <cstdio>

// Window slots: makes the view window (slot 0) the current GLUT window.
void view_window_make_current();
// Sets `dirty` and posts a redisplay of the view window when it is open.
void redisplay_view();
// Posts a redisplay of the current window.
void post_redisplay();

// The view window's display callbacks: the normal frame and the glowing one.
void display_view_window();
void display_glowing();
// The view rotation, 16 doubles in column order (identity at start).
extern double view_rotation[16];

// The 8x13 bitmap text at a raster position.
void draw_text_8x13(const char *text, double x, double y, double z);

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
