// Stand-ins for the extras that the relaxation step calls (plug-in,
// scenery, sound, proximity map, exhibit), until they are in the tree.
#include "physics/neighbour_services.h"

UtilitySphere utility_sphere = {{0, 0, 0}, 6.0};
Vector gravity_direction = {0, -1, 0};
unsigned int special_mode = 0;

int scenery_dynamics = 0;
int scenery_obstacles = 0;
int oal_attached = 0;
int map_open = 0;

// Will call update() of the plug-in library with the bead coordinates.
void update_plugin_step() {}
// Will move dynamic scenery objects in the link's field.
void scenery_dynamics_step() {}

int scenery_contains_point(const Vector *)
{
    return 0;
}

// Will move the listener and the sound sources with the link.
void oal_update() {}
void exhibit_step_hook() {}
// Will recompute the proximity map and redisplay its window.
void map_compute() {}

int check_user_interrupt(int, int, int, int)
{
    return 0;
}
