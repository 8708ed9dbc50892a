// Knot construction: new links built from parameters, notations and
// catalogues, each written after the last bead and appended as new
// components (see edit/primitives.h for the room check and the append).
//
// Modules
//   torus.h   circles, Hopf fibres, torus knots and links
#pragma once

#include "construct/torus.h"
