// Changing the number of beads without changing the shape much: removing
// beads where the chain runs straight, splitting edges, refinement and
// renumbering along the rings.
#include "model/link.h"

void collapse_straight_beads(int nargs, double angle)
{
    (void)nargs, (void)angle;
}
