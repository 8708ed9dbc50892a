#include "physics/physics.h"

#include "model/link.h"

// Crossings are counted once the projection code exists; a link of no
// beads has none.
int count_projection_crossings(Vector direction)
{
    (void)direction;
    return 0;
}
