// Braids.  Not built yet: there is no braid style to reset.
#include "construct/construct.h"

void reset_braid_style() {}
