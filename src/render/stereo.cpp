// Stereo and anaglyph.  Not built yet: stereo is off; its frame drawers and
// camera are placeholders that draw and change nothing, and the anaglyph
// values stand at their start values.
#include "render/render.h"

int anaglyph_on = 0;
double anaglyph_saturation = 0.29;
double anaglyph_left_grey = 1.0;
double anaglyph_right_grey = 1.0;

void stereo_setup(int, int) {}

void display_stereo() {}

void display_sidebyside() {}

void stereo_set_camera(const Vector *, const Vector *, const Vector *) {}
