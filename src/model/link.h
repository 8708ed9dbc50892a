// The link model: the component table and the bead arrays.
//
// A link is a set of components, each a chain of beads (points in space)
// joined by straight edges, open or closed.  The storage is global and
// lives for the whole run; only allocate_beads and allocate_components
// replace the arrays (parking the current link in the snapshot store as
// ".alloc" first).  Every other subsystem reads and writes the arrays
// directly and calls the upkeep routines around structural changes.
//
// Invariants between commands:
//   1. Components tile the bead range in table order: component 0 starts
//      at bead 0, component c+1 at last(c)+1, bead_count = last(final)+1;
//      every component holds at least one bead.
//   2. Each component is a ring in bead_prev/bead_next, open or closed:
//
//        first -> first+1 -> ... -> last --+
//          ^                               |   next[last] = first
//          +-------------------------------+   prev[first] = last
//
//   3. Edges (cylinders) are (i, next[i]) for i = first..last on a closed
//      component and i = first..prev[last] on an open one; an edge is
//      named by its first bead.
#pragma once

#include <cstdint>

#include "model/vector.h"

// Component flag bits.
constexpr int COMPONENT_SELECTED = 1;
constexpr int COMPONENT_HIDDEN = 2;
constexpr int COMPONENT_NAME_SIZE = 16;
constexpr int COMPONENT_NAME_MAX = 10;

struct Component {
    int32_t first;
    int32_t last;
    int32_t closed;
    int32_t flags;
    char style[8];
    double u_repeat, v_repeat;
    double twist;
    double radius;
    double red, green, blue;
    int32_t ncur;
    int32_t nseg;
    char name[COMPONENT_NAME_SIZE];
};

// Start-up sizes of the storage.
constexpr int INITIAL_BEAD_CAPACITY = 6000;
constexpr int INITIAL_COMPONENT_CAPACITY = 1022;
// Extra entries past the capacities, so inner loops need no range checks.
constexpr int BEAD_ARRAY_SLACK = 5;
constexpr int COMPONENT_TABLE_SLACK = 2;

extern Component *component_table;
extern int component_count;
extern int component_capacity;

extern int bead_count;
extern int bead_capacity;
extern Vector *bead_positions;   // entry bead_capacity holds the drag target
extern Vector *bead_velocities;
extern Vector *bead_forces;
extern Vector *bead_scratch;
extern double *bead_mass_factors;
extern int32_t *bead_prev;
extern int32_t *bead_next;
extern int8_t *bead_clusters;    // k>0 member of cluster k, -k next to one
extern int cluster_count;

// ---------------------------------------------------------------------------
// Allocation and references
// ---------------------------------------------------------------------------

void allocate_components(int n, int nargs);
void allocate_beads(int n, int nargs);
void allocate_command(const char *word, int first_value, int second_value, int nargs);
void format_memory_size(char *buffer, int bytes);
int parse_component_word(const char *word, int default_value);
int parse_bead_reference(int *bead, const char *word);
