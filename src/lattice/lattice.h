// The lattice Monte Carlo engine: knots on the simple cubic lattice,
// evolved by the BFACF algorithm and its variants.
#pragma once

// Non-zero when the lattice knot is tight.
int bfacf_knot_is_tight();
