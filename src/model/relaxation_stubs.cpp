// Stand-ins for upkeep routines of the link model that the relaxation
// calls, until the upkeep module is in the tree.
#include "physics/neighbour_services.h"

#include "model/link.h"

// Will save the link as the next undo point.
void save_undo_point() {}

// Rebuilds the prev/next ring of every component.
void relink_all_components()
{
    for (int c = 0; c < component_count; ++c) {
        int first = component_table[c].first, last = component_table[c].last;
        for (int i = first; i <= last; ++i) {
            bead_prev[i] = i == first ? last : i - 1;
            bead_next[i] = i == last ? first : i + 1;
        }
    }
}

bool all_components_closed()
{
    for (int c = 0; c < component_count; ++c)
        if (!component_table[c].closed)
            return false;
    return true;
}

// Will insert beads into stuck edges, edges of a length, or one edge.
void split_command(const char *, int, int, int, double) {}

char *link_name = nullptr;

int component_of_bead(int bead)
{
    for (int c = 0; c < component_count; ++c)
        if (component_table[c].last >= bead)
            return c;
    return 0;
}
