// Segment geometry; conventions in segment.h.
#include "model/segment.h"

#include <cmath>

#include "common/common.h"


// ---------------------------------------------------------------------------
// Distances
// ---------------------------------------------------------------------------

double seg_seg_distance_sampled(const Vector *a0, const Vector *a1, const Vector *b0, const Vector *b1, Vector *pa,
                                Vector *pb, int steps)
{
    Vector best_a = *a0, best_b = *b0;
    double best = distance_vector(a0, b0);
    Vector da, db;
    sub_vector(&da, a1, a0);
    sub_vector(&db, b1, b0);
    double la = length_vector(&da), lb = length_vector(&db);
    if (la > 0.0 && lb > 0.0) {
        mult_vector(&da, &da, 1.0 / la);
        mult_vector(&db, &db, 1.0 / lb);
        for (int i = 0; i < steps; ++i) {
            double s = la * i / steps;
            Vector p;
            set_vector(&p, a0->x + s * da.x, a0->y + s * da.y, a0->z + s * da.z);
            for (int j = 0; j < steps; ++j) {
                double t = lb * j / steps;
                Vector q;
                set_vector(&q, b0->x + t * db.x, b0->y + t * db.y, b0->z + t * db.z);
                double d = distance_vector(&p, &q);
                if (d < best) {
                    best = d;
                    best_a = p;
                    best_b = q;
                }
            }
        }
    }
    *pa = best_a;
    *pb = best_b;
    return best;
}

// The closest pair of two segments whose closest line points fall outside
// them lies on the boundary of the parameter rectangle [0, la] x [0, lb].
// Both segments lie in planes parallel to the one spanned by e1 = da and
// e2, so the search runs in 2-D coordinates relative to a0: segment a is
// (s, 0) and segment b is b0' + t db'.
struct EdgeSearch {
    double bx, by;    // b0 - a0 in the plane
    double dbx, dby;  // direction of b in the plane
    double best2;
    double s, t;
};

static void edge_search_try(EdgeSearch *e, double s, double t)
{
    double dx = e->bx + t * e->dbx - s;
    double dy = e->by + t * e->dby;
    double d2 = dx * dx + dy * dy;
    if (d2 < e->best2) {
        e->best2 = d2;
        e->s = s;
        e->t = t;
    }
}

static void seg_seg_edge_search(EdgeSearch *e, double la, double lb)
{
    e->s = 0.0;
    e->t = 0.0;
    e->best2 = e->bx * e->bx + e->by * e->by;
    double s = e->bx;  // t = 0
    if (s >= 0.0 && s <= la)
        edge_search_try(e, s, 0.0);
    s = e->bx + lb * e->dbx;  // t = lb
    if (s >= 0.0 && s <= la)
        edge_search_try(e, s, lb);
    double t = -(e->bx * e->dbx + e->by * e->dby);  // s = 0
    if (t >= 0.0 && t <= lb)
        edge_search_try(e, 0.0, t);
    t = (la - e->bx) * e->dbx - e->by * e->dby;  // s = la
    if (t >= 0.0 && t <= lb)
        edge_search_try(e, la, t);
    edge_search_try(e, 0.0, lb);
    edge_search_try(e, la, lb);
    edge_search_try(e, la, 0.0);
}

// Parallel segments on one line (common on lattice knots) have no plane to
// search in; their closest pair always includes an end of one of them, so
// the least of the four end-to-segment distances is exact.
static double seg_seg_distance_at_ends(const Vector *a0, const Vector *a1, const Vector *b0, const Vector *b1,
                                       Vector *pa, Vector *pb)
{
    const Vector *ends[4] = {a0, a1, b0, b1};
    double best = 0.0;
    for (int k = 0; k < 4; ++k) {
        Vector q;
        double d = k < 2 ? closest_point_on_segment(&q, ends[k], b0, b1) : closest_point_on_segment(&q, ends[k], a0, a1);
        if (k == 0 || d < best) {
            best = d;
            *pa = k < 2 ? *ends[k] : q;
            *pb = k < 2 ? q : *ends[k];
        }
    }
    return best;
}

double seg_seg_distance(const Vector *a0, const Vector *a1, const Vector *b0, const Vector *b1, Vector *pa,
                        Vector *pb)
{
    Vector da, db, q;
    sub_vector(&da, a1, a0);
    double la = length_vector(&da);
    if (la < SEGMENT_TOLERANCE) {
        double d = closest_point_on_segment(&q, a0, b0, b1);
        *pa = *a0;
        *pb = q;
        return d;
    }
    sub_vector(&db, b1, b0);
    double lb = length_vector(&db);
    if (lb < SEGMENT_TOLERANCE) {
        double d = closest_point_on_segment(&q, b0, a0, a1);
        *pa = q;
        *pb = *b0;
        return d;
    }
    mult_vector(&da, &da, 1.0 / la);
    mult_vector(&db, &db, 1.0 / lb);
    return seg_seg_distance_unit(a0, a1, &da, la, b0, b1, &db, lb, pa, pb);
}

double seg_seg_distance_unit(const Vector *a0, const Vector *a1, const Vector *da_unit, double la, const Vector *b0,
                             const Vector *b1, const Vector *db_unit, double lb, Vector *pa, Vector *pb)
{
    const Vector da = *da_unit, db = *db_unit;

    Vector w, k;
    sub_vector(&w, b0, a0);
    cross_vector(&k, &da, &db);
    double kk = dot_vector(&k, &k);
    double s, t;
    if (kk < SEGMENT_TOLERANCE) {
        // Nearly parallel: no plane for the edge search (its projection
        // would be off by up to the angle times the lengths).  The closest
        // pair is the lines' one when that lies on both segments, else it
        // includes an end; both candidates are pairs of segment points, so
        // the lesser is the distance.
        Vector ea, eb;
        double d = seg_seg_distance_at_ends(a0, a1, b0, b1, &ea, &eb);
        // Of equally close pairs (side by side), b0 with its foot on a.
        s = dot_vector(&w, &da);
        if (s >= 0.0 && s <= la) {
            Vector foot;
            set_vector(&foot, a0->x + s * da.x, a0->y + s * da.y, a0->z + s * da.z);
            double d0 = distance_vector(&foot, b0);
            if (d0 <= d) {
                d = d0;
                ea = foot;
                eb = *b0;
            }
        }
        if (kk > 0.0) {
            Vector wxdb, wxda;
            cross_vector(&wxdb, &w, &db);
            cross_vector(&wxda, &w, &da);
            s = dot_vector(&wxdb, &k) / kk;
            t = dot_vector(&wxda, &k) / kk;
            if (s >= 0.0 && s <= la && t >= 0.0 && t <= lb) {
                Vector p, r;
                set_vector(&p, a0->x + s * da.x, a0->y + s * da.y, a0->z + s * da.z);
                set_vector(&r, b0->x + t * db.x, b0->y + t * db.y, b0->z + t * db.z);
                double inner = distance_vector(&p, &r);
                if (inner < d) {
                    *pa = p;
                    *pb = r;
                    return inner;
                }
            }
        }
        *pa = ea;
        *pb = eb;
        return d;
    } else {
        Vector wxdb, wxda;
        cross_vector(&wxdb, &w, &db);
        cross_vector(&wxda, &w, &da);
        s = dot_vector(&wxdb, &k) / kk;
        t = dot_vector(&wxda, &k) / kk;
    }
    Vector p, r;
    set_vector(&p, a0->x + s * da.x, a0->y + s * da.y, a0->z + s * da.z);
    set_vector(&r, b0->x + t * db.x, b0->y + t * db.y, b0->z + t * db.z);
    if (s >= 0.0 && s <= la && t >= 0.0 && t <= lb) {
        *pa = p;
        *pb = r;
        return distance_vector(&p, &r);
    }

    Vector n;
    sub_vector(&n, &r, &p);
    if (length_vector(&n) < SEGMENT_TOLERANCE)
        n = k;
    double ln = length_vector(&n);
    if (ln < SEGMENT_TOLERANCE)
        return seg_seg_distance_at_ends(a0, a1, b0, b1, pa, pb);
    mult_vector(&n, &n, 1.0 / ln);
    Vector e2;
    cross_vector(&e2, &n, &da);
    EdgeSearch e;
    e.bx = dot_vector(&w, &da);
    e.by = dot_vector(&w, &e2);
    e.dbx = dot_vector(&db, &da);
    e.dby = dot_vector(&db, &e2);
    seg_seg_edge_search(&e, la, lb);
    set_vector(&p, a0->x + e.s * da.x, a0->y + e.s * da.y, a0->z + e.s * da.z);
    set_vector(&r, b0->x + e.t * db.x, b0->y + e.t * db.y, b0->z + e.t * db.z);
    *pa = p;
    *pb = r;
    return distance_vector(&p, &r);
}

// ---------------------------------------------------------------------------
// Crossings in the xy projection
// ---------------------------------------------------------------------------

static bool xy_boxes_apart(const Vector *a0, const Vector *a1, const Vector *b0, const Vector *b1)
{
    return intervals_apart(a0->x, a1->x, b0->x, b1->x, 0.0) || intervals_apart(a0->y, a1->y, b0->y, b1->y, 0.0);
}

int seg_intersect_xy(const Vector *a0, const Vector *a1, const Vector *b0, const Vector *b1, Vector *point,
                     double *ta, double *tb)
{
    if (xy_boxes_apart(a0, a1, b0, b1))
        return 0;
    Vector da, db;
    sub_vector(&da, a1, a0);
    sub_vector(&db, b1, b0);
    double la = length_vector(&da), lb = length_vector(&db);
    if (la == 0.0 || lb == 0.0)
        return 0;
    mult_vector(&da, &da, 1.0 / la);
    mult_vector(&db, &db, 1.0 / lb);
    double den = da.x * db.y - da.y * db.x;
    if (den == 0.0)
        return 0;
    double along_b = ((a0->y * da.x - a0->x * da.y) - (b0->y * da.x - b0->x * da.y)) / den;
    if (tb)
        *tb = along_b;
    if (!(along_b >= 0.0 && along_b <= lb))
        return 0;
    double along_a = da.x != 0.0 ? (db.x * along_b + b0->x - a0->x) / da.x : (db.y * along_b + b0->y - a0->y) / da.y;
    if (!(along_a >= 0.0 && along_a <= la))
        return 0;
    if (ta)
        *ta = along_a;
    if (point)
        set_vector(point, a0->x + along_a * da.x, a0->y + along_a * da.y, a0->z + along_a * da.z);
    return 1;
}

int segments_cross_xy(const Vector *a0, const Vector *a1, const Vector *b0, const Vector *b1)
{
    if (xy_boxes_apart(a0, a1, b0, b1))
        return 0;
    double dax = a1->x - a0->x, day = a1->y - a0->y;
    double dbx = b1->x - b0->x, dby = b1->y - b0->y;
    double mx = (b0->x + b1->x) - (a0->x + a1->x);
    double my = (b0->y + b1->y) - (a0->y + a1->y);
    double D = fabs(dax * dby - day * dbx);
    return fabs(dbx * my - dby * mx) <= D && fabs(dax * my - day * mx) <= D;
}

// ---------------------------------------------------------------------------
// Rotation interpolation
// ---------------------------------------------------------------------------

void interpolate_frame_columns(Mat4 m, const Mat4 m1, const Mat4 m2, double t)
{
    Vector c0, c1, c2;
    set_vector(&c0, lerp_scalar(m1[0], m2[0], t), lerp_scalar(m1[1], m2[1], t), lerp_scalar(m1[2], m2[2], t));
    set_vector(&c1, lerp_scalar(m1[4], m2[4], t), lerp_scalar(m1[5], m2[5], t), lerp_scalar(m1[6], m2[6], t));
    cross_vector(&c2, &c0, &c1);
    normalize_vector(&c2, &c2);
    cross_vector(&c1, &c2, &c0);
    normalize_vector(&c1, &c1);
    cross_vector(&c0, &c1, &c2);
    mat4_from_columns(m, &c0, &c1, &c2);
}

// Element (row r, column c) of a column-major Mat4.
static double at(const Mat4 m, int r, int c) { return m[r + 4 * c]; }

// The axis of the rotation R by the angle whose cosine is c, from the
// symmetric part (R + R^T) / 2 - c I = (1 - c) a a^T: used near a half
// turn, where the antisymmetric part vanishes.  `hint` (the antisymmetric
// axis, however small) fixes the sign.
static Vector half_turn_axis(const Mat4 R, double c, const Vector *hint)
{
    double S[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            S[i][j] = (at(R, i, j) + at(R, j, i)) / 2.0 - (i == j ? c : 0.0);
    int i = 0;
    if (S[1][1] > S[i][i])
        i = 1;
    if (S[2][2] > S[i][i])
        i = 2;
    double norm = sqrt(S[i][i] > 0.0 ? S[i][i] : 0.0);
    Vector axis = {0.0, 0.0, 0.0};
    if (norm == 0.0)
        return axis;
    set_vector(&axis, S[0][i] / norm, S[1][i] / norm, S[2][i] / norm);
    if (dot_vector(&axis, hint) < 0.0)
        negate_vector_in_place(&axis);
    return axis;
}

double interpolate_rotation(Mat4 m, const Mat4 m1, const Mat4 m2, double t)
{
    if (t < 1e-5) {
        interpolate_frame_columns(m, m1, m2, t);
        return 0.0;
    }
    Mat4 C, R;
    for (int i = 0; i < 16; ++i)
        C[i] = m1[i];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            C[4 * c + r] = m1[4 * r + c];
    mat4_multiply(R, m2, C);
    double c = (at(R, 0, 0) + at(R, 1, 1) + at(R, 2, 2) - 1.0) / 2.0;
    if (c > 0.99995) {
        interpolate_frame_columns(m, m1, m2, t);
        return 0.0;
    }
    if (c < -1.0)
        c = -1.0;
    double theta = acos(c);
    Vector axis = {at(R, 2, 1) - at(R, 1, 2), at(R, 0, 2) - at(R, 2, 0), at(R, 1, 0) - at(R, 0, 1)};
    if (length_vector(&axis) < 1e-6)
        axis = half_turn_axis(R, c, &axis);
    else
        mult_vector(&axis, &axis, 1.0 / (2.0 * sin(theta)));
    Mat4 rotation;
    mat4_rotation(rotation, t * theta, &axis);
    mat4_multiply(m, rotation, m1);
    return theta;
}

// ---------------------------------------------------------------------------
// gcd
// ---------------------------------------------------------------------------

int gcd(int a, int b)
{
    while (b != 0) {
        int r = b == -1 ? 0 : a % b;  // INT_MIN % -1 would trap
        a = b;
        b = r;
    }
    return a;
}
