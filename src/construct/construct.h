// Knot construction, notations and tangles: the built-in knot families,
// the notation parsers, the tangle calculus, graph mode and the catalogue.
//
// Every construction asks check_room_for_construction (model/primitives.h)
// for room, writes its beads after the last bead and appends components.
//
// Modules so far
//   torus.h   circles, Hopf fibres, torus knots and links
//
// The modules below are not built yet.  Each has one source file named
// after it, holding the placeholders that the rest of the program calls:
// routines that do nothing or answer the plain value, so that the loaders,
// the relaxation, the drawing pass and the interaction modes work as they
// will once the module exists.  The tangle holders' records themselves are
// kept with the link (model/link.h).
#pragma once

#include <cstdio>

#include "construct/torus.h"

// ---------------------------------------------------------------------------
// Tangle holders (tangle_holders.cpp)
// ---------------------------------------------------------------------------

// Recomputes the geometry of the holders not yet valid.
void update_tangle_holders(int all);
// 1 when a tangle holder uses the bead.
int tangle_holders_use_bead(int bead);
// Renumbers the holders' beads after the bead was deleted.
void tangle_holders_bead_deleted(int bead);
// The mouse callback of tangle-holder picking (interaction mode 12).
void tholder_select_mouse(int button, int state, int x, int y);

// ---------------------------------------------------------------------------
// The tangle-calculator view (tangle_calculator_view.cpp)
// ---------------------------------------------------------------------------

// Draws every tangle of the stack.
void tangle_calc_display_function();

// ---------------------------------------------------------------------------
// The knot catalogue (catalogue.cpp)
// ---------------------------------------------------------------------------

// Loads a knot from the catalogue (the `knot` command's default choice
// for an empty name); 1 when a knot was loaded.
int load_catalogue_knot(const char *name);

// ---------------------------------------------------------------------------
// The zoo (zoo.cpp)
// ---------------------------------------------------------------------------

void zoo_loading_mouse(int button, int state, int x, int y);
void zoo_loading_idle();
void zoo_pick_mouse(int button, int state, int x, int y);
// The two display flags: [0] each zoo knot is labelled with its name,
// [1] each zoo cell is clipped to its rectangle.
extern int zoo_display_flags[2];

// ---------------------------------------------------------------------------
// Graph mode (graph_mode.cpp)
// ---------------------------------------------------------------------------

// Replaces the table of the current representation by a zeroed one of the
// given number of entries; 0 (and the old table kept) when refused.
int graph_allocate_tables(int entries);
// Runs n relaxation steps of the graph representation.
void graph_relax_steps(int n);
// Draws the link as a graph; the knot drawing hands the whole pass to it
// while HVA is on.
void draw_graph_mode();
// Writes the graph to the open stream (`osave`, `save`).
int save_graph_file(FILE *stream, const char *name);
// Writes the graph to the named file (`coords`).
int write_graph_file(const char *name, int nargs);
