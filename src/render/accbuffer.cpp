// The accumulation buffer.  Not built yet: it is off and its per-frame step
// does nothing.
#include "render/render.h"

int accbuffer_on = 0;

void accbuffer_frame() {}
