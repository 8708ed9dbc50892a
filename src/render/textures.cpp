// Enable, scissor and textures.  Not built yet: the knot is never drawn
// with a texture.
#include "render/render.h"

int texture_enabled = 0;
