// Energy models on links whose energies are known in closed form, the
// model choice and format, and the minimum distance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "physics/energy.h"
#include "physics/measures.h"
#include "model/geometry.h"

namespace {

// Builds small links whose energies can be worked out by hand and compares the energy functions,
// the minimum distance and the printed command output with those values. The link is global state:
// fixture_empty_link clears it and later fixture calls append components, so each test clears it
// before building its own. The chosen model and the readout format are global too. A test that
// changes them holds a ModelGuard, whose destructor puts back md_energy and the plain format
// however the test ends.
struct ModelGuard {
    ~ModelGuard()
    {
        energy_function = md_energy;
        replace_string(&energy_readout_format, "E = %f");
    }
};

}  // namespace

TEST(Energy, ClosedFormsOfSquaresAndRegularPolygons)
{
    fixture_empty_link();
    fixture_square(3.0);
    // Two pairs of opposite sides: each |e|^2 / side^2 = 1.
    EXPECT_DOUBLE_EQ(md_energy(), 2.0);
    EXPECT_DOUBLE_EQ(md_old_energy(), 2.0);
    EXPECT_DOUBLE_EQ(md_between_components_energy(), 0.0);
    // The four corners miss sv::bangle by the same amount and the absolute misses add up. With a
    // bangle of 150 that is 4 * 60 = 240, the figure the angle model prints in
    // ModelChoicePrintsTheEnergy.
    EXPECT_NEAR(angle_energy(), 4 * fabs(90 - sv::bangle), 1e-9);
    EXPECT_NEAR(length_energy(), 4 * fabs(3.0 - sv::spring_length), 1e-12);
    EXPECT_NEAR(size_energy(), sqrt(18.0), 1e-12);
    EXPECT_EQ(nbeads_energy(), 4);
    EXPECT_EQ(ncomps_energy(), 1);
    EXPECT_NEAR(eek_energy(), 0.0, 1e-9);
    EXPECT_NEAR(get_bead_angle(0), 90.0, 1e-12);

    fixture_empty_link();
    fixture_ring(10, 2.0);
    EXPECT_NEAR(eek_energy(), 0.0, 1e-9);
    EXPECT_NEAR(md_norm_energy(), md_energy() - 14.750776, 1e-12);
    EXPECT_NEAR(get_bead_angle(3), 144.0, 1e-9);
}

TEST(Energy, CubicIsZeroOnTheLatticeOnly)
{
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
    EXPECT_EQ(cubic_energy(), 0.0);
    bead_positions[2].z = 0.25;
    // Bead 2 is a quarter off; edges 1 and 2 grow by sqrt(1 + 1/16) - 1.
    double t = sqrt(1.0625) - 1;
    // t is about 0.0308, so the two stretched edges add about 0.0057 to the bead's own 0.25
    // squared, about 0.0682 in all.
    EXPECT_NEAR(cubic_energy(), 0.0625 + 2 * 3 * t * t, 1e-12);
    // An edge shorter than 0.5 costs 3.
    fixture_empty_link();
    // Beads 0 and 1 coincide, so edge 0 has length zero. The other two edges have length 1 and all
    // beads sit on the lattice, so the whole cost comes from edge 0.
    fixture_add_component({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, true);
    EXPECT_NEAR(cubic_energy(), 3.0, 1e-12);
}

TEST(Energy, MaxminNeedsExactlyTwoComponents)
{
    fixture_empty_link();
    fixture_square(2.0);
    EXPECT_EQ(maxmin_energy(), 0.0);
    // The energy is the largest of the edges' smallest distances to the other component: facing
    // sides give 8, outer sides 10, so 10 wins.
    fixture_square(2.0, {10, 0, 0});
    // Every edge of one square is at least 8 from the other; the far sides 10.
    EXPECT_NEAR(maxmin_energy(), 10.0, 1e-12);
    fixture_square(2.0, {20, 0, 0});
    EXPECT_EQ(maxmin_energy(), 0.0);
}

TEST(Energy, MdNormOffsetTable)
{
    EXPECT_EQ(md_norm_offset(3), 0.0);
    // Equals the MD energy of a square, so a square's normed energy is zero.
    EXPECT_EQ(md_norm_offset(4), 2.0);
    EXPECT_EQ(md_norm_offset(18), 28.667725);
    // 18 edges still take a fixed constant, while 19 take a fourth-degree polynomial (130321 is 19
    // to the fourth), about 30.387. At 300 a straight line applies, about 493.413.
    EXPECT_NEAR(md_norm_offset(19), -5.88831e-9 * 130321 + 3.00773e-6 * 6859 - 0.000556206 * 361 + 1.69009 * 19 -
                                        1.54393,
                1e-12);
    EXPECT_NEAR(md_norm_offset(300), 1.6450707307 * 300 - 0.10798721548, 1e-9);
}

TEST(Energy, ModelChoicePrintsTheEnergy)
{
    ModelGuard guard;
    fixture_empty_link();
    fixture_square(2.0);
    EXPECT_EQ(run_command("energy"), "E = 2.000000\n");
    std::string text = run_command("energy model nb");
    EXPECT_EQ(text, "E = 4.000000\n");
    EXPECT_EQ(energy_function, nbeads_energy);
    // Model names may be shortened. Several names start with "a", and the bare letter must pick
    // angle.
    EXPECT_EQ(run_command("energy model a"), "E = 240.000000\n");
    // The four values weight the squared angle energy, the squared MD energy and then the two
    // plain ones: 1 * 240 * 240 = 57600.
    EXPECT_EQ(run_command("energy model angMD 1 0 0 0"),
              "E = (1.000000) * E_a ^2 + (0.000000) * E_MD ^2 + (0.000000) * E_a + (0.000000) * E_MD\n"
              "E = 57600.000000\n");
    EXPECT_EQ(run_command("energy model lengthMD 0 0 0 1.5"),
              "E = (0.000000) * E_L ^2 + (0.000000) * E_MD ^2 + (0.000000) * E_L + (1.500000) * E_MD\n"
              "E = 3.000000\n");
    // Too few values leave the weights alone but still select the model. The weights shown are
    // those last given to angMD, so the lengthMD command in between must not have overwritten
    // them.
    EXPECT_EQ(run_command("energy model angMD 1"),
              " *** needs four values\n"
              "E = (1.000000) * E_a ^2 + (0.000000) * E_MD ^2 + (0.000000) * E_a + (0.000000) * E_MD\n"
              "E = 57600.000000\n");
    EXPECT_EQ(run_command("energy model Z"),
              " *** Unknown energy model (choose from: MD MDnorm MDhu shortest thickness athickness ithickness size "
              "symm maxmin nbeads ncomps angle length angMD lengthMD avxingnum eek cubic).\n");
    // An unknown name must leave the previous choice in force.
    EXPECT_EQ(energy_function, angle_md_energy);
    // Length 8 over thickness 2 (opposite sides).
    EXPECT_EQ(run_command("energy model thick"), "energy is total length / knot thickness\nE = 4.000000\n");
    EXPECT_EQ(energy_function, thickness_energy);
    EXPECT_EQ(run_command("energy model athick"), "energy is absolute knot thickness\nE = 2.000000\n");
    EXPECT_EQ(run_command("energy model ithick"), "energy is 1.0 / absolute knot thickness\nE = 0.500000\n");
    // A planar square: no crossing seen from any direction.
    EXPECT_EQ(run_command("energy model avx"), "E = 0.000000\n");
    EXPECT_EQ(energy_function, acn_exact);
    EXPECT_EQ(run_command("energy model M"), "E = 2.000000\n");
    EXPECT_EQ(run_command("energy -TeX"), "E_{MD} = 2.0\n");
}

TEST(Energy, FormatIsCheckedBeforeItIsUsed)
{
    ModelGuard guard;
    fixture_empty_link();
    fixture_square(2.0);
    EXPECT_EQ(run_command("energy format"), "energy format string set to >E = %f<\n");
    EXPECT_EQ(run_command("energy format \"MD %.2e, 100%%\""), "energy format string set to >MD %.2e, 100%%<\n");
    // The stored text goes through printf-style formatting, so the doubled percent sign comes out
    // as one.
    EXPECT_EQ(run_command("energy print"), "MD 2.00e+00, 100%\n");
    EXPECT_EQ(run_command("energy format \"%s\""),
              " *** bad energy format `%s' (one number: %f, %e or %g)\nenergy format string set to >MD %.2e, 100%%<\n");
    // A single double is passed to the format. A second conversion, a starred width or a long
    // double would read an argument that is not there or has another type, and %n would write
    // through one.
    EXPECT_FALSE(energy_format_is_valid("%f %f"));
    EXPECT_FALSE(energy_format_is_valid("%n"));
    EXPECT_FALSE(energy_format_is_valid("%*f"));
    EXPECT_FALSE(energy_format_is_valid("%99999f"));
    EXPECT_FALSE(energy_format_is_valid("%Lf"));
    EXPECT_FALSE(energy_format_is_valid("E = %"));
    EXPECT_TRUE(energy_format_is_valid("no number"));
    EXPECT_TRUE(energy_format_is_valid("%+08.3lf"));
}

TEST(Energy, MinimumDistanceAndTheDistanceCommand)
{
    fixture_empty_link();
    fixture_square(2.0);
    fixture_square(2.0, {0, 0, 0.5});
    EXPECT_NEAR(get_min_distance(), 0.5, 1e-12);
    // Edges are numbered through the whole link, so 4 is the second square's first edge. Edges 1
    // and 5, 2 and 6, 3 and 7 are just as close; the lowest pair is reported.
    EXPECT_EQ(min_distance_pair.a, 0);
    EXPECT_EQ(min_distance_pair.b, 4);
    EXPECT_EQ(run_command("distance"), "minimum distance is 0.500000 between cylinder 0 and cylinder 4\n");
    EXPECT_EQ(run_command("distance x"),
              "minimum distance is 0.500000 between cylinder 0 and cylinder 4 (different components)\n");
    EXPECT_NEAR(shortest_energy(), sv::close / 0.5 * 100, 1e-9);
    // Inside one component only non-adjacent edges count.
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {0, 1, 0}}, true);
    EXPECT_NEAR(get_min_distance(), 1.0, 1e-12);
    EXPECT_EQ(run_command("distance 1"), " *** no pair of edges to measure\n");
    fixture_empty_link();
    // In a triangle each edge touches both others, so no pair is left and the sentinel itself
    // comes back.
    fixture_add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true);
    EXPECT_EQ(get_min_distance(), NO_DISTANCE_FOUND);
}
