// Relaxation and measures.
//
// Relaxation moves the beads of the link under switchable forces, step by
// step, with a collision constraint that keeps strands from passing
// through each other; measures compute numbers of the link (crossings of a
// projection, linking numbers and writhe, energies, geometric measures)
// and record them in the data file.
//
// Modules
//   relax.h          the step and its run control (go, ago, rmsgo)
//   forces.h         force terms and pair laws, anchors, pull and drag
//   integrators.h    integrators, walls, the sphere container, force commands
//   collision.h      the collision constraint and the safety test
//   masses.h         bead masses, identity-cluster moves, bead deletion
//   symmforce.h      the segment-pair force
//   data_file.h      the data recording file
//   crossings.h      crossings of a projection, over and under, signs
//   linking.h        linking numbers and writhe
//   energy.h         energy models and the minimum distance
//   upcalls.h        what these call in the view, the panel and the extras
//
// The bead geometry they read (bounding boxes, centroids, distance ranges,
// the angle at a bead) is the link model's: model/extents.h and
// model/geometry.h.
#pragma once

#include "physics/collision.h"
#include "physics/crossings.h"
#include "physics/data_file.h"
#include "physics/energy.h"
#include "physics/forces.h"
#include "physics/integrators.h"
#include "physics/linking.h"
#include "physics/masses.h"
#include "physics/relax.h"
#include "physics/symmforce.h"
