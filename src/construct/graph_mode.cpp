// Graph mode (the settings key HVA): the link held as a graph in an
// adjacency table instead of bead rings.  Not built yet: there is no table
// to allocate, to relax, to draw or to write.
#include "construct/construct.h"

int graph_allocate_tables(int)
{
    return 1;
}

void graph_relax_steps(int) {}

void draw_graph_mode() {}

int save_graph_file(FILE *, const char *)
{
    return 0;
}

int write_graph_file(const char *, int)
{
    return 0;
}
