// The drawing of the four-dimensional object (letter h of the drawing mode)
// and its display options (`4doptions`).  Not built yet: there is no object
// to draw and the options are not kept.
#include "tools/tools.h"

int fourd_drawing_mode = 0;

void draw_4d_object() {}

void fourd_set_axis_labels(const char *, const char *, const char *, const char *) {}

void fourd_set_display_style(const char *) {}

int fourd_spun_movie = 0;

void draw_spin_plane() {}
