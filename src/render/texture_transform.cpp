// The texture transform of the texture coordinates.  Not built yet: the
// values are kept and the texture coordinates stay the plain ones.
#include "render/textures.h"

double texture_transform[9] = {0, 0, 0, 0, 0, 0, 1, 1, 1};

void texture_transform_changed() {}
