// The level-map export's drawings (letters q and u of the drawing mode).
// Not built yet: they draw nothing.
#include "export/export.h"

void qmap_draw_brushes() {}

void qmap_slope_probe() {}

void qmap_reset_options() {}
