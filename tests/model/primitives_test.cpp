// Structural primitives: room for constructions, appending, renumbering,
// reversing, swapping, joining, cutting, duplicating; the link model's
// invariants hold after each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "command/command.h"
#include "model/link.h"
#include "model/primitives.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"

namespace {

std::vector<double> xs(int first, int last)
{
    std::vector<double> out;
    for (int b = first; b <= last; ++b)
        out.push_back(bead_positions[b].x);
    return out;
}

// A component of n beads with x = base, base + 1, ...
int numbered_chain(int n, double base, bool closed)
{
    std::vector<Vector> points;
    for (int i = 0; i < n; ++i)
        points.push_back({base + i, 0, 0});
    return fixture_add_component(points, closed);
}

}  // namespace

TEST(Primitives, RoomGrowsBelowTwiceTheCapacityAndKeepsTheLink)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_linked_squares();
    bead_velocities[3] = {1, 2, 3};
    int beads = bead_capacity, comps = component_capacity;
    EXPECT_EQ(check_room_for_construction(beads - bead_count, 1, 0), 1);   // exactly full fits
    EXPECT_EQ(bead_capacity, beads);
    EXPECT_EQ(check_room_for_construction(beads + 1, 0, 1), 1);
    EXPECT_EQ(bead_capacity, std::max(beads + 1 + CONSTRUCTION_BEAD_SPARE, beads + beads / 2));
    EXPECT_EQ(bead_count, 8);
    EXPECT_EQ(bead_positions[5].x, 2);
    EXPECT_EQ(bead_velocities[3].z, 3);
    EXPECT_EQ(fixture_check_invariants(), "");
    out.take();
    EXPECT_EQ(check_room_for_construction(2 * bead_capacity, 0, 1), 0);
    EXPECT_EQ(out.take(), " *** too many beads (" + std::to_string(2 * bead_capacity) + ") to make construction\n");
    // Components need a total below the capacity.
    EXPECT_EQ(check_room_for_construction(0, comps - component_count - 1, 0), 1);
    EXPECT_EQ(component_capacity, comps);
    EXPECT_EQ(check_room_for_construction(0, comps - component_count, 0), 1);
    EXPECT_EQ(component_capacity,
              std::min(std::max(comps + CONSTRUCTION_COMPONENT_SPARE, comps + comps / 2), 2 * comps - 1) + 2);
    EXPECT_EQ(component_count, 2);
    EXPECT_EQ(component_table[1].first, 4);
    EXPECT_EQ(check_room_for_construction(-1, 0, 0), 0);
    EXPECT_EQ(check_room_for_construction(0, -1, 0), 0);
    std::string text = out.take();
    EXPECT_EQ(text.substr(text.find(" *** ")), " *** too few new beads\n *** too few new components\n");
}

// A link that grows a component at a time (`duplicate all`, again and
// again) grows the storage by half again each time it is full, not by a
// construction's spare: the beads and the component table are each
// reallocated a number of times logarithmic in the link's size, and the
// link survives every growth.  The limits stay: a construction of twice
// the capacity is refused, no growth goes beyond the most beads the
// storage counts, and the component table never to twice its size.  (It
// grows the storage, so it runs in a child process of its own.)
static void grow_by_duplicating()
{
    OutputCapture out;
    fixture_empty_link();
    fixture_ring(10, 5.0);
    sv::auto_colour = 0;
    const int beads_at_start = bead_capacity, components_at_start = component_capacity;
    int bead_growths = 0, component_growths = 0;
    for (int round = 0; round < 12; ++round) {
        const int links = component_count;
        for (int c = 0; c < links; ++c) {
            int beads = bead_capacity, components = component_capacity;
            duplicate_components(c, c);
            bead_growths += bead_capacity != beads;
            component_growths += component_capacity != components;
        }
    }
    if (bead_count != 40960 || component_count != 4096 || fixture_check_invariants() != "")
        exit(2);
    if (std::fabs(bead_positions[40959].x - (bead_positions[9].x + 12 * sv::dofx)) > 1e-9)
        exit(3);
    // Half again a growth: 6000 to 40960 beads takes 5, 1024 to 4096
    // components 4 (a growth by the spare took 34 and 30).
    auto most = [](double from, double to) { return (int)std::ceil(std::log(to / from) / std::log(1.5)) + 1; };
    if (bead_growths > most(beads_at_start, 40960) || component_growths > most(components_at_start, 4096))
        exit(4);
    int beads = bead_capacity;
    if (check_room_for_construction(2 * beads, 0, 1) != 0 || bead_capacity != beads)
        exit(5);
    if (grown_bead_capacity(BEAD_COUNT_LIMIT - 1) != BEAD_COUNT_LIMIT || grown_bead_capacity(bead_capacity + 1) > BEAD_COUNT_LIMIT)
        exit(6);
    if (grown_component_capacity(2LL * component_capacity - 2) != 2 * component_capacity - 1)
        exit(7);
    exit(0);
}

TEST(Primitives, GrowingALinkAComponentAtATimeGrowsTheStorageGeometricallyWithinItsLimits)
{
    EXPECT_EXIT(grow_by_duplicating(), ::testing::ExitedWithCode(0), "");
}

TEST(Primitives, AppendMakesTheWrittenBeadsAComponent)
{
    fixture_empty_link();
    fixture_square();
    strcpy(component_table[1].name, "stale");
    for (int i = 0; i < 3; ++i)
        bead_positions[bead_count + i] = {10.0 + i, 0, 0};
    append_component(3, 0);
    EXPECT_EQ(component_count, 2);
    EXPECT_EQ(component_table[1].first, 4);
    EXPECT_EQ(component_table[1].last, 6);
    EXPECT_EQ(component_table[1].closed, 0);
    EXPECT_STREQ(component_table[1].name, "");
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(Primitives, RenumberingAndShift)
{
    OutputCapture out;
    fixture_empty_link();
    numbered_chain(10, 0, true);
    numbered_chain(4, 100, false);
    shift_closed_components(1);
    EXPECT_EQ(bead_positions[1].x, 0);   // the first bead moved up one place
    EXPECT_EQ(bead_positions[0].x, 9);
    EXPECT_EQ(xs(10, 13), (std::vector<double>{100, 101, 102, 103}));   // open: unchanged
    shift_component_beads(0, -1);
    EXPECT_EQ(xs(0, 2), (std::vector<double>{0, 1, 2}));
    bead_positions[6].x = -5;
    shift_extreme_bead_first(0, 0, true);   // the least x first
    EXPECT_EQ(bead_positions[0].x, -5);
    EXPECT_EQ(bead_positions[9].x, 5);
    int axis = -1;
    bool least = false;
    EXPECT_EQ(read_shift_extreme("minx", &axis, &least), 1);
    EXPECT_EQ(axis, 0);
    EXPECT_TRUE(least);
    EXPECT_EQ(read_shift_extreme("maxz", &axis, &least), 1);
    EXPECT_EQ(axis, 2);
    EXPECT_FALSE(least);
    EXPECT_EQ(read_shift_extreme("5", &axis, &least), 0);
    EXPECT_EQ(out.take(), "");
    EXPECT_EQ(read_shift_extreme("max", &axis, &least), -1);
    EXPECT_EQ(out.take(), " *** bad parameter (max) with wrong length\n");
    shift_component_beads(7, 3);
    EXPECT_EQ(out.take(), " *** no component with that number\n");
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(Primitives, RevbeadsReversesPositionsOnly)
{
    fixture_empty_link();
    numbered_chain(5, 0, true);
    numbered_chain(1, 50, true);
    numbered_chain(4, 100, true);
    reverse_bead_order(0, component_count - 1, false);
    EXPECT_EQ(xs(0, 4), (std::vector<double>{4, 3, 2, 1, 0}));
    EXPECT_EQ(xs(6, 9), (std::vector<double>{103, 102, 101, 100}));
    run_command("revbeads 2");
    EXPECT_EQ(xs(0, 4), (std::vector<double>{4, 3, 2, 1, 0}));
    EXPECT_EQ(xs(6, 9), (std::vector<double>{100, 101, 102, 103}));
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(Primitives, SwapEqualAndUnequalSizes)
{
    fixture_empty_link();
    numbered_chain(3, 0, true);
    numbered_chain(5, 10, false);
    numbered_chain(2, 20, true);
    numbered_chain(3, 30, false);
    strcpy(component_table[1].name, "five");
    bead_mass_factors[4] = 7;
    swap_components(0, 3, SWAP_GIVEN);   // equal sizes: records swap, ranges stay
    EXPECT_EQ(xs(0, 2), (std::vector<double>{30, 31, 32}));
    EXPECT_EQ(component_table[0].closed, 0);
    EXPECT_EQ(component_table[3].first, 10);
    swap_components(1, 2, SWAP_GIVEN);
    EXPECT_EQ(xs(3, 4), (std::vector<double>{20, 21}));
    EXPECT_EQ(xs(5, 9), (std::vector<double>{10, 11, 12, 13, 14}));
    EXPECT_STREQ(component_table[2].name, "five");
    EXPECT_EQ(component_table[2].first, 5);
    EXPECT_EQ(bead_mass_factors[6], 7);
    EXPECT_EQ(fixture_check_invariants(), "");
    double before = bead_positions[0].x;
    swap_components(2, 2, SWAP_GIVEN);
    swap_components(0, 9, SWAP_GIVEN);
    EXPECT_EQ(bead_positions[0].x, before);
}

TEST(Primitives, JoinClosesMergesAndComplains)
{
    OutputCapture out;
    fixture_empty_link();
    numbered_chain(3, 0, false);
    numbered_chain(3, 10, false);
    numbered_chain(3, 20, true);
    numbered_chain(3, 30, false);
    join_end_beads(0, 0);
    EXPECT_EQ(out.take(), " *** one or more bad values for bead numbers (0 and 0)\n");
    join_end_beads(1, 3);
    EXPECT_EQ(out.take(), " *** inappropriate selection of beads\n");
    join_end_beads(6, 2);
    EXPECT_EQ(out.take(), " *** can only join open components\n");
    // First bead of component 0 with the first bead of component 3: 3 moves
    // next to 0, 0 is reversed, and the two merge.
    join_end_beads(0, 9);
    EXPECT_EQ(component_count, 3);
    EXPECT_EQ(xs(component_table[0].first, component_table[0].last),
              (std::vector<double>{2, 1, 0, 30, 31, 32}));
    EXPECT_EQ(component_table[0].closed, 0);
    join_end_beads(component_table[0].first, component_table[0].last);
    EXPECT_EQ(component_table[0].closed, 1);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(Primitives, CutOpensClosedAndSplitsOpenComponents)
{
    OutputCapture out;
    fixture_empty_link();
    numbered_chain(5, 0, true);
    numbered_chain(4, 10, false);
    numbered_chain(3, 20, true);
    cut_at_bead(4, 1);   // the last bead: only the closing edge opens
    EXPECT_EQ(component_table[0].closed, 0);
    EXPECT_EQ(xs(0, 4), (std::vector<double>{0, 1, 2, 3, 4}));
    cut_at_bead(6, 1);   // open 5..8 splits into 5..6 and 7..8
    EXPECT_EQ(component_count, 4);
    EXPECT_EQ(xs(component_table[1].first, component_table[1].last), (std::vector<double>{10, 11}));
    EXPECT_EQ(xs(component_table[2].first, component_table[2].last), (std::vector<double>{12, 13}));
    cut_at_bead(10, 1);   // closed 9..11: the bead after the cut becomes the first
    EXPECT_EQ(xs(component_table[3].first, component_table[3].last), (std::vector<double>{22, 20, 21}));
    EXPECT_EQ(component_table[3].closed, 0);
    cut_at_bead(8, 1);
    EXPECT_EQ(out.take(), " *** component already open at that point\n");
    cut_at_bead(0, 0);
    cut_at_bead(99, 1);
    EXPECT_EQ(out.take(), " *** needs an argument\n *** bad bead number (99)\n");
    // Cutting an open component at its first bead drops that bead.
    cut_at_bead(0, 1);
    EXPECT_EQ(bead_count, 11);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(Primitives, DuplicateAndDeleteOpen)
{
    OutputCapture out;
    fixture_empty_link();
    numbered_chain(3, 0, true);
    numbered_chain(2, 10, false);
    sv::dofx = 100;
    duplicate_components(0, component_count - 1);
    sv::dofx = 0;
    EXPECT_EQ(component_count, 4);
    EXPECT_EQ(xs(5, 9), (std::vector<double>{100, 101, 102, 110, 111}));
    EXPECT_EQ(component_table[3].closed, 0);
    duplicate_component(9);
    EXPECT_EQ(out.take(), " *** illegal value (9) for parameter\n");
    delete_open_components();
    EXPECT_EQ(component_count, 2);
    EXPECT_EQ(component_table[0].closed, 1);
    EXPECT_EQ(component_table[1].closed, 1);
    EXPECT_EQ(fixture_check_invariants(), "");
}
