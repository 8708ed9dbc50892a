// Picking and the mouse ray.  Not built yet: every window point looks down
// the z axis from the origin, the ray finds bead 0, and nothing is under
// the mouse.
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

int hover_kind = 0;
int hover_index = -1;
int pick_beads_off = 0;
int pick_cylinders_off = 0;

void pick_at_mouse(int, int) {}

double component_handle_depth = 0.0;

void component_handle_position(Vector *screen, Vector *world, int)
{
    *screen = *world = Vector{0, 0, 0};
}
