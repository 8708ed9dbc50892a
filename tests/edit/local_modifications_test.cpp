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
