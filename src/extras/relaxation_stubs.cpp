// The extras that the relaxation step calls (plug-in, scenery, sound,
// proximity map, exhibit), until they are built.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include "extras/extras.h"

[[gnu::weak]] UtilitySphere utility_sphere = {{0, 0, 0}, 6.0};
[[gnu::weak]] Vector gravity_direction = {0, -1, 0};

[[gnu::weak]] int scenery_dynamics = 0;
[[gnu::weak]] int scenery_obstacles = 0;
[[gnu::weak]] int oal_attached = 0;

// Will call update() of the plug-in library with the bead coordinates.
[[gnu::weak]] void update_plugin_step() {}
// Will move dynamic scenery objects in the link's field.
[[gnu::weak]] void scenery_dynamics_step() {}

[[gnu::weak]] int scenery_contains_point(const Vector *)
{
    return 0;
}

// Will move the listener and the sound sources with the link.
[[gnu::weak]] void oal_update() {}
[[gnu::weak]] void exhibit_step_hook() {}
// Will recompute the proximity map and redisplay its window.
[[gnu::weak]] void map_compute() {}

[[gnu::weak]] int check_user_interrupt(int, int, int, int)
{
    return 0;
}
