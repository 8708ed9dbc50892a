// The four-dimensional knot model and its projections (`4dto3d`).  Not built
// yet: the projection mode keeps its start value.
#include "tools/tools.h"

int fourd_projection_mode = 0;

void fourd_select_projection(int) {}

double fourd_scale = 1.0;

void fourd_set_plane(int, int, int, int) {}
