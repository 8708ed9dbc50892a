// The tangle-equation solver: tangles U with N(U + f1/g1) = N(A/B) and
// N(U + f2/g2) = N(Z/V), for two-bridge knots or links N(A/B), N(Z/V)
// and the move f1/g1 -> f2/g2.  Each family found becomes a record of
// solutions.h, its instance verified by the closure checks of
// tangle_arithmetic.h before it is recorded.
#pragma once

#include "constructors/nexalon/tangle_arithmetic.h"

namespace nexalon {

struct SolverSwitches {
    bool filter;             // keep the solutions whose second tangle is f2/g2
    bool single_change;      // single-crossing-change mode
    bool verbose;            // extra titles and annotations
    bool ignore_duplicates;  // duplicates neither count nor show
};
extern SolverSwitches solver_switches;

// Solves for the substrate A/B, the product Z/V and the move; i and j are
// the parameter values of the instances (the filter solves for them).
void solve(Int A, Int B, Int Z, Int V, Int f1, Int g1, Int f2, Int g2, Int i, Int j);

} // namespace nexalon
