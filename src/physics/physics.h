// Relaxation and measures.
//
// Relaxation moves the beads of the link under switchable forces, step by
// step, with a collision constraint that keeps strands from passing
// through each other; measures compute numbers of the link and record them
// in the data file.  The modules:
//   relax.h          the step and its run control (go, ago, rmsgo)
//   forces.h         force terms and pair laws, anchors, pull and drag
//   integrators.h    integrators, walls, the sphere container, force commands
//   collision.h      the collision constraint and the safety test
//   masses.h         bead masses, identity-cluster moves, bead deletion
//   symmforce.h      the segment-pair force
//   data_file.h      the data recording file
#pragma once

#include "model/vector.h"
#include "physics/collision.h"
#include "physics/data_file.h"
#include "physics/forces.h"
#include "physics/integrators.h"
#include "physics/masses.h"
#include "physics/relax.h"
#include "physics/symmforce.h"

// The number of crossings between non-adjacent edges of the link seen
// along the direction.
int count_projection_crossings(Vector direction);
// The angle in degrees at the bead between its two ring neighbours.
double get_bead_angle(int bead);
