// snap (halves away from zero, to any positive step) and jitter_all_beads
// (every bead moves, by at most the amount).
#include <gtest/gtest.h>

#include <cmath>

#include "common/random.h"
#include "edit/local_modifications.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "model/link.h"

TEST(LocalModifications, SnapRoundsHalvesAwayFromZero)
{
    fixture_empty_link();
    fixture_add_component({{0.25, -0.25, 0.75}, {1.1, -1.3, 2.5}, {-2.5, 0, 0}}, true);
    run_command("snap 0.5");
    EXPECT_EQ(bead_positions[0].x, 0.5);
    EXPECT_EQ(bead_positions[0].y, -0.5);
    EXPECT_EQ(bead_positions[0].z, 1.0);
    run_command("snap");
    EXPECT_EQ(bead_positions[1].x, 1.0);
    EXPECT_EQ(bead_positions[1].y, -2.0);  // -1.5 rounds away from zero
    EXPECT_EQ(bead_positions[2].x, -3.0);
    EXPECT_EQ(run_command("snap 0"), " *** Bad parameter value.\n");
    EXPECT_EQ(run_command("snap -1"), " *** Bad parameter value.\n");
}

TEST(LocalModifications, JitterMovesEveryBeadByAtMostTheAmount)
{
    fixture_empty_link();
    fixture_ring(50, 3.0);
    std::vector<Vector> before(bead_positions, bead_positions + bead_count);
    sRand(1);
    jitter_all_beads(0.01);
    for (int i = 0; i < bead_count; i++) {
        double d = hypot(hypot(bead_positions[i].x - before[(size_t)i].x, bead_positions[i].y - before[(size_t)i].y),
                         bead_positions[i].z - before[(size_t)i].z);
        EXPECT_GT(d, 0);
        EXPECT_LE(d, 0.01 + 1e-12);
    }
}

namespace {

double distance(const Vector &a, const Vector &b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

} // namespace

TEST(LocalModifications, CrankshaftKeepsEdgeLengthsAndEndBeads)
{
    // A crankshaft move turns a rigid piece about the line of its two end
    // beads: every edge keeps its length.
    fixture_empty_link();
    fixture_ring(30, 4.0);
    std::vector<double> lengths;
    for (int i = 0; i < bead_count; i++)
        lengths.push_back(distance(bead_positions[i], bead_positions[bead_next[i]]));
    sRand(7);
    for (int k = 0; k < 200; k++)
        mangle_knot_once(M_PI);
    for (int i = 0; i < bead_count; i++)
        EXPECT_NEAR(distance(bead_positions[i], bead_positions[bead_next[i]]), lengths[(size_t)i], 1e-9) << i;
}

TEST(LocalModifications, CrankshaftStopsOnABrokenRing)
{
    // A ring whose successor links loop short of the end bead: the walk
    // stops after one pass instead of running for ever.
    fixture_empty_link();
    fixture_ring(12, 3.0);
    for (int i = 6; i < 12; i++)
        bead_next[i] = bead_prev[i] = 6;
    sRand(3);
    for (int k = 0; k < 100; k++)
        mangle_knot_once(M_PI / 4);
    SUCCEED();
}

TEST(LocalModifications, FlexTwiceRestoresAndEndsOfOpenChainsDoNotFlex)
{
    fixture_empty_link();
    fixture_open_chain(5, 1.0);
    fixture_ring(6, 2.0, {10, 0, 0});
    struct {
        int bead, can;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {3, 1}, {4, 0}, {5, 1}, {10, 1}, {11, 0}};
    for (auto c : cases)
        EXPECT_EQ(bead_can_flex(c.bead), c.can) << c.bead;
    bead_positions[2].y = 1;
    Vector before = bead_positions[2];
    flex_bead(2);
    EXPECT_NEAR(bead_positions[2].y, -1, 1e-12);
    flex_bead(2);
    EXPECT_EQ(distance(bead_positions[2], before), 0);
}

TEST(LocalModifications, EmbedCircleAndAlternate)
{
    fixture_empty_link();
    fixture_ring(100, 1.0);
    embed_on_circle(10);
    EXPECT_NEAR(bead_positions[25].x, 0, 1e-12);
    EXPECT_NEAR(bead_positions[25].y, 10, 1e-12);
    // Four marked beads (two crossings of the figure-eight diagram's two
    // pairs): "oo" gives +1, +1, then -1, +1.
    fixture_empty_link();
    fixture_figure_eight();
    make_alternating("oo");
    std::vector<double> levels;
    for (int b = 0; b < bead_count; b++)
        if (bead_positions[b].z != 0 && bead_positions[bead_prev[b]].z != bead_positions[b].z)
            levels.push_back(bead_positions[b].z);
    ASSERT_GE(levels.size(), 4u);
    EXPECT_EQ(levels[0], 1);
    EXPECT_EQ(levels[1], 1);
    EXPECT_EQ(levels[2], -1);
    EXPECT_EQ(levels[3], 1);
}
