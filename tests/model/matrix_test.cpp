// Matrix routines: 3x3 products, determinants and inverses, 4x4 transposes,
// frames as matrices, point transforms, Euler angles and the sphere through
// four points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/vector.h"

namespace {

// Column-major rotation about a coordinate axis by angle (radians).
void axis_rotation(Mat4 m, int axis, double angle)
{
    // In a 4x4 array the diagonal elements are 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        m[i] = i % 5 == 0 ? 1.0 : 0.0;
    // Taking the other two axes in cyclic order keeps the rotation right-handed: for y (axis 1)
    // they are z and x, not x and z.
    int a = (axis + 1) % 3, b = (axis + 2) % 3;
    double c = cos(angle), s = sin(angle);
    // Row r of column c is stored at m[4 * c + r], so -s belongs to row a, column b.
    m[4 * a + a] = c;
    m[4 * b + a] = -s;
    m[4 * a + b] = s;
    m[4 * b + b] = c;
}

}  // namespace

TEST(Matrix, Mat3InverseTimesMatrixIsIdentity)
{
    // The matrix is not symmetric, so an inverse that came out transposed would fail the products
    // below.
    Mat3 m = {2, -1, 0.5, 1, 3, -2, 0, 4, 1}, inv, product;
    // Expansion along the first row gives 22 + 1 + 2 = 25.
    EXPECT_DOUBLE_EQ(mat3_determinant(m), 2 * (3 + 8) + 1 * (1 - 0) + 0.5 * 4);
    // mat3_invert() overwrites its argument, so it works on a copy and m stays available for the
    // products.
    for (int i = 0; i < 9; ++i)
        inv[i] = m[i];
    mat3_invert(inv);
    mat3_multiply(product, m, inv);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(product[i], i % 4 == 0 ? 1.0 : 0.0, 1e-12) << i;
    mat3_multiply(inv, inv, m);  // the output may be an input
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(inv[i], i % 4 == 0 ? 1.0 : 0.0, 1e-12) << i;
}

TEST(Matrix, Mat3MultiplyIsRowMajor)
{
    Mat3 a = {1, 2, 0, 0, 1, 0, 0, 0, 1}, b = {1, 0, 0, 3, 1, 0, 0, 0, 1}, r;
    mat3_multiply(r, a, b);
    // The first element is 1 * 1 + 2 * 3 = 7. Read as column-major, the same arrays would give 1
    // there.
    const double expected[9] = {7, 2, 0, 3, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(r[i], expected[i]) << i;
}

TEST(Matrix, SingularMatrixIsLeftAloneWithAMessage)
{
    Mat3 zero = {};
    testing::internal::CaptureStdout();
    mat3_invert(zero);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n *** Determinant is zero! ***\n\n");
    // Dividing by the zero determinant would have left infinities or NaNs instead of zeros.
    for (double x : zero)
        EXPECT_EQ(x, 0.0);
}

TEST(Matrix, TransposeFrameAndTransform)
{
    Mat4 m, t;
    // Each element holds its own index, so any misplaced element is noticed.
    for (int i = 0; i < 16; ++i)
        m[i] = i;
    mat4_transpose(t, m);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t[4 * c + r], m[4 * r + c]);

    Vector u = {0, 1, 0}, v = {-1, 0, 0};
    mat4_from_frame(m, &u, &v);
    // The frame vectors fill the first two columns, and the third is their cross product, (0, 1,
    // 0) x (-1, 0, 0) = (0, 0, 1).
    const double expected[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], expected[i]) << i;

    // Elements 12 to 14, the fourth column, are the translation. The frame takes (1, 2, 3) to (-2,
    // 1, 3), and adding (10, 20, 30) gives (8, 21, 33).
    m[12] = 10;
    m[13] = 20;
    m[14] = 30;
    Vector p = {1, 2, 3}, q;
    transform_point_mat4(&q, m, &p);
    EXPECT_DOUBLE_EQ(q.x, 10 - 2);
    EXPECT_DOUBLE_EQ(q.y, 20 + 1);
    EXPECT_DOUBLE_EQ(q.z, 30 + 3);
}

// The rotation about a coordinate axis (given at any length) is the
// plane rotation of the other two axes, counter-clockwise seen from the
// axis' tip; products apply their right factor first.
TEST(Matrix, AxisRotationAndProduct)
{
    const Vector axes[3] = {{2, 0, 0}, {0, 0.5, 0}, {0, 0, 3}};
    for (int axis = 0; axis < 3; ++axis)
        for (double angle : {0.0, 0.3, M_PI / 2, -2.5}) {
            Mat4 got, want;
            EXPECT_EQ(mat4_rotation(got, angle, &axes[axis]), 1);
            axis_rotation(want, axis, angle);
            for (int i = 0; i < 16; ++i)
                EXPECT_NEAR(got[i], want[i], 1e-15) << "axis " << axis << " angle " << angle << " element " << i;
        }

    Mat4 m;
    Vector none = {0, 0, 0};
    // An axis of length zero has no direction: the result is 0 and the matrix is the identity, so
    // it can still be used.
    EXPECT_EQ(mat4_rotation(m, 1.0, &none), 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], i % 5 == 0 ? 1.0 : 0.0) << i;

    // A quarter turn about z, then a translation by (5, 0, 0): (1, 0, 0)
    // turns to (0, 1, 0) first and lands at (5, 1, 0).
    Mat4 turn, shift, both;
    axis_rotation(turn, 2, M_PI / 2);
    // A rotation by 0 serves as the identity to which the translation is added.
    axis_rotation(shift, 2, 0.0);
    shift[12] = 5;
    // The order of the factors matters: with turn and shift exchanged, the point would move to (6,
    // 0, 0) first and end at (0, 6, 0).
    mat4_multiply(both, shift, turn);
    Vector p = {1, 0, 0}, q;
    transform_point_mat4(&q, both, &p);
    EXPECT_NEAR(q.x, 5, 1e-15);
    EXPECT_NEAR(q.y, 1, 1e-15);
    EXPECT_NEAR(q.z, 0, 1e-15);
    mat4_multiply(turn, turn, turn);  // the output may be an input
    transform_point_mat4(&q, turn, &p);
    EXPECT_NEAR(q.x, -1, 1e-15);
    EXPECT_NEAR(q.y, 0, 1e-15);
}

TEST(Matrix, EulerAngles)
{
    Mat4 m;
    double rx, ry, rz;
    axis_rotation(m, 0, 0.0);
    euler_angles_from_matrix(&rx, &ry, &rz, m);
    EXPECT_EQ(rx, 0);
    EXPECT_EQ(ry, 0);
    EXPECT_EQ(rz, 0);

    // Each case turns about one axis only, so the other two angles must come out as 0. The angles
    // are in degrees, although the rotation takes radians.
    struct Case {
        int axis;
        double degrees;
    } cases[] = {{2, 90}, {2, -30}, {0, 40}, {1, 25}, {1, -60}};
    for (const Case &c : cases) {
        axis_rotation(m, c.axis, c.degrees * M_PI / 180);
        euler_angles_from_matrix(&rx, &ry, &rz, m);
        double got[3] = {rx, ry, rz};
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(got[a], a == c.axis ? c.degrees : 0.0, 1e-9) << c.axis << " " << c.degrees;
    }
    // Gimbal lock: m[2] exactly -1 is a quarter turn about y.
    for (int i = 0; i < 16; ++i)
        m[i] = 0;
    // The matrix is written out by hand because cos(M_PI / 2) is about 6e-17, not 0. At this angle
    // only a combination of the x and z turns is determined, so z is fixed at 0 and x takes the
    // rest.
    m[2] = -1;
    m[5] = 1;
    m[8] = 1;
    m[15] = 1;
    euler_angles_from_matrix(&rx, &ry, &rz, m);
    EXPECT_DOUBLE_EQ(ry, 90);
    EXPECT_EQ(rz, 0);
    EXPECT_DOUBLE_EQ(rx, 0);
}

TEST(Matrix, SphereThroughFourPoints)
{
    Vector centre_true = {1, -2, 0.5};
    double r_true = 2.5;
    Vector p[4];
    // The directions have unit length (0.6 * 0.6 + 0.8 * 0.8 = 1), so each point lies exactly 2.5
    // from the centre. They do not lie in one plane, which a unique sphere requires.
    const double dirs[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0.6, 0, 0.8}};
    for (int i = 0; i < 4; ++i)
        set_vector(&p[i], centre_true.x + r_true * dirs[i][0], centre_true.y + r_true * dirs[i][1],
                   centre_true.z + r_true * dirs[i][2]);
    Vector centre;
    double radius;
    sphere_through_four_points(&centre, &radius, p);
    EXPECT_NEAR(centre.x, 1, 1e-12);
    EXPECT_NEAR(centre.y, -2, 1e-12);
    EXPECT_NEAR(centre.z, 0.5, 1e-12);
    EXPECT_NEAR(radius, 2.5, 1e-12);

    // The corners of a square lie in one plane and on infinitely many spheres, so the equations
    // are singular. Only the message is checked here, not the centre or radius.
    Vector flat[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    testing::internal::CaptureStdout();
    sphere_through_four_points(&centre, &radius, flat);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Determinant is zero!"), std::string::npos);
}

TEST(Matrix, PrintMat4RowByRow)
{
    Mat4 m;
    // With the index as value, the column-major storage shows in the output: neighbours in a
    // printed row differ by 4.
    for (int i = 0; i < 16; ++i)
        m[i] = i;
    testing::internal::CaptureStdout();
    print_mat4(m);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "0.0000 4.0000 8.0000 12.0000 \n"
              "1.0000 5.0000 9.0000 13.0000 \n"
              "2.0000 6.0000 10.0000 14.0000 \n"
              "3.0000 7.0000 11.0000 15.0000 \n\n");
    // With four decimals this number takes 315 characters: a sign, 309 digits, the point and the
    // decimals. The size check below shows that it is not cut short.
    m[0] = -1.7e308;
    testing::internal::CaptureStdout();
    print_mat4(m);
    EXPECT_GT(testing::internal::GetCapturedStdout().size(), 300u);
}

TEST(Matrix, LineThroughPoints)
{
    double m, c;
    line_through_points(&m, &c, 1, 2, 3, 8);
    // The line is y = c - m * x, so m is the slope with its sign reversed: the slope through (1,
    // 2) and (3, 8) is 6 / 2 = 3, and c = 2 - 3 = -1.
    EXPECT_DOUBLE_EQ(m, -3);
    EXPECT_DOUBLE_EQ(c, -1);
    EXPECT_DOUBLE_EQ(c - m * 1, 2);
    EXPECT_DOUBLE_EQ(c - m * 3, 8);
}
