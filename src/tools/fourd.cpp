// The four-dimensional knot model and its projections (`4dto3d`).  Not built
// yet: the projection mode keeps its start value.
#include "tools/tools.h"

int fourd_projection_mode = 0;

void fourd_select_projection(int) {}
