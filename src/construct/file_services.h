// Services of knot construction that the link files use: the tangle
// holders kept with the link and graph mode's file writers.  Until their
// modules are built the routines are silent no-ops (weak definitions); a
// module that builds one takes its entry out of here.
#pragma once

#include <cstdint>
#include <cstdio>

#include "construct/construct.h"

// One tangle holder: four bead numbers of the link, the hand flag (1 when
// the file stored the numbers negated), whether its geometry is valid, and
// its mass.
struct TangleHolder {
    int32_t beads[4];
    int hand;
    int valid;
    double mass;
};

constexpr int MAX_TANGLE_HOLDERS = 30;
extern TangleHolder tangle_holder_table[MAX_TANGLE_HOLDERS];

// Recomputes the geometry of the holders not yet valid.
void update_tangle_holders(int all);
// Graph mode: writes the graph to the open stream (`osave`, `save`).
int save_graph_file(FILE *stream, const char *name);
// Graph mode: writes the graph to the named file (`coords`).
int write_graph_file(const char *name, int nargs);
