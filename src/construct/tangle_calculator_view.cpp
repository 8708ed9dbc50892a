// The tangle calculator's view (interaction mode 4).  Not built yet: there
// is no tangle stack to draw.
#include "construct/construct.h"

void tangle_calc_display_function() {}
