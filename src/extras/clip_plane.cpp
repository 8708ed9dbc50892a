// The clip plane.  Not built yet: no plane clips the view, so there
// is no plane to update and no handle to draw.
#include "extras/extras.h"

int clip_plane_on = 0;

void update_clip_plane() {}

void draw_clip_plane_handle() {}
