// Measures of the link that conditions, commands and readouts ask for:
// distances between edges, extents, crossing counts, knot codes,
// knottedness, safety and the current energy.  Each returns its value for
// the link as it is and changes nothing (get_min_distance also remembers
// the closest pair for the `distance` command).
//
// The modules of the measures declared here are not built yet; each has
// one source file named after it whose placeholders answer the plain
// value: no thickness, no average crossing number, not knotted, no code.
#pragma once

#include "model/extents.h"
#include "physics/collision.h"
#include "physics/crossings.h"
#include "physics/dt_codes.h"
#include "physics/energy.h"
#include "physics/relax.h"

// ---------------------------------------------------------------------------
// Link geometry measures (geometry_measures.cpp; the extents are in
// model/extents.h)
// ---------------------------------------------------------------------------

// Minimum distance between non-adjacent edges of the link.
double get_thickness();
// Minimum distance between the last component's edges and the others'.
double get_alt_thickness();

// ---------------------------------------------------------------------------
// Average crossing number and writhe integrals (acn.cpp; count_crossings
// and get_min_distance are in crossings.h and energy.h)
// ---------------------------------------------------------------------------

// Average crossing number by the midpoint Gauss-integral approximation.
double acn_gauss_approx();

// ---------------------------------------------------------------------------
// Polynomial invariants through outside programs (invariants.cpp)
// ---------------------------------------------------------------------------

// 1 unless |Alexander polynomial at -1| is 1.
int is_knotted();

