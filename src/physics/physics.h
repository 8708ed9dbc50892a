// Relaxation and measures: the forces and integrators that move the beads,
// and the measures of the link (crossings of a projection, linking numbers
// and writhe, energies, geometric measures).
//
// Modules
//   crossings.h   crossings of a projection, over and under, signs
//   linking.h     linking numbers and writhe
//   energy.h      energy models and the minimum distance
//   geometry.h    angles and other geometric measures
#pragma once

#include "physics/crossings.h"
#include "physics/energy.h"
#include "physics/geometry.h"
#include "physics/linking.h"
