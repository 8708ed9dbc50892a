// Knot construction, notations and tangles: the folder that makes links.
//
// The folder owns the built-in knot families (circles, Hopf fibres, torus
// knots and links), the notation parsers, the tangle calculus and its
// view, the tangle holders' geometry, graph mode, the zoo and the knot
// catalogue, L-systems, B-spline curves, coordinate transforms and the
// cubic lattice walk.  It does not own the link it writes into: the component
// table, the bead arrays and the structural primitives are the link
// model's (model/link.h, model/primitives.h), and so are the tangle
// holders' records (tangle_holder_table, model/link.h).
//
// Types
//   PeriodicFunction   a meridian function of the torus knots (torus.h)
//   Tangle, TangleBead, TangleStack   tangles and the tangle stack (tangles.h)
//   ConstructUpcalls   the services of the floors above (upcalls.h)
//
// Invariants
//   1. Every construction asks check_room_for_construction
//      (model/primitives.h) for room first, writes its beads after the last
//      bead and appends its components, so the link model's invariants
//      hold when it returns: a construction adds to the link, or empties
//      it first when `new` is on.
//   2. A tangle holder names four beads of the link; deleting a bead
//      renumbers the holders' beads (tangle_holders_bead_deleted).
//   3. The tangle stack owns its tangles and each tangle its nodes; a
//      conversion into the link replaces the link (after an undo point)
//      and pops the tangles it used (tangles.h).
//
// Module headers
//   torus.h     circles, Hopf fibres, torus knots and links (included here)
//   braids.h    braid words, their builder and TeX, the Braids page
//               (included here)
//   conway.h    Conway notation and the basic polyhedra (included here)
//   tangles.h   the tangle model and stack, the tangle operations, the
//               tangle calculator (`tangle`) and its view (included here)
//   graph_mode.h  graph mode: adjacency tables, `graph`, `cgraph`, `tree`,
//               `penta`, the graph drawing and relaxation, graph files
//   lsystem.h   the L-system store (`lsystem`) and `news`
//   bspline.h   the B-spline list (`spline`) and its OBJ reader
//   coordinate_transforms.h   `trform` and square_to_disc
//   cubic_walk.h  the self-avoiding lattice walk (`cubic`)
//   upcalls.h   what these call on the floors above
//
// ---------------------------------------------------------------------------
// Calls other folders make
// ---------------------------------------------------------------------------
//
// Command handlers (the command table): unknot hopf torus (torus.h),
// tangle tholder (tangles.h), braid (braids.h), conway (conway.h), graph cgraph tree penta (graph_mode.h), lsystem news
// (lsystem.h), spline (bspline.h), trform (coordinate_transforms.h), cubic
// (cubic_walk.h).
//
// Graph mode (graph_mode.h): graph_relax_steps (physics/: the relaxation
// step), draw_graph_mode (render/: the knot pass), graph_allocate_tables,
// save_graph_file, write_graph_file (model/ through model/upcalls.h),
// load_graph_file (extras/: `test load`).  draw_bsplines (bspline.h) is for
// the display specials (extras/).
//
// Braids (braids.h): braids_panel (panel/: the Braids widgets of the
// constructions page), build_braid_strings, reset_braid_style (command/:
// `reset`).
//
// Conway notation (conway.h): conway_to_tangle_string, init_basic_polyhedra,
// basic_polyhedron_by_letter, basic_polyhedra (the templates, the tangle
// panel).
//
// Tangle holders: update_tangle_holders (command/; model/ through
// model/upcalls.h), tangle_holders_use_bead, tangle_holders_bead_deleted
// (physics/), tholder_select_mouse (render/: interaction mode 12),
// free_tangle_holder_texts, tangle_holder_current (command/: `reset`).
// Tangle templates (tangles.h): install_tangle_template,
// find_tangle_template, apply_tangle_template, template_name_suffix
// (`conway template`), apply_template_s_masses (the Nexalon tool),
// tangle_circles (the PostScript export), list_tangle_templates.
//
// The tangle calculator (tangles.h): tangle_calc_apply,
// tangle_calc_push_fraction, tangle_calc_push_integer,
// tangle_calc_load_settings, tangle_calc_run_string, and the view's
// tangle_calc_enter, tangle_calc_leave, tangle_calc_press_key (the
// control panel, the tangle tool); tangle_calc_display_function (render/:
// the display of interaction mode 4).
//
// The table the top floor fills (command/connect.cpp)
//   construct_upcalls   the slots of ConstructUpcalls (upcalls.h)
//
// Every other call is to a placeholder below:
//   load_catalogue_knot,
//   zoo_loading_mouse, zoo_loading_idle, zoo_pick_mouse
//                                (render/: the interaction modes and the pass)
//   zoo_display_flags            (command/; panel/: the Main page)
//   zoo_start_catalogue, zoo_start_torus, zoo_progressive
//                                (panel/: the Main page's zoo buttons)
#pragma once

#include <cstdio>

#include "construct/bspline.h"
#include "construct/coordinate_transforms.h"
#include "construct/cubic_walk.h"
#include "construct/graph_mode.h"
#include "construct/lsystem.h"
#include "construct/braids.h"
#include "construct/conway.h"
#include "construct/tangles.h"
#include "construct/torus.h"

// ---------------------------------------------------------------------------
// Tangle holders (tangle_holders.cpp); the rest of its calls in tangles.h
// ---------------------------------------------------------------------------

// Recomputes the geometry of the holders not yet valid (all: every one),
// up to the first failure; a holder with a bead outside the link is
// dropped, the others stay.
void update_tangle_holders(int all);
// 1 when a tangle holder uses the bead.
int tangle_holders_use_bead(int bead);
// Renumbers the holders' beads after the bead was deleted.
void tangle_holders_bead_deleted(int bead);
// The mouse callback of tangle-holder picking (interaction mode 12).
void tholder_select_mouse(int button, int state, int x, int y);
// `reset`: frees the text stored with the holders.
void free_tangle_holder_texts();
// The holder being worked on (0 none).
extern int tangle_holder_current;

// ---------------------------------------------------------------------------
// Tangle templates (tangle_templates.cpp); the rest of its calls in tangles.h
// ---------------------------------------------------------------------------

// `tangle template`: one line per installed template, then their number.
void list_tangle_templates();
// The holders of the last applied template: radius and centre of each
// (none until a template has been applied).
struct PlacedTangleHolder {
    double radius;
    Vector centre;
};
extern PlacedTangleHolder *placed_tangle_holders;
extern int placed_tangle_holder_count;

// ===========================================================================
// Not built yet
// ===========================================================================
//
// Each module below has one source file named after it, holding the
// placeholders that the rest of the program calls; the module's own code
// replaces them.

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
// Starts a zoo of catalogue knots or of torus knots from entry start, per
// row knots a row (the Main page's zoo buttons).
void zoo_start_catalogue(int start, int per_row, int unused, int mode);
void zoo_start_torus(int start, int per_row, int unused, int mode);
// The progressive switch of the zoo (the Main page's radio item).
extern int zoo_progressive;
void zoo_loading_idle();

void zoo_pick_mouse(int button, int state, int x, int y);
// The two display flags: [0] each zoo knot is labelled with its name,
// [1] each zoo cell is clipped to its rectangle.
extern int zoo_display_flags[2];
