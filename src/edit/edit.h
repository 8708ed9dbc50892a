// Interactive editing and deformation: everything that changes the link's
// structure or moves its beads on request, from the structural primitives
// that constructions and loaders are built on to the rigid motions and
// scalings of the whole link or single components.
//
// Modules
//   primitives.h   appending, making room, renumbering, reversing,
//                  swapping, joining, duplicating, cutting components
//   motions.h      centring, translation, rotation, scaling, stretching
#pragma once

#include "edit/motions.h"
#include "edit/primitives.h"
