// What the drawing pass needs of relaxation and measures: the anchors, the
// largest force and the redraw check.
#pragma once

#include "model/extents.h"
#include "physics/forces.h"
#include "physics/integrators.h"
#include "physics/measures.h"
#include "physics/relax.h"
