// Field lines (letter F of the drawing mode).  Not built yet: no field
// lines are drawn.
#include "extras/extras.h"

void draw_field_lines() {}

void field_reset() {}
