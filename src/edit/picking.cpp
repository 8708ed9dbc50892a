// Picking and the mouse ray.  Not built yet: every window point looks down
// the z axis from the origin, and the ray finds bead 0.
#include "edit/edit.h"

void mouse_to_world_ray(int, int, Vector *point, Vector *direction)
{
    *point = Vector{0, 0, 0};
    *direction = Vector{0, 0, 1};
}

int nearest_bead_to_ray(const Vector *, const Vector *)
{
    return 0;
}
