// The vector library: tolerances, perpendiculars and frames, planes,
// coordinate conversions, random directions and printing, checked against
// invariants (orthogonality, unit length, round trips) and hand-worked
// values.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "common/messages.h"
#include "common/random.h"
#include "model/link.h"
#include "model/vector.h"

namespace {

// The tolerance is absolute and applies to each component on its own. An eps of 0 asks for exact
// equality, which callers use where an output must be left untouched or is set to plain constants.
// The checks are non-fatal, so a failure still reports the remaining components.
void expect_vector_near(const Vector &v, double x, double y, double z, double eps = 1e-12)
{
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

// A spread of directions, including the axes and near-axis cases where the
// perpendicular routines switch between their two cross products.
std::vector<Vector> sample_directions()
{
    // The fixed entries are not all unit length: (0, 0, -3) has length 3. A caller that needs a
    // unit vector must normalize first.
    std::vector<Vector> out = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -3}, {1, 1, 1}, {1e-3, 0, 1}, {1, 0, 1}};
    // Seeding here makes the 50 random entries the same on each call, so a failing direction can
    // be reproduced. It also resets the generator shared with the caller.
    sRand(11);
    for (int i = 0; i < 50; ++i) {
        Vector v;
        random_box_vector(&v, 5.0);
        out.push_back(v);
    }
    return out;
}

}  // namespace

TEST(Vector, NormalizeLeavesZeroAloneAndScalesOthers)
{
    // dst starts with values that no normalization could give, so an untouched output can be told
    // from a written one.
    Vector dst = {7, 8, 9}, zero = {0, 0, 0}, v = {3, 0, 4};
    normalize_vector(&dst, &zero);
    // A zero vector has no direction. The exact comparison shows that dst keeps its old contents
    // instead of becoming zero or NaN.
    expect_vector_near(dst, 7, 8, 9, 0);
    normalize_vector(&dst, &v);
    expect_vector_near(dst, 0.6, 0, 0.8);
    // Input and output are the same vector here, so the length 5 has to be taken before any
    // component is overwritten: 3/5 and 4/5.
    normalize_vector_at(&v, &v, __LINE__, __FILE__);
    expect_vector_near(v, 0.6, 0, 0.8);
}

// The tolerance is 1e-5 per component, with the limit itself included. The first case shows that
// it is not a bound on length: (1e-5, -1e-5, 0) is about 1.41e-5 long and still counts as zero.
TEST(Vector, ToleranceTests)
{
    struct Case {
        Vector v;
        int zero;
    } cases[] = {
        {{1e-5, -1e-5, 0}, 1}, {{1.1e-5, 0, 0}, 0}, {{0, 0, -1.1e-5}, 0}, {{0, 0, 0}, 1}};
    for (const Case &c : cases) {
        EXPECT_EQ(is_zero_vector(&c.v), c.zero) << c.v.x << " " << c.v.y << " " << c.v.z;
        Vector origin = {0, 0, 0};
        // Nearness to the origin must agree with the zero test, and must not depend on the order
        // of the arguments.
        EXPECT_EQ(near_vector(&c.v, &origin), c.zero);
        EXPECT_EQ(near_vector(&origin, &c.v), c.zero);
    }
    // b is a copy of a, yet the two must compare unequal, because NaN is not equal even to itself.
    // A bytewise comparison would fail this check.
    Vector a = {1, NAN, 2}, b = a, c = {1, 2, 3}, d = c;
    EXPECT_EQ(equal_vector(&a, &b), 0);
    EXPECT_EQ(equal_vector(&c, &d), 1);
    // The next double after 3 is the smallest possible change, so this shows that equal_vector has
    // no tolerance, unlike near_vector.
    d.z = std::nextafter(3.0, 4.0);
    EXPECT_EQ(equal_vector(&c, &d), 0);

    // Opposite directions count as parallel, and so does a zero vector with anything. In the last
    // two cases the cross product is (0, 0, 1e-4) and then (0, 0, 1e-6), so the limit lies between
    // those sizes.
    EXPECT_TRUE(parallel_vector_coords(1, 2, 3, -2, -4, -6));
    EXPECT_TRUE(parallel_vector_coords(1, 2, 3, 0, 0, 0));
    EXPECT_FALSE(parallel_vector_coords(1, 0, 0, 1, 1e-4, 0));
    EXPECT_TRUE(parallel_vector_coords(1, 0, 0, 1, 1e-6, 0));
}

TEST(Vector, ArithmeticAndCross)
{
    Vector a = {1, 2, 3}, b = {4, -5, 6}, r;
    add_vector(&r, &a, &b);
    expect_vector_near(r, 5, -3, 9);
    sub_vector(&r, &a, &b);
    expect_vector_near(r, -3, 7, -3);
    mult_vector(&r, &a, -2);
    expect_vector_near(r, -2, -4, -6);
    // The weight belongs to the second vector: 1 + 0.25 * 3 = 1.75, 2 - 0.25 * 7 = 0.25 and 3 +
    // 0.25 * 3 = 3.75.
    lerp_vector(&r, &a, &b, 0.25);
    expect_vector_near(r, 1.75, 0.25, 3.75);
    midpoint_vector(&r, &a, &b);
    expect_vector_near(r, 2.5, -1.5, 4.5);
    max_vector(&r, &a, &b);
    expect_vector_near(r, 4, 2, 6);
    min_vector(&r, &a, &b);
    expect_vector_near(r, 1, -5, 3);
    abs_vector(&r, &b);
    expect_vector_near(r, 4, 5, 6);
    // Worked by hand: 2*6 - 3*(-5) = 27, 3*4 - 1*6 = 6, 1*(-5) - 2*4 = -13. The two dot products
    // below need r to keep this value.
    cross_vector(&r, &a, &b);
    expect_vector_near(r, 27, 6, -13);
    EXPECT_DOUBLE_EQ(dot_vector(&r, &a), 0.0);
    EXPECT_DOUBLE_EQ(dot_vector(&r, &b), 0.0);
    EXPECT_DOUBLE_EQ(distance2_vector(&a, &b), 9 + 49 + 9);
    EXPECT_DOUBLE_EQ(distance_vector(&a, &b), sqrt(67.0));
    // From here on a is changed in place, so a check that uses its original value belongs above
    // this line.
    negate_vector_in_place(&a);
    expect_vector_near(a, -1, -2, -3);
    add_to_vector(&a, 1, 1, 1);
    expect_vector_near(a, 0, -1, -2);
}

TEST(Vector, IntegerAndSingleTriples)
{
    // The exact midpoints are 1.5 and -1.5. They become 2 and -2, so halves go away from zero on
    // both sides.
    IVector a = {1, 1, -1}, b = {2, 2, -2}, m;
    midpoint_ivector(&m, &a, &b);
    EXPECT_EQ(m.x, 2);
    EXPECT_EQ(m.y, 2);
    EXPECT_EQ(m.z, -2);
    // Adding the x values gives 4294967294, which does not fit in 32 bits. The midpoint must still
    // come out as 2147483647, and the z pair 0 and 1 rounds its half up to 1.
    IVector big = {2147483647, -2147483647, 0}, big2 = {2147483647, -2147483647, 1};
    midpoint_ivector(&m, &big, &big2);
    EXPECT_EQ(m.x, 2147483647);
    EXPECT_EQ(m.y, -2147483647);
    EXPECT_EQ(m.z, 1);

    // These inputs tell the rounding rules apart: rounding halves to even would give 2 and -2, and
    // truncation would too, where 3 and -3 are expected.
    Vector half = {2.5, -2.5, 0.49}, r;
    IVector rounded;
    round_vector_to_ivector(&rounded, &half);
    EXPECT_EQ(rounded.x, 3);
    EXPECT_EQ(rounded.y, -3);
    EXPECT_EQ(rounded.z, 0);
    // With a floating point output the half is kept, where the integer midpoint of the same pair
    // gave 2.
    midpoint_ivector_to_vector(&r, &a, &b);
    expect_vector_near(r, 1.5, 1.5, -1.5);
    sub_ivector_from_vector(&r, &half, &a);
    expect_vector_near(r, 1.5, -3.5, 1.49);

    scale_ivector(&m, &a, -3);
    EXPECT_TRUE((m.x == -3 && m.y == -3 && m.z == 3));
    // m becomes b - a = (1, 1, -1), and adding a must bring back b. The second call has m as both
    // input and output, so it also covers aliasing.
    sub_ivector(&m, &b, &a);
    add_ivector(&m, &m, &a);
    EXPECT_EQ(equal_ivector(&m, &b), 1);
    EXPECT_EQ(equal_ivector(&m, &a), 0);

    FVector f;
    // 0.1 and -0.2 have no exact float form, so the round trip returns the nearest float widened
    // to double, while 3.0 survives unchanged. The comparisons are exact, because narrowing is the
    // one place where precision may be lost.
    Vector tenth = {0.1, -0.2, 3.0};
    vector_to_fvector(&f, &tenth);
    fvector_to_vector(&r, &f);
    EXPECT_EQ(r.x, (double)0.1f);
    EXPECT_EQ(r.y, (double)-0.2f);
    EXPECT_EQ(r.z, 3.0);
}

TEST(Vector, PerpendicularsAreOrthogonal)
{
    Vector p, z = {0, 0, 1}, x = {1, 0, 0};
    // The two results show which axis was used: (0, 0, 1) crossed with x gives (0, 1, 0), and (1,
    // 0, 0) crossed with z gives (0, -1, 0). Swapping the operands would flip the signs.
    perpendicular_vector(&p, &z);
    expect_vector_near(p, 0, 1, 0);
    perpendicular_vector(&p, &x);
    expect_vector_near(p, 0, -1, 0);
    // Aliasing the output with the input is safe.
    Vector v = {0, 0, 1};
    perpendicular_vector(&v, &v);
    expect_vector_near(v, 0, 1, 0);

    // perpendicular_vector_z crosses with x only when z^2 > 2000 (x^2 + y^2).
    Vector steep = {1, 0, 50}, shallow = {1, 0, 40};
    perpendicular_vector_z(&p, &steep);
    expect_vector_near(p, 0, 50, 0);
    perpendicular_vector_z(&p, &shallow);
    expect_vector_near(p, 0, -1, 0);

    for (const Vector &d : sample_directions()) {
        perpendicular_vector(&p, &d);
        EXPECT_NEAR(dot_vector(&p, &d), 0.0, 1e-12);
        // Crossing with a unit axis gives the length of d times the sine of the angle between
        // them. More than half therefore means that the axis is over 30 degrees away from the line
        // of d, which keeps the result well conditioned.
        EXPECT_GT(length_vector(&p), 0.5 * length_vector(&d));  // never the near-parallel axis
    }
}

TEST(Vector, FramesAroundAVectorAreOrthonormalAndRightHanded)
{
    for (const Vector &d : sample_directions()) {
        Frame f;
        // The samples have various lengths, and a frame can only pass the orthonormal test if its
        // w is a unit vector.
        normalize_vector(&f.w, &d);
        frame_around_vector(&f.u, &f.v, &f.w);
        EXPECT_EQ(frame_is_orthonormal(&f.u, &f.v, &f.w), 1);
        // A left-handed frame would give minus w here, so this fixes the handedness as well as the
        // right angles.
        Vector uxv;
        cross_vector(&uxv, &f.u, &f.v);
        EXPECT_TRUE(near_vector(&uxv, &f.w));

        frame_from_w(&f);
        EXPECT_EQ(frame_is_orthonormal(&f.u, &f.v, &f.w), 1);

        Frame turned = f;
        // A quarter turn must carry u onto the old v. This fixes the sense of rotation, since
        // turning the other way would give minus v.
        rotate_frame(&turned, M_PI / 2);
        EXPECT_TRUE(near_vector(&turned.u, &f.v));
        EXPECT_EQ(frame_is_orthonormal(&turned.u, &turned.v, &turned.w), 1);

        // c holds components along u, v and w. Going to world coordinates and back returns them
        // because the axes are orthonormal; with a skewed frame, plain dot products would not undo
        // the sum.
        Vector c = {0.3, -1.2, 2.5}, world, back;
        vector_from_frame(&world, &c, &f.u, &f.v, &f.w);
        vector_to_frame(&back, &world, &f.u, &f.v, &f.w);
        expect_vector_near(back, 0.3, -1.2, 2.5, 1e-12);
    }
    // The two failures are kept apart: v is perpendicular but 1e-4 too long, while skew is
    // normalized and fails only through its dot product of about 0.01 with u.
    Vector u = {1, 0, 0}, v = {0, 1.0001, 0}, w = {0, 0, 1};
    EXPECT_EQ(frame_is_orthonormal(&u, &v, &w), 0);
    Vector skew = {0.01, 1, 0};
    normalize_vector(&skew, &skew);
    EXPECT_EQ(frame_is_orthonormal(&u, &skew, &w), 0);
}

TEST(Vector, StandardFramePrintsItsFirstComponent)
{
    // The nines make any component that is left unset show up in the checks on the copy, so both
    // the setter and copy_frame are covered through g.
    Frame f = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}}, g;
    testing::internal::CaptureStdout();
    set_frame_standard(&f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "u [0] is 1.000000\n");
    copy_frame(&g, &f);
    EXPECT_EQ(frame_is_orthonormal(&g.u, &g.v, &g.w), 1);
    expect_vector_near(g.w, 0, 0, 1, 0);
}

TEST(Vector, PerpendicularAtAngle)
{
    // With perpendicular unit vectors a and b, angle 0 gives b and a quarter turn gives b cross a
    // = (0, 0, -1). The angle 1.1 has no hand-worked value, so only the right angle to a and the
    // unit length are checked.
    Vector a = {1, 0, 0}, b = {0, 1, 0}, r;
    perpendicular_at_angle(&r, &a, &b, 0.0);
    expect_vector_near(r, 0, 1, 0);
    perpendicular_at_angle(&r, &a, &b, M_PI / 2);
    expect_vector_near(r, 0, 0, -1);
    perpendicular_at_angle(&r, &a, &b, 1.1);
    EXPECT_NEAR(dot_vector(&r, &a), 0.0, 1e-12);
    EXPECT_NEAR(length_vector(&r), 1.0, 1e-12);
}

TEST(Vector, PlanesThroughThreePoints)
{
    Vector a = {1, 0, 0}, b = {0, 1, 0}, c = {0, 0, 1}, n;
    double plane[4];
    // (b - a) cross (c - a) = (-1, 1, 0) cross (-1, 0, 1) = (1, 1, 1), and putting a into the
    // equation gives the constant -1. The coefficients are not scaled to a unit normal.
    plane_from_three_points(plane, &a, &b, &c);
    EXPECT_DOUBLE_EQ(plane[0], 1);
    EXPECT_DOUBLE_EQ(plane[1], 1);
    EXPECT_DOUBLE_EQ(plane[2], 1);
    EXPECT_DOUBLE_EQ(plane[3], -1);

    Vector p = {2.5, -1, 0.3}, q = {-3, 4, 7}, s = {0.1, 0.2, -5};
    plane_from_three_points(plane, &p, &q, &s);
    // Each defining point must satisfy the equation. The coefficients here run to about 45 in
    // size, hence a looser tolerance than the 1e-12 used for unit vectors.
    for (const Vector *pt : {&p, &q, &s})
        EXPECT_NEAR(plane[0] * pt->x + plane[1] * pt->y + plane[2] * pt->z + plane[3], 0.0, 1e-9);
    plane_normal(&n, &p, &q, &s);
    EXPECT_NEAR(length_vector(&n), 1.0, 1e-12);
    // A zero cross product shows that plane_normal and the coefficients lie on one line; it does
    // not check that they point the same way.
    Vector coefficients = {plane[0], plane[1], plane[2]};
    Vector k;
    cross_vector(&k, &n, &coefficients);
    EXPECT_NEAR(length_vector(&k), 0.0, 1e-9);

    // The plane expression gives 2 for above, -1 for below and 0 for a, so only a strictly
    // positive value counts.
    Vector above = {1, 1, 1}, below = {0, 0, 0};
    EXPECT_TRUE(plane_side(&above, 1, 1, 1, -1));
    EXPECT_FALSE(plane_side(&below, 1, 1, 1, -1));
    EXPECT_FALSE(plane_side(&a, 1, 1, 1, -1));  // on the plane

    Vector degenerate;
    // Two of the points coincide, so no plane is defined. The normal must be exactly zero, not NaN
    // from a division by zero length.
    plane_normal(&degenerate, &a, &a, &b);
    expect_vector_near(degenerate, 0, 0, 0, 0);
}

TEST(Vector, BoxesOverlapWithSlack)
{
    Vector minA = {0, 0, 0}, maxA = {1, 1, 1};
    // Along x the gap is 1e-5 in the first case and 1e-4 in the second, which brackets the slack.
    // The third box matches in x and y but lies clear below in z, so separation on one axis is
    // enough. The last two have one box inside the other.
    struct Case {
        Vector minB, maxB;
        bool overlap;
    } cases[] = {
        {{1.00001, 0, 0}, {2, 1, 1}, true},   // within the slack
        {{1.0001, 0, 0}, {2, 1, 1}, false},
        {{0, 0, -2}, {1, 1, -1.00002}, false},
        {{0.2, 0.2, 0.2}, {0.3, 0.3, 0.3}, true},
        {{-5, -5, -5}, {5, 5, 5}, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(boxes_overlap(&minA, &maxA, &c.minB, &c.maxB), c.overlap);
        // Swapping the boxes must not change the answer, and it puts the gap on the other side of
        // the comparison.
        EXPECT_EQ(boxes_overlap(&c.minB, &c.maxB, &minA, &maxA), c.overlap);
    }
}

// The segment runs along +x, so left is +y, and 0.5 is the reach to each side. Being open at a and
// closed at b means that a point shared by two segments laid end to end belongs to the first one
// only.
TEST(Vector, PointInSegmentStrip)
{
    Vector a = {0, 0, 0}, b = {2, 0, 0};
    struct Case {
        double x, y;
        int inside;
    } cases[] = {
        {0, 0, 0},      // open at a
        {2, 0, 1},      // closed at b
        {1, 0.5, 0},    // open on the left edge
        {1, -0.5, 1},   // closed on the right edge
        {1, 0.49, 1},  {1, -0.51, 0}, {3, 0, 0}, {-1, 0, 0},
    };
    for (const Case &c : cases) {
        // z is 7 while the segment lies at 0, so the test fails if height enters into the
        // decision.
        Vector p = {c.x, c.y, 7};
        EXPECT_EQ(point_in_segment_strip_xy(&a, &b, &p, 0.5), c.inside) << c.x << ", " << c.y;
    }
}

TEST(Vector, Conversions)
{
    Vector v = {1, 2, 3}, r;
    rotate_2d(&r, &v, M_PI / 2);
    expect_vector_near(r, -2, 1, 3);
    // The same turn in place: the new y needs the old x, so writing x too early would spoil the
    // result.
    rotate_2d(&v, &v, M_PI / 2);
    expect_vector_near(v, -2, 1, 3);

    double rad, theta, phi, z;
    // Only the round trip is compared, not the angles themselves, since on the z axis more than
    // one choice of angle describes the same point.
    for (const Vector &d : sample_directions()) {
        vector_to_spherical(&d, &rad, &theta, &phi);
        spherical_to_vector(&r, rad, theta, phi);
        expect_vector_near(r, d.x, d.y, d.z, 1e-12);
        vector_to_cylindrical(&d, &rad, &theta, &z);
        cylindrical_to_vector(&r, rad, theta, z);
        expect_vector_near(r, d.x, d.y, d.z, 1e-12);
    }
    // At the origin the angles have no meaning, and dividing by the radius would give NaN, so
    // plain zeros are required.
    Vector zero = {0, 0, 0}, up = {0, 0, 2};
    vector_to_spherical(&zero, &rad, &theta, &phi);
    EXPECT_EQ(rad, 0);
    EXPECT_EQ(theta, 0);
    EXPECT_EQ(phi, 0);
    vector_to_spherical(&up, &rad, &theta, &phi);
    EXPECT_EQ(rad, 2);
    EXPECT_EQ(theta, 0);
}

TEST(Vector, BeadInterpolate)
{
    // A closed ring of five beads on the x axis, in arrays of the test's own.
    Vector positions[6 + BEAD_ARRAY_SLACK] = {};
    int32_t next[6 + BEAD_ARRAY_SLACK] = {};
    for (int i = 0; i < 5; ++i) {
        // Bead i sits at (i, 2i, 0), so on the edges between neighbours the interpolated x equals
        // the requested bead number.
        positions[i] = {(double)i, 2.0 * i, 0};
        next[i] = (i + 1) % 5;
    }
    // Slot 5 belongs to no ring. Linked to itself, it cannot lead into beads 0 to 4.
    next[5] = 5;
    // The bead tables are globals, and they are about to point at local arrays. They must be put
    // back before the test returns, or they would dangle; the checks in between are non-fatal, so
    // the restoring lines are reached.
    Vector *saved_positions = bead_positions;
    int32_t *saved_next = bead_next;
    int saved_capacity = bead_capacity;
    bead_positions = positions;
    bead_next = next;
    bead_capacity = 5;

    Vector r = {9, 9, 9};
    // A quarter of the way from (3, 6) to (4, 8) is (3.25, 6.5). The 4.5 case below lies halfway
    // between (4, 8) and (0, 0), which gives (2, 4).
    EXPECT_NE(bead_interpolate(&r, 3.25), 0);
    expect_vector_near(r, 3.25, 6.5, 0);
    EXPECT_NE(bead_interpolate(&r, 4.5), 0);  // the closing edge 4 -> 0
    expect_vector_near(r, 2.0, 4.0, 0);

    // Clearing the buffer keeps a message from an earlier test from satisfying the comparisons
    // below.
    message_buffer[0] = 0;
    testing::internal::CaptureStdout();
    // -0.5 is rounded down to -1. Truncating toward zero would give bead 0 and let the number
    // through.
    EXPECT_EQ(bead_interpolate(&r, -0.5), 0);
    EXPECT_STREQ(message_buffer, "!bad bead number of -1");
    EXPECT_EQ(bead_interpolate(&r, 6.0), 0);
    EXPECT_STREQ(message_buffer, "!bad bead number of 6");
    // Neither NaN nor 1e300 has an int value, and converting such a double is undefined in C++, so
    // the refusal cannot rest on the converted number.
    EXPECT_EQ(bead_interpolate(&r, NAN), 0);
    EXPECT_EQ(bead_interpolate(&r, 1e300), 0);
    next[2] = 99;  // a broken ring is refused, not followed
    EXPECT_EQ(bead_interpolate(&r, 2.5), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // never printed

    bead_positions = saved_positions;
    bead_next = saved_next;
    bead_capacity = saved_capacity;
}

TEST(Vector, RandomDirections)
{
    sRand(3);
    for (int i = 0; i < 200; ++i) {
        Vector u, v, w, d;
        random_unit_vector(&d);
        EXPECT_NEAR(length_vector(&d), 1.0, 1e-12);
        random_cone_vector(&d, M_PI / 3);  // cap of half-angle 30 degrees
        EXPECT_NEAR(length_vector(&d), 1.0, 1e-12);
        // The cone is centred on +z, so its edge lies at z = cos 30 degrees, about 0.866. The
        // small allowance is for rounding at the edge.
        EXPECT_GE(d.z, cos(M_PI / 6) - 1e-12);
        random_box_vector(&d, 0.5);
        EXPECT_LE(fabs(d.x), 0.5);
        EXPECT_LE(fabs(d.y), 0.5);
        EXPECT_LE(fabs(d.z), 0.5);
        random_frame(&u, &v, &w);
        EXPECT_EQ(frame_is_orthonormal(&u, &v, &w), 1);
    }
    // Every draw of random_unit_vector takes three steps per attempt, so
    // the same seed gives the same direction.
    Vector first, again;
    sRand(8);
    random_unit_vector(&first);
    sRand(8);
    random_unit_vector(&again);
    EXPECT_EQ(equal_vector(&first, &again), 1);
}

TEST(Vector, IcosahedronNormalsAreUnitAndOpposite)
{
    for (int k = 0; k < ICOSAHEDRON_FACES; ++k) {
        // The tolerance leaves room for table entries rounded to about six decimals.
        EXPECT_NEAR(length_vector(&icosahedron_face_normals[k]), 1.0, 2e-6) << k;
        Vector sum;
        // Face k is opposite face 19 - k, such as 0 with 19 and 9 with 10. The 19 assumes twenty
        // faces and must follow any change of ICOSAHEDRON_FACES.
        add_vector(&sum, &icosahedron_face_normals[k], &icosahedron_face_normals[19 - k]);
        EXPECT_NEAR(length_vector(&sum), 0.0, 3e-6) << k;
    }
}

TEST(Vector, DirectionHistogram)
{
    testing::internal::CaptureStdout();
    // No draws is a valid request: the full table is still printed, with a zero for each face and
    // a zero total.
    random_direction_histogram(0);
    std::string zero = testing::internal::GetCapturedStdout();
    std::string expected;
    for (int k = 0; k < 20; ++k) {
        char line[16];
        snprintf(line, sizeof line, "%2d: 0\n", k);
        expected += line;
    }
    expected += "   ----------\n   0\n";
    EXPECT_EQ(zero, expected);

    // With a fixed seed the counts repeat from run to run, so the bounds below cannot fail by
    // chance now and then.
    sRand(1);
    testing::internal::CaptureStdout();
    random_direction_histogram(RANDOM_HISTOGRAM_DRAWS);
    std::string thousand = testing::internal::GetCapturedStdout();
    EXPECT_NE(thousand.find("   ----------\n   1000\n"), std::string::npos);
    // Uniform directions: each face expects 50 draws.
    for (int k = 0; k < 20; ++k) {
        char key[8];
        snprintf(key, sizeof key, "%2d: ", k);
        size_t at = thousand.find(key);
        // This has to be fatal: with no match, the pointer worked out on the next line would lie
        // outside the string.
        ASSERT_NE(at, std::string::npos);
        // The key is four characters long, two for the number plus a colon and a space, so the
        // count starts at offset 4.
        int count = atoi(thousand.c_str() + at + 4);
        // For 1000 draws at a chance of 1/20 the standard deviation is about 6.9, so both bounds
        // lie more than four deviations from 50.
        EXPECT_GT(count, 20) << k;
        EXPECT_LT(count, 90) << k;
    }
}

TEST(Vector, Printing)
{
    Vector v = {3, 0, 4}, u = {1, 0, 0}, w = {0, 0, 1}, y = {0, 1, 0};
    testing::internal::CaptureStdout();
    // None of these three calls ends its line, so their outputs run together in the expected text.
    // The labelled form uses five decimals and no brackets.
    print_vector(&v);
    print_vector_length(&v);
    print_vector_labelled("at ", &v);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "(3.000000, 0.000000, 4.000000)(3.000000, 0.000000, 4.000000), len = 5.000000at 3.00000, 0.00000, "
              "4.00000");
    testing::internal::CaptureStdout();
    print_frame(&u, &y, &w);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "u = (1.000000, 0.000000, 0.000000) of length 1.000000\n"
              "v = (0.000000, 1.000000, 0.000000) of length 1.000000\n"
              "w = (0.000000, 0.000000, 1.000000) of length 1.000000\n"
              "mag (u X v) = 1.000000, mag (v X w) = 1.000000, mag (w X u) = 1.000000\n");
    FILE *f = tmpfile();
    ASSERT_NE(f, nullptr);
    fprint_vector(f, &v);
    // The same stream is written and then read, and C requires a repositioning call between the
    // two.
    rewind(f);
    char text[64] = {};
    ASSERT_NE(fgets(text, sizeof text, f), nullptr);
    EXPECT_STREQ(text, " 3.000000 0.000000 4.000000 ");
    fclose(f);
}

namespace {

// Runs test_rays in a scratch folder holding the two given files.
std::string run_test_rays(const char *triad, const char *rays)
{
    // This must be a writable array, since mkdtemp replaces the X characters in place with the
    // name it picks.
    char folder[] = "/tmp/qv_rays_XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    std::string here = std::string(folder);
    char old[4096];
    EXPECT_NE(getcwd(old, sizeof old), nullptr);
    EXPECT_EQ(chdir(folder), 0);
    if (triad) {
        FILE *f = fopen("rtriad.k", "w");
        fputs(triad, f);
        fclose(f);
    }
    if (rays) {
        FILE *f = fopen("rays.dat", "w");
        fputs(rays, f);
        fclose(f);
    }
    testing::internal::CaptureStdout();
    test_rays();
    std::string out = testing::internal::GetCapturedStdout();
    // The old directory is restored before the folder is deleted, so the process is not left
    // inside a directory that no longer exists.
    EXPECT_EQ(chdir(old), 0);
    std::filesystem::remove_all(here);
    return out;
}

// A title line, then three vectors with two blank lines between them. The third is deliberately
// not a unit vector, so the printed numbers show that the values are passed on as read.
const char *TRIAD = "triad\n1 0 0\n\n\n0 1 0\n\n\n0 0.5 1\n";

}  // namespace

TEST(Vector, TestRaysReadsTheTriadAndTheRayLetter)
{
    std::string out = run_test_rays(TRIAD, "n 1 0 0\n");
    EXPECT_NE(out.find("rotated triad: (1.000000, 0.000000, 0.000000), (0.000000, 1.000000, 0.000000), "
                       "(0.000000, 0.500000, 1.000000)\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("normal crossing\n"), std::string::npos);

    out = run_test_rays(TRIAD, "i 0 0 1\n");
    EXPECT_NE(out.find("isolated clasp\n"), std::string::npos);

    out = run_test_rays(TRIAD, "q 0 0 1\n");
    EXPECT_NE(out.find(" *** error!!!\n"), std::string::npos);

    // Two lines are too few for a triad. The missing crossing line shows that the rays are not
    // processed after that failure.
    out = run_test_rays("only\ntwo lines\n", "n 1 0 0\n");
    EXPECT_NE(out.find("can't read the rotated triad"), std::string::npos);
    EXPECT_EQ(out.find("normal crossing"), std::string::npos);

    // With the triad present but no rays file, the triad is not printed either.
    out = run_test_rays(TRIAD, nullptr);
    EXPECT_NE(out.find("can't open file `rays.dat'"), std::string::npos);
    EXPECT_EQ(out.find("rotated triad"), std::string::npos);
}
