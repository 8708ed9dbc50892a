// Linking numbers and writhe against the theory of torus links and Hopf
// fibres, their behaviour under mirroring, rigid motions and reversal, and
// the command's forms and complaints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <unistd.h>

#include "command/command.h"
#include "construct/torus.h"
#include "edit/motions.h"
#include "model/primitives.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "physics/crossings.h"
#include "physics/linking.h"

namespace {


// Gives each component the same axis and angle in a separate call. The linking numbers survive
// this only because the components keep their places relative to one another.
void turn_everything(char axis, double degrees)
{
    for (int c = 0; c < component_count; ++c)
        rotate_component(c, axis, 0, degrees);
}

}  // namespace

// The expected value carries a minus sign because the fixture builds the links with negative
// crossings. For T(4, 6), g = 2 and each pair gives -(2 * 3) = -6; for T(4, 4), g = 4 and each
// pair gives -1.
TEST(Linking, TorusLinksLinkAsTheTheorySays)
{
    // Any two strands of T(p, q), g = gcd(p, q), link (p/g)(q/g) times.
    const int pairs[][2] = {{2, 2}, {2, 4}, {2, 6}, {2, 8}, {4, 6}, {3, 3}, {6, 9}, {4, 4}};
    for (const auto &pq : pairs) {
        int p = pq[0], q = pq[1], g = std::gcd(p, q);
        fixture_empty_link();
        // The last argument grows with the windings of one strand, (p + q) / g: 60 for T(2, 2),
        // 150 for both T(4, 6) and T(6, 9).
        fixture_torus(p, q, 30 * (p + q) / g);
        // An assertion rather than an expectation, since the loops below use component numbers up
        // to g - 1.
        ASSERT_EQ(component_count, g);
        for (int c = 0; c < g; ++c)
            for (int d = c + 1; d < g; ++d)
                EXPECT_EQ(fixture_linking_number(c, d), -(p / g) * (q / g)) << "T(" << p << ", " << q << ")";
    }
}

TEST(Linking, TheTorusCommandBuildsTheSameLinks)
{
    OutputCapture quiet;
    sv::new_ = 1;
    for (int k = 1; k <= 4; ++k) {
        fixture_empty_link();
        // T(2, 2k) has g = 2, so its two strands link 1 * k times, with the same negative sign as
        // the fixture's links.
        make_torus_knot(torus_knot_options(2, 2 * k, 0));
        ASSERT_EQ(component_count, 2);
        EXPECT_EQ(fixture_linking_number(0, 1), -k) << "T(2, " << 2 * k << ")";
    }
    fixture_empty_link();
    make_torus_knot(torus_knot_options(4, 6, 120));
    EXPECT_EQ(fixture_linking_number(0, 1), -6);
    // The writhe also counts crossings of a strand with itself: -12 from the two strands crossing
    // each other (twice the linking number) and -3 from each strand, which is a trefoil, make -18.
    EXPECT_EQ(linking_writhe(false), -18);
    fixture_empty_link();
    make_torus_knot(torus_knot_options(4, -6, 120));   // the mirror image
    EXPECT_EQ(fixture_linking_number(0, 1), 6);
    EXPECT_EQ(linking_writhe(false), 18);
}

// The steps build on one another without a rebuild, so each expected sign depends on those before
// it: -6 through the rigid motions, 6 after the mirror, -6 after reversing component 0, 6 again
// after reversing component 1.
TEST(Linking, MirrorNegatesRigidMotionsKeepReversalOfOneNegates)
{
    fixture_empty_link();
    fixture_torus(4, 6, 200);
    ASSERT_EQ(fixture_linking_number(0, 1), -6);
    const struct {
        char axis;
        double degrees;
    } turns[] = {{'x', 23}, {'y', 71}, {'z', -140}, {'x', 95}, {'y', 180}};
    // The turns accumulate, so the link is seen from five different directions and the crossings
    // in the view change while the linking number may not.
    for (const auto &t : turns) {
        turn_everything(t.axis, t.degrees);
        EXPECT_EQ(fixture_linking_number(0, 1), -6) << "after turning about " << t.axis;
    }
    translate_link(5, -3, 2);
    EXPECT_EQ(fixture_linking_number(0, 1), -6);
    // One negative factor turns space inside out, which flips the sign of every crossing.
    scale_by_factors(-1, 1, 1);
    EXPECT_EQ(fixture_linking_number(0, 1), 6);
    reverse_bead_order(0, 0, false);
    EXPECT_EQ(fixture_linking_number(0, 1), -6);
    reverse_bead_order(1, 1, false);
    EXPECT_EQ(fixture_linking_number(0, 1), 6);
}

// T(3, 5) is a single knot with (3 - 1) * 5 = 10 crossings of one sign. Reversing it turns both
// strands at a crossing, so the signs stay; a mirror flips them all.
TEST(Linking, WritheKeepsUnderReversalAndNegatesUnderMirroring)
{
    fixture_empty_link();
    fixture_torus(3, 5, 200);
    int w = linking_writhe(false);
    EXPECT_EQ(w, -10);
    // The routine also leaves its result in this global.
    EXPECT_EQ(last_writhe, -10);
    reverse_bead_order(0, component_count - 1, false);
    EXPECT_EQ(linking_writhe(false), -10);
    scale_by_factors(1, 1, -1);
    EXPECT_EQ(linking_writhe(false), 10);
}

TEST(Linking, SquaresLinkedOnceAndHopfFibres)
{
    fixture_empty_link();
    fixture_linked_squares();
    // Only the size is compared, because the sign depends on the directions in which the two
    // squares list their beads.
    EXPECT_EQ(abs(fixture_linking_number(0, 1)), 1);
    fixture_empty_link();
    fixture_squares_crossing_on_beads();
    EXPECT_EQ(fixture_linking_number(0, 1), -1);
    // The same squares turned so that neither is edge-on to the view.
    fixture_empty_link();
    fixture_linked_squares();
    turn_everything('x', 30);
    turn_everything('y', 20);
    EXPECT_EQ(abs(fixture_linking_number(0, 1)), 1);

    // Fibres over two points of the sphere link once.
    OutputCapture quiet;
    fixture_empty_link();
    int saved_new = sv::new_;
    // With new_ at 0 the three calls add to the same link, which is why three components are
    // expected below.
    sv::new_ = 0;
    make_hopf_fibre(90, 0);
    make_hopf_fibre(60, 120);
    make_hopf_fibre(150, 250);
    // Restored before the assertion, so that a failure there can't leave the changed setting to
    // later tests.
    sv::new_ = saved_new;
    ASSERT_EQ(component_count, 3);
    EXPECT_EQ(abs(fixture_linking_number(0, 1)), 1);
    EXPECT_EQ(abs(fixture_linking_number(0, 2)), 1);
    EXPECT_EQ(abs(fixture_linking_number(1, 2)), 1);
}

TEST(Linking, MatrixTotalsAndWritheLines)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_torus(3, 3, 90);
    // The returned value is the writhe, not the total of -3. Each pair of strands crosses twice
    // and no strand crosses itself, so the writhe is 2 * -3 = -6.
    EXPECT_EQ(linking_numbers({.report = LINKING_MATRIX}), -6);
    EXPECT_EQ(out.take(), "         0    1    2\n"
                          "   0:    0   -1   -1\n"
                          "   1:         0   -1\n"
                          "   2:              0\n"
                          "total linking numbers are -3 (signed) and 3 (unsigned)\n"
                          "writhe is -6\n");
    // This global holds the unsigned total, 3, although the signed one is -3.
    EXPECT_EQ(last_linking_total, 3);
    // The pair is named as 2, 1 but reported with the smaller number first.
    linking_numbers({.report = LINKING_PAIR, .components_named = true, .first = 2, .second = 1});
    EXPECT_EQ(out.take(), "linking number of #1 with #2 is -1\nwrithe is -6\n");
    linking_numbers({.report = LINKING_PAIR_LIST});
    EXPECT_EQ(out.take(), "0, 1: -1.000000\n0, 2: -1.000000\n1, 2: -1.000000\nwrithe is -6\n");
    // A bad component number in either place yields 0 and a complaint, so the return value alone
    // can't tell a refusal from a writhe of 0.
    EXPECT_EQ(linking_numbers({.report = LINKING_PAIR, .components_named = true, .first = 0, .second = 5}), 0);
    EXPECT_EQ(out.take(), " *** no component with that number (5)\n");
    EXPECT_EQ(linking_numbers({.report = LINKING_PAIR, .components_named = true, .first = -1, .second = 1}), 0);
    EXPECT_EQ(out.take(), " *** no component with that number (-1)\n");
    // The command's forms reach the same reports.
    EXPECT_EQ(run_command("lnknumber 2 1"), "linking number of #1 with #2 is -1\nwrithe is -6\n");
    EXPECT_EQ(run_command("lnknumber ?"), "0, 1: -1.000000\n0, 2: -1.000000\n1, 2: -1.000000\nwrithe is -6\n");
    EXPECT_EQ(run_command("lnknumber 0 5"), " *** no component with that number (5)\n");
}

TEST(Linking, MethodSwitchesAndTheNewMethodCountsOnlyBetweenComponents)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_torus(4, 6, 120);
    EXPECT_EQ(run_command("lnknumber m"), "using old method to compute linking number\n");
    EXPECT_EQ(run_command("lnknumber method n"), "using new method to compute linking number\n");
    // The new method looks only at crossings between components, so no writhe line follows the
    // totals: the strands' own crossings were not counted.
    linking_numbers({.report = LINKING_MATRIX});
    EXPECT_EQ(out.take(), "         0    1\n"
                          "   0:    0   -6\n"
                          "   1:         0\n"
                          "total linking numbers are -6 (signed) and 6 (unsigned)\n");
    EXPECT_EQ(run_command("lnknumber method sideways"), " *** unknown option, choose one of: new   old\n\n");
    // The rejected name leaves the method chosen before it in force.
    EXPECT_EQ(lnknumber_method, 1);
    // Going back to the old method also clears the flag that limits the crossings to pairs of
    // components, which later writhes need.
    set_linking_method(0);
    EXPECT_EQ(out.take(), "using old method to compute linking number\n");
    EXPECT_EQ(crossings_between_components_only, 0);
}

TEST(Linking, ManyComponentsSkipTheConsoleMatrix)
{
    OutputCapture out;
    fixture_empty_link();
    // Exactly the limit is already too many for the matrix. Unit squares spaced 3 apart never
    // cross, so the totals, which are still printed, are all 0.
    for (int k = 0; k < LINKING_MATRIX_PRINT_LIMIT; ++k)
        fixture_square(1.0, {3.0 * k, 0, 0});
    linking_numbers({.report = LINKING_MATRIX});
    EXPECT_EQ(out.take(), "total linking numbers are 0 (signed) and 0 (unsigned)\nwrithe is 0\n");
}

TEST(Linking, FileHoldsTheUpperHalf)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_torus(3, 3, 90);
    char name[] = "/tmp/quorvane_linking_XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    // Only the reserved name is needed, as the report is handed a file name and not a descriptor.
    close(fd);
    linking_numbers({.report = LINKING_MATRIX, .file_name = name});
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    // The file leaves out the diagonal: component 0 has two entries, component 1 has one, and
    // component 2 has none, which leaves an empty row.
    EXPECT_EQ(text.str(), "-1 -1 \n-1 \n\n");
    remove(name);
}

TEST(Linking, OpenComponentsSuitTheWritheOnly)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_open_chain(5);
    EXPECT_EQ(linking_writhe(true), 0);
    EXPECT_EQ(out.take(), "writhe is 0\n");
    // Computing the writhe must leave this flag set, or the matrix request below would accept the
    // open chain.
    EXPECT_EQ(crossings_need_closed, 1);
    EXPECT_EQ(linking_numbers({.report = LINKING_MATRIX}), 0);
    EXPECT_EQ(out.take(), " *** Can't work with that thing!  Need all components closed!  Component #0 is open!!\n");
}
