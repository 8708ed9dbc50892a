// Energies and the minimum distance (conventions in energy.h).
#include "physics/energy.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/extents.h"
#include "model/geometry.h"
#include "model/link.h"
#include "model/segment.h"
#include "physics/data_file.h"
#include "physics/measures.h"
#include "physics/symmforce.h"

// print_energy calls this without a null check, so it must hold a function at every moment;
// md_energy is the model until set_energy_model stores another.
EnergyFunction energy_function = md_energy;
// Null until set_energy_format stores a text, and readers then use default_energy_format. It goes
// to snprintf as the format for one double, so only text that passed energy_format_is_valid may be
// stored here.
char *energy_readout_format = nullptr;
// Read by mixed_energy alone. set_energy_model writes them only for the models that take
// coefficients, so choosing another model leaves the last values in place.
double energy_coefficients[4] = {0, 0, 0, 0};
// Each search resets this before it starts, so a caller must read the pair before the next search;
// shortest_energy runs one too.
MinDistancePair min_distance_pair = {-1, -1, NO_DISTANCE_FOUND};

static const char *const default_energy_format = "E = %f";

// MDnorm's subtrahend for 4..18 beads.
static const double md_norm_small[15] = {2.0,       5.0,       7.0,       9.155849,  11.029436,
                                         12.9518,   14.750776, 16.570953, 18.325663, 20.091496,
                                         21.81831,  23.548096, 25.259939, 26.968111, 28.667725};

// ---------------------------------------------------------------------------
// Pair sums
// ---------------------------------------------------------------------------

static double edge_length(int b)
{
    return distance_vector(&bead_positions[b], &bead_positions[bead_next[b]]);
}

static double edge_distance(int i, int j)
{
    // seg_seg_distance also fills these two vectors; the pair sums and searches need only the
    // distance.
    Vector pa, pb;
    return seg_seg_distance(&bead_positions[i], &bead_positions[bead_next[i]], &bead_positions[j],
                            &bead_positions[bead_next[j]], &pa, &pb);
}

// Shared accumulator: the pair iterators take a plain function with no context argument, so
// add_md_pair has nowhere else to add. Each sum sets it to zero first, and two MD sums cannot run
// interleaved.
static double md_sum;

// The four-argument shape is what the edge iterators call; only the first bead of each edge is
// needed, since the edge follows from bead_next. Edges of length 1 and 2 at distance 0.5 add 2 /
// 0.25 = 8. Edges that meet divide by zero, which makes the sum infinite.
static void add_md_pair(int i, int, int j, int)
{
    double d = edge_distance(i, j);
    md_sum += edge_length(i) * edge_length(j) / (d * d);
}

// Every pair i < j of beads that are not ring neighbours.
static bool beads_adjacent(int i, int j)
{
    // Both directions are tested because i < j does not mean that j follows i: in a closed ring
    // the first and last beads are neighbours through bead_prev of the first.
    return bead_next[i] == j || bead_prev[i] == j;
}

double md_energy()
{
    md_sum = 0.0;
    for_each_edge_pair(add_md_pair);
    return md_sum;
}

// The ranges are tested from the largest down, so the table is reached only with n from 4 to 18.
// For example, n = 10 reads md_norm_small[6] = 14.750776, and n = 201 takes the straight line,
// about 330.551.
double md_norm_offset(int n)
{
    if (n >= 201)
        return 1.6450707307 * n - 0.10798721548;
    if (n >= 19) {
        double x = n;
        return -5.88831e-9 * x * x * x * x + 3.00773e-6 * x * x * x - 0.000556206 * x * x + 1.69009 * x - 1.54393;
    }
    // Keeps the table index from going negative; such small links have nothing subtracted.
    if (n < 4)
        return 0.0;
    return md_norm_small[n - 4];
}

double md_norm_energy()
{
    return md_energy() - md_norm_offset(bead_count);
}

// The MD sum by a direct double loop over the beads instead of for_each_edge_pair. The zeros fill
// the two arguments that add_md_pair ignores.
double md_old_energy()
{
    md_sum = 0.0;
    for (int i = 0; i < bead_count; ++i)
        for (int j = i + 1; j < bead_count; ++j)
            if (!beads_adjacent(i, j))
                add_md_pair(i, 0, j, 0);
    return md_sum;
}

double md_between_components_energy()
{
    md_sum = 0.0;
    for_each_edge_pair_between_components(add_md_pair);
    return md_sum;
}

// ---------------------------------------------------------------------------
// Minimum distance
// ---------------------------------------------------------------------------

static void consider_pair(int i, int j)
{
    double d = edge_distance(i, j);
    // The strict comparison keeps the first pair found when several are equally close, so the
    // reported pair depends on the loop order.
    if (d < min_distance_pair.distance) {
        min_distance_pair.distance = d;
        min_distance_pair.a = i;
        min_distance_pair.b = j;
    }
}

double get_min_distance()
{
    min_distance_pair = {-1, -1, NO_DISTANCE_FOUND};
    // Leaves with the pair still at -1, which is how print_min_distance knows that nothing was
    // measured.
    if (bead_count < 4)
        return NO_DISTANCE_FOUND;
    Vector pa, pb;
    min_distance_pair.distance =
        seg_seg_distance(&bead_positions[0], &bead_positions[1], &bead_positions[2], &bead_positions[3], &pa, &pb);
    min_distance_pair.a = 0;
    min_distance_pair.b = 2;
    for (int i = 0; i < bead_count; ++i)
        for (int j = i + 1; j < bead_count; ++j)
            if (!beads_adjacent(i, j))
                consider_pair(i, j);
    return min_distance_pair.distance;
}

// Taking d > c visits each pair of components once. No neighbour test is needed, because beads of
// different components never share a ring. With fewer than two components no pair is considered
// and the reset values remain.
double get_min_distance_between_components()
{
    min_distance_pair = {-1, -1, NO_DISTANCE_FOUND};
    for (int c = 0; c < component_count; ++c)
        for (int d = c + 1; d < component_count; ++d)
            for (int i = component_table[c].first; i <= component_table[c].last; ++i)
                for (int j = component_table[d].first; j <= component_table[d].last; ++j)
                    consider_pair(i, j);
    return min_distance_pair.distance;
}

// ---------------------------------------------------------------------------
// Other models
// ---------------------------------------------------------------------------

double shortest_energy()
{
    // Grows as the closest edges approach: with close at 0.2 and a minimum distance of 0.5 the
    // result is 40. When there is no pair to measure, the distance of 1e18 makes it practically
    // zero.
    return sv::close / get_min_distance() * 100.0;
}

// The diagonal of the bounding box of the link; a box of 3 by 4 by 12 gives 13. An empty link has
// no box, hence the early return.
double size_energy()
{
    if (bead_count < 1)
        return 0.0;
    Vector hi, lo, diagonal;
    get_bounding_box(&hi, &lo);
    sub_vector(&diagonal, &hi, &lo);
    return length_vector(&diagonal);
}

double nbeads_energy()
{
    return bead_count;
}

double ncomps_energy()
{
    return component_count;
}

// The sum over every ordered pair of beads i != j of the magnitude of the
// segment-pair force of edge i on edge j.  With tracing, the pairs (0, 5)
// and (5, 0) run with Debug at 1022 and every other pair with Debug 0.
static double segment_pair_sum(bool traced)
{
    double sum = 0.0;
    Vector on_e, on_f;
    for (int i = 0; i < bead_count; ++i)
        for (int j = 0; j < bead_count; ++j) {
            // Only an edge paired with itself is left out. Neighbouring edges count, and each
            // unordered pair is evaluated twice, once in each order, so n beads cost n(n - 1)
            // force calls.
            if (i == j)
                continue;
            // Debug is set before every traced call, so only the two chosen pairs, at 1022, pass
            // the 1001 threshold of the printf below.
            if (traced) {
                if (i == 0 && j == 5) {
                    printf("\n\n0 5:");
                    sv::Debug = 1022;
                } else if (i == 5 && j == 0) {
                    printf("\n5 0:");
                    sv::Debug = 1022;
                } else
                    sv::Debug = 0;
            }
            double m = segment_pair_force(&bead_positions[i], &bead_positions[bead_next[i]], &bead_positions[j],
                                          &bead_positions[bead_next[j]], &on_e, &on_f, 1);
            if (traced && sv::Debug >= 1001)
                printf("value is %f\n", m);
            sum += m;
        }
    return sum;
}

double symm_energy()
{
    return segment_pair_sum(false);
}

double dsymm_energy()
{
    // The same untraced sum as symm_energy, so the two models print equal values.
    return segment_pair_sum(false);
}

double tsymm_energy()
{
    return segment_pair_sum(true);
}

// The largest, over the edges of one component, of the distance to the
// nearest edge of the other.
static double farthest_nearest(int from, int to)
{
    // Distances are not negative, so zero is a valid start for a maximum. The result depends on
    // direction: exchanging from and to can change it.
    double M = 0.0;
    const Component &a = component_table[from], &b = component_table[to];
    for (int i = a.first; i <= a.last; ++i) {
        double m = NO_DISTANCE_FOUND;
        for (int j = b.first; j <= b.last; ++j) {
            double d = edge_distance(i, j);
            if (d < m)
                m = d;
        }
        if (m > M)
            M = m;
    }
    return M;
}

// Takes the larger of the two directed values. A small ring lying against one side of a big one is
// near it everywhere, yet the far side of the big ring is distant from the small one, so one
// direction alone would miss the gap.
double maxmin_energy()
{
    if (component_count != 2)
        return 0.0;
    double M = farthest_nearest(0, 1);
    double N = farthest_nearest(1, 0);
    return N > M ? N : M;
}

// Accumulator for add_edge_angle, used like md_sum: zeroed by angle_energy before the pass,
// because the callback has no context argument.
static double angle_sum;

static void add_edge_angle(int, int, int second, int)
{
    // Deviations to either side count alike and cannot cancel: with bangle at 2.0, bead angles of
    // 1.5 and 2.5 add 1.0 together.
    angle_sum += fabs(get_bead_angle(second) - sv::bangle);
}

double angle_energy()
{
    angle_sum = 0.0;
    for_each_edge_ends(add_edge_angle);
    return angle_sum;
}

double length_energy()
{
    double sum = 0.0;
    // Runs over beads, not component edges, so the closing edge of an open component is counted as
    // well.
    for (int b = 0; b < bead_count; ++b)
        sum += fabs(edge_length(b) - sv::spring_length);
    return sum;
}

// Measures how far the link is from having equal edges and equal angles: the ratio of extreme
// lengths times the ratio of extreme angles, less 1, times 1000. Equal edges and angles give 0;
// lengths from 1 to 1.1 with equal angles give 100.
double eek_energy()
{
    // The maxima start below any length or angle, neither of which can be negative, so the first
    // bead replaces them.
    double min_length = 1e9, max_length = -102.2, min_angle = 1e9, max_angle = -102.2;
    for (int b = 0; b < bead_count; ++b) {
        Vector u, w;
        // Both vectors start at bead b, so the angle between them is the interior one: a straight
        // run gives pi and a sharp fold comes near 0.
        sub_vector(&u, &bead_positions[bead_next[b]], &bead_positions[b]);
        sub_vector(&w, &bead_positions[bead_prev[b]], &bead_positions[b]);
        // Must be taken before u is normalized in place, which loses the length.
        double length = length_vector(&u);
        normalize_vector(&u, &u);
        normalize_vector(&w, &w);
        double c = dot_vector(&u, &w);
        // Rounding can leave the product of two unit vectors just outside -1 to 1, where acos
        // returns NaN.
        double angle = acos(c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c));
        min_length = fmin(min_length, length);
        max_length = fmax(max_length, length);
        min_angle = fmin(min_angle, angle);
        max_angle = fmax(max_angle, angle);
    }
    return 1000.0 * ((max_length / min_length) * (max_angle / min_angle) - 1.0);
}

// Distance of x from the nearest integer, halves rounding away from zero.
static double off_integer(double x)
{
    // The result keeps its sign: 2.3 gives 0.3, 2.7 gives -0.3 and 2.5 gives -0.5. The caller
    // squares it, so only the size matters there.
    return x - round(x);
}

// Zero exactly when every bead lies on an integer point and every edge has a whole length of at
// least 1; the length term weighs three times a coordinate's.
double cubic_energy()
{
    double sum = 0.0;
    for (int b = 0; b < bead_count; ++b) {
        const Vector &p = bead_positions[b];
        double dx = off_integer(p.x), dy = off_integer(p.y), dz = off_integer(p.z);
        double L = edge_length(b);
        // Without the special case a collapsed edge would look perfect, since 0 is an integer. Any
        // edge under 0.5 instead pays the full 3.0, while one of length 1.2 pays 3 x 0.04 = 0.12.
        double t = L < 0.5 ? 1.0 : off_integer(L);
        sum += dx * dx + dy * dy + dz * dz + 3.0 * t * t;
    }
    return sum;
}

// A e^2 + B md^2 + C e + D md, with the coefficients in that order. With coefficients 0, 0, 1, 2,
// an e of 3 and an MD energy of 10, the result is 23.
static double mixed_energy(double e)
{
    double md = md_energy();
    const double *k = energy_coefficients;
    return k[0] * e * e + k[1] * md * md + k[2] * e + k[3] * md;
}

double angle_md_energy()
{
    return mixed_energy(angle_energy());
}

double length_md_energy()
{
    return mixed_energy(length_energy());
}

// ---------------------------------------------------------------------------
// The energy command
// ---------------------------------------------------------------------------

struct EnergyModel {
    const char *name;
    EnergyFunction function;
    const char *message;      // printed when chosen, or nullptr
};

// The order matters: read_energy_model takes the first row that the word abbreviates. MD must
// stand before MDnorm, MDold and MDhu, and angle before angMD, or a shorter word would choose
// another model. symm and se, like the other such pairs, are two names for one function.
static const EnergyModel energy_models[] = {
    {"MD", md_energy, nullptr},
    {"MDnorm", md_norm_energy, nullptr},
    {"MDold", md_old_energy, nullptr},
    {"MDhu", md_between_components_energy, nullptr},
    {"shortest", shortest_energy, nullptr},
    {"size", size_energy, nullptr},
    {"nbeads", nbeads_energy, nullptr},
    {"ncomps", ncomps_energy, nullptr},
    {"symm", symm_energy, nullptr},
    {"se", symm_energy, nullptr},
    {"dsymm", dsymm_energy, nullptr},
    {"dse", dsymm_energy, nullptr},
    {"tsymm", tsymm_energy, nullptr},
    {"tse", tsymm_energy, nullptr},
    {"maxmin", maxmin_energy, nullptr},
    {"angle", angle_energy, nullptr},
    {"length", length_energy, nullptr},
    {"thickness", thickness_energy, "energy is total length / knot thickness\n"},
    {"athickness", get_thickness, "energy is absolute knot thickness\n"},
    {"ithickness", inverse_thickness, "energy is 1.0 / absolute knot thickness\n"},
    {"eek", eek_energy, nullptr},
    {"avxingnum", acn_exact, nullptr},
    {"cubic", cubic_energy, nullptr},
    {"angMD", angle_md_energy, nullptr},
    {"lengthMD", length_md_energy, nullptr},
};
constexpr int ENERGY_MODEL_COUNT = (int)(sizeof energy_models / sizeof energy_models[0]);

// Digits allowed in a width or precision of the energy format.
constexpr int FORMAT_NUMBER_DIGITS = 3;

// The text becomes an snprintf format given exactly one double, so a second conversion or one of
// another type would be undefined behaviour. "%8.3lf" passes; "%d", "%*f" and "%f %f" are refused.
// Text without a conversion passes and prints unchanged.
int energy_format_is_valid(const char *text)
{
    int conversions = 0;
    for (const char *p = text; *p; ++p) {
        if (*p != '%')
            continue;
        // Steps past the percent sign. If the text ends here, none of the loops below moves and
        // the final test refuses it, so p never passes the terminator.
        ++p;
        if (*p == '%')
            continue;
        // strchr also finds the terminating null of its string, so without the test of *p this
        // loop would run past the end of the text.
        while (*p && strchr("-+ #0", *p))
            ++p;
        // Refuses on the fourth digit: "%123f" passes and "%1234f" does not. Leading zeros were
        // already consumed as flags and do not count.
        for (int k = 0; isdigit((unsigned char)*p); ++k, ++p)
            if (k >= FORMAT_NUMBER_DIGITS)
                return 0;
        if (*p == '.') {
            ++p;
            for (int k = 0; isdigit((unsigned char)*p); ++k, ++p)
                if (k >= FORMAT_NUMBER_DIGITS)
                    return 0;
        }
        // One l changes nothing for a double in printf. A capital L is refused below, since it
        // would make snprintf read a long double.
        if (*p == 'l')
            ++p;
        if (!*p || !strchr("fFeEgGaA", *p))
            return 0;
        ++conversions;
    }
    return conversions <= 1;
}

static void record_energy(double e)
{
    if (data_recording)
        record_data_real('e', e);
}

void print_energy()
{
    // Evaluated once, so the printed and the recorded values are the same and a costly model is
    // not run twice.
    double e = energy_function();
    const char *format = energy_readout_format ? energy_readout_format : default_energy_format;
    char text[MESSAGE_BUFFER_SIZE];
    // Cuts the text at the buffer size; widths and precisions of up to 999 can make it long.
    snprintf(text, sizeof text, format, e);
    print_message(text);
    print_message("\n");
    record_energy(e);
}

void print_energy_tex()
{
    double e = energy_function();
    // The label is fixed, although the value comes from whichever model is current.
    snprintf(message_buffer, sizeof message_buffer, "E_{MD} = %.1f", e);
    print_message(message_buffer);
    print_message("\n");
    record_energy(e);
}

// A new model built on mixed_energy must be added here, or its coefficients will be neither stored
// nor asked for.
static bool takes_coefficients(EnergyFunction model)
{
    return model == angle_md_energy || model == length_md_energy;
}

void set_energy_model(EnergyFunction model, const double coefficients[4])
{
    energy_function = model;
    if (takes_coefficients(model)) {
        for (int k = 0; k < 4; ++k)
            energy_coefficients[k] = coefficients[k];
        const char *format = model == angle_md_energy
                                 ? "E = (%f) * E_a ^2 + (%f) * E_MD ^2 + (%f) * E_a + (%f) * E_MD\n"
                                 : "E = (%f) * E_L ^2 + (%f) * E_MD ^2 + (%f) * E_L + (%f) * E_MD\n";
        snprintf(message_buffer, sizeof message_buffer, format, energy_coefficients[0], energy_coefficients[1],
                 energy_coefficients[2], energy_coefficients[3]);
        print_message(message_buffer);
    }
    // Comes last because it evaluates the model, which reads the coefficients stored above.
    print_energy();
}

int set_energy_format(const char *format)
{
    if (!energy_format_is_valid(format))
        return 0;
    replace_string(&energy_readout_format, format);
    return 1;
}

void print_energy_format()
{
    print_message_s("energy format string set to >%s<\n",
                    energy_readout_format ? energy_readout_format : default_energy_format);
}

void print_min_distance(bool between_components)
{
    double d = between_components ? get_min_distance_between_components() : get_min_distance();
    // Valid only after the search above, which resets the pair and fills it.
    if (min_distance_pair.a < 0) {
        complain("!no pair of edges to measure");
        return;
    }
    snprintf(message_buffer, sizeof message_buffer,
             between_components
                 ? "minimum distance is %f between cylinder %d and cylinder %d (different components)\n"
                 : "minimum distance is %f between cylinder %d and cylinder %d\n",
             d, min_distance_pair.a, min_distance_pair.b);
    print_message(message_buffer);
}

// `energy model NAME [A B C D]`: the first model whose name the word
// abbreviates; the coefficients are the values of words 3 to 6.
static void read_energy_model(CommandArgs &args)
{
    const char *name = args.nargs >= 2 ? args.words[2] : "";
    const EnergyModel *model = nullptr;
    for (int k = 0; k < ENERGY_MODEL_COUNT && !model; ++k)
        if (match_prefix(name, energy_models[k].name))
            model = &energy_models[k];
    if (!model) {
        complain("!Unknown energy model (choose from: MD MDnorm MDhu shortest thickness athickness ithickness size "
                 "symm maxmin nbeads ncomps angle length angMD lengthMD avxingnum eek cubic).");
        return;
    }
    if (model->message)
        print_message(model->message);
    // Missing coefficients read as 0.
    if (takes_coefficients(model->function) && args.nargs < 6)
        complain("!needs four values");
    // Element k - 1 of reals belongs to word k, so reals + 2 starts at word 3, the first
    // coefficient. The complaint about missing values does not stop the change of model.
    set_energy_model(model->function, args.reals + 2);
}

// `energy [print | model NAME [A B C D] | format [STRING] | -TeX]`
int energy_action(CommandArgs &args)
{
    const char *word1 = args.words[1], *word2 = args.words[2];
    if (match_prefix(word1, "print"))
        print_energy();
    else if (match_prefix(word1, "model"))
        read_energy_model(args);
    else if (match_prefix(word1, "format")) {
        if (args.nargs >= 2 && !set_energy_format(word2))
            complain_s("!bad energy format `%s' (one number: %%f, %%e or %%g)", word2);
        // Printed after a refusal too, which shows the user the format still in force.
        print_energy_format();
    } else if (match_prefix(word1, "-TeX"))
        print_energy_tex();
    else
        print_energy();
    return 1;
}

// `distance [any]`: with any argument only pairs of different components.
int distance_action(CommandArgs &args)
{
    print_min_distance(args.nargs >= 1);
    return 1;
}
