// The utility sphere (`sphere`): a sphere that the relaxation's container,
// the mass tools and the drawing of beads use.  Not built yet: the sphere
// stands at its start place, no sphere file is written and the display
// specials draw no sphere.
#include "extras/extras.h"

UtilitySphere utility_sphere = {{0, 0, 0}, 6.0};
FILE *sphere_output_file = nullptr;

bool point_in_utility_sphere(const Vector *)
{
    return false;
}

void reset_utility_sphere() {}

int utility_sphere_drag = 0;

void sphere_panel_toggle(uint32_t, uint32_t *) {}

void draw_utility_sphere(bool) {}
