// Scenery objects: the scene objects around the link, moved with it,
// moving in its field and blocking its beads.  Not built yet: there is no
// object, so nothing moves, is drawn or blocks a bead.
#include "extras/extras.h"

int scenery_on = 0;
int scenery_dynamics = 0;
int scenery_obstacles = 0;

void draw_scenery() {}

void scenery_translate_movable(const Vector *) {}

void scenery_dynamics_step() {}

int scenery_contains_point(const Vector *)
{
    return 0;
}

void scenery_reset() {}
