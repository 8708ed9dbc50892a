// Fitting the link to a size and aligning it.  Not built yet: the link
// keeps its size.
#include "edit/edit.h"

void fit_to_radius(int, double) {}
