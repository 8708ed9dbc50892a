// Deforming maps of the link (`reflect` and its kin).  Not built yet: the
// link is left as it is.
#include "edit/edit.h"

void reflect_command(const char *, int, const char *, int) {}

Vector deformation_axis = {0, 1, 0};
