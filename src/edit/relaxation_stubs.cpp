// Edit-mode state and routines that the relaxation shares, until edit
// mode is built.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include "edit/edit.h"

// Will switch mouse editing of beads on and off.
[[gnu::weak]] void set_edit_mode(int) {}

[[gnu::weak]] int drag_push = 0;
[[gnu::weak]] int drag_push_sign = 1;
[[gnu::weak]] Vector drag_ray = {0, 0, 1};
[[gnu::weak]] Vector drag_target_window = {0, 0, 0};

// Will turn a window point into a near-plane point and a unit direction.
[[gnu::weak]] void mouse_to_world_ray(int, int, Vector *point, Vector *direction)
{
    *point = Vector{0, 0, 0};
    *direction = Vector{0, 0, 1};
}

// Will find the bead seen closest to the ray.
[[gnu::weak]] int nearest_bead_to_ray(const Vector *, const Vector *)
{
    return 0;
}
