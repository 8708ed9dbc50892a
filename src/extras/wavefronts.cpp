// Sound wavefronts (letter w of the drawing mode).  Not built yet: none is
// drawn.
#include "extras/extras.h"

void draw_wavefronts() {}

void wavefront_reset() {}
