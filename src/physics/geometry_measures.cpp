// Link geometry measures: edge lengths, bead angles, gyration, thickness,
// the total edge distance, the equilateral measure, level crossings and the
// average bridge number, with their commands.
//
// An edge is a bead and its ring successor: on a closed component the
// edges start at every bead, on an open one at every bead but the last.
// The inner beads of an open component are all but its two ends.  Angles
// are in degrees.  Only `sunny` moves beads; `abn` turns them for a while
// and puts them back.
#include <climits>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "common/common.h"
#include "model/geometry.h"
#include "model/link.h"
#include "model/load.h"
#include "model/segment.h"
#include "physics/crossings.h"
#include "physics/dt_codes.h"
#include "physics/data_file.h"
#include "physics/energy.h"
#include "physics/measures.h"

// Measures the shape of the link from bead_positions, bead_next and component_table, and prints
// the results or hands them to the data recorder. The command handlers at the end parse their
// words and call a printing function, which gets its number from a computing one. Measures over
// pairs of edges work by callback: a walker calls a static function that updates file-level state,
// so that state must be reset before each walk and read before the next. The averaging over views
// overwrites the bead positions and puts them back from a copy before it returns.
int default_bridge_views = DEFAULT_BRIDGE_VIEWS;

// Start values of the running minima.
constexpr double EDGE_LENGTH_START_MIN = 1e13;
// An angle in degrees is at most 180, so the first real angle measured replaces this value.
constexpr double ANGLE_START_MIN = 1e9;
// Planes across the direction that the level count tries.
constexpr int LEVEL_PLANES = 108;
// How far the outermost planes lie beyond the extreme heights.
constexpr double LEVEL_MARGIN = 0.1;
// Without a threshold word, `abn` is quiet above this many views.
constexpr int ABN_QUIET_ABOVE = 10;

// The bead must start an edge, because its successor is read without a check. Callers stop at
// last_edge_bead or first make sure that the component is closed.
static double edge_length(int b)
{
    return distance_vector(&bead_positions[b], &bead_positions[bead_next[b]]);
}

// The last bead that starts an edge of the component.
static int last_edge_bead(const Component &k)
{
    // With beads 4 to 9, a closed component has edges starting at 4 to 9 and an open one at 4 to
    // 8. For an open component of one bead the result lies below `first`, so loops up to it do not
    // run.
    return k.closed ? k.last : k.last - 1;
}

// ---------------------------------------------------------------------------
// Lengths
// ---------------------------------------------------------------------------

double measure_component_length(int print, int c, double *ratio, double *mean, double *total)
{
    // One pass gathers the sum, the extremes and the beads where the extreme edges start; among
    // equal lengths the first bead is kept. The three out pointers may be null.
    const Component &k = component_table[c];
    double largest = 0.0, smallest = EDGE_LENGTH_START_MIN, sum = 0.0;
    int largest_at = -1, smallest_at = -1;
    for (int b = k.first; b <= last_edge_bead(k); ++b) {
        double L = edge_length(b);
        if (L > largest) {
            largest = L;
            largest_at = b;
        }
        if (L < smallest) {
            smallest = L;
            smallest_at = b;
        }
        sum += L;
    }
    // Beads 0 to 9 give 9 - 0 + 1 = 10 edges when closed and 9 when open.
    int edges = k.last - k.first + (k.closed ? 1 : 0);
    // A single open bead has no edge, so its mean is NaN instead of a division by zero.
    double average = edges > 0 ? sum / edges : NAN;
    if (print) {
        // The aspect is the length divided by the circumference of a cylinder of radius cyl_rad.
        // With a radius of 0.5 and a length of 31.4159 it is 31.4159 / 3.14159 = 10.
        snprintf(message_buffer, sizeof message_buffer,
                 "#%d: Nb %d  tot %f aspect %.2f      min %f (%d) max %f (%d) max/min = %f aver %f\n", c,
                 k.last - k.first + 1, sum, sum / (2.0 * M_PI * sv::cyl_rad), smallest, smallest_at, largest,
                 largest_at, largest / smallest, average);
        print_message(message_buffer);
    }
    if (ratio)
        *ratio = largest / smallest;
    if (mean)
        *mean = average;
    if (total)
        *total = sum;
    return sum;
}

// Leaves the data recorder alone, for callers that need the length only as a step towards another
// result, as old_thickness does.
static double total_length_unrecorded()
{
    double sum = 0.0;
    for (int c = 0; c < component_count; ++c)
        sum += measure_component_length(0, c, nullptr, nullptr, nullptr);
    return sum;
}

// Recording is a side effect of asking: while data_recording is on, each call writes one 'l'
// value, also when the call comes from thickness_energy.
double get_total_length()
{
    double sum = total_length_unrecorded();
    if (data_recording)
        record_data_real('l', sum);
    return sum;
}

void print_lengths(int only_component)
{
    print_message_f("Length in short direction = %f\n", 2.0 * M_PI * sv::cyl_rad);
    for (int c = 0; c < component_count; ++c)
        if (only_component < 0 || c == only_component)
            measure_component_length(1, c, nullptr, nullptr, nullptr);
    // Called for its recording alone. The value covers the whole link even when only one component
    // was printed.
    get_total_length();
}

// ---------------------------------------------------------------------------
// Angles
// ---------------------------------------------------------------------------

void print_bead_angles(int c)
{
    const Component &k = component_table[c];
    // An angle needs a neighbour on both sides, so beads 4 to 9 of an open component are measured
    // from 5 to 8. With two beads or fewer the loop is empty.
    int from = k.closed ? k.first : k.first + 1, to = k.closed ? k.last : k.last - 1;
    double smallest = ANGLE_START_MIN, largest = 0.0, sum = 0.0;
    int smallest_at = -1, largest_at = -1, n = 0;
    for (int b = from; b <= to; ++b) {
        double a = get_bead_angle(b);
        if (a < smallest) {
            smallest = a;
            smallest_at = b;
        }
        if (a > largest) {
            largest = a;
            largest_at = b;
        }
        sum += a;
        ++n;
    }
    // The index is still -1 when no angle was measured, and largest_at also when every angle is 0.
    // These guards keep it from being used as an array index.
    auto before = [](int b) { return b < 0 ? -1 : (int)bead_prev[b]; };
    auto after = [](int b) { return b < 0 ? -1 : (int)bead_next[b]; };
    snprintf(message_buffer, sizeof message_buffer,
             "#%d: min %f (%d<--%d-->%d)   max %f (%d<--%d-->%d)  max/min %f  aver %f\n", c, smallest,
             before(smallest_at), smallest_at, after(smallest_at), largest, before(largest_at), largest_at,
             after(largest_at), n ? largest / smallest : NAN, n ? sum / n : NAN);
    print_message(message_buffer);
}

// ---------------------------------------------------------------------------
// Thickness
// ---------------------------------------------------------------------------

ThicknessPair thickness_pair = {NO_DISTANCE_FOUND, -1, -1};

// The segment distance of edges a and b when, seen along edge a, some of
// b lies beside a (the projections of b's ends on a's line are not both
// beyond its end nor both before its start); -1 otherwise.
static double beside_distance(int a, int b)
{
    // Projects both ends of b on the line of a, measured from a's start, before doing the costlier
    // distance. A distance is never negative, so -1 can mark a rejected pair.
    const Vector &a0 = bead_positions[a], &a1 = bead_positions[bead_next[a]];
    const Vector &b0 = bead_positions[b], &b1 = bead_positions[bead_next[b]];
    Vector u, w0, w1;
    sub_vector(&u, &a1, &a0);
    double L = length_vector(&u);
    normalize_vector(&u, &u);
    sub_vector(&w0, &b0, &a0);
    sub_vector(&w1, &b1, &a0);
    double p0 = dot_vector(&w0, &u), p1 = dot_vector(&w1, &u);
    // With L = 2, ends at 2.5 and 3 are rejected, and so are -1 and -0.5. Ends at 1.5 and 3 pass,
    // and so do -1 and 3, where b spans the whole of a.
    if ((p0 > L && p1 > L) || (p0 < 0 && p1 < 0))
        return -1.0;
    Vector pa, pb;
    return seg_seg_distance(&a0, &a1, &b0, &b1, &pa, &pb);
}

// Tries the pair in one order: a smaller distance replaces the minimum.
static void consider_ordered(int a, int b)
{
    // The first test drops the -1 of a rejected pair, which would otherwise win as the minimum.
    // The strict comparison keeps the earlier pair when two are equally close.
    double d = beside_distance(a, b);
    if (d >= 0 && d < thickness_pair.distance)
        thickness_pair = {d, a, b};
}

// Both orders are needed because the projection test is not symmetric. Take a from (0,0) to (1,0)
// and b from (1.1,-5) to (1.1,5): seen along a, both ends of b project to 1.1 and are rejected,
// but seen along b, a lies beside it at distance 0.1.
static void consider_thickness_pair(int i, int, int j, int)
{
    consider_ordered(i, j);
    consider_ordered(j, i);
}

// When no pair qualifies, the result is NO_DISTANCE_FOUND and both edges stay -1, which
// thickness_command tests. Otherwise thickness_pair names the closest pair until the next
// thickness measurement.
double get_thickness()
{
    thickness_pair = {NO_DISTANCE_FOUND, -1, -1};
    for_each_edge_pair(consider_thickness_pair);
    return thickness_pair.distance;
}

// Differs from get_thickness only in the walker that supplies the pairs. It leaves its result in
// the same thickness_pair, so each of the two overwrites what the other found.
double get_alt_thickness()
{
    if (component_count < 2)
        return get_thickness();
    thickness_pair = {NO_DISTANCE_FOUND, -1, -1};
    for_each_edge_pair_last_component(consider_thickness_pair);
    return thickness_pair.distance;
}

double inverse_thickness()
{
    return 1.0 / get_thickness();
}

// Doubling all positions doubles both the length and the thickness, so the quotient does not
// depend on the size of the knot.
double thickness_energy()
{
    return get_total_length() / get_thickness();
}

void thickness_command(ThicknessForm form)
{
    double t = form == THICKNESS_ALT ? get_alt_thickness() : get_thickness();
    // Without a pair, t is only the start value. Leaving here keeps it out of cyl_rad and out of
    // the recorded data.
    if (thickness_pair.a < 0) {
        complain("!no pair of edges to measure");
        return;
    }
    if (form == THICKNESS_SETCYL) {
        // The thickness is a distance between centre lines, so a tube gets half of it: at 0.8 the
        // radius is 0.4, and the two closest tubes just touch. This form neither prints nor
        // records.
        sv::cyl_rad = t / 2.0;
        return;
    }
    if (form == THICKNESS_ALT)
        print_message("alt ");
    snprintf(message_buffer, sizeof message_buffer, "thickness = %f (from %d to %d)\n", t, thickness_pair.a,
             thickness_pair.b);
    print_message(message_buffer);
    if (data_recording)
        record_data_real('t', t);
}

// Needs one closed component (complaint and false otherwise).
static bool one_closed_component(const char *several, const char *open)
{
    // The caller supplies both complaints, so the wording can name its own limits; it must stop
    // when the result is false.
    if (component_count != 1) {
        complain(several);
        return false;
    }
    if (!component_table[0].closed) {
        complain(open);
        return false;
    }
    return true;
}

double old_thickness()
{
    if (!one_closed_component("!Only implemented for one component knots.", "!Not implemented for open knots."))
        return -1.0;
    thickness_pair = {NO_DISTANCE_FOUND, -1, -1};
    // All ordered pairs are visited, so one call of consider_ordered per pair covers both
    // directions. The condition leaves out the edge itself and its two neighbours, which share a
    // bead with it and would give a distance of 0.
    for (int i = 0; i < bead_count; ++i)
        for (int j = 0; j < bead_count; ++j)
            if (i != j && bead_next[i] != j && bead_next[j] != i)
                consider_ordered(i, j);
    double length = total_length_unrecorded(), t = thickness_pair.distance;
    snprintf(message_buffer, sizeof message_buffer, "Thickness = %f from %d to %d, length = %f, ratio = %f\n", t,
             thickness_pair.a, thickness_pair.b, length, length / t);
    print_message(message_buffer);
    return t;
}

// ---------------------------------------------------------------------------
// Gyration, total edge distance, equilateral measure
// ---------------------------------------------------------------------------

double rog_of_component(int c)
{
    // The root mean square distance of the beads from their centroid, with each bead counting the
    // same. Two beads 2 apart have their centroid 1 from each, so the result is sqrt((1 + 1) / 2)
    // = 1.
    const Component &k = component_table[c];
    int n = k.last - k.first + 1;
    Vector m = {0, 0, 0};
    for (int b = k.first; b <= k.last; ++b)
        add_vector(&m, &m, &bead_positions[b]);
    mult_vector(&m, &m, 1.0 / n);
    double sum = 0.0;
    for (int b = k.first; b <= k.last; ++b)
        sum += distance2_vector(&bead_positions[b], &m);
    return sqrt(sum / n);
}

double rog_first_component()
{
    return component_count > 0 ? rog_of_component(0) : 0.0;
}

void print_gyration(bool orbis)
{
    double sum = 0.0;
    for (int c = 0; c < component_count; ++c) {
        double g = rog_of_component(c);
        print_message_f("%f ", g);
        sum += g;
    }
    // The recorded value is the sum of the component radii, not the radius of the link taken as a
    // whole.
    if (data_recording)
        record_data_real('g', sum);
    if (orbis) {
        // The sum below measures distances from the origin, so the centring has to come first.
        // Unlike the radii above, it takes the beads of all components together.
        execute_command_text("centre mass");
        double squares = 0.0;
        for (int b = 0; b < bead_count; ++b)
            squares += length2_vector(&bead_positions[b]);
        print_message_f("  orbis: %f", bead_count > 0 ? sqrt(squares / bead_count) : 0.0);
    }
    print_message("\n");
}

// Kept at file level because the pair callback has no argument through which a running sum could
// be passed.
static double edge_distance_sum;

static void add_edge_distance(int i, int, int j, int)
{
    // The distance function needs somewhere to put its two point results; they are not used here.
    Vector pa, pb;
    edge_distance_sum += seg_seg_distance(&bead_positions[i], &bead_positions[bead_next[i]], &bead_positions[j],
                                          &bead_positions[bead_next[j]], &pa, &pb);
}

double total_edge_distance()
{
    edge_distance_sum = 0.0;
    for_each_edge_pair(add_edge_distance);
    return edge_distance_sum;
}

void print_total_edge_distance()
{
    double t = total_edge_distance();
    print_message_f("%f\n", t);
    if (data_recording)
        record_data_real('=', t);
}

double equilateral_measure()
{
    if (component_count != 1 || !component_table[0].closed) {
        complain("!Must be a proper knot.");
        return -1.0;
    }
    double mean = 0.0;
    measure_component_length(0, 0, nullptr, &mean, nullptr);
    int n = bead_count;
    double d = get_min_distance();
    // Takes the smaller of two bounds. With d = 0.5, a mean of 1 and 100 beads they are 0.005 and
    // 0.0625, so A is 0.005. The second is the smaller one once d / mean falls below 4 / n.
    double A = fmin(d / (mean * n), (d / mean) * (d / mean) / 4.0);
    double B = 0.0;
    // B is the largest relative deviation from the mean edge, in either direction: with a mean of
    // 1, edges of 0.98 and 1.02 both give 0.02.
    for (int b = 0; b < bead_count; ++b)
        B = fmax(B, fabs(edge_length(b) / mean - 1.0));
    double ratio = A / B;
    snprintf(message_buffer, sizeof message_buffer, "%g %g  ratio is %f log(ratio) is %.2f ", B, A, ratio,
             log10(ratio));
    print_message(message_buffer);
    // The verdict wants A to exceed B by a tenth: 0.005 against 0.004 is 1.25 and passes. When all
    // edges are exactly equal, B is 0 and a positive A gives an infinite ratio, which passes too.
    print_message(ratio > 1.1 ? "OK " : "bad ");
    print_message(last_loaded_file ? last_loaded_file : "");
    print_message("\n");
    if (data_recording)
        record_data_real('q', log10(ratio));
    return ratio;
}

// ---------------------------------------------------------------------------
// Projections along a direction
// ---------------------------------------------------------------------------

void projection_frame(Vector d, Vector *e1, Vector *e2)
{
    // The helper axis must not be parallel to d, or the cross product would vanish. A direction
    // within 45 degrees of the z axis, such as (0,0,1), takes x; the others take z.
    Vector axis = d.z * d.z > d.x * d.x + d.y * d.y ? Vector{1, 0, 0} : Vector{0, 0, 1};
    cross_vector(e1, &d, &axis);
    normalize_vector(e1, e1);
    // No second normalization is needed: e1 has length 1 and is perpendicular to d, so for a unit
    // d the product has length 1 as well.
    cross_vector(e2, e1, &d);
}

int count_level_crossings(Vector d)
{
    if (bead_count < 1)
        return 0;
    std::vector<double> h((size_t)bead_count);
    double lo = 0, hi = 0;
    for (int b = 0; b < bead_count; ++b) {
        h[(size_t)b] = dot_vector(&d, &bead_positions[b]);
        // Bead 0 sets both extremes, so heights of any sign work without a start value.
        if (b == 0 || h[(size_t)b] < lo)
            lo = h[(size_t)b];
        if (b == 0 || h[(size_t)b] > hi)
            hi = h[(size_t)b];
    }
    lo -= LEVEL_MARGIN;
    hi += LEVEL_MARGIN;
    // 108 planes leave 107 gaps. Heights from 0 to 10.5 widen to -0.1 and 10.6, which makes the
    // step 10.7 / 107 = 0.1. The margins also keep the step above zero when all beads lie at one
    // height.
    double step = (hi - lo) / (LEVEL_PLANES - 1);
    int most = 0;
    for (int k = 0; k < LEVEL_PLANES; ++k) {
        double level = lo + k * step;
        int n = 0;
        for (int c = 0; c < component_count; ++c) {
            const Component &m = component_table[c];
            // An edge counts when its ends lie strictly on opposite sides: at level 2, heights 1.5
            // and 2.5 give -0.5 * 0.5 < 0. A bead exactly on the plane gives 0, so neither of its
            // edges counts there.
            for (int b = m.first; b <= last_edge_bead(m); ++b)
                if ((h[(size_t)bead_next[b]] - level) * (h[(size_t)b] - level) < 0)
                    ++n;
        }
        if (n > most)
            most = n;
    }
    return most;
}

double average_bridge_number(int views, int threshold)
{
    // Leaves before any state is changed and keeps the final division away from zero.
    if (views < 1)
        return 0.0;
    XingProjection saved_projection = xing_projection;
    // The beads themselves are turned so that each view direction becomes the z axis; the
    // projection can therefore stay fixed on z for all views.
    xing_projection.index = XING_Z;
    xing_projection.mask = 1 << XING_Z;
    int32_t saved_silent = sv::silent;
    // With a threshold of 10, ten views are still reported one by one and eleven run silently.
    bool quiet = views > threshold;
    if (quiet)
        sv::silent = 1;
    std::vector<Vector> saved;
    try {
        saved.assign(bead_positions, bead_positions + bead_count);
    } catch (const std::bad_alloc &) {
        // At this point the beads are untouched, so only the projection and the silent flag have
        // to be put back.
        xing_projection = saved_projection;
        sv::silent = saved_silent;
        complain("!Can't get memory!!!  This is bad!!!!");
        return 0.0;
    }
    double sum = 0.0;
    for (int v = 0; v < views; ++v) {
        Vector d, e1, e2;
        random_unit_vector(&d);
        projection_frame(d, &e1, &e2);
        for (int b = 0; b < bead_count; ++b) {
            // Each view starts from the saved positions, not from the previously turned ones, so
            // rounding errors do not build up from view to view.
            const Vector &p = saved[(size_t)b];
            set_vector(&bead_positions[b], dot_vector(&e1, &p), dot_vector(&e2, &p), dot_vector(&d, &p));
        }
        if (!quiet) {
            snprintf(message_buffer, sizeof message_buffer, "Projection direction: %f %f %f\n", d.x, d.y, d.z);
            print_message(message_buffer);
        }
        // Has to follow the turning of the beads, since bridge_count is read for this view right
        // afterwards.
        get_dt_code_unrecorded();
        sum += bridge_count;
        if (!quiet) {
            execute_command_text("disp t");
            execute_command_text("nap .2");
            print_message("\n");
        }
    }
    // Copies the saved values back instead of turning the beads in reverse, so the positions
    // return exactly.
    for (int b = 0; b < bead_count; ++b)
        bead_positions[b] = saved[(size_t)b];
    xing_projection = saved_projection;
    sv::silent = saved_silent;
    sv::dirty = 1;
    return sum / views;
}

void print_average_bridge_number(int views, int threshold)
{
    if (component_count > 1 || !check_knot_for_crossings()) {
        complain("!Must be a proper knot");
        return;
    }
    double b = average_bridge_number(views, threshold);
    snprintf(message_buffer, sizeof message_buffer, "Average bridge number (%d views) is %f\n", views, b);
    print_message(message_buffer);
    if (data_recording)
        record_data_real('b', b);
}

// ---------------------------------------------------------------------------
// Moving beads
// ---------------------------------------------------------------------------

void sunny_spread(double step)
{
    // x and y are kept. The index runs on through all components, so with a step of 0.5 bead 10
    // goes to height 5 whichever component it belongs to.
    for (int b = 0; b < bead_count; ++b)
        bead_positions[b].z = b * step;
    new_command();
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

// The component numbered by the first word, or -1 (every component) without
// one; -2 after the complaint about a word that is no number.
static int optional_component(CommandArgs &args)
{
    // Words are counted from 1 but kinds, ints and reals from 0, so word k has its kind at k - 1.
    // The same offset holds in the handlers below.
    if (args.nargs >= 1 && !is_number_kind(args.kinds[0])) {
        complain_s("!`%s' is not a number", args.words[1]);
        return -2;
    }
    return args.nargs >= 1 ? args.ints[0] : -1;
}

// The most views `abn` averages (each counts the crossings of the knot).
static constexpr int ABN_VIEWS_MAX = 100000;

// `abn [N [V]]` or `abn nviews N`: N from 1 to ABN_VIEWS_MAX, V any whole
// number.
int abn_action(CommandArgs &args)
{
    int views = default_bridge_views, threshold = ABN_QUIET_ABOVE;
    // This word is tested before the numeric form, whose first argument must be a number.
    if (args.nargs >= 1 && match_prefix(args.words[1], "nviews")) {
        if (args.nargs < 2) {
            complain("!abn nviews needs a number of views");
            return 1;
        }
        if (!arg_int(args, 1, 1, ABN_VIEWS_MAX, &views))
            return 1;
        // Stored only after the range check, so a refused number leaves the old default. Later
        // calls without N use the new one.
        default_bridge_views = views;
        print_message_d("Default number of views set to %d.\n", default_bridge_views);
        return 1;
    }
    if (args.nargs > 2) {
        incorrect_usage("abn");
        return 1;
    }
    if (args.nargs >= 1 && !arg_int(args, 0, 1, ABN_VIEWS_MAX, &views))
        return 1;
    if (args.nargs >= 2 && !arg_int(args, 1, INT_MIN, INT_MAX, &threshold))
        return 1;
    print_average_bridge_number(views, threshold);
    return 1;
}

// `angle [N]`
int angle_action(CommandArgs &args)
{
    int only = optional_component(args);
    if (only == -2)
        return 1;
    // A number that belongs to no component matches nothing here, and nothing is printed.
    for (int c = 0; c < component_count; ++c)
        if (only < 0 || c == only)
            print_bead_angles(c);
    return 1;
}

int eqmeasure_action(CommandArgs &)
{
    equilateral_measure();
    return 1;
}

// `length [N]`
int length_action(CommandArgs &args)
{
    const int only = optional_component(args);
    if (only != -2)
        print_lengths(only);
    return 1;
}

int othickness_action(CommandArgs &)
{
    old_thickness();
    return 1;
}

// `thickness [alt | setcyl]`
int thickness_action(CommandArgs &args)
{
    ThicknessForm form = THICKNESS_PLAIN;
    // A word that matches neither form is passed over and the plain measurement is made.
    if (args.nargs >= 1 && match_prefix(args.words[1], "alt"))
        form = THICKNESS_ALT;
    else if (args.nargs >= 1 && match_prefix(args.words[1], "setcyl"))
        form = THICKNESS_SETCYL;
    thickness_command(form);
    return 1;
}

// `rog [any word]`
int rog_action(CommandArgs &args)
{
    // Only the presence of a word counts; its text is not looked at.
    print_gyration(args.nargs >= 1);
    return 1;
}

// `sunny [STEP]`
int sunny_action(CommandArgs &args)
{
    double step = SUNNY_DEFAULT_STEP;
    if (args.nargs >= 1 && !arg_real(args, 0, &step))
        return 1;
    sunny_spread(step);
    return 1;
}

int ted_action(CommandArgs &)
{
    print_total_edge_distance();
    return 1;
}
