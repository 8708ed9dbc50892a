// Interactive editing and deformation: edit mode, selection, sketching,
// bead and component editing, deformations, surgery and satellites.
//
// Modules so far
//   primitives.h   the structural primitives that constructions, loaders
//                  and the link upkeep are built on: appending, making
//                  room, renumbering, reversing, swapping, joining,
//                  duplicating, cutting and deleting components
//   motions.h      centring, translation, rotation, scaling, stretching
#pragma once

#include "edit/motions.h"
#include "edit/primitives.h"

// The bead that edit mode's keyboard drag and the drag force act on (-1
// none); renumbering carries it to the bead's new number.
extern int drag_bead;
