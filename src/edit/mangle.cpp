// Mangling the link inside and outside spheres.  Not built yet: there are
// no sphere constraints to clear.
#include "edit/edit.h"

void reset_mangle_spheres() {}
