// Warps: the warping link that `fly` can follow, and the wrap about the y
// axis that closes braids.  The other forms of `warp` are not built yet:
// the path stays empty.
#include <cmath>

#include "edit/edit.h"
#include "model/link.h"

WarpPath warp_path = {nullptr, nullptr, 0};

void wrap_around_y_axis(double gap)
{
    if (bead_count < 1)
        return;
    double xmin = bead_positions[0].x, xmax = xmin;
    for (int i = 1; i < bead_count; ++i) {
        xmin = std::min(xmin, bead_positions[i].x);
        xmax = std::max(xmax, bead_positions[i].x);
    }
    double length = xmax - xmin + gap;
    if (!(length > 0))
        return;
    double r0 = length / (2.0 * M_PI);
    for (int i = 0; i < bead_count; ++i) {
        Vector &b = bead_positions[i];
        double theta = 2.0 * M_PI * b.x / length, r = b.z + r0;
        b = Vector{r * sin(theta), b.y, r * cos(theta)};
    }
    sv::locdirty = sv::dirty = 1;
}
