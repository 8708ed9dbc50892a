// The chain, hedgehog, helix, arc and spool constructions and the random
// and Lorenz curves, against their formulas: linking of neighbouring
// rings, edge lengths, radii, Bezier points, an independent Euler
// integration, and repeatability under a fixed seed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "construct/families.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "model/link.h"
#include "model/native_file.h"

namespace {

// Follows bead_next rather than b + 1, so on a closed component the last bead measures the closing
// edge. The open random chain of ten beads is therefore measured for beads 0 to 8 only.
double edge_length(int b)
{
    return distance_vector(&bead_positions[b], &bead_positions[bead_next[b]]);
}

// Copies the positions, so the result outlives the next fixture_empty_link and the command that
// refills the arrays.
std::vector<Vector> current_beads()
{
    return std::vector<Vector>(bead_positions, bead_positions + bead_count);
}

}  // namespace

// Exactly the neighbouring rings of a chain link, once each, for an even
// and an odd count and with half-twists.
TEST(Families, ChainsLinkOnlyNeighbours)
{
    for (const char *line : {"chain", "chain 5", "chain 8 12 2", "chain 6 9 0 30"}) {
        SCOPED_TRACE(line);
        fixture_empty_link();
        run_command(line);
        // The count comes from the built link because the bare `chain` line names none.
        int n = component_count;
        // Without this bound an empty link would run the pair loops zero times and pass.
        ASSERT_GE(n, 5);
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                // As j > i, the pair that closes the chain turns up only as (0, n - 1). With 5
                // rings, 10 pairs are tried and 5 must link: 0-1, 1-2, 2-3, 3-4 and 0-4.
                bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
                // The sign of a linking number depends on how the two rings are directed, so only
                // its size is compared.
                EXPECT_EQ(std::abs(fixture_linking_number(i, j)), neighbours ? 1 : 0) << i << " " << j;
            }
    }
    // The default: 12 rings of 9 beads, radius 2 x 0.75 x 10 x sin(pi/12),
    // centres on the circle of radius 10 in the xy plane.
    fixture_empty_link();
    run_command("chain");
    ASSERT_EQ(component_count, 12);
    EXPECT_EQ(bead_count, 108);
    // About 3.88. Neighbouring centres lie 2 x 10 x sin(pi/12), about 5.18, apart, so the radius
    // is 0.75 of that distance and the rings overlap.
    double rho = 2 * 0.75 * 10 * sin(M_PI / 12);
    for (int c = 0; c < 12; ++c) {
        // The mean of a ring's beads is its centre, since equally spaced points on a circle cancel
        // out. The range from first to last is inclusive.
        Vector centre = {0, 0, 0};
        for (int b = component_table[c].first; b <= component_table[c].last; ++b)
            add_vector(&centre, &centre, &bead_positions[b]);
        // Nine beads to a ring, from 108 beads over 12 rings.
        mult_vector(&centre, &centre, 1.0 / 9);
        EXPECT_NEAR(length_vector(&centre), 10, 1e-9);
        EXPECT_NEAR(centre.z, 0, 1e-9);
        EXPECT_NEAR(distance_vector(&bead_positions[component_table[c].first], &centre), rho, 1e-9);
    }
    // Both refusals must come before the old link is cleared: the 12 rings are still there
    // afterwards.
    EXPECT_EQ(run_command("chain 3"), " *** can't make a chain with 3 components\n");
    EXPECT_EQ(run_command("chain 5 3"), " *** can't make chains with 3 beads in each ring\n");
    EXPECT_EQ(component_count, 12);
}

TEST(Families, HedgehogIsAClosedPolygonOfEqualEdges)
{
    fixture_empty_link();
    run_command("hedgehog 7 2.5");
    // Asking for 7 vertices gives 6 beads, and the refused request for 3 at the end must leave
    // these 6 in place.
    ASSERT_EQ(bead_count, 6);
    EXPECT_EQ(component_table[0].closed, 1);
    EXPECT_NEAR(length_vector(&bead_positions[0]), 0, 1e-12);
    // Bead 5 is included, so the edge back to bead 0 has to be 2.5 long too; that is what makes
    // the polygon close evenly.
    for (int b = 0; b < 6; ++b)
        EXPECT_NEAR(edge_length(b), 2.5, 1e-9);
    EXPECT_EQ(run_command("hedgehog 3"), " *** alarming number (3) of vertices requested\n");
    EXPECT_EQ(bead_count, 6);
}

TEST(Families, HelixPositions)
{
    fixture_empty_link();
    // The question mark only prints the usage; the link stays empty.
    EXPECT_EQ(run_command("helix ?"), "Usage: helix NBEADS [RADIUS [RISE [NTURNS]]]\n"
                                      "       where RADIUS can be of the form INNERRADIUS/OUTERRADIUS\n");
    EXPECT_EQ(bead_count, 0);
    run_command("helix 50 2/4");
    ASSERT_EQ(bead_count, 50);
    EXPECT_EQ(component_table[0].closed, 0);
    for (int i = 0; i < 50; ++i) {
        const Vector &p = bead_positions[i];
        // The radius grows evenly with the bead number, from 2 at bead 0 to 4 at bead 49. The
        // divisor is 49 because 50 beads have 49 gaps.
        EXPECT_NEAR(hypot(p.x, p.y), 2 + 2.0 * i / 49, 1e-9);
        // The angle reaches three full turns at bead 49. With a rise of 1.8 a turn the height is
        // 5.4, and taking off 2.7 centres the helix on z = 0, from -2.7 to 2.7.
        double t = i * 2 * M_PI * 3 / 49;
        EXPECT_NEAR(p.z, 1.8 * t / (2 * M_PI) - 2.7, 1e-9);
    }
    ASSERT_NE(link_name, nullptr);
    // The rise and the number of turns were not given on the command line, so the name also shows
    // the defaults used by the position check.
    EXPECT_STREQ(link_name, "helix radius 2.000000-4.000000, rise 1.800000, number of turns 3.000000");
    EXPECT_EQ(run_command("helix 50 2/"),
              " *** radius can be either a single number or of form INNERRADIUS/OUTERRADIUS\n");
    EXPECT_EQ(run_command("helix 3"), " *** absurd number (3) of beads requested\n");
    EXPECT_EQ(bead_count, 50);
}

TEST(Families, ArcsAreBezierCurves)
{
    fixture_empty_link();
    // The arc's points outlast a command, so they are reset before new ones are given.
    run_command("arc init");
    // Eleven beads, then the four control points (0,0,0), (1,2,0), (3,2,0) and (4,0,0).
    run_command("arc 11 0 0 0 1 2 0 3 2 0 4 0 0");
    ASSERT_EQ(bead_count, 11);
    for (int i = 0; i <= 10; ++i) {
        // The cubic Bernstein sum, without the terms whose control coordinate is 0. Bead 5 has t =
        // 0.5 and must lie at x = 0.375 + 1.125 + 0.5 = 2 and y = 0.75 + 0.75 = 1.5.
        double t = i / 10.0, s = 1 - t;
        double x = 3 * t * s * s * 1 + 3 * t * t * s * 3 + t * t * t * 4;
        double y = 3 * t * s * s * 2 + 3 * t * t * s * 2;
        EXPECT_NEAR(bead_positions[i].x, x, 1e-9);
        EXPECT_NEAR(bead_positions[i].y, y, 1e-9);
    }
    // Ends on the utility sphere (radius 6 about the origin at start).
    fixture_empty_link();
    run_command("arc init");
    run_command("arc latitude 30 longitude 0 out latitude -30 longitude 90 in 40");
    ASSERT_EQ(bead_count, 40);
    EXPECT_NEAR(length_vector(&bead_positions[0]), 6, 1e-9);
    EXPECT_NEAR(length_vector(&bead_positions[39]), 6, 1e-9);
    EXPECT_NEAR(bead_positions[0].z, 3, 1e-9);   // 6 sin 30
    EXPECT_NEAR(bead_positions[39].z, -3, 1e-9);
    // The built arc keeps its points: 30 beads of the same curve.
    run_command("arc 30");
    EXPECT_EQ(bead_count, 30);
    EXPECT_NEAR(bead_positions[29].z, -3, 1e-9);
    EXPECT_EQ(run_command("arc in in in"), " *** incorrect usage\n");
    EXPECT_EQ(run_command("arc 2"), " *** ridiculous value of `2' for number of beads\n");
}

TEST(Families, SpoolsStayInTheBall)
{
    fixture_empty_link();
    run_command("seed 7");
    run_command("spool 200 10 1 0.1");
    ASSERT_EQ(bead_count, 200);
    EXPECT_EQ(component_table[0].closed, 1);
    // Covers beads 0 to 198 and the edges leaving them; the closing edge from bead 199 to bead 0
    // is not held to length 1 here.
    for (int b = 0; b < 199; ++b) {
        EXPECT_NEAR(edge_length(b), 1, 1e-9);
        EXPECT_LE(length_vector(&bead_positions[b]), 10 + 1e-9);
    }
    // Two complaints come out of the one command, and the spool of 200 beads is kept.
    EXPECT_EQ(run_command("spool 100 1.5"), " *** invalid parameters\n *** construction failed for some reason\n");
    EXPECT_EQ(bead_count, 200);
    // Toggled twice, so the setting ends as it began, closed, for whatever test runs next.
    EXPECT_EQ(run_command("spool closed toggle"), "generating open spools\n");
    EXPECT_EQ(run_command("spool closed toggle"), "generating closed spools\n");
}

// The curve against an Euler integration written here; a second curve
// continues from the point after the first one's last bead.
TEST(Families, LorenzCurvesContinueTheOrbit)
{
    fixture_empty_link();
    run_command("nlorenz initial 1 0 0");
    // Twenty Euler steps of 0.001 lie between one bead and the next.
    run_command("nlorenz iter 20 0.001");
    run_command("nlorenz 100");
    run_command("nlorenz 60");
    ASSERT_EQ(bead_count, 60);
    double x = 1, y = 0, z = 0;
    std::vector<Vector> expected;
    // 100 points of the first curve and 60 of the second. Each point is stored before stepping, so
    // expected[0] is the initial point and expected[100] is where the second curve starts.
    for (int i = 0; i < 160; ++i) {
        expected.push_back(Vector{x, y, z});
        for (int s = 0; s < 20; ++s) {
            // All three new values are worked out from the old point before any is assigned. The
            // constants must keep their digits: the orbit magnifies small differences and the
            // comparison allows only 1e-9.
            double nx = x + 0.001 * 10 * (y - x), ny = y + 0.001 * ((28 - z) * x - y),
                   nz = z + 0.001 * (x * y - 2.666666666 * z);
            x = nx, y = ny, z = nz;
        }
    }
    for (int i = 0; i < 60; ++i) {
        EXPECT_NEAR(bead_positions[i].x, expected[100 + i].x, 1e-9);
        EXPECT_NEAR(bead_positions[i].z, expected[100 + i].z, 1e-9);
    }
    // A coordinate not given keeps its value; setback needs a ring.
    run_command("nlorenz par 11");
    EXPECT_NE(run_command("nlorenz").find("sigma = 11.000000, b = 2.666667, r = 28.000000"), std::string::npos);
    // Sigma goes back to 10, or the orbit below would not match the expected points.
    run_command("nlorenz par 10");
    EXPECT_EQ(run_command("nlorenz setback 5"), " *** no buffer allocated\n");
    run_command("nlorenz buffer 50");
    run_command("nlorenz initial 1 0 0");
    run_command("nlorenz 20");
    // After 20 beads the next point would be expected[20]; stepping back 10 makes the following
    // curve start at expected[10].
    run_command("nlorenz setback 10");
    run_command("nlorenz 5");
    EXPECT_NEAR(bead_positions[0].x, expected[10].x, 1e-9);
    EXPECT_EQ(run_command("nlorenz iter 0 0.01"), " *** bad values for skip (must be > 0) or dt (must be != 0)\n");
}

// The random constructions repeat under a fixed seed and keep their
// shapes.
TEST(Families, RandomConstructionsWithAFixedSeed)
{
    for (const char *line : {"random chain 10 2", "random uniform 30 5", "random euniform 30 -1 1 -2 2 -3 3",
                             "random gaussian 40 3 1 2000"}) {
        SCOPED_TRACE(line);
        fixture_empty_link();
        run_command("seed 11");
        run_command(line);
        std::vector<Vector> first = current_beads();
        fixture_empty_link();
        run_command("seed 11");
        run_command(line);
        ASSERT_EQ(current_beads().size(), first.size());
        // Compared with exactly 0, no tolerance: the same seed must give the very same numbers.
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ(distance_vector(&first[i], &bead_positions[i]), 0);
    }
    fixture_empty_link();
    run_command("random chain 10 2");
    ASSERT_EQ(bead_count, 10);
    EXPECT_EQ(component_table[0].closed, 0);
    EXPECT_NEAR(length_vector(&bead_positions[0]), 0, 1e-12);
    for (int b = 0; b < 9; ++b)
        EXPECT_NEAR(edge_length(b), 2, 1e-9);
    run_command("random uniform 30 5");
    for (int b = 0; b < bead_count; ++b) {
        // The 5 is half the side of the cube, so coordinates run from -5 to 5.
        EXPECT_LE(fabs(bead_positions[b].x), 5);
        EXPECT_LE(fabs(bead_positions[b].z), 5);
    }
    run_command("random euniform 30 -1 1 -2 2 -3 3");
    for (int b = 0; b < bead_count; ++b) {
        const Vector &p = bead_positions[b];
        // The three ranges are the axes of an ellipsoid with half-lengths 1, 2 and 3, hence the
        // divisors 4 and 9; the point (0, 2, 0) gives exactly 1.
        EXPECT_LE(p.x * p.x + p.y * p.y / 4 + p.z * p.z / 9, 1 + 1e-12);
    }
    run_command("random gaussian 40 3 1 2000");
    EXPECT_EQ(component_table[0].closed, 0);
    EXPECT_EQ(run_command("random gaussian 2"), " *** too few beads\n");
    EXPECT_EQ(run_command("random uniform 4 1 2 3 4"),
              " *** inappropriate use of this function, enter the command `help random'\n");
    EXPECT_EQ(run_command("random x"),
              " *** unknown option `x', choose from: tangle  braid  gaussian  uniform  chain\n");
    // A random braid word: no generator followed by its inverse.
    std::string out = run_command("random braid 3 40");
    size_t at = out.find("braid -str 3 ");
    ASSERT_NE(at, std::string::npos);
    // 13 is the length of the text searched for, so the word starts right after it.
    std::string word = out.substr(at + 13, 40);
    for (size_t i = 0; i + 1 < word.size(); ++i) {
        EXPECT_TRUE(strchr("abAB", word[i]) != nullptr) << word;
        // The two cases of a letter stand for a generator and its inverse: `aa' passes, `aA'
        // fails.
        EXPECT_FALSE(tolower(word[i]) == tolower(word[i + 1]) && word[i] != word[i + 1]) << word;
    }
    EXPECT_NE(run_command("random tangle").find("Constructing `tangle "), std::string::npos);
}
