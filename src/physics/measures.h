// Measures of the link that conditions, commands and readouts ask for:
// distances between edges, extents, crossing counts, knot codes,
// knottedness, safety and the current energy.  Each returns its value for
// the link as it is and changes nothing (get_min_distance also remembers
// the closest pair for the `distance` command).
//
// The polynomial invariants (is_knotted) are in invariants.h.
#pragma once

#include "model/extents.h"
#include "physics/collision.h"
#include "physics/crossings.h"
#include "physics/dt_codes.h"
#include "physics/energy.h"
#include "physics/invariants.h"
#include "physics/relax.h"

// ---------------------------------------------------------------------------
// Link geometry measures (geometry_measures.cpp; the extents are in
// model/extents.h, the bead angle in model/geometry.h)
// ---------------------------------------------------------------------------

// The default number of views of `abn` at start-up.
constexpr int DEFAULT_BRIDGE_VIEWS = 1022;
// The z step of `sunny` without an argument.
constexpr double SUNNY_DEFAULT_STEP = 0.2;
extern int default_bridge_views;

// The closest pair of edges of the last thickness search (edges -1 and the
// distance NO_DISTANCE_FOUND when no pair was measured).
struct ThicknessPair {
    double distance;
    int a, b;
};
extern ThicknessPair thickness_pair;

// Total length of the component's edges; also its largest / smallest edge
// ratio and mean edge, for the outputs that are not null.  With print,
// the `length` line of the component.
double measure_component_length(int print, int c, double *ratio, double *mean, double *total);
// Total length of the link, recorded once as 'l' while a data file is open.
double get_total_length();
// Smallest distance between non-adjacent edges, each pair counted only
// where one edge lies beside the other (NO_DISTANCE_FOUND without pairs).
double get_thickness();
// With two or more components the same between the last component's
// edges and the others'; with one as get_thickness.
double get_alt_thickness();
double inverse_thickness();
// Total length / thickness (energy model `thickness`).
double thickness_energy();
double rog_of_component(int c);
// 0 without components.
double rog_first_component();
// Sum of the segment distances of every non-adjacent pair of edges.
double total_edge_distance();
// The equilateral ratio of a closed one-component knot, printed and
// recorded as 'q' (log10); -1 after a complaint otherwise.
double equilateral_measure();
// The `othickness` measure over ordered bead pairs, printed; -1 after a
// complaint unless the link is one closed component.
double old_thickness();
// e1 a unit vector perpendicular to d (d x x when d is nearest the z
// axis, else d x z), e2 = e1 x d.
void projection_frame(Vector d, Vector *e1, Vector *e2);
// Largest number of edges that one of 108 planes across d cuts.
int count_level_crossings(Vector d);
// Mean bridge number of the code computation over random directions;
// quiet when views > threshold; beads and projection are restored.
double average_bridge_number(int views, int threshold);

// The commands' work.
enum ThicknessForm { THICKNESS_PLAIN, THICKNESS_ALT, THICKNESS_SETCYL };
void thickness_command(ThicknessForm form);
// only_component < 0: every component.
void print_lengths(int only_component);
void print_bead_angles(int c);
void print_gyration(bool orbis);
void print_total_edge_distance();
void print_average_bridge_number(int views, int threshold);
// Bead i's z becomes i step.
void sunny_spread(double step);

int abn_action(CommandArgs &args);
int angle_action(CommandArgs &args);
int eqmeasure_action(CommandArgs &args);
int length_action(CommandArgs &args);
int othickness_action(CommandArgs &args);
int thickness_action(CommandArgs &args);
int rog_action(CommandArgs &args);
int sunny_action(CommandArgs &args);
int ted_action(CommandArgs &args);

// ---------------------------------------------------------------------------
// Average crossing number and writhe integrals (acn.cpp; count_crossings
// and get_min_distance are in crossings.h and energy.h)
// ---------------------------------------------------------------------------

// Running sums of a computation; afterwards writhe_sum holds the space
// writhe (already divided by 2 pi) of the last exact, Gauss or split one.
extern double acn_sum;
extern double writhe_sum;
// Sub-edges per edge of the split Gauss sums (1..MAX_SPLIT_COUNT) and 1 / it.
constexpr int MAX_SPLIT_COUNT = 16;
extern int split_count;
extern double split_step;

// Exact average crossing number by the solid-angle term (vector kernel).
double acn_exact();
// The same by the plain loop over for_each_edge_pair (the reference).
double acn_exact_plain();
void get_acn_and_writhe(double *acn, double *writhe);
double space_writhe_exact();
// Average crossing number by the midpoint Gauss-integral approximation.
double acn_gauss_approx();
// With each edge cut into n sub-edges (0 after a complaint outside 1..16),
// over every pair, or over pairs of different components only.
double acn_split_gauss(int n);
double acn_split_between_components(int n);
// Mean crossing count over random directions (500 when views < 1); with
// print the `acn bf` line, and bead_scratch holds the best projection
// with depths.
double average_crossing_number_bf(int views, int print);
// "i, j: Lk" for every pair of components (the exact Gauss linking numbers).
void print_gauss_linking_matrix();
// Replaces the link by a random small safe test link.
void make_acn_test_link();

int acn_action(CommandArgs &args);


