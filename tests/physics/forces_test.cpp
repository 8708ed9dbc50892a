// Force laws and terms: the blocked electrostatic term against the plain
// loop, the laws' edge cases, and the sum of one step's terms against a
// sum written out here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "common/random.h"
#include "physics/electrostatic_kernel.h"
#include "physics/symmforce.h"
#include "physics/relax_fixture.h"

namespace {

using Lcg = FixtureLcg;

class ForcesTest : public RelaxTest {};

std::vector<Vector> forces()
{
    return std::vector<Vector>(bead_forces, bead_forces + bead_count);
}

void expect_near_vector(const Vector &a, const Vector &b, double tolerance, const char *what, int bead)
{
    double scale = 1.0 + length_vector(&b);
    EXPECT_NEAR(a.x, b.x, tolerance * scale) << what << " bead " << bead;
    EXPECT_NEAR(a.y, b.y, tolerance * scale) << what << " bead " << bead;
    EXPECT_NEAR(a.z, b.z, tolerance * scale) << what << " bead " << bead;
}

// The kernels of the blocked term this processor runs; the others are
// named in the test log.
std::vector<ElectrostaticKernel> runnable_kernels()
{
    std::vector<ElectrostaticKernel> kernels;
    for (int k = 0; k < ELECTROSTATIC_KERNEL_COUNT; ++k) {
        if (electrostatic_kernel_supported((ElectrostaticKernel)k))
            kernels.push_back((ElectrostaticKernel)k);
        else
            std::cout << "[ note     ] this processor cannot run the " << electrostatic_kernel_names[k]
                      << " kernel: not checked\n";
    }
    return kernels;
}

void random_forces(Lcg &g)
{
    for (int i = 0; i < bead_count; ++i)
        bead_forces[i] = Vector{g.range(-1, 1), g.range(-1, 1), g.range(-1, 1)};
}

// Checks that every kernel, from the current forces, ends with the plain
// loop's bits.  direct runs the kernels through electrostatic_blocked with
// power k (so that links too small for the blocked form still go through
// them), else through apply_electrostatic_force.
void expect_kernels_give_the_loop(bool direct, int k, const std::string &what)
{
    std::vector<Vector> start = forces();
    apply_electrostatic_force_reference();
    std::vector<Vector> plain = forces();
    ElectrostaticKernel kept = electrostatic_kernel;
    for (ElectrostaticKernel kernel : runnable_kernels()) {
        electrostatic_kernel = kernel;
        std::copy(start.begin(), start.end(), bead_forces);
        if (direct)
            ASSERT_TRUE(electrostatic_blocked(charge_c, k));
        else
            apply_electrostatic_force();
        int bead = 0;
        while (bead < bead_count && memcmp(&plain[(size_t)bead], &bead_forces[bead], sizeof(Vector)) == 0)
            ++bead;
        EXPECT_EQ(bead, bead_count) << electrostatic_kernel_names[kernel] << " kernel, " << what << ", "
                                    << bead_count << " beads: first differing bead";
    }
    electrostatic_kernel = kept;
}

TEST_F(ForcesTest, BlockedElectrostaticTermIsTheReferenceToTheLastBit)
{
    Lcg g{99};
    // Integral powers take the blocked form; 2.5 goes through pow().
    for (double power : {5.0, 3.0, 1.0, 7.0, 4.0}) {
        sv::power = power;
        compute_force_constants();
        for (int trial = 0; trial < 12; ++trial) {
            std::vector<FixtureChain> chains;
            int components = 1 + trial % 5;
            for (int c = 0; c < components; ++c) {
                int beads = c == 1 ? 1 + trial % 3 : 3 + (int)(g.uniform() * 90);
                chains.push_back(fixture_random_walk(g, beads, 0.7, {g.range(-3, 3), 0, 0}, c % 2 == 0));
            }
            fixture_set_link(chains);
            random_forces(g);
            expect_kernels_give_the_loop(false, 0,
                                         "power " + std::to_string(power) + " trial " + std::to_string(trial));
        }
    }
}

// Link sizes around the vector widths (4 and 8 lanes, blocks of 4 and 16
// rows) and tiny ones, one component or several, open and closed, at
// several powers and charges; the kernels run even where the term itself
// would take the plain loop.
TEST_F(ForcesTest, EveryKernelIsTheReferenceAtEverySize)
{
    Lcg g{2024};
    const int sizes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 15, 16, 17, 18, 23, 24, 25, 31, 32, 33, 34,
                         39, 47, 48, 49, 63, 64, 65, 79, 96, 100, 127, 128, 129, 250, 701};
    struct Power {
        double power;  // the setting; the repulsion power is (power + 1) / 2
        int k;
    };
    const Power powers[] = {{5, 3}, {1, 1}, {3, 2}, {7, 4}, {15, 8}, {31, 16}};
    int case_number = 0;
    for (int n : sizes)
        for (int shape = 0; shape < 3; ++shape) {
            const Power &p = powers[case_number % 6];
            sv::power = p.power;
            sv::charge = case_number % 4 == 3 ? -2.5 : 15.0;
            compute_force_constants();
            // shape 0: one closed ring; 1: one open chain; 2: up to five
            // components of mixed sizes, open and closed.
            std::vector<FixtureChain> chains;
            if (shape < 2) {
                chains.push_back(fixture_random_walk(g, n, 0.6, {0, 0, 0}, shape == 0));
            } else {
                int left = n;
                for (int c = 0; left > 0; ++c) {
                    int beads = c == 4 ? left : 1 + (int)(g.uniform() * left);
                    chains.push_back(fixture_random_walk(g, beads, 0.6, {g.range(-2, 2), 0, 0}, c % 2 == 0));
                    left -= beads;
                }
            }
            fixture_set_link(chains);
            random_forces(g);
            expect_kernels_give_the_loop(true, p.k, "power " + std::to_string(p.k) + " shape " +
                                                           std::to_string(shape));
            ++case_number;
        }
}

// Beads on top of each other (the distance clamp), beads so far apart
// that the denominator overflows, and forces of either sign of zero.
TEST_F(ForcesTest, EveryKernelIsTheReferenceAtTheExtremes)
{
    Lcg g{7};
    compute_force_constants();
    for (int n : {9, 20, 37}) {
        std::vector<Vector> points;
        for (int i = 0; i < n; ++i) {
            double s = i % 3 == 0 ? 1e-3 : i % 3 == 1 ? 1.0 : 1e60;
            points.push_back(Vector{s * g.range(-1, 1), s * g.range(-1, 1), i % 5 == 0 ? 0.0 : s});
        }
        points[3] = points[2];
        points[n - 1] = points[0];
        fixture_set_link({{points, true}});
        random_forces(g);
        expect_kernels_give_the_loop(true, 3, "extreme coordinates");
    }
    // With no charge every pair adds a zero, of the sign of p_i - p_j, and
    // the sign of a zero sum depends on every term: starting from zeros of
    // both signs, a skipped pair must add nothing at all.
    sv::charge = 0;
    compute_force_constants();
    for (int n : {3, 10, 21, 40}) {
        fixture_set_link({fixture_random_walk(g, n, 0.7, {0, 0, 0}, true)});
        for (int i = 0; i < bead_count; ++i)
            bead_forces[i] = Vector{-0.0, i % 2 ? 0.0 : -0.0, -0.0};
        expect_kernels_give_the_loop(true, 3, "no charge, zero forces");
    }
}

TEST_F(ForcesTest, LawsAtTheirEdges)
{
    compute_force_constants();
    EXPECT_DOUBLE_EQ(spring_k, 0.05);
    EXPECT_DOUBLE_EQ(charge_c, 1.5);
    EXPECT_DOUBLE_EQ(repulsion_power, 3.0);
    EXPECT_DOUBLE_EQ(time_step, 0.75);
    // Beads 0.05 apart: no spring, and the repulsion of squared distance 0.01.
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {0.05, 0, 0}}, false);
    Vector s;
    spring_force_between_beads(0, 1, &s);
    EXPECT_EQ(length_vector(&s), 0.0);
    coulomb_force_between_beads(0, 1, &s);
    EXPECT_NEAR(s.x, 1.5 * -0.05 / 1e-6, 1e-6);
    // At distance 2 the spring is k |d|^2 d and the repulsion falls as 1/r^5.
    bead_positions[1] = Vector{2, 0, 0};
    spring_force_between_beads(0, 1, &s);
    EXPECT_DOUBLE_EQ(s.x, 0.05 * 4 * 2);
    coulomb_force_between_beads(0, 1, &s);
    EXPECT_DOUBLE_EQ(s.x, -1.5 * 2 / 64.0);
    // The rest-length spring pulls in beyond spring-length and pushes out
    // within it.
    rest_length_force_between_beads(0, 1, &s);
    EXPECT_NEAR(s.x, 0.05 * (2 - 1.4) * 2, 1e-12);
    bead_positions[1] = Vector{1, 0, 0};
    rest_length_force_between_beads(0, 1, &s);
    EXPECT_NEAR(s.x, 0.05 * (1 - 1.4) * 1, 1e-12);
    Vector q = {0, 0, 0};
    EXPECT_DOUBLE_EQ(coulomb_potential(&q, &bead_positions[1]), 1.5);

    // A closed triangle: every pair is a ring pair, so no repulsion.
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, true);
    for (int i = 0; i < 3; ++i)
        zero_vector(&bead_forces[i]);
    apply_electrostatic_force();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(length_vector(&bead_forces[i]), 0.0);
}

// One step's forces summed here from the laws, term by term in the order
// of the step.
struct HandSum {
    std::vector<Vector> f;
    explicit HandSum(int n) : f((size_t)n, Vector{0, 0, 0}) {}
    void add(int i, double x, double y, double z)
    {
        f[(size_t)i].x += x;
        f[(size_t)i].y += y;
        f[(size_t)i].z += z;
    }
    void add(int i, const Vector &v, double s = 1.0) { add(i, s * v.x, s * v.y, s * v.z); }
};

Vector minus(const Vector &a, const Vector &b)
{
    return Vector{a.x - b.x, a.y - b.y, a.z - b.z};
}

double len2(const Vector &v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

Vector times(const Vector &v, double s)
{
    return Vector{v.x * s, v.y * s, v.z * s};
}

TEST_F(ForcesTest, TheStepAddsEveryTermItsSwitchAllowsInOrder)
{
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {2, 0.2, 0}, {2.1, 2, 0.3}, {0, 2, -0.2}}, true);
    fixture_add_component({{-1, 4, 0}, {0.3, 4.2, 0}, {1.5, 3.9, 0.4}, {2.9, 4.1, 0}, {4, 4, 0.1}}, false);
    int n = bead_count;
    anchor_all_beads();
    for (int i = 0; i < n; ++i)
        bead_positions[i].x += 0.3;
    std::vector<Vector> p(bead_positions, bead_positions + n);
    std::vector<Vector> anchors(anchor_positions, anchor_positions + n);

    sv::anchor = sv::mechforce = sv::amechforce = sv::thermalforce = sv::elecforce = sv::aelecforce = 1;
    sv::gravity = sv::bendforce = sv::endforce = sv::tanforce = sv::symmforce = 1;
    sv::ancmag = 2.0;
    sv::aelmag = 2.0;
    sv::grastrength = 0.2;
    sv::bencon = 1.5;
    sv::par0 = 0.3;
    sv::tanmag = 0.07;
    collision_mode = COLLISION_ALLOW;
    compute_force_constants();
    double k = spring_k, c = charge_c;
    HandSum h(n);
    auto spring = [&](const Vector &from, const Vector &to) {
        Vector d = minus(to, from);
        double d2 = len2(d);
        return d2 < 0.01 ? Vector{0, 0, 0} : times(d, k * d2);
    };
    auto coulomb = [&](int i, int j) {
        Vector d = minus(p[i], p[j]);
        double m = std::max(len2(d), 0.01);
        return times(d, c / (m * m * m));
    };
    auto unit = [](const Vector &v) {
        double l = sqrt(len2(v));
        return l == 0 ? v : times(v, 1 / l);
    };
    struct Edge {
        int i, j;
    };
    std::vector<Edge> edges = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 8}};
    auto ring = [&](int i, int j) { return i == bead_next[j] || i == bead_prev[j]; };

    for (int i = 0; i < n; ++i)
        h.add(i, spring(p[i], anchors[i]), 2.0);
    for (Edge e : edges) {
        Vector s = spring(p[e.i], p[e.j]);
        h.add(e.i, s);
        h.add(e.j, s, -1);
    }
    for (Edge e : edges) {
        Vector d = minus(p[e.j], p[e.i]);
        Vector s = times(d, k * (sqrt(len2(d)) - 1.4));
        h.add(e.i, s);
        h.add(e.j, s, -1);
    }
    sRand(4242);
    for (int i = 0; i < n; ++i) {
        Vector u;
        random_unit_vector(&u);
        double r = rand_uniform();
        h.add(i, u, r * 0.01);
    }
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (!ring(i, j)) {
                h.add(i, coulomb(i, j));
                h.add(j, coulomb(i, j), -1);
            }
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (!ring(i, j) && len2(minus(p[i], p[j])) <= 4.0) {
                h.add(i, coulomb(i, j));
                h.add(j, coulomb(i, j), -1);
            }
    for (int i = 0; i < n; ++i)
        h.add(i, 0, -0.2, 0);
    for (int i = 0; i < n; ++i) {
        Vector m = times(Vector{p[bead_prev[i]].x + p[bead_next[i]].x, p[bead_prev[i]].y + p[bead_next[i]].y,
                                p[bead_prev[i]].z + p[bead_next[i]].z},
                         0.5);
        Vector d = minus(p[i], m);
        if (len2(d) >= 0.01)
            h.add(i, d, 1.5 * k * len2(d));
    }
    // The open chain's ends: last bead 8 against first bead 4.
    Vector a = times(unit(minus(p[4], p[8])), 0.3);
    h.add(8, a);
    h.add(4, a, -1);
    h.add(8, coulomb(8, 4), -1);
    h.add(4, coulomb(8, 4));
    for (Edge e : edges)
        h.add(e.i, unit(minus(p[e.j], p[e.i])), 0.07);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (j != i) {
                Vector fe, ff;
                segment_pair_force(&p[i], &p[bead_next[i]], &p[j], &p[bead_next[j]], &fe, &ff, 0);
                h.add(j, fe);
                h.add(bead_next[j], ff);
            }

    sRand(4242);
    relax_running = program_running = 1;
    int iteration = sv::iteration;
    relax_step();
    EXPECT_EQ(sv::iteration, iteration + 1);
    for (int i = 0; i < n; ++i)
        expect_near_vector(bead_forces[i], h.f[(size_t)i], 1e-10, "sum", i);

    // The mouse pull comes after every term and replaces the force.
    for (int i = 0; i < n; ++i)
        bead_positions[i] = p[i];
    pull_state = 1;
    pulled_bead = 2;
    pull_vector = Vector{1, 2, 3};
    relax_step();
    EXPECT_EQ(bead_forces[2].x, 1.0);
    EXPECT_EQ(bead_forces[2].y, 2.0);
    EXPECT_EQ(bead_forces[2].z, 3.0);
}

TEST_F(ForcesTest, StepsRunOnlyWhileRunningAndClusterBeadsMoveAtOnce)
{
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {1.5, 0, 0}, {1.5, 1.5, 0}, {0, 1.5, 0}, {-0.5, 0.7, 0}}, true);
    std::vector<Vector> p(bead_positions, bead_positions + bead_count);
    int iteration = sv::iteration;
    relax_running = 1;
    program_running = 0;
    relax_step();
    relax_running = 0;
    program_running = 1;
    relax_step();
    EXPECT_EQ(sv::iteration, iteration);
    EXPECT_EQ(memcmp(p.data(), bead_positions, sizeof(Vector) * p.size()), 0);

    // A bead next to a cluster moves in the cluster pass and leaves no
    // force behind; a member's force is recomputed from the beads outside
    // its cluster.
    if (!bead_clusters)
        bead_clusters = (int8_t *)calloc((size_t)bead_capacity, 1);
    cluster_count = 1;
    bead_clusters[1] = 1;
    bead_clusters[2] = -1;
    collision_mode = 3;  // nothing moves in the move pass
    relax_running = 1;
    relax_step();
    EXPECT_EQ(length_vector(&bead_forces[1]), 0.0);
    EXPECT_EQ(length_vector(&bead_forces[2]), 0.0);
    EXPECT_FALSE(equal_vector(&bead_positions[2], &p[2]));
    EXPECT_FALSE(equal_vector(&bead_positions[1], &p[1]));
    EXPECT_TRUE(equal_vector(&bead_positions[0], &p[0]));
    memset(bead_clusters, 0, (size_t)bead_capacity);
}

TEST_F(ForcesTest, AnchorCommandTakesTheChosenBeads)
{
    fixture_empty_link();
    std::vector<Vector> pts;
    for (int i = 0; i < 12; ++i)
        pts.push_back(Vector{(double)i, 0, 0});
    fixture_add_component(pts, false);
    anchor_capacity = 0;
    EXPECT_EQ(run_command("anchor beads 0 10 2"), "initializing anchors...\nsetting anchors...\n");
    for (int i = 0; i < bead_count; ++i)
        bead_positions[i].y = 1.0;
    EXPECT_EQ(run_command("anchor beads 5 3"), "setting anchors...\n");
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(anchor_positions[i].x, i % 2 == 0 && i < 10 ? (double)i : 0.0) << i;
    sv::verbose = 0;
    EXPECT_EQ(run_command("anchor beads -4 100 0"), "");
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(anchor_positions[i].y, 1.0);
    EXPECT_EQ(run_command("anchor"), "");
    EXPECT_EQ(anchors_set, 1);
}

}  // namespace
