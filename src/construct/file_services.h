// Services of knot construction that the link files use: the tangle
// holders kept with the link and graph mode's file writers.  Until their
// modules are built the routines are silent no-ops (weak definitions); a
// module that builds one takes its entry out of here.
#pragma once

#include <cstdint>
#include <cstdio>

#include "construct/construct.h"

// Recomputes the geometry of the holders not yet valid.
void update_tangle_holders(int all);
// Graph mode: writes the graph to the open stream (`osave`, `save`).
int save_graph_file(FILE *stream, const char *name);
// Graph mode: writes the graph to the named file (`coords`).
int write_graph_file(const char *name, int nargs);
