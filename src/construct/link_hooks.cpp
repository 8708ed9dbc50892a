// State of this subsystem that the link model touches, until the
// constructions and graph mode are built.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include <cstdlib>

#include "construct/construct.h"

[[gnu::weak]] int graph_representation = ADJACENCY_MATRIX;
[[gnu::weak]] uint16_t *graph_adjacency_matrix = nullptr;

// Graph mode will allocate its adjacency table here; until it exists the
// bead storage needs none.
[[gnu::weak]] int graph_allocate_tables(int entries)
{
    (void)entries;
    return 1;
}
