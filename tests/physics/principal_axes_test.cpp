// Principal axes by the Jacobi method, against moments known by formula.
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/links.h"
#include "physics/principal_axes.h"

TEST(PrincipalAxes, RegularPolygonHasItsNormalFirstAndRatioTwo)
{
    fixture_empty_link();
    fixture_ring(12, 2.0);
    Vector a, b, origin = {0, 0, 0};
    double ratio = get_principal_axes(&a, &b, 0, bead_count - 1, &origin);
    EXPECT_NEAR(ratio, 2.0, 1e-12);
    EXPECT_NEAR(fabs(a.z), 1.0, 1e-12);
    EXPECT_NEAR(b.z, 0.0, 1e-12);
    EXPECT_NEAR(length_vector(&b), 1.0, 1e-12);
}

TEST(PrincipalAxes, EigenvectorsOfAGeneralTensor)
{
    // A box of beads with half-sides 3, 2, 1 turned about z by 30 degrees:
    // the largest moment belongs to the shortest side (z), the middle one
    // to the middle side, turned.
    fixture_empty_link();
    std::vector<Vector> p;
    double c = cos(M_PI / 6), s = sin(M_PI / 6);
    for (int i = 0; i < 8; ++i) {
        double x = i & 1 ? 3 : -3, y = i & 2 ? 2 : -2, z = i & 4 ? 1 : -1;
        p.push_back({c * x - s * y, s * x + c * y, z});
    }
    fixture_add_component(p, true);
    Vector a, b;
    double ratio = get_knot_principal_axes(&a, &b);
    // Moments 8 (9 + 4), 8 (9 + 1) and 8 (4 + 1).
    EXPECT_NEAR(ratio, 13.0 / 5.0, 1e-12);
    EXPECT_NEAR(fabs(a.z), 1.0, 1e-12);
    // The middle moment (x^2 + z^2 = 10 per bead) is about the middle
    // side's axis, turned: (-sin 30, cos 30, 0).
    EXPECT_NEAR(fabs(-b.x * s + b.y * c), 1.0, 1e-12);
}

TEST(PrincipalAxes, DegenerateSets)
{
    fixture_empty_link();
    fixture_open_chain(5);
    Vector a, b, origin = {0, 0, 0};
    EXPECT_TRUE(std::isinf(get_principal_axes(&a, &b, 0, bead_count - 1, &origin)));
    // One bead on the centre: zero tensor, identity eigenvectors, 0 / 0.
    fixture_empty_link();
    fixture_add_component({{1, 1, 1}}, false);
    Vector centre = {1, 1, 1};
    EXPECT_TRUE(std::isnan(get_principal_axes(&a, &b, 0, 0, &centre)));
    EXPECT_EQ(a.x, 1.0);
    EXPECT_EQ(b.y, 1.0);
}

TEST(PrincipalAxes, JacobiOnAFourByFourMatrix)
{
    double **m = alloc_matrix_1based(1, 4, 1, 4), **v = alloc_matrix_1based(1, 4, 1, 4);
    double *d = alloc_vector_1based(1, 4);
    // A tridiagonal matrix 2, -1 whose eigenvalues are 2 - 2 cos(k pi / 5).
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            m[i][j] = i == j ? 2 : abs(i - j) == 1 ? -1 : 0;
    int rotations = 0;
    ASSERT_TRUE(jacobi_eigen(m, 4, d, v, &rotations));
    EXPECT_GT(rotations, 0);
    std::vector<double> got(d + 1, d + 5), want;
    for (int k = 1; k <= 4; ++k)
        want.push_back(2 - 2 * cos(k * M_PI / 5));
    std::sort(got.begin(), got.end());
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(got[k], want[k], 1e-12);
    free_matrix_1based(m, 1, 4, 1, 4);
    free_matrix_1based(v, 1, 4, 1, 4);
    free_vector_1based(d, 1, 4);
}
