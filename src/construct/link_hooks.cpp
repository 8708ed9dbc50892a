// State of this subsystem that the link model touches, until the
// constructions and graph mode are built.
#include <cstdlib>

#include "construct/construct.h"

RationalFraction rational_fraction = {0, 0};
int tangle_holder_count = 0;
int graph_representation = ADJACENCY_MATRIX;
uint16_t *graph_adjacency_matrix = nullptr;

// Graph mode will allocate its adjacency table here; until it exists the
// bead storage needs none.
int graph_allocate_tables(int entries)
{
    (void)entries;
    return 1;
}
