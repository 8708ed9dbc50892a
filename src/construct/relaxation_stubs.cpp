// Stand-ins for graph mode and the tangle holders, until they are in the
// tree.
#include "physics/neighbour_services.h"

// Will run n relaxation steps of the graph representation.
void graph_relax_steps(int) {}

int tangle_holders_use_bead(int)
{
    return 0;
}

void tangle_holders_bead_deleted(int) {}
