// Weak placeholders of the services named in drawing_hooks.h.
#include "physics/drawing_hooks.h"

#include <cstdlib>

#include "model/link.h"

// Supplies fallback definitions that give way at link time to a strong definition of the same
// name; the last two functions do nothing.
[[gnu::weak]] Vector *anchor_positions = nullptr;
static int anchor_capacity = 0;

[[gnu::weak]] void ensure_anchor_array()
{
    if (bead_count <= anchor_capacity)
        return;
    // The old anchors are not carried over: a larger array starts zeroed, and a failed calloc
    // leaves capacity 0 so that the next call tries again.
    free(anchor_positions);
    anchor_positions = (Vector *)calloc(bead_count, sizeof(Vector));
    anchor_capacity = anchor_positions ? bead_count : 0;
}

[[gnu::weak]] void fmax_command(const char *) {}

[[gnu::weak]] void redisplay_if_changed() {}
