// Bead masses (the mass command's forms and smoothing) and bead deletion.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <vector>

#include "extras/extras.h"
#include "physics/relax_fixture.h"

namespace {

// Works on beads 0 to 4, the open component 0, and beads 5 to 8, the closed component 1. The
// expected vectors below list the factors in that order.
class MassesTest : public RelaxTest {
  protected:
    void SetUp() override
    {
        RelaxTest::SetUp();
        // An open chain of 5 beads and a closed square of 4.
        fixture_empty_link();
        fixture_open_chain(5, 1.0);
        fixture_square(2.0, {2, 5, 0});
        // Starting from 0 makes it visible which beads a command reached and which it left alone.
        for (int i = 0; i < bead_count; ++i)
            bead_mass_factors[i] = 0.0;
    }

    // Copies the factors of the beads in use, so that a test can compare them all in one
    // expectation.
    std::vector<double> masses() { return std::vector<double>(bead_mass_factors, bead_mass_factors + bead_count); }
};

TEST_F(MassesTest, RangesAndComponentsSetFactorsAndSwitchMassesOn)
{
    EXPECT_EQ(run_command("mass"), "Bead masses disbled.\n");
    // The bounds may come in either order: 3 0 means beads 0 to 3. Setting a value also turns
    // masses on, and the second line of the reply appears only when they were off.
    EXPECT_EQ(run_command("mass 3 0 0.5"),
              "Setting masses of beads #0 to #3 to value 0.500000.\nBead masses turned on.\n");
    EXPECT_EQ(masses(), (std::vector<double>{0.5, 0.5, 0.5, 0.5, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bead_masses_on, 1);
    // Turning masses on must choose the integrator anew, otherwise the factors would have no
    // effect on the steps.
    EXPECT_EQ(integrate_bead, step_first_order_mass);
    EXPECT_EQ(run_command("mass"), "Bead masses enabled.\n");
    EXPECT_EQ(run_command("mass 7 2"), "Setting masses of beads #7 to #7 to value 2.000000.\n");
    EXPECT_EQ(run_command("mass 2 99 1"), " *** Bad value (99) for bead number.\n");
    EXPECT_EQ(run_command("mass -1 1"), " *** Bad value (-1) for bead number.\n");
    EXPECT_EQ(run_command("mass all 1"), "Setting masses of beads #0 to #8 to value 1.000000.\n");

    // Ends and firsts of open components only; closed ones take comp and
    // inside.
    EXPECT_EQ(run_command("mass first all 0"),
              "Setting masses of first beads in components #0 to #1 to value 0.000000.\n");
    // The reply names both components, but only bead 0 changes, since a closed component has no
    // first bead.
    EXPECT_EQ(masses(), (std::vector<double>{0, 1, 1, 1, 1, 1, 1, 1, 1}));
    // Ends are both the first and last bead, here 0 and 4 of component 0.
    run_command("mass e 0 3");
    EXPECT_EQ(masses(), (std::vector<double>{3, 1, 1, 1, 3, 1, 1, 1, 1}));
    // Inside means beads 1 to 3 of the open chain, without its ends, and all four beads of the
    // square.
    run_command("mass inside 0 1 7");
    EXPECT_EQ(masses(), (std::vector<double>{3, 7, 7, 7, 3, 7, 7, 7, 7}));
    // Component 1 is closed, so nothing changes.
    run_command("mass last 1 9");
    EXPECT_EQ(masses(), (std::vector<double>{3, 7, 7, 7, 3, 7, 7, 7, 7}));
    EXPECT_EQ(run_command("mass comp 1 4"), "Setting masses of all beads in components #1 to #1 to value 4.000000.\n");
    EXPECT_EQ(run_command("mass comp 2 4"), " *** Bad value for component number.\n");
    // The next complaint has the same text as the last one; forgetting that one lets it be printed
    // again.
    forget_last_complaint();
    EXPECT_EQ(run_command("mass comp 0 5 4"), " *** Bad value for component number.\n");
    EXPECT_EQ(run_command("mass 1 2 3 4 5"), "");
    EXPECT_EQ(run_command("mass bogus"), " *** Unknown option for parameter.\n");
    EXPECT_EQ(run_command("mass off"), "Bead masses disabled.\n");
    EXPECT_EQ(integrate_bead, step_first_order);
    sv::verbose = 0;
    EXPECT_EQ(run_command("mass on"), "");
    EXPECT_EQ(run_command("mass 0 0"), "");
}

// An end bead stands in for its missing neighbour: the chain 0, 3, 6 averages to (0 + 0 + 3) / 3 =
// 1, then 3, then (3 + 6 + 6) / 3 = 5. All results must come from the old values; working in place
// would give bead 1 the value (1 + 3 + 6) / 3 instead of 3.
TEST_F(MassesTest, SmoothingTreatsOpenEndsAsTheirOwnNeighbours)
{
    fixture_empty_link();
    fixture_open_chain(3, 1.0);
    fixture_square(2.0, {0, 5, 0});
    double start[] = {0, 3, 6, 4, 0, 8, 0};
    for (int i = 0; i < 7; ++i)
        bead_mass_factors[i] = start[i];
    run_command("mass average");
    EXPECT_EQ(masses(), (std::vector<double>{1, 3, 5, 4.0 / 3, 4, 8.0 / 3, 4}));
    // The factors are reloaded before each form, because the previous one overwrote them.
    for (int i = 0; i < 7; ++i)
        bead_mass_factors[i] = start[i];
    run_command("mass MIN");
    // Bead 2 shows that the minimum also reads old values: min(3, 6, 6) = 3, whereas the new 0 of
    // bead 1 would have made it 0.
    EXPECT_EQ(masses(), (std::vector<double>{0, 0, 3, 0, 0, 0, 0}));
    for (int i = 0; i < 7; ++i)
        bead_mass_factors[i] = start[i];
    run_command("mass max");
    EXPECT_EQ(masses(), (std::vector<double>{3, 6, 6, 4, 8, 8, 8}));
}

TEST_F(MassesTest, OpenSphereAndWriteForms)
{
    // All components closed: factor 1 everywhere and masses off.
    fixture_empty_link();
    fixture_square(2.0, {0, 0, 0});
    run_command("mass open");
    EXPECT_EQ(masses(), (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(bead_masses_on, 0);
    // With an open component its ends are pinned and masses stay on.
    fixture_open_chain(3, 1.0, {0, 4, 0});
    run_command("mass open");
    EXPECT_EQ(masses(), (std::vector<double>{1, 1, 1, 1, 0, 1, 0}));
    EXPECT_EQ(bead_masses_on, 1);

    // The square's corners lie about 1.41 from the origin, inside this radius, and the chain's
    // beads are at least 4 away, so the sphere separates the two components.
    utility_sphere.radius = 1.5;
    EXPECT_EQ(run_command("mass insphere 2"), "Bead masses inside utility sphere set to 2.000000.\n");
    EXPECT_EQ(masses(), (std::vector<double>{2, 2, 2, 2, 0, 1, 0}));
    EXPECT_EQ(run_command("mass outs 5"), "Bead masses outside utility sphere set to 5.000000.\n");
    EXPECT_EQ(masses(), (std::vector<double>{2, 2, 2, 2, 5, 5, 5}));
    // Puts back the radius that other tests count on.
    utility_sphere.radius = 6.0;

    // The command writes to a fixed name in the current folder, so the test moves into a folder of
    // its own first.
    char folder[] = "/tmp/qv_masses_XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    std::string here = std::string(folder);
    char old[4096];
    ASSERT_TRUE(getcwd(old, sizeof old));
    ASSERT_EQ(chdir(folder), 0);
    EXPECT_EQ(run_command("mass write"), "Bead masses written to file `bmasses.dum'.\n");
    std::ifstream in("bmasses.dum");
    std::stringstream text;
    text << in.rdbuf();
    // Each line has the form of a mass command for one bead.
    EXPECT_EQ(text.str(), "mass 0 2.000000\nmass 1 2.000000\nmass 2 2.000000\nmass 3 2.000000\n"
                          "mass 4 5.000000\nmass 5 5.000000\nmass 6 5.000000\n");
    remove("bmasses.dum");
    // The old folder is entered again before the temporary one is removed.
    ASSERT_EQ(chdir(old), 0);
    rmdir(here.c_str());
}

class DeletionTest : public RelaxTest {};

// Each array gets a value made from the bead number, so an array left behind by the deletion shows
// up as values off by one.
TEST_F(DeletionTest, EveryPerBeadArrayMovesWithThePositions)
{
    fixture_empty_link();
    fixture_open_chain(7, 1.0);
    fixture_square(2.0, {3, 5, 0});
    // The cluster array may not exist yet; it is then created zeroed and with room for the full
    // bead capacity.
    if (!bead_clusters)
        bead_clusters = (int8_t *)calloc((size_t)bead_capacity, 1);
    anchor_all_beads();
    for (int i = 0; i < bead_count; ++i) {
        bead_velocities[i] = Vector{(double)i, 0, 0};
        bead_forces[i] = Vector{0, (double)i, 0};
        bead_scratch[i] = Vector{0, 0, (double)i};
        bead_mass_factors[i] = 10.0 + i;
        bead_clusters[i] = (int8_t)i;
        anchor_positions[i].y = 100.0 + i;
    }
    // Masses off: the velocities, forces and factors move all the same.
    ASSERT_EQ(bead_masses_on, 0);
    // Bead 6 is the last of the chain, so the square's beads 7 to 10 all move down one place.
    ASSERT_EQ(delete_bead(6), 1);  // the open end needs no slide
    ASSERT_EQ(bead_count, 10);
    EXPECT_EQ(component_table[0].last, 5);
    EXPECT_EQ(component_table[1].first, 6);
    EXPECT_EQ(component_table[1].last, 9);
    // Bead i now holds what bead i + 1 held: bead 6 has velocity 7 and factor 10 + 7 = 17.
    for (int i = 6; i < 10; ++i) {
        EXPECT_EQ(bead_velocities[i].x, i + 1.0);
        EXPECT_EQ(bead_forces[i].y, i + 1.0);
        EXPECT_EQ(bead_scratch[i].z, i + 1.0);
        EXPECT_EQ(bead_mass_factors[i], 11.0 + i);
        EXPECT_EQ(bead_clusters[i], i + 1);
        EXPECT_EQ(anchor_positions[i].y, 101.0 + i);
    }
    EXPECT_EQ(fixture_check_invariants(), "");
    // The neighbour tables must follow the new numbers. They wrap round even in the open chain,
    // where the bead before 0 is its last, 5.
    EXPECT_EQ(bead_next[9], 6);
    EXPECT_EQ(bead_prev[0], 5);
    // Clears the cluster numbers so that they don't reach later tests.
    memset(bead_clusters, 0, (size_t)bead_capacity);
}

TEST_F(DeletionTest, ComponentsKeepDbminBeadsAndAtLeastOne)
{
    fixture_empty_link();
    fixture_open_chain(6, 1.0);
    fixture_open_chain(1, 1.0, {0, 5, 0});
    EXPECT_EQ(delete_bead(-1), 0);
    EXPECT_EQ(delete_bead(7), 0);
    EXPECT_EQ(delete_bead(5), 1);
    // The chain is down to five beads, the minimum in force here, so the same call that just
    // worked is refused.
    EXPECT_EQ(delete_bead(4), 0);
    EXPECT_EQ(bead_count, 6);
    // Even a negative minimum doesn't allow a component to lose its last bead.
    sv::dbmin = -3;
    EXPECT_EQ(delete_bead(5), 0);  // the lone bead of the second component stays
    EXPECT_EQ(delete_bead_checked(2, 1), 1);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST_F(DeletionTest, AnInnerBeadGoesOnlyWhenItCanSlideToItsNeighbours)
{
    // A closed hexagon whose bead 0 pokes out; an upright bar on the way
    // from bead 0 to its neighbours' midpoint blocks the slide.
    fixture_empty_link();
    // Bead 0 has to travel from (0, 3, 0) to (0.25, 0.5, 0), the midpoint of beads 5 and 1. At
    // height 1.2 that path is at x = 0.18, and the bar stands at 0.15, where the moving edges
    // would sweep through it.
    fixture_add_component({{0, 3, 0}, {1, 0, 0}, {1, -2, 0}, {-1, -2, 0}, {-1, 0, 0}, {-0.5, 1, 0}}, true);
    // Low enough for the hexagon to lose beads, so a refusal below comes from the blocked slide
    // and not from the minimum.
    sv::dbmin = 3;
    fixture_add_component({{0.15, 1.2, -1}, {0.15, 1.2, 1}}, false);
    ASSERT_EQ(is_position_safe(), 1);
    std::vector<Vector> before(bead_positions, bead_positions + bead_count);
    EXPECT_EQ(delete_bead(0), 0);
    EXPECT_EQ(bead_count, 8);
    // A refused deletion must put every bead back exactly, so the bytes are compared without a
    // tolerance.
    EXPECT_EQ(memcmp(before.data(), bead_positions, sizeof(Vector) * before.size()), 0);
    // Forced, it goes without the slide.
    EXPECT_EQ(delete_bead_checked(0, 1), 1);
    EXPECT_EQ(bead_count, 7);
    // Without the bar the slide is free.
    fixture_empty_link();
    fixture_add_component({{0, 3, 0}, {1, 0, 0}, {1, -2, 0}, {-1, -2, 0}, {-1, 0, 0}, {-0.5, 1, 0}}, true);
    EXPECT_EQ(delete_bead(0), 1);
    EXPECT_EQ(bead_count, 5);
    // A step that does not advance still ends: only the midpoint is tested.
    sv::max_dr = 0.0;
    EXPECT_EQ(delete_bead(2), 1);
    EXPECT_EQ(fixture_check_invariants(), "");
}

}  // namespace
