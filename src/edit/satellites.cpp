// Satellites and link surgery.  Not built yet: the drawing mode
// "companion" records no tube vertex.
#include "edit/edit.h"

void capture_satellite_vertex() {}
