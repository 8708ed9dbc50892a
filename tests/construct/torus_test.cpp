// Circles, Hopf fibres and torus knots: bead counts, radii, orientation,
// names, the enumeration of torus pairs and the complaints.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "construct/torus.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "model/native_file.h"

namespace {

// Shoelace sum over the beads from first to last inclusive. In a closed component bead_next leads
// from the last bead back to the first, which supplies the closing edge. Only x and y enter: the
// unit square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2.
double turning_about_z(int c)
{
    // Twice the signed area of the projection: positive anticlockwise.
    const Component &k = component_table[c];
    double area = 0;
    for (int b = k.first; b <= k.last; ++b) {
        const Vector &p = bead_positions[b], &q = bead_positions[bead_next[b]];
        area += p.x * q.y - p.y * q.x;
    }
    return area;
}

}  // namespace

TEST(Torus, UnknotForms)
{
    fixture_empty_link();
    EXPECT_EQ(run_command("unknot"), "constructing unknot with 80 beads and radius 8.250000\n");
    ASSERT_EQ(component_count, 1);
    EXPECT_EQ(bead_count, 80);
    EXPECT_EQ(component_table[0].closed, 1);
    EXPECT_NEAR(length_vector(&bead_positions[17]), 8.25, 1e-12);
    EXPECT_GT(turning_about_z(0), 0);
    // A negative count gives its absolute value in beads and reverses the direction. The total is
    // 40 and not 120 because a new construction replaces the link while sv::new_ is 1.
    run_command("unknot -40 2");
    EXPECT_EQ(bead_count, 40);
    EXPECT_LT(turning_about_z(0), 0);
    // A count of 2 is too small for a ring, and the default of 80 beads comes out instead.
    run_command("unknot 2");
    EXPECT_EQ(bead_count, 80);
    // The axis gives the plane, counter-clockwise seen from its tip.
    run_command("unknot 12 3 1 0 0");
    for (int b = 0; b < bead_count; ++b)
        EXPECT_NEAR(bead_positions[b].x, 0, 1e-12);
    // Beads 0 and 3 of 12 are 90 degrees apart, so the x component of their cross product is 3 * 3
    // * sin 90 = 9. Its positive sign proves the direction about +x.
    EXPECT_NEAR(bead_positions[0].y * bead_positions[3].z - bead_positions[0].z * bead_positions[3].y, 9, 1e-9);
    // With six numbers after the radius the first three are the centre and the last three the
    // axis; three numbers alone are the axis.
    run_command("unknot 12 3 1 2 3 0 0 1");
    EXPECT_NEAR(bead_positions[5].z, 3, 1e-12);
    Vector centre{1, 2, 3};
    EXPECT_NEAR(distance_vector(&bead_positions[5], &centre), 3, 1e-12);
    // Radius 0 selects the default 8.25. The mean of evenly spaced beads is the ring's centre
    // whatever its orientation, so the position can be checked although the tilt is random.
    run_command("unknot 30 0 grid 3 4 random");
    Vector c{0, 0, 0};
    for (int b = 0; b < bead_count; ++b)
        add_vector(&c, &c, &bead_positions[b]);
    EXPECT_NEAR(length_vector(&c) / bead_count, 0, 1e-9);
    EXPECT_NEAR(length_vector(&bead_positions[0]), 8.25, 1e-9);
    run_command("unknot 20 1 grid 5 7 random");
    c = {0, 0, 0};
    for (int b = 0; b < bead_count; ++b)
        add_vector(&c, &c, &bead_positions[b]);
    EXPECT_NEAR(c.x / bead_count, 0, 1e-9);
    EXPECT_NEAR(c.y / bead_count, -1, 1e-9);
    // The bad grid size is reported, yet the ring is still built; the zero axis below, which has
    // no direction, stops the command.
    EXPECT_EQ(run_command("unknot 20 1 grid 0 7 random"),
              " *** can't have a grid size of 0\nconstructing unknot with 20 beads and radius 1.000000\n");
    EXPECT_EQ(run_command("unknot 20 1 0 0 0"), " *** bad value for parameter\n");
    // With sv::new_ at 0 the ring joins the one already there, hence two components. The setting
    // is global, so it goes back to 1 before other constructions rely on replacement.
    sv::new_ = 0;
    run_command("unknot 10 1");
    sv::new_ = 1;
    EXPECT_EQ(component_count, 2);
}

TEST(Torus, TorusKnotsAndLinks)
{
    fixture_empty_link();
    EXPECT_EQ(run_command("torus 2 3"), "Constructing torus knot (2, 3)\n");
    EXPECT_EQ(bead_count, 80);
    EXPECT_STREQ(link_name, "torus knot (2, 3)");
    // On the torus of core radius 8.25 and tube radius 2.75.
    for (int b = 0; b < bead_count; b += 7) {
        const Vector &p = bead_positions[b];
        double rho = hypot(p.x, p.y);
        // In the half plane through the z axis and the bead, rho - 8.25 and z are the legs of a
        // right triangle whose hypotenuse is the distance from the core circle.
        EXPECT_NEAR(hypot(rho - 8.25, p.z), 2.75, 1e-9);
    }
    // Saved before the next command replaces the beads; negating Q mirrors the knot in the plane z
    // = 0.
    double z3 = bead_positions[3].z;
    run_command("torus 2 -3");
    EXPECT_STREQ(link_name, "torus knot (2, -3)");
    EXPECT_NEAR(bead_positions[3].z, -z3, 1e-12);
    // gcd(4, 6) = 2 components share the 120 beads, so the second one starts at bead 60.
    EXPECT_EQ(run_command("torus 4 6 120"), "Constructing 2-component torus link (4, 6)\n");
    ASSERT_EQ(component_count, 2);
    EXPECT_EQ(component_table[1].first, 60);
    // The second strand is the first turned by 60 degrees about z.
    Vector turned = bead_positions[0];
    rotate_2d(&turned, &bead_positions[0], M_PI / 3);
    EXPECT_NEAR(distance_vector(&turned, &bead_positions[60]), 0, 1e-9);
    // Count 0 asks for the automatic number: 3 * 3 + 2 + 3 + 10 = 24. With -1 the same knot gets
    // 80.
    run_command("torus 2 3 0");
    EXPECT_EQ(bead_count, 24);
    run_command("torus 2 3 -1");
    EXPECT_EQ(bead_count, 80);
    EXPECT_EQ(run_command("torus 2 3 0 8"), " *** less than 3 beads per component\n");
    EXPECT_EQ(run_command("torus 3 5 80 0 0"), " *** bad value for parameter\n");
    EXPECT_EQ(run_command("torus 3 5 60 4 1"), "Constructing torus knot (3, 5) (60 beads, R = 4.000000, d = 1.000000)\n");
    EXPECT_STREQ(link_name, "torus knot (3, 5)");
    EXPECT_EQ(run_command("torus 1 2 3 4 5 6 7 8"), " *** incorrect number of arguments\n");
    EXPECT_EQ(run_command("torus number 10"), "Constructing torus knot (3, 4)\n");
    EXPECT_EQ(run_command("torus number 1"), "Constructing torus knot (1, 1)\n");
    EXPECT_EQ(component_count, 1);
}

TEST(Torus, TheRandomSecondNumberOfAHugeKnotIsNotBelowTheFirst)
{
    // Q is drawn from P up to 3P, which is beyond an int here.
    for (int k = 0; k < 10; ++k) {
        fixture_empty_link();
        run_command("torus 2000000000");
        // No name means no knot was made in this round, and sscanf must not be given a null
        // pointer.
        if (!link_name)
            continue;
        long long p = 0, q = 0;
        // The starred conversion skips the text before the bracket and is not counted, so a full
        // match returns 2.
        ASSERT_EQ(sscanf(link_name, "%*[^(](%lld, %lld)", &p, &q), 2) << link_name;
        EXPECT_EQ(p, 2000000000);
        EXPECT_GE(q, p) << link_name;
    }
}

TEST(Torus, AutomaticBeadCountsOfHugeKnotsAreRefused)
{
    // The automatic count (3 max(p, q) + p + q + 10 a component) of these
    // is beyond an int.
    for (const char *line : {"torus 2090209000 3 0", "torus 3 -1026405035 -1", "torus 1000000000 1000000000 0"}) {
        fixture_empty_link();
        // The third line shows why the sum needs a wide type: 3000000000 + 2000000000 + 10 =
        // 5000000010, which wrapped to 32 bits would be a harmless-looking 705032714. The message
        // shows the largest int in place of the real count.
        EXPECT_EQ(run_command(line), " *** too many beads (2147483647) to make construction\n") << line;
        EXPECT_EQ(bead_count, 0) << line;
    }
}

TEST(Torus, EnumerationByCrossingNumber)
{
    // For p <= q the crossing number is q(p - 1), and ties go to the smaller p: (2, 6) and (3, 3)
    // both have 6, (2, 12), (3, 6) and (4, 4) all have 12.
    const int expected[][2] = {{1, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5},  {2, 6},  {3, 3},  {2, 7},
                               {2, 8}, {3, 4}, {2, 9}, {2, 10}, {3, 5}, {2, 11}, {2, 12}, {3, 6},
                               {4, 4}, {2, 13}, {2, 14}, {3, 7}, {2, 15}, {4, 5}};
    for (int n = 1; n <= 22; ++n) {
        int p, q;
        torus_pair_by_index(n, &p, &q);
        EXPECT_EQ(p, expected[n - 1][0]) << "index " << n;
        EXPECT_EQ(q, expected[n - 1][1]) << "index " << n;
    }
    // Starting from 1 makes the zero below proof that the call wrote p for an index past the
    // limit.
    int p = 1, q = 1;
    torus_pair_by_index(TORUS_INDEX_MAX + 1, &p, &q);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(run_command("torus number 2000000000"), " *** bad value for parameter\n");
    OutputCapture quiet;
    fixture_empty_link();
    make_torus_knot_by_index(13, &p, &q);
    EXPECT_EQ(p, 3);
    EXPECT_EQ(q, 5);
    // Index 13 is (3, 5), built with the automatic count: 3 * 5 = 15, plus 3 + 5, plus 10.
    EXPECT_EQ(bead_count, 15 + 8 + 10);
}

TEST(Torus, FunctionPairs)
{
    EXPECT_NEAR(triangle_sin(M_PI / 2), 1, 1e-12);
    // Halfway up the linear rise from 0 to pi / 2; a true sine would give about 0.707 here.
    EXPECT_NEAR(triangle_sin(M_PI / 4), 0.5, 1e-12);
    EXPECT_NEAR(triangle_cos(0), 1, 1e-12);
    EXPECT_NEAR(triangle_cos(M_PI), -1, 1e-12);
    EXPECT_EQ(square_sin(0.1), 1);
    EXPECT_EQ(square_sin(-0.1), -1);
    EXPECT_EQ(square_cos(M_PI), -1);
    // The square of this argument is pi / 2, where triangle_sin has its peak.
    EXPECT_NEAR(chirp_triangle_sin(sqrt(M_PI / 2)), 1, 1e-12);
    EXPECT_EQ(run_command("torus function 4"), " *** unknown option `4'\n");
    // The refused option leaves the ordinary cosine selected, so exact equality holds.
    EXPECT_EQ(torus_cos_function(0.3), cos(0.3));
    run_command("torus function 2");
    EXPECT_EQ(torus_sin_function(0.3), 1);
    // The selection is global state; 0 restores sine and cosine for later constructions.
    set_torus_functions(0);
    EXPECT_EQ(torus_sin_function(0.3), sin(0.3));
}

TEST(Torus, HopfFibres)
{
    OutputCapture quiet;
    fixture_empty_link();
    make_hopf_fibres_over_beads();
    EXPECT_EQ(bead_count, 0);
    make_hopf_fibre(180, 0);   // over the south pole: radius 2 about z in z = 0
    ASSERT_EQ(bead_count, 80);
    for (int b = 0; b < bead_count; b += 9) {
        EXPECT_NEAR(bead_positions[b].z, 0, 1e-9);
        EXPECT_NEAR(hypot(bead_positions[b].x, bead_positions[b].y), 2, 1e-9);
    }
    make_hopf_fibre(0, 0);   // over the north pole: the z axis, one bead at infinity left out
    EXPECT_EQ(bead_count, 79);
    for (int b = 0; b < bead_count; b += 5)
        EXPECT_NEAR(hypot(bead_positions[b].x, bead_positions[b].y), 0, 1e-9);
    // The same fibre from a point's direction as from its angles.
    make_hopf_fibre_over_point({0, 1, 1});
    Vector first = bead_positions[7];
    // The point (0, 1, 1) lies 45 degrees from the z axis at azimuth 90. It is not of unit length,
    // so only its direction counts.
    make_hopf_fibre(45, 90);
    EXPECT_NEAR(distance_vector(&first, &bead_positions[7]), 0, 1e-9);
    // Every bead of a link replaced by its fibre.
    fixture_empty_link();
    // None of these points is the north pole, whose fibre would lose a bead, so the total is 3 *
    // 80 = 240.
    fixture_add_component({{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, true);
    make_hopf_fibres_over_beads();
    EXPECT_EQ(component_count, 3);
    EXPECT_EQ(bead_count, 240);
    // Three fibres have accumulated although 1 means replace, so the setting must read 1 again
    // once the call returns.
    EXPECT_EQ(sv::new_, 1);
}
