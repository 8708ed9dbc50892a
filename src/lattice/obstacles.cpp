// Lattice obstacles, curbs and occupancy edits.  Not built yet: with no
// lattice knot, it is never tight.
#include "lattice/lattice.h"

int bfacf_knot_is_tight()
{
    return 0;
}
