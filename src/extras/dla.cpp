// Diffusion-limited aggregation.  Not built yet: there is no aggregate to
// draw.
#include "extras/extras.h"

int dla_on = 0;

void draw_dla() {}

void dla_reset() {}
