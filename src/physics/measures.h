// Measures of the link that conditions, commands and readouts ask for:
// distances between edges, extents, crossing counts, knottedness, safety
// and the current energy.  Each returns its value for the link as it is
// and changes nothing (get_min_distance also remembers the closest pair
// for the `distance` command).
#pragma once

#include "physics/collision.h"
#include "physics/crossings.h"
#include "physics/energy.h"
#include "model/extents.h"
#include "physics/relax.h"

// ---------------------------------------------------------------------------
// Distances (the extents are in model/extents.h)
// ---------------------------------------------------------------------------

double get_thickness();
double get_alt_thickness();

// ---------------------------------------------------------------------------
// Crossings, knottedness and safety (count_crossings and get_min_distance
// are in crossings.h and energy.h)
// ---------------------------------------------------------------------------

double acn_gauss_approx();
int is_knotted();

