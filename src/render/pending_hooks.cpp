// Weak placeholders of the modules named in pending_hooks.h.
#include "render/pending_hooks.h"

#include <cmath>

#include "common/common.h"
#include "render/tube_frames.h"

[[gnu::weak]] int texture_enabled = 0;

[[gnu::weak]] void draw_components_by_style() {}

// The plain wave formula of the radius, until the function language exists.
[[gnu::weak]] void tube_radius_hook()
{
    if (sv::vcn != 0)
        tube_radius = sv::cyl_rad * (1 + sv::vcA * cos(sv::vcn * sv::HVB + sv::vcphi));
    else
        tube_radius = sv::cyl_rad;
}

[[gnu::weak]] double anaglyph_saturation = 0.29;
[[gnu::weak]] double anaglyph_left_grey = 1.0;
[[gnu::weak]] double anaglyph_right_grey = 1.0;
