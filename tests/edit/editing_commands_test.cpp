// Editing commands on named and random links, checked against what each
// promises: the deformation goes there and back, resampling is even in bead
// index, the tour is greedy and a permutation, joining everything closes
// every component, cutting leaves no long or sphere-crossing edge, reaping
// leaves no small component; every result keeps the model's invariants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "command/output_capture.h"
#include "edit/editing_commands.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "model/primitives.h"

namespace {

std::vector<Vector> current_beads()
{
    return std::vector<Vector>(bead_positions, bead_positions + bead_count);
}

double largest_gap(const std::vector<Vector> &a, const std::vector<Vector> &b)
{
    double worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        worst = std::max(worst, distance_vector(&a[i], &b[i]));
    return worst;
}

// deform_store turns zvareset off, as the command does; the tests put it
// back.
struct ZvaresetGuard {
    int32_t saved = sv::zvareset;
    ~ZvaresetGuard() { sv::zvareset = saved; }
};

bool before(const Vector &a, const Vector &b)
{
    return a.x != b.x ? a.x < b.x : (a.y != b.y ? a.y < b.y : a.z < b.z);
}

}  // namespace

TEST(EditingCommands, DeformGoesThereAndBackAndInterpolatesOnTheWay)
{
    ZvaresetGuard zvareset;
    OutputCapture quiet;
    // Two shapes of the same bead count: the trefoil and its mirror image,
    // shifted.
    fixture_empty_link();
    fixture_trefoil(FIXTURE_LEFT_HANDED);
    std::vector<Vector> loaded = current_beads();
    for (Vector &v : loaded)
        v.x += 3.0;
    fixture_empty_link();
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    std::vector<Vector> stored = current_beads();
    deform_store();
    EXPECT_EQ(bead_count, 0);
    EXPECT_EQ(deform_stored_beads, 160);
    // The second configuration arrives as a load does, leaving the force
    // array (the store) alone.
    std::copy(loaded.begin(), loaded.end(), bead_positions);
    bead_count = 160;
    component_count = 1;
    relink_all_components();

    deform_animate(10, false);
    EXPECT_LT(largest_gap(current_beads(), stored), 1e-12);
    deform_animate(7, false);
    EXPECT_LT(largest_gap(current_beads(), loaded), 1e-12);
    deform_animate(3, false);
    EXPECT_LT(largest_gap(current_beads(), stored), 1e-12);
    // Back at the stored shape, the store now holds the loaded one: halfway
    // is the midpoint of the two, bead by bead.
    deform_animate(3, false);
    deform_interpolate(0.5);
    for (int b = 0; b < bead_count; ++b) {
        Vector mid;
        midpoint_vector(&mid, &stored[(size_t)b], &loaded[(size_t)b]);
        ASSERT_LT(distance_vector(&bead_positions[b], &mid), 1e-12) << b;
    }
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(EditingCommands, DeformWithoutAStoreOrWithAMismatchedLinkChangesNothing)
{
    ZvaresetGuard zvareset;
    OutputCapture out;
    fixture_empty_link();
    fixture_square();
    deform_store();
    fixture_empty_link();
    fixture_ring(12);
    fixture_ring(12, 1.0, {5, 0, 0});
    std::vector<Vector> before_call = current_beads();
    out.take();
    deform_animate(4, false);
    EXPECT_NE(out.take().find("command only works for proper knots"), std::string::npos);
    EXPECT_EQ(largest_gap(current_beads(), before_call), 0.0);
    EXPECT_EQ(bead_count, 24);
    // Growing the storage replaces the force array, and the store with it.
    allocate_storage(ALLOCATE_BEADS, bead_capacity + 100);
    deform_interpolate(0.5);
    EXPECT_NE(out.take().find("no configuration stored"), std::string::npos);
    EXPECT_EQ(largest_gap(current_beads(), before_call), 0.0);
}

TEST(EditingCommands, ResamplingIsEvenInBeadIndexAndClosesTheKnot)
{
    OutputCapture quiet;
    fixture_empty_link();
    fixture_ring(12, 3.0);
    std::vector<Vector> ring = current_beads();
    ASSERT_TRUE(resample_beads(nullptr, 6));
    for (int i = 0; i < 6; ++i)
        EXPECT_LT(distance_vector(&bead_positions[i], &ring[(size_t)(2 * i)]), 1e-12) << i;
    ASSERT_TRUE(resample_beads(nullptr, 12));
    for (int i = 0; i < 12; ++i) {
        Vector mid;
        midpoint_vector(&mid, &ring[(size_t)((i / 2) * 2)], &ring[(size_t)(((i / 2) * 2 + 2) % 12)]);
        const Vector &want = i % 2 ? mid : ring[(size_t)i];
        EXPECT_LT(distance_vector(&bead_positions[i], &want), 1e-12) << i;
    }
    EXPECT_EQ(fixture_check_invariants(), "");

    fixture_empty_link();
    fixture_open_chain(5);
    char plus[] = "+3";
    ASSERT_TRUE(resample_beads(plus, 0));
    EXPECT_EQ(bead_count, 8);
    EXPECT_TRUE(component_table[0].closed);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(EditingCommands, TourIsAGreedyPermutationOfTheBeads)
{
    OutputCapture quiet;
    FixtureLcg g{12345};
    fixture_set_link({fixture_random_walk(g, 40, 1.0, {0, 0, 0}, true),
                      fixture_random_walk(g, 30, 1.0, {4, 0, 0}, false)});
    std::vector<Vector> old = current_beads();
    reorder_beads_by_tour();
    std::vector<Vector> now = current_beads();
    EXPECT_EQ(now[0].x, old[0].x);
    std::vector<Vector> a = old, b = now;
    std::sort(a.begin(), a.end(), before);
    std::sort(b.begin(), b.end(), before);
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_TRUE(equal_vector(&a[i], &b[i])) << i;
    // No unused bead was nearer than the one the tour went to.
    for (size_t k = 1; k < now.size(); ++k) {
        double step = distance2_vector(&now[k - 1], &now[k]);
        for (size_t m = k + 1; m < now.size(); ++m)
            ASSERT_LE(step, distance2_vector(&now[k - 1], &now[m])) << k;
    }
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(EditingCommands, JoiningEverythingClosesEveryComponentAndKeepsTheBeads)
{
    OutputCapture quiet;
    for (unsigned long long seed : {1ULL, 2ULL, 3ULL}) {
        FixtureLcg g{seed};
        std::vector<FixtureChain> chains;
        for (int k = 0; k < 6; ++k)
            chains.push_back(fixture_random_walk(g, 5 + k, 1.0, {g.range(-5, 5), g.range(-5, 5), 0}, k == 2));
        fixture_set_link(chains);
        int beads = bead_count;
        for (const char *form : {"all", "lcall", "clall", "fcall", "cfall"}) {
            fixture_set_link(chains);
            join_by_words(form, "", 0, 0);
            EXPECT_EQ(bead_count, beads) << form;
            EXPECT_TRUE(all_components_closed()) << form << " seed " << seed;
            EXPECT_EQ(fixture_check_invariants(), "") << form;
        }
    }
}

TEST(EditingCommands, CuttingLeavesNoLongEdgeAndNoEdgeThroughTheSphere)
{
    OutputCapture quiet;
    FixtureLcg g{99};
    fixture_set_link({fixture_random_walk(g, 120, 1.5, {0, 0, 0}, true)});
    cut_longer_edges(1.2);
    for (int c = 0; c < component_count; ++c) {
        int end = component_end_bead(c);
        for (int b = component_table[c].first; b <= end; ++b)
            EXPECT_LE(distance_vector(&bead_positions[b], &bead_positions[bead_next[b]]), 1.2);
    }
    EXPECT_EQ(fixture_check_invariants(), "");

    fixture_set_link({fixture_random_walk(g, 200, 1.0, {0, 0, 0}, true)});
    cut_at_sphere(3.0);
    ASSERT_GT(component_count, 1);
    for (int c = 0; c < component_count; ++c) {
        const Component &k = component_table[c];
        int end = component_end_bead(c);
        for (int b = k.first; b <= end && k.last > k.first; ++b) {
            double d0 = length_vector(&bead_positions[b]) - 3.0, d1 = length_vector(&bead_positions[bead_next[b]]) - 3.0;
            EXPECT_FALSE((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0)) << b;
        }
    }
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(EditingCommands, ReapingLeavesNoSmallComponentAndKeepsTheOthers)
{
    OutputCapture quiet;
    fixture_empty_link();
    const int sizes[] = {3, 9, 1, 5, 4, 12, 2};
    for (int k = 0; k < 7; ++k)
        fixture_add_component(std::vector<Vector>(sizes[k], Vector{(double)k, 0, 0}), sizes[k] > 2);
    reap_small_components(5);
    // Deleting moves the last component into the gap, so the order may
    // change; the large components and their beads stay.
    std::vector<int> left;
    for (int c = 0; c < component_count; ++c) {
        const Component &k = component_table[c];
        left.push_back(k.last - k.first + 1);
        for (int b = k.first; b <= k.last; ++b)
            EXPECT_EQ(bead_positions[b].x, bead_positions[k.first].x);
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<int>{5, 9, 12}));
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(EditingCommands, DeformResamplesAKnotOfAnotherBeadCountWithoutLosingTheStore)
{
    ZvaresetGuard zvareset;
    OutputCapture quiet;
    fixture_empty_link();
    fixture_ring(6, 2.0);
    std::vector<Vector> stored = current_beads();
    deform_store();
    // The second configuration, of 12 beads, arrives as a load does; the
    // resampling starts a new link, which must not zero the store even
    // while zvareset is on.
    std::vector<Vector> ring = fixture_ring_points(12, 5.0);
    std::copy(ring.begin(), ring.end(), bead_positions);
    bead_count = 12;
    component_count = 1;
    relink_all_components();
    sv::zvareset = 1;
    deform_interpolate(0.0);
    ASSERT_EQ(bead_count, 6);
    EXPECT_LT(largest_gap(current_beads(), stored), 1e-12);
    EXPECT_EQ(fixture_check_invariants(), "");
}
