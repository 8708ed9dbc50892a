// Weak placeholders of the services named in drawing_hooks.h.
#include "physics/drawing_hooks.h"

#include <cstdlib>

#include "model/link.h"

[[gnu::weak]] int relax_running = 0;

[[gnu::weak]] Vector *anchor_positions = nullptr;
static int anchor_capacity = 0;

[[gnu::weak]] void ensure_anchor_array()
{
    if (bead_count <= anchor_capacity)
        return;
    free(anchor_positions);
    anchor_positions = (Vector *)calloc(bead_count, sizeof(Vector));
    anchor_capacity = anchor_positions ? bead_count : 0;
}

[[gnu::weak]] void fmax_command(const char *) {}

[[gnu::weak]] void redisplay_if_changed() {}

[[gnu::weak]] void get_extent_and_centroid(Vector *max_corner, Vector *min_corner, Vector *centroid,
                                           double *largest_distance)
{
    zero_vector(max_corner);
    zero_vector(min_corner);
    zero_vector(centroid);
    if (bead_count <= 0)
        return;
    *max_corner = *min_corner = bead_positions[0];
    for (int i = 0; i < bead_count; ++i) {
        max_vector(max_corner, max_corner, &bead_positions[i]);
        min_vector(min_corner, min_corner, &bead_positions[i]);
    }
    midpoint_vector(centroid, max_corner, min_corner);
    if (largest_distance) {
        double d = 0;
        for (int i = 0; i < bead_count; ++i) {
            double e = distance_vector(&bead_positions[i], centroid);
            if (e > d)
                d = e;
        }
        *largest_distance = d;
    }
}
