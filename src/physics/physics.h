// Relaxation and measures: the forces and integrators that move the beads,
// and the measures of the link (crossings of a projection, linking numbers
// and writhe, energies, geometric measures).
//
// Modules
//   crossings.h   crossings of a projection, over and under, signs
//   linking.h     linking numbers and writhe
//   energy.h      energy models and the minimum distance
//   geometry.h    angles and other geometric measures
//   extents.h     bounding boxes, centroids and distance ranges
#pragma once

#include "physics/crossings.h"
#include "physics/energy.h"
#include "physics/geometry.h"
#include "physics/linking.h"

// Relaxation state that the link upkeep resets and the snapshots keep.
extern int stuck_count;       // moves refused in the last relaxation step
extern int anchors_set;       // anchors were set by `anchor`
extern int bead_masses_on;    // per-bead mass factors are in use

// Deletes one bead, keeping the link tiled and linked; 0 when refused.
int delete_bead_checked(int bead, int force);
int delete_bead(int bead);
