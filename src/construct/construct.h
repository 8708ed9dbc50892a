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
// tangle tholder (tangles.h), knot pzoo zoo nzoo (below), braid (braids.h), conway (conway.h), graph cgraph tree penta (graph_mode.h), lsystem news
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
// The catalogue (below): load_catalogue_knot (panel/, render/: the moire
// demonstration).  The zoo (below): zoo_display_flags (command/: `guipref`;
// panel/), zoo_start_catalogue, zoo_start_torus, zoo_progressive (panel/:
// the Main page), its interaction modes' callbacks (render/).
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
#pragma once

#include <cstdio>
#include <string>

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
// The knot catalogue (catalogue.cpp)
// ---------------------------------------------------------------------------
//
// Numbers 1 to 384 name the entries (numbering at the top of
// catalogue.cpp); each is a native knot file of the resources named C.K or
// C.N.K ('_' for '.' in the writhe catalogue), found along the search path.

constexpr int CATALOGUE_QUORVANE = 0;
constexpr int CATALOGUE_WRITHE = 1;
// Which names entries get; changed only by `knot catalog`.
extern int catalogue_kind;

// The entry of a catalogue number: crossing number, index within it,
// component count and name (each output may be null).  0 after "!Table
// doesn't go that far." for a number beyond 384.
int catalogue_knot_name(int index, int *crossing, int *within, int *components, char *name, int size);
// `knot WORD1 WORD2 WORD3` with the integers of words 1 and 2; 1 when a
// link was loaded.
int knot_command(const char *word1, const char *word2, const char *word3, int int1, int int2, int nargs);
// The `knot` command for one word (panels, moire): "" a random entry,
// "1" to "4" a random entry of a group, "s" a special-collection picture.
int load_catalogue_knot(const char *word);
// Number of pictures of the special collection read (0 before the first
// `knot special`).
int special_collection_size();
// Frees the special collection, so that the next `knot special` reads
// "SpecialKnots.txt" again (for tests, which read many files in one run).
void forget_special_collection();
// A catalogue number not yet picked by this `pzoo` (components 0: any);
// -1 after "!Giving up after %d trys.".
int pick_unique_catalogue_index(int components);
// `pzoo N [ncomp C]`: the script of N catalogue pictures.
void pzoo_command(int count, int components);
int knot_action(CommandArgs &args);
int pzoo_action(CommandArgs &args);

// ---------------------------------------------------------------------------
// The zoo (zoo.cpp)
// ---------------------------------------------------------------------------
//
// The view cut into rows x columns cells filled one knot an idle call
// (interaction mode 8), then picked with a click (mode 11).

constexpr int ZOO_CATALOGUE = 0;
constexpr int ZOO_TORUS = 1;
constexpr int ZOO_RATIONAL = 2;
extern int zoo_kind;
// [0] zoo_labels (on at start): the cell's name is the caption while
// loading; [1] zoo_scissor: cells drawn by the normal display under a
// scissor box.  `guipref zoo N` sets them from the bits of N.
extern int zoo_display_flags[2];
// The Main page's " progressive" switch: the same flag as
// zoo_display_flags[1].
extern int &zoo_progressive;

// Starts a zoo from entry start (below 1: random entries) of rows x
// columns cells; nargs says how many of the numbers were given (0: a
// random 5 x 5, 1: 5 x 5, 2: rows x rows).  Nothing without graphics.
void zoo_start(int start, int rows, int columns, int nargs);
void zoo_start_catalogue(int start, int rows, int columns, int nargs);
void zoo_start_torus(int start, int rows, int columns, int nargs);
void zoo_start_rational(int start, int rows, int columns, int nargs);
// Loads a knot file for a zoo cell (the rational kind's builder).
int zoo_load_knot_file(const char *path);
// The cell geometry of a window of width x height.
void zoo_cell_geometry(int width, int height, int rows, int columns, double border);
// The cell under window point (x, y) from the top-left; -1 outside the grid.
int zoo_cell_at(int x, int y);
int zoo_cell_count();
int zoo_loaded_count();
// The number shown in a cell (0 for none).
int zoo_pick(int cell);
// The interaction modes' callbacks (render/).
void zoo_loading_mouse(int button, int state, int x, int y);
void zoo_loading_idle();
// Loading given up without a pick (a key pressed in the Command Window):
// output, the view's settings and the viewport back as they were.
void zoo_abandon_loading();
void zoo_pick_mouse(int button, int state, int x, int y);
int zoo_action(CommandArgs &args);
int nzoo_action(CommandArgs &args);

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
// The text and the value kept with the holders; `reset` frees the text and
// sets the value to 0 (free_tangle_holder_texts).
extern std::string tangle_holder_text;
extern double tangle_holder_value;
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
