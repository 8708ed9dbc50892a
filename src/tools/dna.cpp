// The `dna` command and the triad display (letter T of the drawing mode).
// Not built yet: there are no triads to draw.
#include "tools/tools.h"

void dna_draw_triads() {}

void dna_reset() {}
