// Segment geometry: how close two edges of the link come and where, how
// close a point is to an edge, whether two edges cross in the xy
// projection; also rotation interpolation between two placements and gcd.
//
// A segment is given by its two end points; results go to caller-owned
// Vectors.  Distances along a segment (ta, tb, s, t) are lengths in space
// from its first end point, not fractions.  Matrices are Mat4 (column-major,
// see model/vector.h).
//
// These routines run for every pair of edges that the relaxation's
// collision test examines, so they allocate nothing; the bounding-box
// prefilter of seg_seg_distance_boxed is inline.
#pragma once

#include "common/settings_vars.h"
#include "model/vector.h"

// Segments shorter than this count as points in seg_seg_distance.
constexpr double SEGMENT_TOLERANCE = 1e-5;
// What seg_seg_distance_boxed answers for edges whose boxes are apart.
constexpr double SEGMENTS_FAR_APART = 1e6;
// Steps that callers of the sampled search commonly use.
constexpr int SEG_SEG_SAMPLED_STEPS = 30;

// ---------------------------------------------------------------------------
// Distances
// ---------------------------------------------------------------------------

// The point q of segment a-b nearest to p; returns |p - q|.  A segment
// shorter than 1e-5 counts as its end a.
inline double closest_point_on_segment(Vector *q, const Vector *p, const Vector *a, const Vector *b)
{
    Vector ab, ap, nearest;
    sub_vector(&ab, b, a);
    double L2 = length2_vector(&ab);
    if (L2 < 1e-10) {
        nearest = *a;
    } else {
        sub_vector(&ap, p, a);
        double u = dot_vector(&ap, &ab);
        if (u > L2)
            nearest = *b;
        else if (u < 0.0)
            nearest = *a;
        else {
            double f = u / L2;
            set_vector(&nearest, a->x + f * ab.x, a->y + f * ab.y, a->z + f * ab.z);
        }
    }
    double d = distance_vector(p, &nearest);
    *q = nearest;
    return d;
}

inline double point_seg_distance(const Vector *p, const Vector *a, const Vector *b)
{
    Vector q;
    return closest_point_on_segment(&q, p, a, b);
}

// The minimum distance between segments a0-a1 and b0-b1, with pa on the
// first and pb on the second the points that realise it.
double seg_seg_distance(const Vector *a0, const Vector *a1, const Vector *b0, const Vector *b1, Vector *pa,
                        Vector *pb);

// The same for segments of length at least SEGMENT_TOLERANCE whose unit
// directions and lengths the caller has already computed (as
// seg_seg_distance does: (a1 - a0) * (1 / la)); the same result to the bit.
double seg_seg_distance_unit(const Vector *a0, const Vector *a1, const Vector *da_unit, double la, const Vector *b0,
                             const Vector *b1, const Vector *db_unit, double lb, Vector *pa, Vector *pb);

// Brute force over a grid of steps x steps points of the two segments.
double seg_seg_distance_sampled(const Vector *a0, const Vector *a1, const Vector *b0, const Vector *b1, Vector *pa,
                                Vector *pb, int steps);

// Whether the intervals [a0, a1] and [b0, b1] (ends in any order) are more
// than slack apart.
inline bool intervals_apart(double a0, double a1, double b0, double b1, double slack)
{
    double amin = a0 < a1 ? a0 : a1, amax = a0 < a1 ? a1 : a0;
    double bmin = b0 < b1 ? b0 : b1, bmax = b0 < b1 ? b1 : b0;
    return bmin > amax + slack || amin > bmax + slack;
}

// SEGMENTS_FAR_APART (pa and pb untouched) when the bounding boxes of the
// segments are more than `close` apart along an axis, else
// seg_seg_distance.
inline double seg_seg_distance_boxed(const Vector *a0, const Vector *a1, const Vector *b0, const Vector *b1,
                                     Vector *pa, Vector *pb)
{
    const double slack = sv::close;
    if (intervals_apart(a0->x, a1->x, b0->x, b1->x, slack) || intervals_apart(a0->y, a1->y, b0->y, b1->y, slack) ||
        intervals_apart(a0->z, a1->z, b0->z, b1->z, slack))
        return SEGMENTS_FAR_APART;
    return seg_seg_distance(a0, a1, b0, b1, pa, pb);
}

// ---------------------------------------------------------------------------
// Crossings in the xy projection
// ---------------------------------------------------------------------------

// 1 when the xy projections of the segments cross.  Then point (on the
// first segment, in space) and the distances ta and tb along the segments
// are stored; tb is stored once computed even when the test then fails.
// Any output may be nullptr.
int seg_intersect_xy(const Vector *a0, const Vector *a1, const Vector *b0, const Vector *b1, Vector *point,
                     double *ta, double *tb);

// The same yes-or-no answer by a cheaper test; touching and overlapping
// collinear projections count as crossing.
int segments_cross_xy(const Vector *a0, const Vector *a1, const Vector *b0, const Vector *b1);

// ---------------------------------------------------------------------------
// Rotation interpolation and gcd
// ---------------------------------------------------------------------------

// Blends the first two columns of m1 and m2 by t and makes them an
// orthonormal frame: columns c0, c1, c2 and (0, 0, 0, 1).
void interpolate_frame_columns(Mat4 m, const Mat4 m1, const Mat4 m2, double t);
// m = (the fraction t of the rotation from m1 to m2) x m1; returns the whole
// angle of that rotation in radians, or 0 when the column blend was used.
double interpolate_rotation(Mat4 m, const Mat4 m1, const Mat4 m2, double t);

// Euclid with truncating remainders; gcd(a, 0) = a, the sign follows the
// remainders.
int gcd(int a, int b);
