#include <cmath>

#include "command/command.h"
#include "render/render.h"

// The cross-section of a tube: nsegments points round the unit circle.
void tube_trig_value(int i, double *c, double *s)
{
    int n = sv::nsegments > 0 ? sv::nsegments : 1;
    *c = cos(2 * M_PI * i / n);
    *s = sin(2 * M_PI * i / n);
}
