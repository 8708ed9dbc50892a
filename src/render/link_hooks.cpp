// Drawing state that the per-component settings write, until the knot
// drawing and the interaction modes are built.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include "render/render.h"

[[gnu::weak]] int per_component_radius = 0;
[[gnu::weak]] int per_component_resolution = 0;
[[gnu::weak]] int max_ncur = MAX_NCUR_AT_START;
[[gnu::weak]] int max_nseg = MAX_NSEG_AT_START;

// Without windows there are no callbacks to install.
[[gnu::weak]] void set_interaction_mode(int mode)
{
    (void)mode;
}
