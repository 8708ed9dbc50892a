// Display switches owned by the stereo and accumulation-buffer modules.
// These definitions are weak placeholders (off) that the owning modules'
// definitions replace.
#include "render/render.h"

[[gnu::weak]] int anaglyph_on = 0;
[[gnu::weak]] int accbuffer_on = 0;
