// Graph mode (the settings key HVA): the beads are the vertices of a graph
// held in an adjacency table instead of bead rings, drawn as cylinders
// between joined beads and relaxed by springs along the edges.
//
// Two representations, chosen by `graph` and read by every routine:
//
//   ADJACENCY_MATRIX  16-bit flags for the strict upper triangle, packed
//                     row by row for the bead count n in use:
//
//                       pair (i, j), i < j  ->  i (n - 1) - i (i - 1) / 2 + (j - i - 1)
//
//                     so the table is only valid for the n it was built
//                     for.  The storage holds entries^2 words (entries =
//                     bead capacity + slack); a graph file writes n^2 of
//                     them from the start.
//   ADJACENCY_LIST    one record of ten 16-bit slots per bead: neighbour
//                     number in the low 12 bits, edge tag (0..15) in the
//                     high 4, 0xFFFF ends the list (so nine neighbours at
//                     most, bead numbers below 4096).  Every edge is in
//                     both beads' lists with the same tag.
//
// Both tables are made whenever the bead arrays grow while HVA is on, so
// switching the representation never reads a table that is not there.
//
// Graph file (host byte order, no header):
//   int32 n
//   matrix: n * n uint16 words of the matrix storage from its start
//   list:   per bead a uint16 count c (0..9), then its c slot values
//   n records of three doubles (x, y, z)
#pragma once

#include <cstdint>
#include <cstdio>

#include "common/common.h"

enum GraphRepresentation { ADJACENCY_MATRIX = 1, ADJACENCY_LIST = 2 };
extern int graph_representation;

constexpr int GRAPH_LIST_SLOTS = 10;
constexpr int GRAPH_LIST_NEIGHBOURS = GRAPH_LIST_SLOTS - 1;
constexpr int GRAPH_LIST_BEAD_LIMIT = 4096;
constexpr uint16_t GRAPH_LIST_END = 0xFFFF;
constexpr int GRAPH_NEIGHBOUR_MASK = 0x0FFF;
constexpr int GRAPH_TAG_SHIFT = 12;
// The most beads a graph file may ask the bead arrays to grow to.
constexpr int GRAPH_FILE_BEAD_LIMIT = 64000;
// Beads above this number stay in the plane z = 0 while relaxing.
constexpr int GRAPH_NO_PLANAR_LIMIT = 1000000;
// Hue of a bead not yet reached by the `cgraph` colouring.
constexpr double GRAPH_HUE_UNSET = -1022.0;

struct GraphList {
    uint16_t slot[GRAPH_LIST_SLOTS];
};

extern uint16_t *graph_matrix;
extern GraphList *graph_lists;
// Entries of the tables: rows of the list table, side of the matrix storage.
extern int graph_table_entries;
extern int graph_planar_limit;
extern int graph_colouring;

// 1 when the tables exist for the bead arrays (else "Memory not allocated.").
int graph_tables_ready();
// Position of the pair i < j in the packed triangle of n beads.
long long graph_pair_index(int i, int j, int n);
// The tag + 1 of the edge between beads i and j of the current graph, 0
// when they are not joined.
int graph_edge(int i, int j);
// Number of edges of the current graph.
int graph_edge_count();

// The table allocator (model/ through model/upcalls.h): both tables for
// entries beads, zeroed; 0 when refused (the old tables kept).
int graph_allocate_tables(int entries);
// n relaxation steps of the graph (physics/: the relaxation step).
void graph_relax_steps(int steps);
// The drawing of the graph (render/: the knot pass while HVA is on).
void draw_graph_mode();
// `osave`, `save`: the graph file, or with `sformat` 3 the positions only.
int save_graph_file(FILE *stream, const char *name);
// `coords [FILE]`: the listing, and with a name the coordinates file.
int write_graph_file(const char *name, int nargs);
// Reads a graph file (`test load`); 1 when loaded, 0 after a complaint
// with the link kept.
int load_graph_file(const char *path);

// The builders, for their handlers and the tests.
void make_penta_graph(int levels, int constrain, int join);
void make_random_tree(double pcon, double pbra, int nroot, int limit_given, int limit);

int graph_action(CommandArgs &args);
int cgraph_action(CommandArgs &args);
int tree_action(CommandArgs &args);
int penta_action(CommandArgs &args);
