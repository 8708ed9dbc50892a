// The function language and surfaces.  Not built yet: the radius of each
// tube ring follows the plain wave formula of the `vc` settings instead of
// a function of the language.
#include "render/render.h"

#include <cmath>

void tube_radius_hook()
{
    if (sv::vcn != 0)
        tube_radius = sv::cyl_rad * (1 + sv::vcA * cos(sv::vcn * sv::HVB + sv::vcphi));
    else
        tube_radius = sv::cyl_rad;
}
