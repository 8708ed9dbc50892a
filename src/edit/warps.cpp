// Warps: the warping link that `fly` can follow.  Not built yet: the path
// is empty.
#include "edit/edit.h"

WarpPath warp_path = {nullptr, nullptr, 0};
