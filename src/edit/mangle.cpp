// Mangling the link inside and outside spheres, and the random jitter.
// Not built yet: there are no sphere constraints to clear, and the jitter
// leaves the beads where they are.
#include "edit/edit.h"

void reset_mangle_spheres() {}

void jitter_all_beads(double) {}
