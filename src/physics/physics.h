// Relaxation and measures.
#pragma once

#include "model/vector.h"

// The number of crossings between non-adjacent edges of the link seen
// along the direction.
int count_projection_crossings(Vector direction);

// Relaxation state that the link upkeep resets and the snapshots keep.
extern int stuck_count;       // moves refused in the last relaxation step
extern int anchors_set;       // anchors were set by `anchor`
extern int bead_masses_on;    // per-bead mass factors are in use

// Deletes one bead, keeping the link tiled and linked; 0 when refused.
int delete_bead_checked(int bead, int force);
int delete_bead(int bead);
// The angle in degrees at the bead between its two ring neighbours.
double get_bead_angle(int bead);
