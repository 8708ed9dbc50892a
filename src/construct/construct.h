// Knot construction, notations and tangles: the built-in knot families,
// the notation parsers, the tangle calculus, graph mode and the catalogue.
//
// Every construction asks check_room_for_construction (edit/primitives.h)
// for room, writes its beads after the last bead and appends components.
//
// Modules so far
//   torus.h   circles, Hopf fibres, torus knots and links
// and below, the state that the link model resets and the graph tables
// that the bead allocator sizes.
#pragma once

#include <cstdint>

#include "construct/torus.h"

// The fraction p/q of the current rational knot (0/0 when none).
struct RationalFraction {
    int32_t p, q;
};
extern RationalFraction rational_fraction;

// Tangle holders in use (at most 30).
extern int tangle_holder_count;

// Graph mode: the adjacency table of the current representation replaces
// the bead rings as what graph mode walks.
constexpr int ADJACENCY_MATRIX = 1;
constexpr int ADJACENCY_LIST = 2;
extern int graph_representation;
extern uint16_t *graph_adjacency_matrix;   // entries x entries
// Replaces the table of the current representation by a zeroed one of the
// given number of entries; 0 (and the old table kept) when refused.
int graph_allocate_tables(int entries);
