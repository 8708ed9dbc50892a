// The `3doptions` settings.  Not built yet: the settings keep their start
// values and re-issuing the defaults changes nothing.
#include "extras/extras.h"

double line_width_setting = 1.0;
Vector gravity_direction = {0, -1, 0};

void threedoptions_defaults(double) {}
