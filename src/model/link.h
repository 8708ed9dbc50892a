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
//   4. A routine that inserts beads may leave the rings pointing across the
//      arrays for a moment; it restores 1 and 2 before it returns.
//
// Types
//   Component          one record of the component table
//   EdgeCallback       receives (edge, component)
//   EdgePairCallback   receives (edge, component, edge, component)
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

// Defaults of a freshly allocated record.
constexpr double COMPONENT_DEFAULT_RADIUS = 0.9;
constexpr int COMPONENT_DEFAULT_NCUR = 3;
constexpr int COMPONENT_DEFAULT_NSEG = 12;

// Start-up sizes of the storage.
constexpr int INITIAL_BEAD_CAPACITY = 6000;
constexpr int INITIAL_COMPONENT_CAPACITY = 1022;
// Extra entries past the capacities, so inner loops need no range checks.
constexpr int BEAD_ARRAY_SLACK = 5;
constexpr int COMPONENT_TABLE_SLACK = 2;
// Bytes per bead and per component record in the allocation and snapshot
// messages (the sizes the messages have always reported).
constexpr int BEAD_STORAGE_BYTES = 112;
constexpr int COMPONENT_RECORD_BYTES = 112;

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

// Set by the allocators when they parked the link as ".alloc".
extern int alloc_link_parked;

// ---------------------------------------------------------------------------
// Allocation and references
// ---------------------------------------------------------------------------

// The storage of start-up: 6000 beads, then 1022 components.  Does nothing
// when storage already exists, so tests may call it freely.
void link_storage_init();

// Grow the storage to hold n components, or n beads; a request that does
// not grow it does nothing.  A growth parks a present link as ".alloc"
// (and sets alloc_link_parked); growing the beads empties the link.
void allocate_components(int n);
void allocate_beads(int n);
void print_component_capacity();
void print_bead_capacity();
// What `allocate` grows.
enum AllocateTarget { ALLOCATE_BEADS, ALLOCATE_COMPONENTS };
// Grows the beads or the component table to n and restores the link that
// the growth parked, so the link survives.
void allocate_storage(AllocateTarget target, int n);
void format_memory_size(char *buffer, long long bytes);
int parse_component_word(const char *word, int default_value);
int parse_bead_reference(int *bead, const char *word);
// The first component whose last bead is at or after the bead; 0 if none.
int component_of_bead(int bead);

// ---------------------------------------------------------------------------
// Upkeep
// ---------------------------------------------------------------------------

void new_command();
void zero_command();
void relink_all_components();
void relink_component(int component);
// Copies bead_count and component_count into the settings nbeads and ncomps.
void refresh_link_counts();
bool all_components_closed();
int bead_is_open_end(int bead);

// The listing of `close` and `open` without words: "Component #%d is "
// and "closed.  " or "opened.  ", three to a line.
void list_closed_state();
// "close N" or "open N" for every component: lines that, run as commands,
// restore each component's flag.
void print_closed_state_commands();
void toggle_components_closed();
// Sets the closed flag of the components first..last, clipped to the link.
void set_components_closed(int first, int last, int closed);

// Deleting: a component outside the link is silently left alone.
void delete_component(int c);
void delete_all_components();
void delete_random_component();
void delete_components_by_selection(int keep_selected);
// The bead with the smallest force (the first such).
void delete_minaccel_bead();
// Random beads until bead_count is the target (a negative target counts
// from bead_count, but not below 5 beads) or `dbfail` deletions failed.
void delete_beads_down_to(int target);
void delete_beads_round_robin();

// The component with the most beads (the first of equals; 0 when there
// are fewer than two).
int largest_component();
// Keeps only the component (moved to the front); "!invalid parameter" for
// one outside the link.
void keep_component(int c);

// ---------------------------------------------------------------------------
// Edges and pairs of edges
// ---------------------------------------------------------------------------

using EdgeCallback = void (*)(int i, int c);
using EdgePairCallback = void (*)(int i, int c, int j, int d);

// The bead that ends the last edge of the component's walk: last when
// closed, prev[last] when open.
int component_end_bead(int component);

void for_each_edge(EdgeCallback f);
void for_each_edge_ends(EdgePairCallback f);
void for_each_edge_pair(EdgePairCallback f);
void for_each_edge_pair_last_component(EdgePairCallback f);
void for_each_edge_pair_between_components(EdgePairCallback f);
void for_each_edge_pair_boxed(EdgePairCallback f);

extern double longest_edge_length;
extern int longest_edge_bead;
extern int pairs_cylinder;
int find_longest_edge();
void print_edge_pair(int i, int c, int j, int d);
void print_edge_pair_with_bead(int i, int c, int j, int d);

// ---------------------------------------------------------------------------
// Component names and per-component settings
// ---------------------------------------------------------------------------

int find_component_by_name(const char *word, int *index);
// Set (hide 1) or clear (hide 0) the hidden bit; "!bad value (%d) for
// component number" for a component outside the link.
void hide_component(int hide, int c);
void hide_all_components(int hide);
// Flips every component's hidden bit.
void toggle_hidden_components();
void hide_components_by_size(int hide, int low, int high);
// "%d hidden component[s]" and the line of their numbers and names.
void list_hidden_components();

// The drawing settings a component record holds for itself.
enum class ComponentSetting { Radius, Twist, Ncur, Nseg };
// Gives component c the value (ncur and nseg take it as an integer) and
// turns the setting's switch on: per_component_radius, `itw`, or
// per_component_resolution, which also keeps every component's ncur in
// 1..max_ncur and nseg in 2..max_nseg.  Nothing for a component outside
// the link.
void set_component_setting(ComponentSetting which, int c, double value);
// The same with the values dealt out over the components in table order:
// component c gets values[c % count].
void set_component_settings(ComponentSetting which, const double *values, int count);

// ---------------------------------------------------------------------------
// Bead removal, splitting, refinement and renumbering
// ---------------------------------------------------------------------------

// The angle (degrees) above which `delete collapse` removes a bead.
constexpr double COLLAPSE_DEFAULT_ANGLE = 179.9;
// Removes the beads whose angle (180 where the chain runs straight on)
// exceeds the threshold in degrees; never two neighbours, never the ends of
// an open component.
void collapse_straight_beads(double threshold);

// What `split` puts beads into.
enum SplitMode {
    SPLIT_EVERY_EDGE,  // one bead into every edge
    SPLIT_BY_LENGTH,   // as many beads as `length` fits into each edge
    SPLIT_CYLINDER,    // `count` beads into edge `edge` (its first bead)
    SPLIT_MAXACCEL,    // the two edges at each of the `count` beads of largest force
    SPLIT_SMAXACCEL,   // the same, only while edges are stuck
    SPLIT_STUCK,       // one bead into every edge stuck against another
};
struct SplitOptions {
    SplitMode mode = SPLIT_EVERY_EDGE;
    int edge = -1;
    int count = 1;
    double length = 0.0;
};
// Inserts beads into the edges the mode chooses (never the missing edge of
// an open component, never a component with glued beads), one undo point
// for all, then renumbers along the rings.  Edges too short for the new
// spacing stay whole.  An edge outside the link gets the usage complaint
// of `split cyl`, a length that is not positive "!bad value for parameter".
void split_edges(const SplitOptions &options);
// Puts count beads evenly into the edge from -> to, numbered first_new..;
// the rings cross the arrays until montonize renumbers them.
void insert_beads_in_edge(int from, int to, int count, int first_new);
void mark_stuck_pair(int i, int c, int j, int d);
// Renumbers the beads along the rings so every component is contiguous.
void montonize();
// Arcs per bead of `refine` without a number.
constexpr int REFINE_DEFAULT = 2;
// Replaces every bead by n beads on a smooth arc (n >= 2).
void refine_link(int n);
void refine_component(int c, int n);

// ---------------------------------------------------------------------------
// Command handlers (thin: they read the line and call the routines above)
// ---------------------------------------------------------------------------

struct CommandArgs;
int allocate_action(CommandArgs &args);
int new_action(CommandArgs &args);
int zero_action(CommandArgs &args);
int close_action(CommandArgs &args);
int open_action(CommandArgs &args);
int delete_action(CommandArgs &args);
// The forms of `delete` other than a component name.
int delete_option_action(CommandArgs &args);
// The Debug trace of the words `delete` acts on (standard error).
void debug_delete_words(int value1, int value2, const char *word);
int keep_action(CommandArgs &args);
int duplicate_action(CommandArgs &args);
int hide_action(CommandArgs &args);
int unhide_action(CommandArgs &args);
int cyl_rad_action(CommandArgs &args);
int ncur_action(CommandArgs &args);
int nseg_action(CommandArgs &args);
int twist_action(CommandArgs &args);
int split_action(CommandArgs &args);
int refine_action(CommandArgs &args);

// ---------------------------------------------------------------------------
// State of other subsystems kept with the link
// ---------------------------------------------------------------------------
//
// Plain values that belong with the link although other subsystems set and
// use them: the link model resets them when a new link starts
// (new_command), renumbers the bead numbers among them, keeps some with
// the snapshots and reads and writes some in the native file.

// The fraction p/q of the current rational knot (0/0 when none); FRAC.
struct RationalFraction {
    int32_t p, q;
};
extern RationalFraction rational_fraction;

// Tangle holders (the constructions' tholder): four bead numbers of the
// link, the hand flag (1 when the file stored the numbers negated), whether
// its geometry is valid, and its mass; THOL.
struct TangleHolder {
    int32_t beads[4];
    int hand;
    int valid;
    double mass;
};
constexpr int MAX_TANGLE_HOLDERS = 30;
extern TangleHolder tangle_holder_table[MAX_TANGLE_HOLDERS];
extern int tangle_holder_count;

// The relaxation: anchors were set by `anchor` (else the anchor force sets
// them from the positions first), moves refused in the last step, and
// per-bead mass factors in use (snapshots then keep bead_mass_factors).
extern int anchors_set;
extern int stuck_count;
extern int bead_masses_on;

// The bead that edit mode's keyboard drag and the drag force act on (-1
// none); renumbering carries it to the bead's new number.
extern int drag_bead;

// The four-dimensional tools' spin plane has been placed; the DNA-looping
// loop type, saved with every snapshot.
extern int spin_plane_positioned;
extern int dna_loop_type;
