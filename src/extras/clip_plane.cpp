// The clip plane.  Not built yet: no plane clips the view.
#include "extras/extras.h"

int clip_plane_on = 0;
