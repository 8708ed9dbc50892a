#include "lattice/lattice.h"

// Whether the lattice knot is tight; a weak placeholder (never tight) that
// the lattice engine's own definition replaces.
[[gnu::weak]] int bfacf_knot_is_tight()
{
    return 0;
}
