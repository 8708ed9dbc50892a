// Average crossing number and writhe integrals.
//
// The average crossing number of a link is its projections' crossing count
// averaged over all directions; the space writhe is the same average of
// the signed count.  Both are sums of a pair term over the pairs of
// for_each_edge_pair (unordered, non-adjacent), divided by 2 pi:
//   exact     the solid angle that one edge subtends as seen from the
//             other, the sum of asin(N_k . N_k+1) over the four normals of
//             the quadrilateral of r13, r14, r24, r23 (acn_kernel.cpp: the
//             pair term and its vector form; each arcsine is taken from the
//             normals' dot and cross products, so that coplanar and
//             parallel edge pairs give 0 to rounding); the writhe takes it
//             with the sign of (r34 x r12) . r13;
//   Gauss     the Gauss integrand at the edges' midpoints, optionally with
//             each edge cut into N equal sub-edges;
//   brute     the crossings of the projections along random directions.
// Every computation leaves its space writhe in writhe_sum.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/common.h"
#include "model/link.h"
#include "physics/acn_kernel.h"
#include "physics/collision.h"
#include "physics/crossings.h"
#include "physics/data_file.h"
#include "physics/measures.h"

double acn_sum = 0.0;
double writhe_sum = 0.0;
int split_count = 1;
double split_step = 1.0;

// components x components, only while print_gauss_linking_matrix runs.
static double *acn_pair_matrix = nullptr;

constexpr int BF_DEFAULT_VIEWS = 500;
constexpr int CHECK_DEFAULT_SPLITS = 7;

// The random test link: 1 to 3 components of 2 to 5 beads inside the ball
// of this radius.
constexpr double TEST_LINK_RADIUS = 6.0;
constexpr double TEST_LINK_CLOSED_FROM = 0.666;

// ---------------------------------------------------------------------------
// Exact
// ---------------------------------------------------------------------------

static void add_exact_pair(int i, int c, int j, int d)
{
    int sign;
    double omega = acn_exact_pair_term(&bead_positions[i], &bead_positions[bead_next[i]], &bead_positions[j],
                                       &bead_positions[bead_next[j]], &sign);
    if (std::isnan(omega))
        return;
    acn_sum += omega;
    writhe_sum += sign * omega;
    if (acn_pair_matrix && c != d)
        acn_pair_matrix[c * component_count + d] += sign * omega;
}

double acn_exact_plain()
{
    acn_sum = writhe_sum = 0.0;
    for_each_edge_pair(add_exact_pair);
    writhe_sum /= 2.0 * M_PI;
    return acn_sum / (2.0 * M_PI);
}

double acn_exact()
{
    double a, w;
    if (!acn_exact_vector_sums(&a, &w))
        return acn_exact_plain();
    acn_sum = a;
    writhe_sum = w / (2.0 * M_PI);
    return a / (2.0 * M_PI);
}

void get_acn_and_writhe(double *acn, double *writhe)
{
    *acn = acn_exact();
    *writhe = writhe_sum;
}

double space_writhe_exact()
{
    acn_exact();
    return writhe_sum;
}

// ---------------------------------------------------------------------------
// Gauss approximations
// ---------------------------------------------------------------------------

static void add_midpoint_pair(int i, int, int j, int)
{
    const Vector &p1 = bead_positions[i], &p2 = bead_positions[bead_next[i]];
    const Vector &p3 = bead_positions[j], &p4 = bead_positions[bead_next[j]];
    Vector ta, tb, ma, mb, r, c;
    sub_vector(&ta, &p2, &p1);
    sub_vector(&tb, &p4, &p3);
    midpoint_vector(&ma, &p1, &p2);
    midpoint_vector(&mb, &p3, &p4);
    sub_vector(&r, &ma, &mb);
    cross_vector(&c, &ta, &tb);
    double d = length_vector(&r);
    double v = dot_vector(&c, &r) / (d * d * d);
    acn_sum += fabs(v);
    writhe_sum += v;
}

double acn_gauss_approx()
{
    acn_sum = writhe_sum = 0.0;
    for_each_edge_pair(add_midpoint_pair);
    writhe_sum /= 2.0 * M_PI;
    return acn_sum / (2.0 * M_PI);
}

static void add_split_pair(int i, int, int j, int)
{
    const Vector &p1 = bead_positions[i], &p2 = bead_positions[bead_next[i]];
    const Vector &p3 = bead_positions[j], &p4 = bead_positions[bead_next[j]];
    Vector ta, tb, c;
    sub_vector(&ta, &p2, &p1);
    sub_vector(&tb, &p4, &p3);
    mult_vector(&ta, &ta, split_step);
    mult_vector(&tb, &tb, split_step);
    cross_vector(&c, &ta, &tb);
    for (int k = 0; k < split_count; ++k) {
        Vector pa, pb, r;
        mult_vector(&pa, &ta, k + 0.5);
        add_vector(&pa, &pa, &p1);
        for (int l = 0; l < split_count; ++l) {
            mult_vector(&pb, &tb, l + 0.5);
            add_vector(&pb, &pb, &p3);
            sub_vector(&r, &pa, &pb);
            double d = length_vector(&r);
            double v = dot_vector(&c, &r) / (d * d * d);
            acn_sum += fabs(v);
            writhe_sum += v;
        }
    }
}

// Sets the number of sub-edges; false (after the complaint) outside 1..16.
static bool set_split_count(int n)
{
    if (n < 1 || n > MAX_SPLIT_COUNT) {
        complain("!Bad value for number of splits.");
        return false;
    }
    split_count = n;
    split_step = 1.0 / n;
    return true;
}

static double split_sum(int n, void (*pairs)(EdgePairCallback))
{
    if (!set_split_count(n)) {
        writhe_sum = 0.0;
        return 0.0;
    }
    acn_sum = writhe_sum = 0.0;
    pairs(add_split_pair);
    writhe_sum /= 2.0 * M_PI;
    return acn_sum / (2.0 * M_PI);
}

double acn_split_gauss(int n)
{
    return split_sum(n, for_each_edge_pair);
}

double acn_split_between_components(int n)
{
    return split_sum(n, for_each_edge_pair_between_components);
}

// ---------------------------------------------------------------------------
// Brute force and the linking matrix
// ---------------------------------------------------------------------------

double average_crossing_number_bf(int views, int print)
{
    if (views < 1)
        views = BF_DEFAULT_VIEWS;
    Vector best = {0, 0, 1};
    int least = count_projection_crossings(best);
    double sum = 0.0;
    for (int v = 0; v < views; ++v) {
        Vector d;
        random_unit_vector(&d);
        int c = count_projection_crossings(d);
        if (c < least) {
            least = c;
            best = d;
        }
        sum += c;
    }
    double mean = sum / views;
    if (print) {
        snprintf(message_buffer, sizeof message_buffer,
                 "Average xing # (bf: %d views) = %f +- %f   (min = %d, dir %f %f %f)\n", views, mean,
                 sqrt(1.0 / views) * mean, least, best.x, best.y, best.z);
        print_message(message_buffer);
        count_projection_crossings(best);
        Vector u = best;
        normalize_vector(&u, &u);
        for (int b = 0; b < bead_count; ++b)
            bead_scratch[b].z = dot_vector(&bead_positions[b], &u);
    }
    return mean;
}

void print_gauss_linking_matrix()
{
    if (component_count < 2)
        return;
    std::vector<double> matrix((size_t)component_count * component_count, 0.0);
    acn_pair_matrix = matrix.data();
    acn_exact_plain();
    acn_pair_matrix = nullptr;
    for (int i = 0; i < component_count; ++i)
        for (int j = i + 1; j < component_count; ++j) {
            snprintf(message_buffer, sizeof message_buffer, "%d, %d: %f\n", i, j,
                     matrix[(size_t)i * component_count + j] / (4.0 * M_PI));
            print_message(message_buffer);
        }
}

// ---------------------------------------------------------------------------
// The random test link
// ---------------------------------------------------------------------------

static void random_ball_point(Vector *p)
{
    do
        set_vector(p, rand_real(-TEST_LINK_RADIUS, TEST_LINK_RADIUS), rand_real(-TEST_LINK_RADIUS, TEST_LINK_RADIUS),
                   rand_real(-TEST_LINK_RADIUS, TEST_LINK_RADIUS));
    while (length_vector(p) > TEST_LINK_RADIUS);
}

void make_acn_test_link()
{
    constexpr int MOST_COMPONENTS = 3, MOST_BEADS = 5;
    if (component_capacity < MOST_COMPONENTS || bead_capacity < MOST_COMPONENTS * MOST_BEADS) {
        complain("!no room for the test link");
        return;
    }
    do {
        int components = rand_integer(1, MOST_COMPONENTS + 1);
        int beads = 0;
        for (int c = 0; c < components; ++c) {
            int n = rand_integer(2, MOST_BEADS + 1);
            Component &k = component_table[c];
            k.first = beads;
            k.last = beads + n - 1;
            k.closed = rand_uniform() >= TEST_LINK_CLOSED_FROM && n > 2;
            for (int b = beads; b < beads + n; ++b)
                random_ball_point(&bead_positions[b]);
            beads += n;
        }
        component_count = components;
        bead_count = beads;
        relink_all_components();
        sv::locdirty = sv::dirty = 1;
    } while (bead_count < 3 || !is_position_safe());
}

// ---------------------------------------------------------------------------
// The command
// ---------------------------------------------------------------------------

static void print_acn_line(const char *format, double acn)
{
    snprintf(message_buffer, sizeof message_buffer, format, acn, writhe_sum);
    print_message(message_buffer);
}

static void deprecated()
{
    complain("!Option is deprecated, simply enter `acn'");
}

// `acn [exact | bf [N] | gauss | sgauss N | isgauss N | check [N] | test]`
int acn_action(CommandArgs &args)
{
    const char *word = args.nargs >= 1 ? args.words[1] : "";
    if (!args_real_from(args, 1))
        return 1;
    int n = args.nargs >= 2 ? args.ints[1] : 0;
    double acn = 0.0;
    if (!*word || match_prefix(word, "exact")) {
        acn = acn_exact();
        print_acn_line("Average xing # = %f (exact), space writhe = %f\n", acn);
    } else if (match_prefix(word, "bf")) {
        acn = average_crossing_number_bf(n, 1);
    } else if (match_prefix(word, "gauss")) {
        deprecated();
        acn = acn_gauss_approx();
        print_acn_line("Average xing # (Gauss approx) = %f, space writhe = %f\n", acn);
    } else if (match_prefix(word, "sgauss")) {
        acn = acn_split_gauss(n);
        deprecated();
        print_acn_line("Average xing # (Gauss approx, splitting) = %f, space writhe = %f\n", acn);
    } else if (match_prefix(word, "isgauss")) {
        acn = acn_split_between_components(n);
        print_acn_line("Average xing # (Gauss approx, splitting) = %f, space writhe = %f, interdomainal\n", acn);
    } else if (match_prefix(word, "check")) {
        if (n < 1)
            n = CHECK_DEFAULT_SPLITS;
        double between = acn_split_between_components(n), writhe_between = writhe_sum;
        acn = acn_split_gauss(n);
        snprintf(message_buffer, sizeof message_buffer, "%f %f %f %f\n", acn, between, writhe_sum, writhe_between);
        print_message(message_buffer);
    } else if (match_prefix(word, "test")) {
        make_acn_test_link();
    } else
        complain("!Unknown option (choose from: bf #-of-views | gauss | sgauss #-of-splits | abn).");
    if (data_recording) {
        record_data_real('a', acn);
        record_data_real('W', writhe_sum);
    }
    return 1;
}
