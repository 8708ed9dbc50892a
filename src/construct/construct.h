// Knot construction, notations and tangles: the built-in knot families,
// the notation parsers, the tangle calculus, graph mode and the catalogue.
//
// Every construction asks check_room_for_construction (model/primitives.h)
// for room, writes its beads after the last bead and appends components.
//
// Modules so far
//   torus.h   circles, Hopf fibres, torus knots and links
// and below, the state that the link model resets and the graph tables
// that the bead allocator sizes.
#pragma once

#include <cstdint>

#include "construct/torus.h"

// Graph mode: the adjacency table of the current representation replaces
// the bead rings as what graph mode walks.
constexpr int ADJACENCY_MATRIX = 1;
constexpr int ADJACENCY_LIST = 2;
extern int graph_representation;
extern uint16_t *graph_adjacency_matrix;   // entries x entries
// Replaces the table of the current representation by a zeroed one of the
// given number of entries; 0 (and the old table kept) when refused.
int graph_allocate_tables(int entries);
// Runs n relaxation steps of the graph representation.
void graph_relax_steps(int n);

// Tangle holders: 1 when a holder uses the bead; renumbers the holders'
// beads after the bead was deleted.
int tangle_holders_use_bead(int bead);
void tangle_holders_bead_deleted(int bead);
