// Collapse, split, refinement and renumbering: bead counts, where the new
// beads go, and the invariants afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "command/command.h"
#include "edit/edit.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "model/geometry.h"
#include "physics/physics.h"

namespace {

// Builds small links from chains and rings, edits them with the `delete collapse`, `split` and
// `refine` commands or with direct calls to split_edges(), insert_beads_in_edge() and montonize(),
// then compares the global bead and component tables with values worked out by hand. The link
// lives in globals, so a test starts with fixture_empty_link() and adds components, which take
// consecutive bead numbers in the order they are added. An edit may shift the numbers of later
// components, which is why the checks look at table entries and positions together. An empty
// string from fixture_check_invariants() means that the tables agree with each other.
std::vector<double> xs()
{
    std::vector<double> v;
    for (int i = 0; i < bead_count; ++i)
        v.push_back(bead_positions[i].x);
    return v;
}

void expect_near_point(const Vector &p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
    EXPECT_NEAR(p.z, z, 1e-12);
}

} // namespace

TEST(Collapse, AStraightChainLosesItsEvenInnerBeads)
{
    fixture_empty_link();
    fixture_open_chain(9);
    EXPECT_EQ(run_command("delete collapse"), "collapsing edges by removing 3 beads\n");
    // Inner beads with an even index go: 2, 4 and 6 of 0..8. The two ends stay whatever their
    // index, so bead 8 survives although it is even.
    EXPECT_EQ(xs(), (std::vector<double>{0, 1, 3, 5, 7, 8}));
    EXPECT_EQ(fixture_check_invariants(), "");
    EXPECT_EQ(run_command("delete collapse"), "collapsing edges by removing 2 beads\n");
    // The second pass works on the new numbering: x = 3 is now bead 2 and x = 7 is bead 4, so
    // these two go.
    EXPECT_EQ(xs(), (std::vector<double>{0, 1, 5, 8}));
}

TEST(Collapse, AngleThresholdAndBentBeads)
{
    auto bent = [] {
        fixture_empty_link();
        fixture_add_component({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {4, 2, 0}}, false);
    };
    bent();
    EXPECT_NEAR(get_bead_angle(4), 90, 1e-9);
    EXPECT_NEAR(get_bead_angle(2), 180, 1e-9);
    // A bead goes only if its angle is above the threshold. Beads 2 and 4 are the even inner ones;
    // bead 2 has 180 degrees and goes, the corner at bead 4 has 90 and stays under a threshold of
    // 170.
    EXPECT_EQ(run_command("delete collapse 170"), "collapsing edges by removing 1 bead\n");
    EXPECT_EQ(xs(), (std::vector<double>{0, 1, 3, 4, 4, 4}));
    bent();
    // With a threshold of 80 the corner passes as well, so both beads go and 7 become 5.
    EXPECT_EQ(run_command("delete collapse 80"), "collapsing edges by removing 2 beads\n");
    EXPECT_EQ(xs(), (std::vector<double>{0, 1, 3, 4, 4}));
    EXPECT_EQ(fixture_check_invariants(), "");

    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}}, false);
    // The inner beads of this staircase are all right angles, so the default threshold must leave
    // a 90 degree bead in place.
    EXPECT_EQ(run_command("delete collapse"), "no edges collapsed\n");
    EXPECT_EQ(bead_count, 5);
}

TEST(Collapse, AClosedComponentKeepsItsBeadsInTheirNewPlace)
{
    fixture_empty_link();
    fixture_open_chain(5);
    fixture_add_component({{1, 0, 5}, {0, 0, 5}, {-1, 0, 5}, {0, 0, 5}}, true);
    EXPECT_EQ(run_command("delete collapse"), "collapsing edges by removing 3 beads\n");
    // The open chain gives up its bead 2 and the ring keeps all four of its beads: 4 + 4 = 8. The
    // ring moves from beads 5..8 to 4..7, so its first entry has to move with it.
    ASSERT_EQ(bead_count, 8);
    EXPECT_EQ(component_table[1].first, 4);
    expect_near_point(bead_positions[4], 1, 0, 5);
    expect_near_point(bead_positions[6], -1, 0, 5);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(Collapse, AnOpenOneBeadComponentStopsItWithoutChangingAnything)
{
    fixture_empty_link();
    fixture_open_chain(9);
    fixture_add_component({{5, 5, 5}}, false);
    EXPECT_EQ(run_command("delete collapse"), "collapsing edges by removing 3 beads\n"
                                              " *** open component collapsed to less than 2 beads!!  this can't happen!!\n");
    // The chain could have lost three beads, but one component that cannot be collapsed stops the
    // whole edit: all 9 + 1 beads are still there.
    EXPECT_EQ(bead_count, 10);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(Split, EveryLongEnoughEdgeGetsAMiddleBead)
{
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {1, 0, 0}, {1.3, 0, 0}, {2.3, 0, 0}}, false);
    EXPECT_EQ(run_command("split"), "");
    // The edges of length 1 get their midpoints, 0.5 and 1.8; the edge of length 0.3 is too short
    // for the default and stays whole.
    std::vector<double> want = {0, 0.5, 1, 1.3, 1.8, 2.3};
    ASSERT_EQ(bead_count, 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(bead_positions[i].x, want[(size_t)i], 1e-12) << i;
    EXPECT_EQ(fixture_check_invariants(), "");

    fixture_empty_link();
    fixture_open_chain(3);
    run_command("split 0.3");   // each edge of length 1 gets three beads
    // 3 old beads and 2 edges with 3 new beads each make 9. The new beads cut an edge into four
    // equal parts, so bead 1 is at 0.25 and the old bead 1 is now bead 4.
    ASSERT_EQ(bead_count, 9);
    EXPECT_NEAR(bead_positions[1].x, 0.25, 1e-12);
    EXPECT_NEAR(bead_positions[4].x, 1, 1e-12);
    EXPECT_EQ(run_command("split 0"), " *** bad value for parameter\n");
    EXPECT_EQ(bead_count, 9);
}

TEST(Split, ThreeBeadsIntoOneEdgeAreRenumberedAfterIt)
{
    fixture_empty_link();
    fixture_ring(10, 2.0);
    Vector a = bead_positions[7], b = bead_positions[8];
    // drag_bead holds a bead number across the edit, so it has to follow the renumbering. Bead 9
    // lies behind the split edge and moves up by the three new beads, to 12.
    drag_bead = 9;
    run_command("split cyl 7 3");
    ASSERT_EQ(bead_count, 13);
    EXPECT_EQ(fixture_check_invariants(), "");
    // Edge 7 runs from bead 7 to bead 8. The new beads become 8, 9 and 10 at a quarter, a half and
    // three quarters of the way, and the old bead 8 becomes 11.
    for (int k = 1; k <= 3; ++k)
        expect_near_point(bead_positions[7 + k], a.x + (b.x - a.x) * k / 4, a.y + (b.y - a.y) * k / 4, 0);
    expect_near_point(bead_positions[11], b.x, b.y, 0);
    EXPECT_EQ(drag_bead, 12);
    drag_bead = -1;
    forget_last_complaint();
    EXPECT_EQ(run_command("split cyl"),
              " *** Incorrect usage of `split cyl <<cylinder number>> [<<number new beads>>]' command\n\n");
    // After the split the beads are 0..12, so 13 is the first number out of range and gets the
    // same usage text as a missing number.
    EXPECT_EQ(run_command("split cyl 13"), run_command("split cyl"));
    EXPECT_EQ(bead_count, 13);
}

TEST(Split, GluedComponentsAndStuckEdgesAreLeftAlone)
{
    fixture_empty_link();
    fixture_open_chain(4);
    fixture_open_chain(4, 1.0, {0, 3, 0});
    int8_t clusters[16] = {0};
    // Bead 5 belongs to the second chain (beads 4..7). One clustered bead is enough to exempt its
    // whole component, while the first chain grows from 4 to 4 + 3 = 7 beads.
    clusters[5] = 1;
    bead_clusters = clusters;
    cluster_count = 1;
    run_command("split");
    // The global points at a local array, so it must be cleared before the test returns, or later
    // tests would read a dead stack frame.
    bead_clusters = nullptr;
    cluster_count = 0;
    EXPECT_EQ(component_table[0].last - component_table[0].first + 1, 7);
    EXPECT_EQ(component_table[1].last - component_table[1].first + 1, 4);
    EXPECT_EQ(fixture_check_invariants(), "");

    stuck_count = 0;
    run_command("split stuck");
    EXPECT_EQ(run_command("split smaxaccel"), "ignoring...\n");
    // Neither command adds a bead: with a stuck_count of 0 the stuck mode has nothing to split, so
    // 7 + 4 = 11 remains.
    EXPECT_EQ(bead_count, 11);
}

// The relaxation's own split: only the edges that lie within `stuthresh`
// of another get a bead, and the run is told when to stop.
TEST(Split, StuckEdgesGetABeadEachAndSetTheTargetIteration)
{
    fixture_empty_link();
    fixture_open_chain(3, 1.0);               // edges 0-1 and 1-2
    fixture_open_chain(3, 1.0, {0, 0.1, 0});  // 0.1 above them
    fixture_open_chain(2, 1.0, {0, 5, 0});    // far away
    // These are globals shared with the other tests, so they are saved here and put back before
    // the first ASSERT, which would leave the function early.
    int stuck = stuck_count, itstuck = sv::itstuck, ittarget = sv::ittarget, iteration = sv::iteration;
    stuck_count = 1;
    sv::itstuck = 5;
    sv::iteration = 40;
    split_edges({.mode = SPLIT_STUCK});
    // The target is the current iteration plus itstuck: 40 + 5 = 45.
    EXPECT_EQ(sv::ittarget, 45);
    stuck_count = stuck;
    sv::itstuck = itstuck;
    sv::ittarget = ittarget;
    sv::iteration = iteration;
    ASSERT_EQ(component_count, 3);
    EXPECT_EQ(component_table[0].last - component_table[0].first + 1, 5);
    EXPECT_EQ(component_table[1].last - component_table[1].first + 1, 5);
    EXPECT_EQ(component_table[2].last - component_table[2].first + 1, 2);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(Split, TheLargestForcesGetTheirEdgesSplit)
{
    fixture_empty_link();
    fixture_ring(8, 3.0);
    bead_forces[5] = {0, 9, 0};
    bead_forces[2] = {4, 0, 0};
    run_command("split maxaccel 2");
    // Each of the two chosen beads has the edges on both of its sides split: 4 and 5 around bead
    // 5, 1 and 2 around bead 2. That adds 4 beads to 8.
    EXPECT_EQ(bead_count, 12);   // edges 4, 5, 1 and 2
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(Split, GrowsTheStorageAndKeepsTheLink)
{
    fixture_empty_link();
    // Two beads below the capacity, the n - 1 new beads cannot fit, so the split has to enlarge
    // the arrays while it is working on them.
    int n = bead_capacity - 2;
    fixture_open_chain(n);
    int capacity = bead_capacity;
    std::string out = run_command("split");
    EXPECT_GT(bead_capacity, capacity);
    EXPECT_EQ(bead_count, 2 * n - 1);
    EXPECT_EQ(fixture_check_invariants(), "");
    EXPECT_NEAR(bead_positions[bead_count - 1].x, n - 1, 1e-9);
}

TEST(Refine, BeadCountsAndFixedEnds)
{
    fixture_empty_link();
    fixture_ring(10, 1.0);
    run_command("refine");
    EXPECT_EQ(bead_count, 20);
    EXPECT_EQ(fixture_check_invariants(), "");
    for (int i = 0; i < bead_count; ++i) {
        double r = std::hypot(bead_positions[i].x, bead_positions[i].y);
        EXPECT_LE(r, 1 + 1e-12);
        // New beads lie on the chords of the old decagon, not on the circle. The lowest point of a
        // chord is its middle, at cos(pi / 10), about 0.951 of the radius.
        EXPECT_GE(r, cos(M_PI / 10) - 1e-12);
    }

    fixture_empty_link();
    fixture_open_chain(10);
    run_command("refine 3");
    // The 9 edges times 3 give 27 beads, spread from the first end to the last; both ends must
    // stay exactly where they were.
    EXPECT_EQ(bead_count, 27);
    expect_near_point(bead_positions[0], 0, 0, 0);
    expect_near_point(bead_positions[26], 9, 0, 0);
    for (int i = 1; i < 27; ++i)
        EXPECT_GT(bead_positions[i].x, bead_positions[i - 1].x - 1e-12);
    EXPECT_EQ(run_command("refine 1"), " *** refinement must be greater than 1\n");
    EXPECT_EQ(bead_count, 27);

    fixture_empty_link();
    fixture_open_chain(2, 4.0);
    fixture_add_component({{7, 7, 7}}, false);
    run_command("refine");
    ASSERT_EQ(bead_count, 3 + 5);
    // Bead 1 is the middle of the only edge, which is 4 long. The one-bead component has no edge
    // to follow, yet the last of the eight beads must still lie on its old place.
    expect_near_point(bead_positions[1], 2, 0, 0);
    expect_near_point(bead_positions[7], 7, 7, 7);
    EXPECT_EQ(fixture_check_invariants(), "");
    fixture_empty_link();
    fixture_open_chain(bead_capacity / 2 + 1);
    // Unlike split, refine does not enlarge the storage here: a chain just over half the capacity
    // is refused.
    EXPECT_EQ(run_command("refine"), " *** not enough space to make refinement\n");
}

// The link as the arrays hold it, rings included.
struct LinkState {
    int beads, components;
    std::vector<double> x, y;
    std::vector<int> prev, next, first, last;
    // Compares every member exactly, doubles included. That suits a link that must be left
    // untouched, where even a rounding difference means something was written.
    bool operator==(const LinkState &) const = default;
};

static LinkState link_state()
{
    LinkState s{bead_count, component_count, {}, {}, {}, {}, {}, {}};
    for (int i = 0; i < bead_count; ++i) {
        s.x.push_back(bead_positions[i].x);
        s.y.push_back(bead_positions[i].y);
        s.prev.push_back(bead_prev[i]);
        s.next.push_back(bead_next[i]);
    }
    for (int c = 0; c < component_count; ++c) {
        s.first.push_back(component_table[c].first);
        s.last.push_back(component_table[c].last);
    }
    return s;
}

TEST(Montonize, ABrokenRingIsReportedAndLeftAlone)
{
    fixture_empty_link();
    fixture_ring(5);
    fixture_ring(4, 1.0, {5, 0, 0});
    bead_next[2] = 0;   // the walk comes back too early
    LinkState before = link_state();
    OutputCapture out;
    EXPECT_EQ(montonize(), 0);
    // From bead 0 the walk sees 0, 1, 2 and is back, which is 3 beads; the whole second ring adds
    // 4, so 7 of the 9 are reached.
    EXPECT_EQ(out.take(), "montonize(): index (7) != number_of_beads (9)\n");
    EXPECT_TRUE(link_state() == before);

    fixture_empty_link();
    fixture_ring(5);
    // From bead 0 the walk enters the loop 1, 2, 3 and never meets its start again. Only the
    // beginning of the message is checked, not the count at which the walk gave up.
    bead_next[3] = 1;   // the walk never comes back: it must still end
    before = link_state();
    EXPECT_EQ(montonize(), 0);
    EXPECT_EQ(out.take().rfind("montonize(): index (", 0), 0u);
    EXPECT_TRUE(link_state() == before);
}

TEST(Montonize, ASplitThatCannotRenumberGivesBackTheLink)
{
    fixture_empty_link();
    fixture_ring(5);
    fixture_ring(4, 1.0, {5, 0, 0});
    bead_velocities[4] = {1, 2, 3};
    bead_next[2] = 0;   // broken: beads 3 and 4 are off the ring
    LinkState before = link_state();
    std::string said = run_command("split");
    EXPECT_NE(said.find("montonize(): index ("), std::string::npos);
    EXPECT_NE(said.find(" *** split failed: the beads could not be renumbered, the link is left as it was\n"),
              std::string::npos);
    EXPECT_EQ(bead_count, 9);
    EXPECT_EQ(component_count, 2);
    EXPECT_EQ(fixture_check_invariants(), "");
    // The states are compared member by member without prev and next, because the links are whole
    // again after the failed split while `before` holds the broken one.
    LinkState after = link_state();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.first, before.first);
    EXPECT_EQ(after.last, before.last);
    EXPECT_EQ(bead_velocities[4].y, 2);

    // The same link with its rings whole splits every edge.
    relink_all_components();
    run_command("split");
    EXPECT_EQ(bead_count, 18);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(Montonize, InsertedBeadsFollowTheirEdge)
{
    fixture_empty_link();
    fixture_open_chain(3);
    fixture_ring(4, 5.0);
    // The two new beads are stored behind all others, at 7 and 8, and only linked in between beads
    // 0 and 1. montonize() then moves them to 1 and 2 and the ring from 3..6 to 5..8.
    insert_beads_in_edge(0, 1, 2, bead_count);
    // The caller raises the count, and must do so before montonize(), which compares the number of
    // beads it walks with bead_count.
    bead_count += 2;
    montonize();
    EXPECT_EQ(fixture_check_invariants(), "");
    ASSERT_EQ(component_table[0].last, 4);
    EXPECT_NEAR(bead_positions[1].x, 1.0 / 3, 1e-12);
    EXPECT_NEAR(bead_positions[2].x, 2.0 / 3, 1e-12);
    EXPECT_NEAR(bead_positions[5].x, 5, 1e-12);
}
