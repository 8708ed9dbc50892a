// Display switches owned by the stereo, accumulation-buffer and
// interaction-mode modules.  These definitions are weak placeholders
// (off, no idle command) that the owning modules' definitions replace.
#include "render/render.h"

[[gnu::weak]] int anaglyph_on = 0;
[[gnu::weak]] int accbuffer_on = 0;
[[gnu::weak]] char *idle_command = nullptr;
