// Link geometry measures on links whose values are known in closed form:
// regular polygons, squares, straight chains and the named knots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "model/geometry.h"
#include "physics/crossings.h"
#include "physics/measures.h"

// Compares lengths, angles, thickness, gyration radius, crossing counts and the text of the
// matching commands with values known for simple shapes. Each test clears the global link, appends
// components through the fixtures and then measures, sometimes appending more to see how the
// result changes. Beads and edges are numbered through the whole link, which explains the indices
// in the expected text. Settings such as sv::cyl_rad and default_bridge_views outlive a test, so
// the tests that change them put them back by hand at the end.
TEST(GeometryMeasures, RegularPolygonsHaveTheirClosedForms)
{
    struct Case {
        int n;
        double R;
    };
    for (Case k : {Case{3, 1.0}, Case{4, 2.5}, Case{7, 1.0}, Case{50, 3.0}, Case{301, 0.5}}) {
        SCOPED_TRACE("n " + std::to_string(k.n) + " R " + std::to_string(k.R));
        fixture_empty_link();
        // The centre lies off the origin so that a gyration radius taken about the origin, not the
        // ring's own centre, would fail.
        fixture_ring(k.n, k.R, {1.0, -2.0, 0.5});
        double ratio = 0, mean = 0, total = 0;
        double side = 2 * k.R * sin(M_PI / k.n);
        // The tolerance grows with n because rounding errors add up over the n summed edges.
        EXPECT_NEAR(measure_component_length(0, 0, &ratio, &mean, &total), k.n * side, 1e-12 * k.n);
        EXPECT_NEAR(get_total_length(), k.n * side, 1e-12 * k.n);
        EXPECT_NEAR(ratio, 1.0, 1e-12);
        EXPECT_NEAR(mean, side, 1e-12);
        // Runs over the first and last bead too, whose neighbours lie across the closing edge. For
        // n = 4 the expected angle is 180 - 90 = 90.
        for (int b = 0; b < k.n; ++b)
            EXPECT_NEAR(get_bead_angle(b), 180.0 - 360.0 / k.n, 1e-9);
        EXPECT_NEAR(rog_of_component(0), k.R, 1e-12);
        EXPECT_NEAR(rog_first_component(), k.R, 1e-12);
    }
}

TEST(GeometryMeasures, LengthAndAngleLines)
{
    fixture_empty_link();
    fixture_square(3.0);
    fixture_open_chain(3, 2.0, {0, 0, 5});
    sv::cyl_rad = 0.5;
    // The short direction is the tube's circumference, 2 * pi * 0.5 = 3.141593, and aspect is
    // total length over it: 12 / 3.141593 = 3.82. The open chain has three beads but two edges, so
    // its total is 4 and its first edge is number 4.
    EXPECT_EQ(run_command("length"),
              "Length in short direction = 3.141593\n"
              "#0: Nb 4  tot 12.000000 aspect 3.82      min 3.000000 (0) max 3.000000 (0) max/min = 1.000000 aver "
              "3.000000\n"
              "#1: Nb 3  tot 4.000000 aspect 1.27      min 2.000000 (4) max 2.000000 (4) max/min = 1.000000 aver "
              "2.000000\n");
    // A component number that does not exist prints the heading alone; the angle command, which
    // has no heading, prints nothing.
    EXPECT_EQ(run_command("length 7"), "Length in short direction = 3.141593\n");
    // An open chain has angles at inner beads only, so bead 5 is both its minimum and its maximum.
    EXPECT_EQ(run_command("angle"),
              "#0: min 90.000000 (3<--0-->1)   max 90.000000 (3<--0-->1)  max/min 1.000000  aver 90.000000\n"
              "#1: min 180.000000 (4<--5-->6)   max 180.000000 (4<--5-->6)  max/min 1.000000  aver 180.000000\n");
    EXPECT_EQ(run_command("angle 1"),
              "#1: min 180.000000 (4<--5-->6)   max 180.000000 (4<--5-->6)  max/min 1.000000  aver 180.000000\n");
    EXPECT_EQ(run_command("angle 9"), "");
    sv::cyl_rad = 1.0;
}

TEST(GeometryMeasures, ThicknessOfSquares)
{
    fixture_empty_link();
    fixture_square(3.0);
    // Opposite sides 3 apart; neighbouring sides are adjacent edges.
    EXPECT_DOUBLE_EQ(get_thickness(), 3.0);
    EXPECT_DOUBLE_EQ(get_alt_thickness(), 3.0);
    EXPECT_DOUBLE_EQ(inverse_thickness(), 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(thickness_energy(), 4.0);
    EXPECT_EQ(run_command("thickness"), "thickness = 3.000000 (from 0 to 2)\n");
    // A second square 0.8 above the first: the thickness is their distance,
    // and the alt form looks only between the last component and the rest.
    fixture_square(3.0, {0, 0, 0.8});
    // The third square becomes the last component. Its gap to the others is 40 - 3 = 37, while the
    // plain thickness still finds the 0.8 between the first two.
    fixture_square(3.0, {40, 0, 0});
    EXPECT_NEAR(get_thickness(), 0.8, 1e-12);
    EXPECT_NEAR(get_alt_thickness(), 37.0, 1e-12);
    EXPECT_EQ(run_command("thickness a"), "alt thickness = 37.000000 (from 1 to 8)\n");
    // A value far from the answer shows that setcyl really writes: the radius becomes half the
    // plain thickness, 0.8 / 2 = 0.4, not half the 37 just measured by the alt form.
    sv::cyl_rad = 7.0;
    EXPECT_EQ(run_command("thickness setcyl"), "");
    EXPECT_NEAR(sv::cyl_rad, 0.4, 1e-12);
    // Without a pair of edges nothing is measured and cyl-rad stays.
    fixture_empty_link();
    fixture_open_chain(3);
    EXPECT_EQ(get_thickness(), NO_DISTANCE_FOUND);
    EXPECT_EQ(run_command("thickness setcyl"), " *** no pair of edges to measure\n");
    EXPECT_NEAR(sv::cyl_rad, 0.4, 1e-12);
    sv::cyl_rad = 1.0;
}

TEST(GeometryMeasures, OldThicknessEquilateralMeasureAndEdgeDistance)
{
    fixture_empty_link();
    fixture_square(3.0);
    EXPECT_EQ(run_command("othickness"), "Thickness = 3.000000 from 0 to 2, length = 12.000000, ratio = 4.000000\n");
    // Two pairs of opposite sides, 3 apart each.
    EXPECT_EQ(run_command("ted"), "6.000000\n");
    // Equal edges: B = 0, the ratio is infinite.  A = min(3 / 12, 1 / 4).
    EXPECT_EQ(run_command("eqmeasure").substr(0, 35), "0 0.25  ratio is inf log(ratio) is ");
    EXPECT_NE(run_command("eqmeasure").find("inf OK "), std::string::npos);
    // A second component makes both commands refuse, and the function signals the same case by
    // returning -1.
    fixture_square(3.0, {10, 0, 0});
    EXPECT_EQ(run_command("othickness"), " *** Only implemented for one component knots.\n");
    EXPECT_EQ(run_command("eqmeasure"), " *** Must be a proper knot.\n");
    EXPECT_EQ(equilateral_measure(), -1.0);
    fixture_empty_link();
    fixture_open_chain(6);
    EXPECT_EQ(run_command("othickness"), " *** Not implemented for open knots.\n");
}

TEST(GeometryMeasures, GyrationLine)
{
    fixture_empty_link();
    fixture_ring(8, 2.0, {3, 0, 0});
    fixture_ring(8, 1.0, {-3, 0, 0});
    // Each radius is taken about its own ring's centre. About the common centre at the origin, the
    // first would be sqrt(9 + 4), about 3.61.
    EXPECT_EQ(run_command("rog"), "2.000000 1.000000 \n");
}

TEST(GeometryMeasures, ProjectionAndLevelCrossings)
{
    fixture_empty_link();
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    EXPECT_EQ(count_projection_crossings({0, 0, 1}), 3);
    EXPECT_EQ(run_command("xing"), "3\n");
    fixture_empty_link();
    fixture_ring(40, 5.0);
    // A closed curve that passes a level must come back through it, hence 2, while the open chain
    // passes once. The ring lies flat in z and the chain has no extent in y, so those directions
    // give 0.
    EXPECT_EQ(count_level_crossings({1, 0, 0}), 2);
    EXPECT_EQ(count_level_crossings({0, 0, 1}), 0);
    fixture_empty_link();
    fixture_open_chain(10);
    EXPECT_EQ(count_level_crossings({1, 0, 0}), 1);
    EXPECT_EQ(count_level_crossings({0, 1, 0}), 0);
    Vector e1, e2;
    // The directions include the z axis itself and vectors that are not of unit length, so the
    // frame must cope with both.
    for (Vector d : {Vector{0, 0, 1}, Vector{0.3, -0.2, 0.9}, Vector{1, 2, 0}}) {
        projection_frame(d, &e1, &e2);
        EXPECT_NEAR(length_vector(&e1), 1.0, 1e-12);
        EXPECT_NEAR(dot_vector(&e1, &d), 0.0, 1e-12);
        EXPECT_NEAR(dot_vector(&e2, &d), 0.0, 1e-12);
        EXPECT_NEAR(dot_vector(&e1, &e2), 0.0, 1e-12);
    }
}

TEST(GeometryMeasures, BridgeNumberNeedsOneKnot)
{
    fixture_empty_link();
    fixture_linked_squares();
    EXPECT_EQ(run_command("abn 20"), " *** Must be a proper knot\n");
    fixture_empty_link();
    fixture_open_chain(10);
    // The message is searched for within the output, not compared with the whole of it, so other
    // text may surround it.
    std::string text = run_command("abn 20");
    EXPECT_NE(text.find(" *** Must be a proper knot\n"), std::string::npos) << text;
    // This changes the default for later calls and measures nothing, so the constant is put back
    // below.
    EXPECT_EQ(run_command("abn nviews 40"), "Default number of views set to 40.\n");
    EXPECT_EQ(default_bridge_views, 40);
    default_bridge_views = DEFAULT_BRIDGE_VIEWS;
    EXPECT_EQ(average_bridge_number(0, 10), 0.0);
    // The beads come back where they were.
    fixture_empty_link();
    fixture_trefoil(FIXTURE_LEFT_HANDED);
    Vector before = bead_positions[17];
    run_command("abn 12 5");
    // Exact equality is meant: turning the beads back by an inverse rotation could leave rounding
    // errors and fail. The projection axis must also be z again afterwards.
    EXPECT_EQ(bead_positions[17].x, before.x);
    EXPECT_EQ(bead_positions[17].z, before.z);
    EXPECT_EQ(xing_projection.index, XING_Z);
}

TEST(GeometryMeasures, SunnySpreadsBeadsInZ)
{
    fixture_empty_link();
    fixture_ring(5, 2.0);
    run_command("sunny");
    for (int b = 0; b < 5; ++b)
        EXPECT_NEAR(bead_positions[b].z, 0.2 * b, 1e-12);
    // Bead b gets z = spacing * b, with 0.2 as the default spacing. The value replaces the old z;
    // if it were added, a spacing of 0 would leave the earlier spread in place.
    run_command("sunny 0");
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ(bead_positions[b].z, 0.0);
}
