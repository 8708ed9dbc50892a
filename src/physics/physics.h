// Relaxation and measures.
#pragma once

#include "model/vector.h"

// The number of crossings between non-adjacent edges of the link seen
// along the direction.
int count_projection_crossings(Vector direction);
