// Segment geometry against hand-worked cases and against an independent
// oracle: the minimum of the squared distance over the parameter square is
// either the interior critical point or one of the four end-point-to-segment
// distances.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "command/command.h"
#include "common/random.h"
#include "model/segment.h"

namespace {

void expect_vector_near(const Vector &v, double x, double y, double z, double eps = 1e-9)
{
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

double oracle_point_segment(const Vector &p, const Vector &a, const Vector &b)
{
    double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    double L2 = dx * dx + dy * dy + dz * dz;
    double u = L2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy + (p.z - a.z) * dz) / L2 : 0;
    u = u < 0 ? 0 : (u > 1 ? 1 : u);
    double qx = a.x + u * dx - p.x, qy = a.y + u * dy - p.y, qz = a.z + u * dz - p.z;
    return sqrt(qx * qx + qy * qy + qz * qz);
}

double oracle_segment_segment(const Vector &a0, const Vector &a1, const Vector &b0, const Vector &b1)
{
    double best = std::min(std::min(oracle_point_segment(a0, b0, b1), oracle_point_segment(a1, b0, b1)),
                           std::min(oracle_point_segment(b0, a0, a1), oracle_point_segment(b1, a0, a1)));
    // Interior critical point of |a0 + s A - b0 - t B|^2 for s, t in (0, 1).
    double A[3] = {a1.x - a0.x, a1.y - a0.y, a1.z - a0.z}, B[3] = {b1.x - b0.x, b1.y - b0.y, b1.z - b0.z};
    double R[3] = {a0.x - b0.x, a0.y - b0.y, a0.z - b0.z};
    double aa = 0, ab = 0, bb = 0, ar = 0, br = 0;
    for (int i = 0; i < 3; ++i) {
        aa += A[i] * A[i];
        ab += A[i] * B[i];
        bb += B[i] * B[i];
        ar += A[i] * R[i];
        br += B[i] * R[i];
    }
    double det = aa * bb - ab * ab;
    if (det > 1e-12 * aa * bb) {
        double s = (ab * br - bb * ar) / det, t = (aa * br - ab * ar) / det;
        if (s > 0 && s < 1 && t > 0 && t < 1) {
            double d2 = 0;
            for (int i = 0; i < 3; ++i) {
                double d = R[i] + s * A[i] - t * B[i];
                d2 += d * d;
            }
            best = std::min(best, sqrt(d2));
        }
    }
    return best;
}

// How far p lies from segment a-b (0 when it is on it).
double off_segment(const Vector &p, const Vector &a, const Vector &b) { return oracle_point_segment(p, a, b); }

}  // namespace

TEST(Segment, HandWorkedDistances)
{
    struct Case {
        Vector a0, a1, b0, b1;
        double distance;
        Vector pa, pb;
    } cases[] = {
        // crossing perpendicular segments
        {{0, 0, 0}, {2, 0, 0}, {1, -1, 1}, {1, 1, 1}, 1.0, {1, 0, 0}, {1, 0, 1}},
        // parallel side by side: the parallel branch
        {{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {2, 1, 0}, 1.0, {0.5, 0, 0}, {0.5, 1, 0}},
        // closest line points outside the first segment: the corner pair
        {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}, sqrt(2.0), {1, 0, 0}, {2, 1, 0}},
        // skew, closest points on an end of one and inside the other
        {{0, 0, 0}, {1, 0, 0}, {3, -1, 2}, {3, 1, 2}, sqrt(8.0), {1, 0, 0}, {3, 0, 2}},
        // touching at an end
        {{0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {2, 0, 5}, 0.0, {1, 1, 1}, {1, 1, 1}},
    };
    for (const Case &c : cases) {
        Vector pa, pb;
        double d = seg_seg_distance(&c.a0, &c.a1, &c.b0, &c.b1, &pa, &pb);
        EXPECT_NEAR(d, c.distance, 1e-9);
        expect_vector_near(pa, c.pa.x, c.pa.y, c.pa.z);
        expect_vector_near(pb, c.pb.x, c.pb.y, c.pb.z);
        // The same pair the other way round.
        d = seg_seg_distance(&c.b0, &c.b1, &c.a0, &c.a1, &pb, &pa);
        EXPECT_NEAR(d, c.distance, 1e-9);
    }
}

TEST(Segment, DegenerateSegments)
{
    Vector a0 = {1, 1, 0}, a1 = {1, 1, 5e-6}, b0 = {0, 0, 0}, b1 = {4, 0, 0}, pa, pb;
    double d = seg_seg_distance(&a0, &a1, &b0, &b1, &pa, &pb);
    EXPECT_NEAR(d, 1.0, 1e-12);
    expect_vector_near(pa, 1, 1, 0, 0);
    expect_vector_near(pb, 1, 0, 0);

    // A short second segment: the distance from its first end to the first.
    d = seg_seg_distance(&b0, &b1, &a0, &a1, &pa, &pb);
    EXPECT_NEAR(d, 1.0, 1e-12);
    expect_vector_near(pa, 1, 0, 0);
    expect_vector_near(pb, 1, 1, 0, 0);

    // Both points.
    Vector p = {0, 3, 4};
    d = seg_seg_distance(&a0, &a0, &p, &p, &pa, &pb);
    EXPECT_NEAR(d, sqrt(1 + 4 + 16.0), 1e-12);

    Vector q;
    EXPECT_NEAR(closest_point_on_segment(&q, &p, &a0, &a0), sqrt(21.0), 1e-12);
    expect_vector_near(q, 1, 1, 0, 0);
    EXPECT_NEAR(point_seg_distance(&p, &b0, &b1), 5.0, 1e-12);
}

TEST(Segment, ClosestPointOnSegmentClampsToTheEnds)
{
    Vector a = {0, 0, 0}, b = {2, 0, 0}, q;
    struct Case {
        Vector p, q;
        double d;
    } cases[] = {{{-1, 1, 0}, {0, 0, 0}, sqrt(2.0)}, {{3, 0, 1}, {2, 0, 0}, sqrt(2.0)}, {{0.5, 2, 0}, {0.5, 0, 0}, 2}};
    for (const Case &c : cases) {
        EXPECT_NEAR(closest_point_on_segment(&q, &c.p, &a, &b), c.d, 1e-12);
        expect_vector_near(q, c.q.x, c.q.y, c.q.z, 1e-12);
    }
    Vector p = {1, 5, 0};
    closest_point_on_segment(&p, &p, &a, &b);  // output aliasing the point
    expect_vector_near(p, 1, 0, 0, 1e-12);
}

TEST(Segment, CollinearSegmentsGetTheirExactGapSilently)
{
    struct Case {
        Vector a0, a1, b0, b1;
        double gap;
    } cases[] = {
        {{0, 0, 0}, {2, 0, 0}, {3, 0, 0}, {5, 0, 0}, 1.0},   // apart on one line
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 1.0},   // lattice edges 0-1 and 2-3
        {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, 0.0},   // overlapping
        {{0, 0, 0}, {0, 0, 1}, {0, 0, 3}, {0, 0, 2}, 1.0},   // reversed second segment
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0.0},   // the same edge
    };
    for (const Case &c : cases) {
        Vector pa, pb;
        testing::internal::CaptureStdout();
        double d = seg_seg_distance(&c.a0, &c.a1, &c.b0, &c.b1, &pa, &pb);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, "");
        EXPECT_NEAR(d, c.gap, 1e-12);
        EXPECT_NEAR(distance_vector(&pa, &pb), d, 1e-12);
        EXPECT_NEAR(point_seg_distance(&pa, &c.a0, &c.a1), 0.0, 1e-12);
        EXPECT_NEAR(point_seg_distance(&pb, &c.b0, &c.b1), 0.0, 1e-12);
    }
}

TEST(Segment, SampledSearch)
{
    Vector a0 = {0, 0, 0}, a1 = {1, 0, 0}, b0 = {0.5, -1, 1}, b1 = {0.5, 1, 1}, pa, pb;
    double d = seg_seg_distance_sampled(&a0, &a1, &b0, &b1, &pa, &pb, 4);
    EXPECT_NEAR(d, 1.0, 1e-12);
    expect_vector_near(pa, 0.5, 0, 0);
    expect_vector_near(pb, 0.5, 0, 1);
    // No steps, or a zero-length segment: the first ends.
    EXPECT_NEAR(seg_seg_distance_sampled(&a0, &a1, &b0, &b1, &pa, &pb, 0), distance_vector(&a0, &b0), 1e-12);
    EXPECT_NEAR(seg_seg_distance_sampled(&a0, &a0, &b0, &b1, &pa, &pb, 30), distance_vector(&a0, &b0), 1e-12);
    expect_vector_near(pa, 0, 0, 0, 0);
    expect_vector_near(pb, 0.5, -1, 1, 0);
}

TEST(Segment, AgreesWithTheOracleOnRandomPairs)
{
    sRand(21);
    int checked = 0;
    for (int i = 0; i < 4000; ++i) {
        Vector a0, a1, b0, b1, pa, pb;
        random_box_vector(&a0, 1);
        random_box_vector(&a1, 1);
        random_box_vector(&b0, 1);
        random_box_vector(&b1, 1);
        if (i % 4 == 1) {
            // Short segments near each other, as in a relaxed link.
            mult_vector(&a1, &a1, 0.05);
            add_vector(&a1, &a1, &a0);
            mult_vector(&b1, &b1, 0.05);
            add_vector(&b1, &b1, &b0);
            mult_vector(&b0, &b0, 0.03);
            add_vector(&b0, &b0, &a0);
        }
        Vector da, db, k;
        sub_vector(&da, &a1, &a0);
        sub_vector(&db, &b1, &b0);
        normalize_vector(&da, &da);
        normalize_vector(&db, &db);
        cross_vector(&k, &da, &db);
        if (length2_vector(&k) < 1e-4)
            continue;  // nearly parallel pairs are answered approximately
        double d = seg_seg_distance(&a0, &a1, &b0, &b1, &pa, &pb);
        double want = oracle_segment_segment(a0, a1, b0, b1);
        ASSERT_NEAR(d, want, 1e-9) << "pair " << i;
        ASSERT_NEAR(distance_vector(&pa, &pb), d, 1e-9);
        ASSERT_LT(off_segment(pa, a0, a1), 1e-9);
        ASSERT_LT(off_segment(pb, b0, b1), 1e-9);
        ++checked;
    }
    EXPECT_GT(checked, 3500);
}

// Nearly parallel pairs (the sine of the angle below 0.003) are exact too:
// side by side, overlapping in length, slightly converging, and the hand
// case where the first end's foot is not the closest pair.
TEST(Segment, NearlyParallelPairsAgreeWithTheOracle)
{
    Vector a0 = {0, 0, 0}, a1 = {2, 0, 0}, b0 = {1, 0.5, 0}, b1 = {3, 0.494, 0}, pa, pb;
    EXPECT_NEAR(seg_seg_distance(&a0, &a1, &b0, &b1, &pa, &pb), oracle_segment_segment(a0, a1, b0, b1), 1e-12);
    EXPECT_LT(seg_seg_distance(&a0, &a1, &b0, &b1, &pa, &pb), 0.498);
    sRand(5);
    for (int i = 0; i < 2000; ++i) {
        random_box_vector(&a0, 1);
        Vector dir, side, wobble;
        random_box_vector(&dir, 1);
        normalize_vector(&dir, &dir);
        random_box_vector(&side, 0.5);
        random_box_vector(&wobble, 0.002);
        double la = 0.1 + rand_uniform(), lb = 0.1 + rand_uniform(), shift = 2 * rand_uniform() - 1;
        for (int k = 0; k < 3; ++k) {
            (&a1.x)[k] = (&a0.x)[k] + la * (&dir.x)[k];
            (&b0.x)[k] = (&a0.x)[k] + (&side.x)[k] + shift * (&dir.x)[k];
            (&b1.x)[k] = (&b0.x)[k] + lb * ((&dir.x)[k] + (&wobble.x)[k]) * (i % 2 ? 1 : -1);
        }
        double d = seg_seg_distance(&a0, &a1, &b0, &b1, &pa, &pb);
        ASSERT_NEAR(d, oracle_segment_segment(a0, a1, b0, b1), 1e-9) << "pair " << i;
        ASSERT_NEAR(distance_vector(&pa, &pb), d, 1e-9);
        ASSERT_LT(off_segment(pa, a0, a1), 1e-9);
        ASSERT_LT(off_segment(pb, b0, b1), 1e-9);
    }
}

TEST(Segment, BoxedDistanceUsesTheCloseSlack)
{
    double saved = sv::close;
    sv::close = 0.12;
    Vector a0 = {0, 0, 0}, a1 = {1, 0, 0}, b0 = {0, 0, 0.2}, b1 = {1, 1, 0.2};
    Vector pa = {7, 7, 7}, pb = {8, 8, 8};
    EXPECT_EQ(seg_seg_distance_boxed(&a0, &a1, &b0, &b1, &pa, &pb), 1e6);
    expect_vector_near(pa, 7, 7, 7, 0);
    expect_vector_near(pb, 8, 8, 8, 0);
    // Ends in either order make the same box.
    EXPECT_EQ(seg_seg_distance_boxed(&a1, &a0, &b1, &b0, &pa, &pb), 1e6);
    b0.z = b1.z = 0.1;
    EXPECT_NEAR(seg_seg_distance_boxed(&a0, &a1, &b0, &b1, &pa, &pb), 0.1, 1e-12);
    sv::close = 0.3;
    b0.z = b1.z = 0.2;
    EXPECT_NEAR(seg_seg_distance_boxed(&a0, &a1, &b0, &b1, &pa, &pb), 0.2, 1e-12);
    sv::close = saved;
}

TEST(Segment, IntersectionInTheProjection)
{
    Vector a0 = {0, 0, 0}, a1 = {2, 2, 0}, b0 = {0, 2, 5}, b1 = {2, 0, 5}, point;
    double ta = -1, tb = -1;
    EXPECT_EQ(seg_intersect_xy(&a0, &a1, &b0, &b1, &point, &ta, &tb), 1);
    EXPECT_NEAR(ta, sqrt(2.0), 1e-12);
    EXPECT_NEAR(tb, sqrt(2.0), 1e-12);
    expect_vector_near(point, 1, 1, 0, 1e-12);
    EXPECT_EQ(seg_intersect_xy(&a0, &a1, &b0, &b1, nullptr, nullptr, nullptr), 1);

    // The crossing point lies on the first segment in space, and distances
    // are lengths in space.
    Vector c0 = {0, 0, 0}, c1 = {2, 0, 2}, d0 = {1, -1, 9}, d1 = {1, 1, 9};
    EXPECT_EQ(seg_intersect_xy(&c0, &c1, &d0, &d1, &point, &ta, &tb), 1);
    EXPECT_NEAR(ta, sqrt(2.0), 1e-12);
    EXPECT_NEAR(tb, 1.0, 1e-12);
    expect_vector_near(point, 1, 0, 1, 1e-12);

    // Parallel, vertical, apart.
    Vector p0 = {0, 1, 0}, p1 = {2, 3, 0}, v0 = {1, 1, 0}, v1 = {1, 1, 3}, far0 = {5, 5, 0}, far1 = {6, 4, 0};
    EXPECT_EQ(seg_intersect_xy(&a0, &a1, &p0, &p1, &point, &ta, &tb), 0);
    EXPECT_EQ(seg_intersect_xy(&a0, &a1, &v0, &v1, &point, &ta, &tb), 0);
    EXPECT_EQ(seg_intersect_xy(&a0, &a1, &far0, &far1, &point, &ta, &tb), 0);

    // Boxes overlap but the lines meet beyond the second segment: tb is
    // still stored.
    Vector e0 = {0, 2, 0}, e1 = {0.5, 1.5, 0};
    tb = -1;
    EXPECT_EQ(seg_intersect_xy(&a0, &a1, &e0, &e1, &point, &ta, &tb), 0);
    EXPECT_NEAR(tb, sqrt(2.0), 1e-12);
}

TEST(Segment, CheapCrossingTest)
{
    struct Case {
        Vector a0, a1, b0, b1;
        int cross;
    } cases[] = {
        {{0, 0, 0}, {2, 2, 0}, {0, 2, 5}, {2, 0, 5}, 1},
        {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 3, 0}, 1},     // touching (T)
        {{0, 0, 0}, {2, 0, 0}, {1, 0, 4}, {3, 0, 4}, 1},     // collinear overlap
        {{0, 0, 0}, {2, 0, 0}, {2, 0, 4}, {3, 0, 4}, 1},     // collinear, touching ends
        {{0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0.9, 1.1, 0}, 0}, // boxes overlap, no crossing
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 0},     // parallel
        {{0, 0, 0}, {1, 1, 0}, {3, 3, 0}, {4, 4, 0}, 0},     // boxes apart
    };
    for (const Case &c : cases) {
        EXPECT_EQ(segments_cross_xy(&c.a0, &c.a1, &c.b0, &c.b1), c.cross);
        EXPECT_EQ(segments_cross_xy(&c.b1, &c.b0, &c.a0, &c.a1), c.cross);
    }
    // Away from touching and parallel cases both tests agree.
    sRand(5);
    int crossings = 0;
    for (int i = 0; i < 3000; ++i) {
        Vector a0, a1, b0, b1;
        random_box_vector(&a0, 1);
        random_box_vector(&a1, 1);
        random_box_vector(&b0, 1);
        random_box_vector(&b1, 1);
        int cheap = segments_cross_xy(&a0, &a1, &b0, &b1);
        int full = seg_intersect_xy(&a0, &a1, &b0, &b1, nullptr, nullptr, nullptr);
        ASSERT_EQ(cheap, full) << i;
        crossings += cheap;
    }
    EXPECT_GT(crossings, 300);
}

namespace {

void rotation_about(Mat4 m, Vector axis, double angle)
{
    mat4_rotation(m, angle, &axis);
}

void expect_rotation_near(const Mat4 got, const Mat4 want, double eps = 1e-9)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(got[4 * c + r], want[4 * c + r], eps) << "row " << r << " column " << c;
}

}  // namespace

TEST(Segment, InterpolateRotation)
{
    Mat4 id, quarter, eighth, m;
    rotation_about(id, {0, 0, 1}, 0);
    rotation_about(quarter, {0, 0, 1}, M_PI / 2);
    rotation_about(eighth, {0, 0, 1}, M_PI / 4);
    EXPECT_NEAR(interpolate_rotation(m, id, quarter, 0.5), M_PI / 2, 1e-12);
    expect_rotation_near(m, eighth);

    // From one general placement to another: t = 1 reaches the second,
    // t = 0.5 twice over is the whole turn.
    Mat4 m1, m2, half, half_again;
    rotation_about(m1, {1, 2, -0.5}, 0.7);
    rotation_about(m2, {-0.3, 1, 2}, 2.1);
    double theta = interpolate_rotation(m, m1, m2, 1.0);
    EXPECT_GT(theta, 0);
    expect_rotation_near(m, m2);
    interpolate_rotation(half, m1, m2, 0.5);
    interpolate_rotation(half_again, half, m2, 1.0);
    expect_rotation_near(half_again, m2);
    EXPECT_NEAR(interpolate_rotation(m, half, m2, 1.0), theta / 2, 1e-9);

    // A half turn has no axis in the antisymmetric part: still a rotation.
    Mat4 flip, quarter_x_pos, quarter_x_neg;
    rotation_about(flip, {1, 0, 0}, M_PI);
    rotation_about(quarter_x_pos, {1, 0, 0}, M_PI / 2);
    rotation_about(quarter_x_neg, {1, 0, 0}, -M_PI / 2);
    EXPECT_NEAR(interpolate_rotation(m, id, flip, 0.5), M_PI, 1e-12);
    for (double x : m)
        ASSERT_FALSE(std::isnan(x));
    bool pos = true, neg = true;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            pos = pos && fabs(m[4 * c + r] - quarter_x_pos[4 * c + r]) < 1e-9;
            neg = neg && fabs(m[4 * c + r] - quarter_x_neg[4 * c + r]) < 1e-9;
        }
    EXPECT_TRUE(pos || neg);

    // Tiny t and tiny rotations blend the columns instead.
    EXPECT_EQ(interpolate_rotation(m, id, quarter, 1e-6), 0.0);
    expect_rotation_near(m, id, 1e-5);
    Mat4 tiny;
    rotation_about(tiny, {0, 1, 0}, 1e-3);
    EXPECT_EQ(interpolate_rotation(m, id, tiny, 0.5), 0.0);
}

TEST(Segment, InterpolateFrameColumnsIsOrthonormal)
{
    Mat4 m1, m2, m;
    rotation_about(m1, {1, 0, 0}, 0.3);
    rotation_about(m2, {0, 1, 1}, 1.9);
    m1[12] = 5;  // translations do not carry over
    interpolate_frame_columns(m, m1, m2, 0.4);
    Vector c0 = {m[0], m[1], m[2]}, c1 = {m[4], m[5], m[6]}, c2 = {m[8], m[9], m[10]};
    EXPECT_EQ(frame_is_orthonormal(&c0, &c1, &c2), 1);
    Vector k;
    cross_vector(&k, &c0, &c1);
    EXPECT_TRUE(near_vector(&k, &c2));
    EXPECT_EQ(m[3], 0);
    EXPECT_EQ(m[12], 0);
    EXPECT_EQ(m[15], 1);
    interpolate_frame_columns(m, m1, m2, 0.0);
    expect_rotation_near(m, m1, 1e-12);
}

TEST(Segment, Gcd)
{
    struct Case {
        int a, b, g;
    } cases[] = {{12, 18, 6}, {7, 0, 7}, {0, 7, 7}, {0, 0, 0}, {-12, 18, 6}, {12, -18, -6}, {17, 5, 1},
                 {INT_MIN, -1, -1}, {INT_MIN, 2, 2}};
    for (const Case &c : cases)
        EXPECT_EQ(gcd(c.a, c.b), c.g) << c.a << ", " << c.b;
}
