// The link model: the link, its storage and everything that reads, keeps
// and carries it.
//
// A link is a set of components, each a chain of beads (points in space)
// joined by straight edges, open or closed.  The folder owns the component
// table and the bead arrays (declared here), the upkeep routines around
// structural changes and the structural primitives built on them, the bead
// geometry (extents, angles, segment distances), vectors and matrices, the
// snapshot store with the undo ring and the history, byte order, the
// native, ascii, VECT and sequence files with loading and saving, file
// search, metadata and name-value lists, colour names, and the plain
// values of other subsystems that travel with the link (drawing state,
// tangle holders, rational fraction, and the rest at the end of this
// file).  It owns no drawing, relaxation, construction or panel: where it
// needs a service of a floor above (a step around a load, a native-file
// section of another subsystem, a redisplay, a refresh of the panel) it
// calls through model/upcalls.h and the reader table of
// model/native_file.h, which start-up fills.
//
// The storage is global and lives for the whole run; only allocate_beads
// and allocate_components replace the arrays (parking the current link in
// the snapshot store as ".alloc" first).  Every other subsystem reads and
// writes the arrays directly and calls the upkeep routines around
// structural changes.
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
//   SplitOptions       what `split` puts beads into
//   RationalFraction, TangleHolder   state of other subsystems kept here
//   Vector, FVector, IVector, Frame, Mat4   points, frames and GL-order
//                      4 x 4 matrices (vector.h)
//   NameValueList, NameValueEntry    the metadata and alias lists (metadata.h)
//   SectionReader      a native-file section reader of another folder (native_file.h)
//   SearchPathNode     one folder of a search list (files.h)
//   HistoryEntry       one command line or knot of the history (history.h)
//   KnotSequence       an open sequence file (sequence.h)
//   SwapPick           which components `swap` exchanges (primitives.h)
//   ModelUpcalls       the services of the floors above (upcalls.h)
//
// Module headers (included at the end of this file)
//   vector.h         vectors, frames, 4 x 4 matrices, random directions
//   primitives.h     appending, making room, renumbering, reversing,
//                    swapping, joining, duplicating, cutting components
//   extents.h        bounding boxes, centroids, distance ranges
//   geometry.h       angles, lengths and distances of the beads
//   segment.h        segment distances, crossings in xy, gcd
//   snapshot.h       the snapshot store and the undo ring
//   history.h        the history of lines and knots
//   byte_order.h     big- and little-endian values on a stream
//   native_file.h    the native knot file and its section reader table
//   load.h, save.h   loading and saving in every format
//   sequence.h       knot sequence files
//   files.h          file search, scratch folder, temporary names
//   info.h           `information`, `coords`, `name`
//   metadata.h       the link's metadata and the name-value lists
//   colour.h         colour specifications and the colour names
//   drawing_state.h  the drawing values kept with the link
//   upcalls.h        what the model calls in the floors above
// Internal (used only in this folder, not included here)
//   ascii_vect.h     ascii and VECT files and the text listings
//   hash.h           string hashes
//
// ---------------------------------------------------------------------------
// Calls other folders make
// ---------------------------------------------------------------------------
//
// The arrays and the table (this file): component_table, component_count,
// bead_count, bead_positions, bead_velocities, bead_forces, bead_scratch,
// bead_mass_factors, bead_prev, bead_next, bead_clusters, cluster_count, and
// the state kept with the link (anchors_set, stuck_count, bead_masses_on,
// drag_bead, tangle_holder_table, ...) are read and written everywhere.
//
// Storage and upkeep (this file)
//   link_storage_init        the storage of start-up (command/)
//   new_command              resets what is kept with the link when a new
//                            link starts (edit/)
//   delete_all_components    empties the component table (construct/)
//   relink_all_components    rebuilds every ring (physics/)
//   component_of_bead        the component holding a bead (physics/)
//   parse_component_word     a component number or name (edit/)
//   all_components_closed    1 when no component is open (physics/)
//   split_edges              puts beads into edges (physics/)
//
// Edges and pairs of edges (this file, physics/)
//   component_end_bead, for_each_edge_ends, for_each_edge_pair,
//   for_each_edge_pair_between_components, for_each_edge_pair_boxed
//
// Structure (primitives.h, construct/)
//   check_room_for_construction   room for new beads and components
//   append_component              a new component after the last
//
// Geometry
//   get_bounding_box, get_component_bounding_box, get_extent_and_centroid,
//   get_component_centroid, get_max_bead_radius, get_knot_diameter
//                                 extents of the beads (extents.h)
//   get_bead_angle                the angle at a bead (geometry.h)
//   seg_seg_distance, seg_seg_distance_boxed   edge distances (segment.h)
//   gcd                           greatest common divisor (segment.h)
//   vector and matrix routines    (vector.h, every floor)
//
// Snapshots and history
//   save_undo_point, undo_armed   the undo ring (snapshot.h)
//   history_back, history_forward the history buttons (history.h, command/)
//
// Files
//   open_file_searched, close_file_checked   every named data file (files.h)
//   open_output_searched, open_log_searched  every named file written
//                            (through an OutputFile, common/output_files.h)
//   open_regular_file        a given path read as the search reads it
//   search lists, scratch folder and temporary files (files.h, command/)
//   skip_section_by_length   skips a section a reader does not keep
//                            (native_file.h, tools/, extras/, lattice/)
//   set_section_reader       registers another folder's section reader
//                            (native_file.h, command/connect.cpp)
//   link_name                the link's name (native_file.h)
//   last_loaded_file, last_load_time, last_save_time   (load.h, save.h)
//   spread_component_hues    evenly stepped hues (load.h, render/)
//   sequence_is_ended        the sequence reader met the end or an error
//                            (sequence.h)
//   set_link_name, information, coords   (info.h)
//   nv_append, nv_remove, NameValueList   the alias lists (metadata.h)
//   running_on_intel         1 on a little-endian host (byte_order.h)
//   parse_colour_spec, lookup_named_colour   colours (colour.h, render/)
//
// Drawing state (drawing_state.h, render/, command/, edit/, extras/)
//   knot_drawing_mode and the DRAW_ bits, view_rotation,
//   per_component_radius, per_component_resolution, max_ncur, max_nseg
//
// The table the top floor fills (command/connect.cpp)
//   model_upcalls            the slots of ModelUpcalls (upcalls.h)
//
// Command handlers (the command table, command/command_table.cpp) are
// declared here and in files.h, history.h, info.h, load.h, metadata.h,
// primitives.h, save.h, sequence.h and snapshot.h.
//
#pragma once

#include <cstdint>

#include "common/values.h"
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
// The most beads the storage grows to: what an int counts, less room for
// the slack.
constexpr long long BEAD_COUNT_LIMIT = 2147483647LL - 1024;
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
// Argument I (0 the first) as a component: a number from 0 to LIMIT-1,
// `last', `ntlast' or a component's name; any other word is refused with a
// complaint naming it.
bool arg_component(const CommandArgs &args, int i, int limit, int *out);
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
// A walk that does not meet every bead (a broken ring) prints
// "montonize(): index (%d) != number_of_beads (%d)", changes nothing and
// returns 0; else 1.
int montonize();
// Arcs per bead of `refine` without a number.
constexpr int REFINE_DEFAULT = 2;
// Replaces every bead by n beads on a smooth arc (n >= 2).
void refine_link(int n);
void refine_component(int c, int n);

// ---------------------------------------------------------------------------
// Identity clusters and glue
// ---------------------------------------------------------------------------

// Glues bead b onto bead a: both join one cluster (a new one when neither
// is a member; two clusters are never merged) and b moves onto a.  A
// negative bead is a random one; nargs is the number of words the command
// gave.  Returns 1 when it glued (or the cluster array could not be had,
// with a complaint), 0 when it refused; refusals complain only while
// `verbose` is on.  At most 127 clusters.
int glue_beads(int a, int b, int nargs);
// Glues every pair of open-chain ends closer than the threshold, prints a
// line for each and the count, one undo point for all; returns the count.
int glue_auto(float threshold);
// Writes value into the cluster entries of the bead's chain neighbours
// (never across the gap of an open component).
void mark_cluster_neighbours(int bead, int value);
// Lists the beads with a non-zero cluster entry.
void identity_clusters_show();
// Turns identity clusters off ("freeing clusters...").
void identity_clusters_initialize();
// Puts every cluster onto its lowest-numbered member.
void fix_clusters();
// Replaces bead_clusters by a zeroed array of bead_capacity entries; 0
// (with a complaint, the old array kept) when there is no memory.
int identity_clusters_alloc();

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
int glue_action(CommandArgs &args);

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
// its geometry is valid, and its mass; THOL.  The geometry (radius, centre
// and the frame u, v, w) is computed from the four ends by the
// constructions (construct/tangle_holders.cpp) and is not stored.
struct TangleHolder {
    int32_t beads[4];
    int hand;
    int valid;
    double mass;
    double radius;
    Vector centre, u, v, w;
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

// ---------------------------------------------------------------------------
// The module headers of the folder's public calls
// ---------------------------------------------------------------------------
//
// Included last, so that a module header that includes this one finds the
// declarations above complete.

#include "model/byte_order.h"
#include "model/colour.h"
#include "model/drawing_state.h"
#include "model/extents.h"
#include "model/files.h"
#include "model/geometry.h"
#include "model/history.h"
#include "model/info.h"
#include "model/load.h"
#include "model/metadata.h"
#include "model/native_file.h"
#include "model/primitives.h"
#include "model/save.h"
#include "model/segment.h"
#include "model/sequence.h"
#include "model/snapshot.h"
#include "model/upcalls.h"
