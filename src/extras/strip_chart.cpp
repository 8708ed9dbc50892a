// The strip chart of values over time.  Not built yet: there is no chart to
// clear.
#include "extras/extras.h"

void plot_reset() {}
