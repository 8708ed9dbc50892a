// Crossings of a projection: where the edges of the link cross when every
// bead is projected onto a plane, which edge passes over, and the sign.
//
// Conventions
//   - An edge is named by its first bead; it runs to that bead's ring
//     successor.  Each edge owns the half-open range [0, 1) of its length,
//     so a crossing that falls exactly on a bead shared by two edges is
//     found once, on the edge that starts there.
//   - Depth grows towards the viewer: of the two edges at a crossing the
//     one with the larger interpolated depth is over; on a tie the second
//     edge handed over by the pair iterator is over.
//   - Sign: +1 when the 2-D cross product (over direction) x (under
//     direction) is positive, that is when turning the over strand
//     counter-clockwise by less than half a turn brings it onto the under
//     strand (the right-handed crossing); -1 otherwise.
//   - Positions t_over and t_under are fractions 0..1 of the projected
//     edge lengths.
//
// The list is rebuilt from scratch by every computation and freed by its
// caller after use; it never follows the link as it moves.
//
//   crossing_list.head -> [id 0] -> [id 1] -> ... -> [id n-1] = tail
//                           next      next
//   edge_crossings[e]  -> records on edge e sorted by position along e,
//                         linked through next_on_over when e is the
//                         record's over edge, else through next_on_under
#pragma once

#include <cstdint>
#include <cstdio>

#include "common/common.h"
#include "model/vector.h"

struct Crossing {
    int32_t id;           // creation number, 0 for the first found
    int32_t under_label;  // code label along the under edge, negative; 0 until numbered
    int32_t over_label;   // code label along the over edge, positive; 0 until numbered
    Crossing *next;
    Crossing *next_on_under;
    Crossing *next_on_over;
    int32_t under_edge;
    int32_t over_edge;
    double t_under;
    double t_over;
    double x, y;          // in the projection plane
    double mean_z;        // mean world z of the first beads of both edges
    int32_t sign;
    double label_angle;   // radians
    int32_t number;       // 1-based code number; 0 until numbered
};

struct CrossingList {
    Crossing *head;
    Crossing *tail;
    int32_t crossing_count;
    Crossing **edge_crossings;       // per edge: head of its sorted list
    int32_t *edge_crossing_counts;   // per edge
    Vector *projected_beads;         // per bead: (plane x, plane y, 0)
    int crossing_capacity;           // entries of the per-bead arrays
};

extern CrossingList crossing_list;

// Spare entries the per-bead arrays get beyond the bead count.
constexpr int CROSSING_ARRAY_SPARE = 20;

// The projections.  Plane coordinates and depth (larger is nearer):
//   x     (z, y)   -x        view  window x, y   -window depth
//   y     (x, -z)  y         test  (x, y)        z
//   z     (x, y)   z
enum XingProjectionIndex { XING_X = 0, XING_Y = 1, XING_Z = 2, XING_VIEW = 3, XING_TEST = 4 };
constexpr int XING_PROJECTION_COUNT = 5;

struct XingProjection {
    int mask;   // 1 << index
    int index;
};

extern XingProjection xing_projection;
extern const char *const xing_projection_names[XING_PROJECTION_COUNT];
// How crossings are marked when they are drawn.
extern int crossing_drawing_mode;

// Sum of the signs of the crossings of the last computation.
extern int32_t crossing_writhe;
// While not null: component_count x component_count entries, row-major;
// every crossing adds its sign at (component of the first edge, component
// of the second edge) as the pair iterator hands them over.
extern int32_t *crossing_component_matrix;
extern int crossing_matrix_size;
// Test only pairs of edges of different components (boxed iterator).
extern uint8_t crossings_between_components_only;
// Validation also requires every component to be closed (default 1).
extern uint8_t crossings_need_closed;
// Scan only pairs of edges whose projections lie near each other (default
// 1); 0 scans every pair.  Both find the same crossings in the same order.
extern uint8_t crossings_pruned_scan;
// While set, the plain projections (x, y, z) are seen slightly turned, so
// that edges seen end-on or lying on one line (lattice knots with beads on
// the lattice) cross as they would in a generic projection (default 0).
extern uint8_t crossings_turned_projection;
// 1 when some edge is seen end-on in the current plain projection, so
// that crossings with it are not found.
int projection_has_end_on_edges();

// ---------------------------------------------------------------------------
// Computing and freeing
// ---------------------------------------------------------------------------

// 1 when the link may be handed to compute_crossings; else 0 after a
// complaint.
int check_knot_for_crossings();
// Builds crossing_list for the current link and xing_projection; returns
// the number of crossings.  Callers validate first.
int compute_crossings();
void free_crossings();
// compute_crossings, then free_crossings; returns the count.
int count_crossings();
// Grows the per-bead arrays to n + CROSSING_ARRAY_SPARE entries when they
// are smaller than n; with n = 0 frees them.
void alloc_crossing_arrays(int n);
Crossing *add_crossing(int over_edge, int under_edge, int sign, double t_over, double t_under, double x, double y);
// The per-pair test, in the shape of an edge-pair callback.
void find_pair_crossing(int i, int ci, int j, int cj);

// The position of a record along edge e (one of its two edges) and the
// record after it in e's list.
double crossing_position_on(const Crossing *c, int e);
Crossing *crossing_next_on(const Crossing *c, int e);

// ---------------------------------------------------------------------------
// Listing and projection choice
// ---------------------------------------------------------------------------

// Validates, computes, writes the listing (to the file when one is given,
// else through print_message when print_flag is set) and frees the list.
// Returns 1 with the crossing's plane position when a crossing numbered
// wanted_id was found; 0 otherwise ("No crossing with that ID number."
// when wanted_id >= 0).
int list_crossings(int print_flag, int wanted_id, double *x, double *y, FILE *file);
// Writes the listing of `crossing NAME` to the file NAME (".txt" added
// unless it ends so) and says so; a link that fails the validation leaves
// no file behind.
void crossing_write_file(const char *name);
// The index (XING_X .. XING_TEST) of the projection with exactly that
// name, or -1.
int xing_projection_index(const char *name);
// Chooses the projection ("view" only with graphics, else a complaint),
// then reports the current one.
void set_xing_projection(int index);
// "current xing projection is: NAME".
void print_xing_projection();
// The `projection` option of the code commands, for their handlers: with
// exactly one word, that projection by its exact name (or a complaint);
// with any other count only the report.
void read_xing_projection_option(const char *word, int nwords);
// Back to the z projection, as the program reset does.
void reset_xing_projection();
// Debugging dump of the per-edge lists on standard output.
void print_crossings();

// The number of crossings of non-adjacent edges seen along the direction
// (projected points written into bead_scratch); beads do not move.
int count_projection_crossings(Vector direction);

int crossing_action(CommandArgs &args);
