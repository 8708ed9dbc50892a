// The lattice Monte Carlo engine: knots on the simple cubic lattice,
// evolved by the BFACF algorithm and its variants.
//
// The folder owns the engine knot (one at a time, `bfacf_knot`), its
// occupancy lattice and edge pool, the elementary moves and the move
// selectors of every method, the move probabilities, the obstacles written
// into the lattice, NEWS direction strings, the z-value table and the pair
// energy, the conversion of any knot to a lattice knot, the `bfacf`
// command with its run control, the lattice size and obstacles, clasp and
// parallel sites with strand passage, recombination, equivalence classes
// (`eqclass`), the engine's panel page, the engine knot's way in and out
// of the bead arrays, the engine measures, and the CUBE lattice-knot
// format (the CUBE section of the native knot file and the records of
// CUBE sequence files).  It does not own the native file's layout nor its reader table
// (model/native_file.h), nor the sequence walk (model/sequence.h), which
// call the CUBE routines through model/upcalls.h.  What it needs of the
// command floor it calls through lattice/upcalls.h.
//
// Types
//   LatticeSize        the lattice's three dimensions and their products
//   LatticeEdge        one unit edge (pool record, reused, never freed alone)
//   LatticeComponent   one polygon: a ring of edges and its move thresholds
//   LatticeKnot        the engine knot: pool, occupancy, components, counters
//   LatticeUpcalls     the command floor's services (upcalls.h)
//
// Conventions
//   Direction codes 0..5 are N E W S U D: +y +x -x -y +z -z.  A site
//   (x, y, z) of the lattice has the index x + X y + X Y z.  Edge starts are
//   absolute lattice coordinates; what leaves the engine (beads, messages,
//   command arguments) is relative to the knot's origin.  Occupancy byte 1
//   is blocked (a knot vertex or an obstacle), 0 is free.
//
// The edge pool, one array of pointers per knot:
//
//   index  0 ........ frozen_count ........ edge_count ........ pool_size
//          | frozen edges | movable edges      | free, preallocated |
//
//   every entry's pool_index is its index; a move draws
//   edge_pool[rand_integer(frozen_count, edge_count)].
//
// Invariants
//   1. A lattice component's edges are unit steps along an axis, each
//      named by the upper-case first letter of North, East, West, South,
//      Up or Down (get_news_letter); a component with another edge has no
//      CUBE record.
//   2. Every knot vertex (each edge start, and the vertex after the last
//      edge of an open component) has occupancy 1; a move never makes a
//      polygon visit a site twice.
//   3. An attempted move allocates nothing and reaches the method's
//      selector through one routine pointer (bfacf_move_routine).
//
// ---------------------------------------------------------------------------
// Calls other folders make
// ---------------------------------------------------------------------------
//
//   command/   bfacf_command (`bfacf`), eqclass_command (`eqclass`),
//              bfacf_knot_is_tight (`if tight`),
//              convert_knot_to_clk (through edit/upcalls.h for `embed clk`),
//              use_lattice_draw_style and get_news_letter (through
//              model/upcalls.h), lattice_upcalls (filled at start-up)
//   model/     get_news_letter, read_cube_section, write_cube_section,
//              read_cube_record (through model/upcalls.h)
//   extras/    bfacf_draw_lattice_sites, drawn by the master drawing of the
//              display specials (through extras/upcalls.h)
//
// What the engine calls elsewhere: the plot strip (extras/), the scenery
// (`bfacf object` and the site markers) and the MIDI notes of the extras
// (through lattice/upcalls.h), the panel refresh and the text objects'
// group deletion and settings (panel/), jitter_all_beads and centre_link (edit/), the bead
// arrays, snapshots and loads (model/), and command lines through the
// executor ("centre", "trans to lattice", "idle", "plot ...", "snap",
// "safe", "length").  The plot values of the radius of gyration, the ACN
// and the space writhe come from the exact measures of physics/ on the
// engine's knot as beads (with the engine's jitter first, when it is set).
#pragma once

#include <cstdint>
#include <cstdio>

#include "common/common.h"
#include "model/vector.h"
#include "lattice/upcalls.h"

// ===========================================================================
// Lattice knot model (lattice_model.cpp)
// ===========================================================================

enum LatticeDirection { DIR_N = 0, DIR_E = 1, DIR_W = 2, DIR_S = 3, DIR_U = 4, DIR_D = 5 };

struct LatticeSize {
    int32_t x, y, z;
    int32_t xy, xyz;
};
extern LatticeSize lattice_size;
// The change of the site index of one step in each direction.
extern int32_t direction_site_step[6];
// The default 256^3 and its setter (products kept beside the sizes).
constexpr int LATTICE_DEFAULT_SIZE = 256;
void set_lattice_size(int x, int y, int z);

// Direction tables, indexed by code.
extern const int direction_increment[6][3];
inline constexpr int direction_opposite[6] = {DIR_S, DIR_W, DIR_E, DIR_N, DIR_D, DIR_U};
// Row d: the four directions perpendicular to d, in the order the moves
// draw them.
inline constexpr int direction_perpendicular[6][4] = {
    {DIR_W, DIR_U, DIR_E, DIR_D}, {DIR_N, DIR_U, DIR_S, DIR_D}, {DIR_N, DIR_U, DIR_S, DIR_D},
    {DIR_W, DIR_U, DIR_E, DIR_D}, {DIR_N, DIR_E, DIR_W, DIR_S}, {DIR_N, DIR_E, DIR_W, DIR_S},
};
extern const int direction_quarter_turn[6][6];
extern const char *const direction_name[6];
extern const bool direction_corner[6][6];
int direction_cross(int a, int b);
int get_direction_code(int dx, int dy, int dz);
int direction_axis_reflection(int d, int axis_direction);

struct LatticeComponent;
struct LatticeKnot;

struct LatticeEdge {
    LatticeEdge *prev, *next;
    int32_t direction;
    int32_t increment[3];
    int32_t start[3];
    int32_t pool_index;
    uint8_t pinned;
    LatticeComponent *component;
    int32_t id;
    int32_t scratch_direction;  // the pivot's new direction
    int32_t ring_position;      // its place in its ring, during a site search
};

constexpr int COMPONENT_OPEN = 1;
constexpr int32_t DEFAULT_MAX_EDGES = 2000000000;

struct LatticeComponent {
    int32_t number;
    int32_t flags;  // COMPONENT_OPEN
    int32_t edge_count;
    int32_t min_edges, max_edges;
    LatticeKnot *knot;
    LatticeEdge *first_edge, *last_edge;
    LatticeComponent *prev, *next;
    double z;
    double p_minus, p_zero, p_plus;
    // Cumulative thresholds: 4 p+, p0 + 3 p+, p- + 3 p+, 2 p0, 2 p0 + 2 p+.
    double straight, ell, u, crank_zero, crank;
};

// One BFACFq record per length n (note the order: p+ first).
struct LengthTableRecord {
    double p_plus, p_zero, p_minus;
    double straight, ell, u, crank_zero, crank;
};

struct LatticeKnot {
    int32_t origin[3];
    int32_t edge_count;
    LatticeEdge **edge_pool;
    int32_t pool_size;
    int32_t frozen_count;
    uint8_t auto_centre;
    uint8_t energy_filter;
    uint8_t *occupancy;
    uint8_t *projection_bonds;
    int32_t max_extent[3];
    LatticeComponent *first_component, *last_component;
    int32_t component_count;
    int32_t face_hits[6];
    int32_t minus_two_moves, zero_moves, plus_two_moves;
    int64_t move_count;
    LengthTableRecord *length_table;
    int32_t length_table_size;
    int32_t length_table_capacity;
    int32_t *site_map;
    LatticeEdge *edge_store;  // the pool's edges, one block
};

extern LatticeKnot *bfacf_knot;
// Set when a refused conversion (`embed clk`) left the engine's previous
// knot in it while the view shows another link: the next time the engine
// puts its knot in the view it says so.  Cleared when the engine's knot
// is dropped.
extern bool bfacf_knot_not_in_view;

inline int32_t lattice_site_index(int x, int y, int z)
{
    return x + lattice_size.x * y + lattice_size.xy * z;
}
inline int32_t lattice_site_index(const int32_t *p)
{
    return lattice_site_index(p[0], p[1], p[2]);
}

// Building: a fresh knot (all zero); components and edges are appended by
// the loaders, then init_edge_pool makes the pool and places the knot.
LatticeKnot *new_lattice_knot();
LatticeComponent *lattice_add_component(LatticeKnot *knot, int min_edges, int max_edges);
// Appends an edge from start (relative) with the increment; not yet pooled.
LatticeEdge *lattice_add_edge(LatticeKnot *knot, LatticeComponent *c, const int *start, const int *increment);
void init_edge_pool(LatticeKnot *knot, bool keep_coordinates, int pool_size, const int *box_min, const int *box_max);
void free_lattice_knot(LatticeKnot *knot);
void place_knot_in_lattice(LatticeKnot *knot, const int *centre);
bool recentre_lattice_knot(LatticeKnot *knot);
bool note_face_hit(LatticeKnot *knot, int direction, const int32_t *site);
void lattice_bounding_box(int *minimum, int *maximum, const LatticeKnot *knot);
void lattice_extent(int *x, int *y, int *z, const LatticeKnot *knot);
LatticeEdge *find_edge_at(const LatticeKnot *knot, const int *relative);
constexpr int ARC_DISTANCE_INFINITE = 1000000000;
int arc_distance(const LatticeEdge *a, const LatticeEdge *b);
int arc_distance_between_points(const LatticeKnot *knot, const int *a, const int *b);
void remove_edge(LatticeKnot *knot, LatticeComponent *c, LatticeEdge *e);
void freeze_edge(LatticeKnot *knot, LatticeEdge *e);
void thaw_edge(LatticeKnot *knot, LatticeEdge *e);
int check_lattice_knot(const LatticeKnot *knot);
// The `check` diagnostic; false (after the message) when a site outside
// the knot is occupied.  The knot's sites are cleared either way.
bool bfacf_check_lattice(LatticeKnot *knot);
// The vertex after the last edge of an open component.
void lattice_open_end(const LatticeComponent *c, int32_t *p);
// Largest knot the pool takes.
constexpr int LATTICE_POOL_SIZE = 108000;

// ===========================================================================
// BFACF moves and sweeps (bfacf_moves.cpp)
// ===========================================================================

enum BfacfMethod {
    METHOD_BFACF = 1,
    METHOD_BFACFQ = 2,
    METHOD_BFACFX = 4,
    METHOD_KJC = 8,
    METHOD_MOVE0 = 16,
    METHOD_PIVOT = 32,
};

int bfacf_plus_two(LatticeKnot *knot, LatticeComponent *c, LatticeEdge *e, const int *v, int code);
int bfacf_flip_corner(LatticeKnot *knot, LatticeEdge *e);
int bfacf_minus_two(LatticeKnot *knot, LatticeComponent *c, LatticeEdge *e);
int bfacfx_plus_two(LatticeKnot *knot, LatticeComponent *c, LatticeEdge *e, const int *v, int code);
int bfacfx_flip_corner(LatticeKnot *knot, LatticeEdge *e);
int bfacfx_minus_two(LatticeKnot *knot, LatticeComponent *c, LatticeEdge *e);
void mark_projection_bond(LatticeKnot *knot, const LatticeEdge *e, uint8_t value);
void build_projection_bonds(LatticeKnot *knot);

// The selectors: one attempt each, 1 when a move was made.
using BfacfMoveRoutine = int (*)(LatticeKnot *knot);
int bfacf_move(LatticeKnot *knot);
int bfacfq_move(LatticeKnot *knot);
int bfacfx_move(LatticeKnot *knot);
int kjc_move(LatticeKnot *knot);
int move0_move(LatticeKnot *knot);
int bfacf_pivot_move(LatticeKnot *knot);
// The BFACF selector on a chosen edge with the uniform u and, when a bump
// is chosen, the uniform w that picks its direction among the allowed
// ones (the tests' exact enumeration of the law); picked tells whether w
// was used.
int bfacf_move_scripted(LatticeKnot *knot, LatticeEdge *e, double u, double w, bool *picked = nullptr);

int count_plus_two_directions(const LatticeKnot *knot, const LatticeEdge *e);
void count_available_moves(const LatticeKnot *knot, int *minus, int *zero, int *plus);
void count_local_classes(const LatticeKnot *knot, int *straight, int *u, int *ell, int *crank);

// Energy filter: the pair energy of one vertex against the knot.
// Sums the pair energy of p with every knot vertex but those listed.
double lattice_vertex_energy(const LatticeKnot *knot, const int32_t *p, const int32_t *const *skip, int skip_count);

// ===========================================================================
// Move probabilities (move_probabilities.cpp)
// ===========================================================================

void set_component_probabilities(LatticeComponent *c, double p_minus, double p_zero, double p_plus);
void init_q_probabilities(LatticeKnot *knot, int size, bool verbose, double z, double q);
constexpr int Q_TABLE_SIZE = 16008;

// ===========================================================================
// Obstacles and occupancy edits (obstacles.cpp)
// ===========================================================================

void set_lattice_box(LatticeKnot *knot, uint8_t value, const int *a, const int *b);
void fill_lattice_box(LatticeKnot *knot, const int *a, const int *b);
void clear_lattice_box(LatticeKnot *knot, const int *a, const int *b);
void invert_lattice(LatticeKnot *knot);
void dilate_lattice(LatticeKnot *knot);
void set_lattice_sphere(LatticeKnot *knot, uint8_t value, char *message, double r, double cx, double cy, double cz);
void set_knot_sites(LatticeKnot *knot, uint8_t value);
void refill_knot_paths(LatticeKnot *knot);
int count_knot_sites_with(const LatticeKnot *knot, uint8_t value);
int count_occupied_sites(const LatticeKnot *knot);
void set_corner_flip_sites(LatticeKnot *knot, uint8_t value);
int bfacf_knot_is_tight();

// ===========================================================================
// NEWS direction strings (news_strings.cpp)
// ===========================================================================

constexpr int NEWS_BUFFER_SIZE = 1008;
void get_news_string(char *text, const LatticeKnot *knot);
void filter_news_letters(char *text);
void canonical_news_string(char *text, bool achiral);
extern int news_tracing;

// ===========================================================================
// Z-value table and energy report (z_values.cpp)
// ===========================================================================

// The measured table (z_value_table.cpp, written by scripts/make_z_values.py):
// one row per length, one slot per knot type (the last slot has none);
// values above 1 are not known.
constexpr int Z_TABLE_LENGTHS = 32;
constexpr int Z_TABLE_SLOTS = 94;
extern const double z_value_table[Z_TABLE_LENGTHS][Z_TABLE_SLOTS];
int lookup_z_value(int length, const char *name, double *z);
char *known_z_lengths(const char *name);
void set_energy_A(double v);
void set_energy_kappa(double v);
void set_energy_nu(double v);
extern double energy_A, energy_kappa, energy_nu;
void format_energy_parameters(char *buffer);
void energy_report(const LatticeKnot *knot, char *buffer);

// ===========================================================================
// Converting the current knot (clk_conversion.cpp)
// ===========================================================================

int convert_knot_to_clk();
int convert_link_to_clk();
int add_lattice_steps(const int *from, const int *to);

// ===========================================================================
// Site display and plot selection (site_display.cpp)
// ===========================================================================

extern int show_region_min[3], show_region_max[3];
extern double occupied_site_colour[3], empty_site_colour[3];
void bfacf_draw_lattice_sites();
void draw_sites_with_value(uint8_t value);
void report_plot_quantity();

// ===========================================================================
// The `bfacf` command and run control (bfacf_command.cpp)
// ===========================================================================

int bfacf_command(CommandArgs &args);
// Enter hook of the engine page: its first entry sets the engine up.
void enter_bfacf_page(uint32_t panel, uint32_t subpanel);
extern BfacfMoveRoutine bfacf_move_routine;
extern int bfacf_method;
extern int bfacf_step_size;
extern int bfacf_running;
extern double bfacf_nap;
extern double bfacf_jitter;
extern uint8_t bfacf_auto_centre;
extern uint8_t bfacf_equilateral;
extern int bfacf_show_mask;
extern int bfacf_plot_kind;
extern int bfacf_energy_filtering;
extern uint8_t bfacf_needs_refill;
extern int bfacf_default_min_edges, bfacf_default_max_edges;
extern char bfacf_last_knot_name[64];
// The edge count at which a search batch stops; an engine knot was loaded
// with `load`.
extern int bfacf_target;
extern uint8_t bfacf_loaded;
// Attempts of runtolength before it gives up.
constexpr long long RUNTOLENGTH_LIMIT = 10000000;
void bfacf_init_settings();
void refill_if_needed();
// Moves of one `step` batch (the search loop included); returns the moves
// attempted.
long long bfacf_run_moves(LatticeKnot *knot, long long n);

// ===========================================================================
// Engine knot in and out (knot_io.cpp)
// ===========================================================================

LatticeKnot *bfacf_load_knot();
void bfacf_show_knot(LatticeKnot *knot);
void clk_component_to_beads(LatticeKnot *knot, LatticeComponent *c);
bool load_news_string(const char *text);
void bfacf_news(const char *word2, const char *word3);
bool engine_news_string(char *text, bool achiral);
bool get_news_letter(char *letter, const Vector *increment);
void use_lattice_draw_style();
// The lattice-knot drawing of `bfacf init knotmode`.
void use_knotmode_draw_style();
// Frees the engine knot (bfacf_knot becomes null).
void drop_bfacf_knot();
// The subcommands `load`, `combine`, `copy` and `distance`.
void bfacf_load_command(const char *file);
void bfacf_combine_command(const char *file);
void bfacf_copy_command();
void bfacf_distance_command(CommandArgs &args);
// `write`: the engine knot's CUBE records appended to the sequence output.
void bfacf_write_command();

// ===========================================================================
// Fugacity, probabilities and methods (fugacity.cpp)
// ===========================================================================

extern double bfacf_z, bfacf_q;
extern double bfacf_p_plus, bfacf_p_zero, bfacf_p_minus;
extern uint8_t bfacf_quiet;
constexpr double BFACF_DEFAULT_Z = 0.20815;
constexpr double BFACF_CRITICAL_Z = 0.2134;
void set_move_probabilities(LatticeKnot *knot, bool recompute, bool all, int component);
void set_bfacf_method(bool report);
void report_bfacf_method();
void update_z_widgets();
void bfacf_z_command(CommandArgs &args);
void bfacf_q_command(CommandArgs &args);
void bfacf_prob_command(CommandArgs &args);
void bfacf_zlen_command(CommandArgs &args);
void bfacf_method_command(CommandArgs &args);
void bfacf_mfunction_command(CommandArgs &args);
void bfacf_epar_command(CommandArgs &args);
void bfacf_energy_command(CommandArgs &args);

// ===========================================================================
// Engine measures and the length window (engine_measures.cpp)
// ===========================================================================

int lattice_sticks(const LatticeKnot *knot);
double lattice_stos(const LatticeKnot *knot);
double lattice_vtos(const LatticeKnot *knot);
void plot_value_after_step();
void length_window_store(int length);
void length_window_command(const char *word2, CommandArgs &args);
void free_length_window();
void bfacf_measure_command(const char *sub, CommandArgs &args);

// ===========================================================================
// Lattice size, obstacles and shown region (lattice_region.cpp)
// ===========================================================================

// A curb position that is not set.
constexpr int CURB_UNSET = 1123123;
// The fill/clear offset added to the boxes of fill, clear and box; the six
// curb positions (negative x, y, z, then positive x, y, z).
extern int fill_clear_offset[3];
extern int lattice_curbs[6];
// What `init` puts back: wall position and action, fill/clear offset.
void reset_lattice_region_settings();
// Sets the lattice size after the refusals (too small, too large, no
// memory for its occupancy); 1 when set.
int set_lattice_size_checked(int x, int y, int z);
// The box of a subcommand's words (SIZE, X Y Z or both corners); false
// after the usage text.
bool read_box_arguments(const char *word, int *minimum, int *maximum, const int *ints, int nargs);
// A curb plane beyond (lower-case letter) or on (upper-case) the knot's
// extreme on the side the sign gives; 0 when the words name no side.
int place_lattice_curb(LatticeKnot *knot, const char *spec, int m, int *curbs, int *changed);
// size, fill, clear, object, image, ldslab, fitslab, sphere, box, invert,
// dilate, wall, smbox, squish, curb, latshow, show, color, colour,
// recentre, fcoffset; name is the subcommand's table name.
void bfacf_region_command(const char *name, CommandArgs &args);

// ===========================================================================
// Clasp sites, parallel sites and strand passage (strand_passage.cpp)
// ===========================================================================

// The visits' callbacks: the two starts of a clasp pair (absolute), the
// edge of a parallel site and its partner.
using ClaspSiteVisit = void (*)(LatticeKnot *knot, const int32_t *a, const int32_t *b);
using ParallelSiteVisit = void (*)(LatticeKnot *knot, const LatticeEdge *e, const LatticeEdge *partner);
LatticeEdge *find_clasp_partner(const LatticeKnot *knot, const LatticeEdge *e);
LatticeEdge *find_parallel_partner(const LatticeKnot *knot, const LatticeEdge *e);
// Each clasp pair once (by edge id); each edge with a parallel partner.
int visit_clasp_sites(LatticeKnot *knot, ClaspSiteVisit visit);
int visit_parallel_sites(LatticeKnot *knot, ParallelSiteVisit visit);
// The passages, from a random start; 1 when one was made (knots of 24
// edges or more; the parallel pass on knots of one component).
int clasp_strand_passage(LatticeKnot *knot);
int parsite_pass_attempt(LatticeKnot *knot);
int bfacf_parsite_pass(LatticeKnot *knot, LatticeComponent *c, LatticeEdge *e);
// One line on standard output: the edge, its start relative to the origin,
// its links and four consistency letters.
void print_lattice_edge(const char *label, const LatticeEdge *e);
// The edge table of `qvinfo`; false after a complaint.
bool write_edge_table(const char *name, const LatticeKnot *knot);
void bfacf_qvinfo_command(CommandArgs &args);
// `tclasp` and `parsites`: counts, marks (markers at the sites, and the
// ids of parallel sites), when-found lines and the passages.
void bfacf_site_command(const char *name, CommandArgs &args);

// ===========================================================================
// Recombination sites and recombination (recombination.cpp)
// ===========================================================================

// Direct mode (anti-parallel sites) or inverted (parallel); limiting (a
// site must join two components of a link); the arc distances a site may
// have (a maximum of 0 is none); the histogram's range.
extern uint8_t recombo_direct, recombo_limiting;
extern int recombo_min_distance, recombo_max_distance;
extern int recombo_range_min, recombo_range_max;
// What `init` puts back: the arc distances.
void reset_recombination_settings();
using RecomboSiteVisit = void (*)(LatticeKnot *knot, LatticeEdge *e, LatticeEdge *g, int minimum, int distance);
// Every site once; O(edges) through the knot's site map.
int find_recombination_sites(LatticeKnot *knot, RecomboSiteVisit visit);
// Reconnects a site; false (the knot unchanged) when it may not.
bool perform_recombination(LatticeKnot *knot, LatticeEdge *e, LatticeEdge *g);
bool perform_recombination_inverted(LatticeKnot *knot, LatticeEdge *e, LatticeEdge *g);
// One site chosen at random reconnected; the number of sites.
int random_recombination(LatticeKnot *knot);
// The shown knot moved so that the first site's edge e starts at the
// origin, in the frame of the site (u to g's successor, v along e, w = u x
// v); false after "can't find a suitable site".
bool orient_at_first_site(LatticeKnot *knot);
// The site markers: scenery objects and texts in one group, placed while a
// SiteMarkerScope holds the scenery's movable and group settings (with
// graphics only); their MIDI notes (velocity 127; dropped while MIDI is off
// or not built).
constexpr int SITE_MARKER_GROUP = 235255122;
struct SiteMarkerScope {
    int saved_movable, saved_group;
    SiteMarkerScope();
    ~SiteMarkerScope();
};
void delete_site_markers(bool texts);
void place_site_marker(const char *file, const Vector &point);
void play_site_note(int note);
void recombo_record_open(const char *name);
void recombo_record_write(const char *label);
// Puts the record file of `bfacf recombo stats open` in place (nothing
// when none is open).
void recombo_record_close();
void bfacf_recombo_command(CommandArgs &args);

// ===========================================================================
// Equivalence classes of lattice knots (eqclass.cpp)
// ===========================================================================

// The `eqclass` command.
int eqclass_command(CommandArgs &args);
// The engine knot's canonical string looked up in the classes; with create
// a new class of it when it is in none (1 then).
int eqclass_locate(bool create);
void eqclass_load(const char *folder);
void eqclass_save(const char *folder);

// ===========================================================================
// The CUBE lattice-knot format (cube_format.cpp)
// ===========================================================================

// The packed field's bit stream: codes least significant bit first, bits of
// a byte from bit 0 up; a reader that runs off the stream sets `ended`.
struct CubeBitStream {
    FILE *stream;
    int byte;
    int used;
    bool ended;
};
void reset_cube_bit_stream(CubeBitStream *bits, FILE *stream);
// Writes the code of a unit increment; false (after "bad increment") else.
bool write_cube_step(int dx, int dy, int dz, CubeBitStream *bits);
// Reads one code into its unit increment; false for codes 6 and 7.
bool read_cube_step(int *increment, CubeBitStream *bits);
// The body of a CUBE section after its tag, into the beads of the last
// component; false (after a complaint) fails the native read and takes no
// bead into use.
bool read_cube_section(FILE *stream);
// One component of the bead arrays as a CUBE record, absolute rounded
// coordinates; false when an edge is not a unit step.
bool write_cube_section(FILE *stream, int component);
// Every component of the engine knot as one record each, starts relative
// to the knot's origin; false at the first bad increment.
bool bfacf_write_cube(FILE *stream, const LatticeKnot *knot);
// One whole tagged record of a sequence file into at most max positions;
// 0 at the end of the file or on a bad record.
int read_cube_record(int *count, FILE *stream, Vector *positions, int max);
// The smallest record the readers take.
constexpr int CUBE_MIN_VERTICES = 4;

// ===========================================================================
// Engine control panel (engine_panel.cpp)
// ===========================================================================

// Builds the engine's page once, at the first `bfacf` command, and keeps
// its z widgets in step with z.
void make_bfacf_panel();
// The page's four resource scripts, as timed lines; run after the first
// `bfacf` line.
void schedule_bfacf_panel_scripts();

