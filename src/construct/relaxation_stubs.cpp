// Graph mode and the tangle holders as the relaxation sees them, until
// they are built.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include "construct/construct.h"

// Will run n relaxation steps of the graph representation.
[[gnu::weak]] void graph_relax_steps(int) {}

[[gnu::weak]] int tangle_holders_use_bead(int)
{
    return 0;
}

[[gnu::weak]] void tangle_holders_bead_deleted(int) {}
