// Drawing state that the per-component settings write, until the knot
// drawing and the interaction modes are built.
#include "render/render.h"

int per_component_radius = 0;
int per_component_resolution = 0;
int max_ncur = MAX_NCUR_AT_START;
int max_nseg = MAX_NSEG_AT_START;

// Without windows there are no callbacks to install.
void set_interaction_mode(int mode)
{
    (void)mode;
}
