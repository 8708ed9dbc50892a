// The drawing of the DNA looping search's geometry.  Not built yet: there is
// no geometry to draw, and the draw mode keeps its start value.
#include "tools/tools.h"

int ldna_draw_mode = 1;

void ldna_write_guipref(FILE *) {}

void ldna_draw_empty() {}

void ldna_draw_geometry() {}

int ldna_draw_state = 0;
