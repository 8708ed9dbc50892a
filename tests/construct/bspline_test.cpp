// B-spline curves: the Cox-de Boor basis against the Bezier form of a
// clamped cubic, the partition of unity of a uniform cubic, the closed
// flag, and each knot check of add_bspline refusing its vector.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "construct/bspline.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"

namespace {

const std::vector<Vector> square = {{-2, -2, 0}, {2, -2, 1}, {2, 2, 0}, {-2, 2, 3}};

BSpline *add(const std::vector<double> &knots, int p, double t_min, double t_max, std::string *out = nullptr,
             const std::vector<Vector> &points = square)
{
    OutputCapture capture;
    BSpline *s = add_bspline(nullptr, p, points.data(), (int)points.size() - 1, knots.data(),
                             (int)knots.size() - 1, t_min, t_max);
    if (out)
        *out = capture.take();
    return s;
}

} // namespace

TEST(BSpline, ClampedCubicIsItsBezierCurve)
{
    free_all_bsplines();
    BSpline *s = add({0, 0, 0, 0, 1, 1, 1, 1}, 3, 0, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->closed);
    for (int k = 0; k < 100; ++k) {
        double t = k / 100.0, u = 1 - t;
        double b[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
        Vector c = bspline_point(s, t), e = {0, 0, 0};
        for (int i = 0; i < 4; ++i) {
            e.x += b[i] * square[(size_t)i].x;
            e.y += b[i] * square[(size_t)i].y;
            e.z += b[i] * square[(size_t)i].z;
        }
        EXPECT_NEAR(c.x, e.x, 1e-12) << t;
        EXPECT_NEAR(c.y, e.y, 1e-12) << t;
        EXPECT_NEAR(c.z, e.z, 1e-12) << t;
    }
    // The end of the last span belongs to no span.
    Vector end = bspline_point(s, 1.0);
    EXPECT_EQ(end.x, 0);
    EXPECT_EQ(end.z, 0);
    free_all_bsplines();
}

TEST(BSpline, UniformCubicIsClosedAndItsBasisSumsToOne)
{
    free_all_bsplines();
    std::string out;
    BSpline *s = add({0, 1, 2, 3, 4, 5, 6, 7}, 3, 3, 4, &out);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->closed);
    EXPECT_EQ(out, "closed degree 3 bspline `spline 1' with 4 control points added\n");
    for (double t = 3; t < 4; t += 0.05) {
        double sum = 0;
        for (int i = 0; i <= 3; ++i)
            sum += bspline_basis(s->knots, i, 3, t);
        EXPECT_NEAR(sum, 1.0, 1e-12) << t;
    }
    // The uniform cubic basis at the start of its span: 1/6, 4/6, 1/6, 0.
    EXPECT_NEAR(bspline_basis(s->knots, 0, 3, 3), 1.0 / 6, 1e-12);
    EXPECT_NEAR(bspline_basis(s->knots, 1, 3, 3), 4.0 / 6, 1e-12);
    EXPECT_NEAR(bspline_basis(s->knots, 3, 3, 3), 0.0, 1e-12);
    // Sampled: the closed curve keeps all four samples.
    fixture_empty_link();
    OutputCapture quiet;
    eval_bsplines(4);
    ASSERT_EQ(component_count, 1);
    EXPECT_EQ(bead_count, 4);
    EXPECT_TRUE(component_table[0].closed);
    free_all_bsplines();
}

TEST(BSpline, KnotChecksRefuseTheirVectors)
{
    struct Case {
        std::vector<double> knots;
        int p;
        double t_min, t_max;
        const char *complaint;
    } cases[] = {
        {{0, 0, 0, 0, 1, 1, 1}, 3, 0, 1, "!bad data: K (3) != q (6) - n (3) - 1"},
        {{0, 0, 0, 0, 1, 1, 1, 1}, 3, 1, 1, "!tMin (1.000000) not less than tMax (1.000000)"},
        {{0, 0, 0, 0, 1, 0.5, 1, 1}, 3, 0, 1, "!x [4] (1.000000) > x [5] (0.500000)"},
        // The first knot five times for p = 3.
        {{0, 0, 0, 0, 0, 1, 1, 1, 1}, 3, 0, 1, "!x [0] (0.000000) >= x [4] (0.000000)"},
        {{0, 1, 2, 3, 4, 4, 4, 4}, 2, 2, 3, "!x [4] (4.000000) >= x [7] (4.000000)"},
        // An interior knot four times for p = 3.
        {{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}, 3, 0, 2, "!x [4] (1.000000) >= x [7] (1.000000)"},
        {{0, 1, 2, 3, 4, 5, 6, 7}, 3, 2, 4, "!x [3] (3.000000) > tMin (2.000000)"},
        {{0, 1, 2, 3, 4, 5, 6, 7}, 3, 3, 5, "!tMax (5.000000) > x [4] (4.000000)"},
    };
    free_all_bsplines();
    for (const Case &c : cases) {
        std::vector<Vector> points = square;
        while ((int)points.size() < (int)c.knots.size() - c.p - 1)
            points.push_back({0, 0, 0});
        if (c.knots.size() == 7)
            points = square;
        std::string out;
        EXPECT_EQ(add(c.knots, c.p, c.t_min, c.t_max, &out, points), nullptr) << c.complaint;
        EXPECT_EQ(out, std::string(" *** ") + (c.complaint + 1) + "\n");
        forget_last_complaint();
    }
    EXPECT_EQ(bspline_head, nullptr);
    // An interior knot three times for p = 3 passes.
    std::vector<Vector> five = square;
    five.push_back({1, 1, 1});
    five.push_back({2, 1, 1});
    five.push_back({3, 1, 1});
    EXPECT_NE(add({0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, 3, 0, 2, nullptr, five), nullptr);
    free_all_bsplines();
}
