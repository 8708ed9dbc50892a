// Coordinate transforms and the cubic lattice walk: the conformal map's
// quoted values and its symmetry, the other `trform` forms against their
// formulas, the special beads (origin, vertical tangents), and walks of N
// steps as N distinct lattice points at unit steps from the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "construct/coordinate_transforms.h"
#include "construct/cubic_walk.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"

TEST(Trform, ConformalValues)
{
    fixture_empty_link();
    fixture_add_component({{20, 0, 1}, {-20, 0, 2}, {0, 0.02, 3}, {0, 0, 4}, {0, -20, 5}}, false);
    run_command("trform conformal");
    EXPECT_NEAR(bead_positions[0].x, 13.2233, 1e-4);
    EXPECT_NEAR(bead_positions[0].y, 13.2445, 1e-4);
    EXPECT_NEAR(bead_positions[1].x, bead_positions[0].x, 1e-12);
    EXPECT_NEAR(bead_positions[1].y, bead_positions[0].y, 1e-12);
    EXPECT_NEAR(bead_positions[2].x, 0.0131, 1e-4);
    EXPECT_NEAR(bead_positions[2].y, -0.0131, 1e-4);
    // The origin is the series' pole: the bead stays.
    EXPECT_EQ(bead_positions[3].x, 0);
    EXPECT_EQ(bead_positions[3].y, 0);
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ(bead_positions[b].z, b + 1);
    // Midpoints of the square's sides reach the unit circle's scale.
    double X, Y;
    square_to_disc(1, 0, &X, &Y);
    EXPECT_NEAR(hypot(X, Y), 0.9361, 1e-3);
    // The complex helpers.
    Complex r = complex_sqrt({-4, 0});
    EXPECT_NEAR(r.re, 0, 1e-12);
    EXPECT_NEAR(r.im, 2, 1e-12);
    Complex q = complex_product({1, 2}, complex_reciprocal({1, 2}));
    EXPECT_NEAR(q.re, 1, 1e-12);
    EXPECT_NEAR(q.im, 0, 1e-12);
}

TEST(Trform, OtherFormsByFormula)
{
    fixture_empty_link();
    fixture_ring(12, 3.0);
    std::vector<Vector> ring(bead_positions, bead_positions + bead_count);
    run_command("trform radcyl 0 2");
    for (int b = 0; b < 12; ++b)
        EXPECT_NEAR(hypot(bead_positions[b].x, bead_positions[b].y), 6, 1e-12);
    run_command("trform radcyl 1");
    for (int b = 0; b < 12; ++b) {
        EXPECT_NEAR(hypot(bead_positions[b].x, bead_positions[b].y), 1, 1e-12);
        EXPECT_NEAR(atan2(bead_positions[b].y, bead_positions[b].x), atan2(ring[(size_t)b].y, ring[(size_t)b].x),
                    1e-12);
    }
    run_command("trform radcyl 1 1 0.5");
    for (int b = 0; b < 12; ++b)
        EXPECT_NEAR(hypot(bead_positions[b].x, bead_positions[b].y), 2.5, 1e-12);
    // Theta stretch: bead k at angle 2 theta_k, so bead 6 meets bead 0.
    fixture_empty_link();
    fixture_ring(12, 3.0);
    run_command("trform thetastretch 2");
    EXPECT_NEAR(bead_positions[6].x, bead_positions[0].x, 1e-9);
    EXPECT_NEAR(bead_positions[6].y, bead_positions[0].y, 1e-9);
    EXPECT_NEAR(hypot(bead_positions[3].x, bead_positions[3].y), 3, 1e-12);
    // Toroidal coordinates with scale A.
    fixture_empty_link();
    fixture_add_component({{1, 0.5, 0.7}, {2, 1, 1.5}, {3, -1, 0.2}, {0, 0, 0}}, true);
    run_command("trform toroidal 2");
    const double s[3][3] = {{1, 0.5, 0.7}, {2, 1, 1.5}, {3, -1, 0.2}};
    for (int b = 0; b < 3; ++b) {
        double sigma = s[b][0], phi = s[b][1], tau = s[b][2], d = cosh(tau) - cos(sigma);
        EXPECT_NEAR(bead_positions[b].x, 2 * sinh(tau) * cos(phi) / d, 1e-12);
        EXPECT_NEAR(bead_positions[b].y, 2 * sinh(tau) * sin(phi) / d, 1e-12);
        EXPECT_NEAR(bead_positions[b].z, 2 * sin(sigma) / d, 1e-12);
    }
    EXPECT_TRUE(std::isfinite(bead_positions[3].x));
    // Icosahedron face 0: the origin to the face centre, y towards vertex 0.
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, false);
    EXPECT_EQ(run_command("trform icosahedron 20"), " *** bad value `20' for parameter\n");
    run_command("trform icosahedron 0");
    const double X = 0.5257311121191336, Z = 0.8506508083520399;
    Vector m = {(-X + 0 + X) * 5 / 3, (0 + Z + 0) * 5 / 3, (Z + X + Z) * 5 / 3};
    EXPECT_NEAR(bead_positions[0].x, m.x, 1e-12);
    EXPECT_NEAR(bead_positions[0].y, m.y, 1e-12);
    EXPECT_NEAR(bead_positions[0].z, m.z, 1e-12);
    Vector e = {bead_positions[1].x - m.x, bead_positions[1].y - m.y, bead_positions[1].z - m.z};
    Vector to_a = {-X * 5 - m.x, 0 - m.y, Z * 5 - m.z};
    double la = length_vector(&to_a);
    EXPECT_NEAR(length_vector(&e), 1, 1e-12);
    EXPECT_NEAR((e.x * to_a.x + e.y * to_a.y + e.z * to_a.z) / la, 1, 1e-12);
}

TEST(Trform, LegendreSlopes)
{
    fixture_empty_link();
    // A closed front: bead 1 has neighbours of equal x.
    fixture_add_component({{0, 0, 7}, {1, 0, 8}, {0, 2, 9}, {-2, 1, 10}}, true);
    run_command("trform legendre 3");
    // Bead 0: neighbours (1, 0) and (-2, 1): slope (0 - 1) / (1 + 2).
    EXPECT_NEAR(bead_positions[0].z, -1, 1e-12);
    EXPECT_EQ(bead_positions[1].z, 8);
    EXPECT_NEAR(bead_positions[2].z, -1, 1e-12);
    EXPECT_EQ(bead_positions[3].z, 10);
    fixture_empty_link();
    fixture_open_chain(4);
    EXPECT_EQ(run_command("trform legendre"), " *** doesn't work for open components\n");
    EXPECT_EQ(run_command("trform sideways"), " *** unknown option `sideways'\n");
}

TEST(CubicWalk, WalksAreSelfAvoidingUnitSteps)
{
    fixture_empty_link();
    OutputCapture quiet;
    cubic_allocate();
    // Before any init the walker sits on the boundary: nothing grows.
    cubic_walk.walker[0] = cubic_walk.walker[1] = cubic_walk.walker[2] = 0;
    cubic_walk.start[0] = cubic_walk.start[1] = cubic_walk.start[2] = 0;
    EXPECT_EQ(cubic_step(), 0);
    for (int steps : {1, 10, 100, 3000}) {
        sRand(steps);
        cubic_init();
        cubic_steps(steps);
        ASSERT_EQ(component_count, 1) << steps;
        // A long walk may trap itself: it then ends with the steps it took.
        int n = bead_count;
        if (steps <= 100) {
            ASSERT_EQ(n, steps);
        }
        ASSERT_LE(n, steps);
        EXPECT_FALSE(component_table[0].closed);
        EXPECT_EQ(bead_positions[0].x, 0);
        EXPECT_EQ(bead_positions[0].y, 0);
        EXPECT_EQ(bead_positions[0].z, 0);
        std::set<std::tuple<double, double, double>> seen;
        for (int b = 0; b < n; ++b) {
            const Vector &p = bead_positions[b];
            EXPECT_EQ(p.x, std::floor(p.x));
            seen.insert({p.x, p.y, p.z});
            if (b > 0) {
                const Vector &q = bead_positions[b - 1];
                EXPECT_EQ(std::fabs(p.x - q.x) + std::fabs(p.y - q.y) + std::fabs(p.z - q.z), 1.0) << b;
            }
        }
        EXPECT_EQ((int)seen.size(), n);
    }
    // Successive steps continue the walk; `steps 0` only copies.
    cubic_init();
    cubic_steps(5);
    cubic_steps(7);
    EXPECT_EQ(bead_count, 12);
    cubic_steps(0);
    EXPECT_EQ(bead_count, 12);
}

TEST(CubicWalk, StuckWalksComplainFiveTimes)
{
    fixture_empty_link();
    cubic_allocate();
    cubic_init();
    // From x = 106 a step may reach 107, the boundary.
    cubic_moveto(106, 54, 54);
    int at_edge = 0;
    for (int k = 0; k < 200 && !at_edge; ++k) {
        cubic_moveto(106, 54, 54);
        cubic_walk.lattice[106 + 108 * 54 + 11664 * 54] = 0;
        if (cubic_step() && cubic_walk.walker[0] == 107)
            at_edge = 1;
    }
    ASSERT_TRUE(at_edge);
    std::string out;
    for (int k = 0; k < 7; ++k)
        out += run_command("cubic steps 1");
    size_t complaints = 0;
    for (size_t at = out.find("can't place lattice site"); at != std::string::npos;
         at = out.find("can't place lattice site", at + 1))
        ++complaints;
    EXPECT_EQ(complaints, 5u) << out;
    EXPECT_EQ(run_command("cubic sideways"), " *** unknown option `sideways\n");
}
