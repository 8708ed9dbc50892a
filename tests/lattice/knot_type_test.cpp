// The moves never change the knot type: a lattice Hopf link keeps linking
// number +-1 and a lattice trefoil keeps determinant 3 and at least 24
// edges (its minimal step number, reached at small z), both computed in a
// generic projection by the tests' own code.  Every method leaves a
// consistent knot after 10^7 attempts, and a fixed seed repeats a run.
#include <gtest/gtest.h>

#include <cstring>

#include "common/random.h"
#include "fixtures/capture.h"
#include "fixtures/lattice_knots.h"
#include "fixtures/links.h"
#include "model/link.h"

namespace {

// The fixture's trefoil, scaled up and turned into a lattice knot by the
// conversion; the engine knot is taken over by the test.
LatticeKnot *lattice_trefoil()
{
    fixture_empty_link();
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    for (int i = 0; i < bead_count; i++) {
        bead_positions[i].x *= 1.5;
        bead_positions[i].y *= 1.5;
        bead_positions[i].z *= 1.5;
    }
    OutputCapture quiet;
    EXPECT_EQ(convert_knot_to_clk(), 1);
    LatticeKnot *k = bfacf_knot;
    bfacf_knot = nullptr;
    return k;
}

// Two unit-wide rectangles threaded through each other.
LatticeKnot *lattice_hopf_link(double z)
{
    LatticePoints a = news_points("NNNEEESSSWWW"), b;
    for (const auto &p : news_points("EEEUUUWWWDDD"))
        b.push_back({p[0] + 1, p[1] + 1, p[2] - 1});
    return lattice_knot_of({a, b}, z, 4000);
}

}  // namespace

TEST(LatticeKnotType, HopfLinkKeepsLinkingNumberOne)
{
    LatticeKnot *k = lattice_hopf_link(0.2);
    auto lk = [&] {
        auto p = lattice_polygons(k);
        return polygons_linking_number(p[0], p[1]);
    };
    int start = lk();
    EXPECT_EQ(abs(start), 1);
    sRand(17);
    for (int round = 0; round < 40; round++) {
        for (int i = 0; i < 50000; i++)
            bfacf_move(k);
        ASSERT_EQ(lk(), start) << "after " << (round + 1) * 50000 << " moves";
    }
    EXPECT_EQ(check_lattice_knot(k), 0);
    free_lattice_knot(k);
}

TEST(LatticeKnotType, TrefoilKeepsItsTypeAndItsMinimalStepNumber)
{
    LatticeKnot *k = lattice_trefoil();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(polygon_determinant(lattice_polygons(k)[0]), 3);
    for (LatticeComponent *c = k->first_component; c; c = c->next)
        set_component_probabilities(c, 1 / (1 + 3 * 0.01), (1 + 0.01) / (2 * (1 + 3 * 0.01)), 0.01 / (1 + 3 * 0.01));
    sRand(23);
    int shortest = k->edge_count;
    long long moves = 0;
    for (int round = 0; round < 40 && shortest > 24; round++) {
        for (int i = 0; i < 50000; i++) {
            bfacf_move(k);
            if (k->edge_count < shortest)
                shortest = k->edge_count;
        }
        moves += 50000;
        ASSERT_EQ(polygon_determinant(lattice_polygons(k)[0]), 3) << "after " << moves << " moves";
    }
    EXPECT_EQ(shortest, 24);
    // Then a long run at the default z: never below 24, still a trefoil.
    double z = BFACF_DEFAULT_Z, d = 1 + 3 * z * z;
    set_component_probabilities(k->first_component, 1 / d, (1 + z * z) / (2 * d), z * z / d);
    for (int round = 0; round < 20; round++) {
        for (int i = 0; i < 50000; i++) {
            bfacf_move(k);
            ASSERT_GE(k->edge_count, 24);
        }
        ASSERT_EQ(polygon_determinant(lattice_polygons(k)[0]), 3);
    }
    EXPECT_EQ(check_lattice_knot(k), 0);
    free_lattice_knot(k);
}

struct MethodCase {
    const char *name;
    BfacfMoveRoutine move;
    long long attempts;
    bool keeps_length;
    bool keeps_type;  // the pivot turns arcs through other strands
};

class LatticeMethods : public ::testing::TestWithParam<MethodCase> {};

TEST_P(LatticeMethods, KeepTheKnotConsistent)
{
    const MethodCase &m = GetParam();
    LatticeKnot *k = lattice_trefoil();
    ASSERT_NE(k, nullptr);
    int start = k->edge_count;
    init_q_probabilities(k, Q_TABLE_SIZE, false, BFACF_DEFAULT_Z, 2.0);
    sRand(31);
    for (long long i = 0; i < m.attempts; i++)
        m.move(k);
    EXPECT_EQ(check_lattice_knot(k), 0);
    if (m.keeps_type) {
        EXPECT_EQ(polygon_determinant(lattice_polygons(k)[0]), 3);
    }
    if (m.keeps_length) {
        EXPECT_EQ(k->edge_count, start);
    }
    free_lattice_knot(k);
}

INSTANTIATE_TEST_SUITE_P(Every, LatticeMethods,
                         ::testing::Values(MethodCase{"BFACF", bfacf_move, 10000000, false, true},
                                           MethodCase{"BFACFq", bfacfq_move, 10000000, false, true},
                                           MethodCase{"BFACFx", bfacfx_move, 10000000, false, true},
                                           MethodCase{"KJC", kjc_move, 10000000, true, true},
                                           MethodCase{"move0", move0_move, 10000000, true, true},
                                           MethodCase{"pivot", bfacf_pivot_move, 1000000, true, false}),
                         [](const ::testing::TestParamInfo<MethodCase> &info) { return std::string(info.param.name); });

TEST(LatticeKnotType, AFixedSeedRepeatsARun)
{
    std::string runs[2];
    for (std::string &run : runs) {
        LatticeKnot *k = lattice_hopf_link(0.21);
        sRand(8);
        for (int i = 0; i < 300000; i++)
            kjc_move(k), bfacf_move(k), move0_move(k);
        for (const auto &p : lattice_polygons(k))
            for (const auto &q : p)
                run += std::to_string(q[0]) + " " + std::to_string(q[1]) + " " + std::to_string(q[2]) + ";";
        free_lattice_knot(k);
    }
    EXPECT_EQ(runs[0], runs[1]);
}
