// Vector library: tests with tolerances, single-precision and integer
// triples, perpendiculars and frames, planes, coordinate conversions,
// random directions and printing.  Conventions are stated in vector.h.
#include "model/vector.h"

#include <cmath>

#include "common/common.h"
#include "model/link.h"
#include "common/random.h"

const Vector x_axis = {1.0, 0.0, 0.0};
const Vector y_axis = {0.0, 1.0, 0.0};
const Vector z_axis = {0.0, 0.0, 1.0};
const Frame standard_frame = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};

static bool within_tolerance(double d)
{
    return d >= -VECTOR_ZERO_TOLERANCE && d <= VECTOR_ZERO_TOLERANCE;
}

static bool is_unit_length(double len)
{
    return len >= UNIT_LENGTH_LOW && len <= UNIT_LENGTH_HIGH;
}

// Tests each coordinate separately, so a vector slightly longer than the tolerance can still pass.
int is_zero_vector(const Vector *v)
{
    return within_tolerance(v->x) && within_tolerance(v->y) && within_tolerance(v->z);
}

int near_vector(const Vector *a, const Vector *b)
{
    return within_tolerance(a->x - b->x) && within_tolerance(a->y - b->y) && within_tolerance(a->z - b->z);
}

int equal_vector(const Vector *a, const Vector *b)
{
    return a->x == b->x && a->y == b->y && a->z == b->z;
}

// The cross product is not scaled by the lengths of a and b, so they affect the result as well as
// the angle does. Opposite directions and a zero vector count as parallel.
bool parallel_vector_coords(double ax, double ay, double az, double bx, double by, double bz)
{
    Vector a = {ax, ay, az}, b = {bx, by, bz}, k;
    cross_vector(&k, &a, &b);
    return length_vector(&k) < VECTOR_ZERO_TOLERANCE;
}

// ---------------------------------------------------------------------------
// Single-precision and integer triples
// ---------------------------------------------------------------------------

void fvector_to_vector(Vector *dst, const FVector *src)
{
    set_vector(dst, src->x, src->y, src->z);
}

void vector_to_fvector(FVector *dst, const Vector *src)
{
    set_fvector(dst, src->x, src->y, src->z);
}

void set_fvector(FVector *dst, double x, double y, double z)
{
    dst->x = (float)x;
    dst->y = (float)y;
    dst->z = (float)z;
}

void negate_fvector_in_place(FVector *v)
{
    v->x = -v->x;
    v->y = -v->y;
    v->z = -v->z;
}

void set_ivector(IVector *dst, int32_t i, int32_t j, int32_t k)
{
    dst->x = i;
    dst->y = j;
    dst->z = k;
}

void copy_ivector(IVector *dst, const IVector *src) { *dst = *src; }

// dst may be a or b, since all three results are computed before set_ivector stores them.
void add_ivector(IVector *dst, const IVector *a, const IVector *b)
{
    set_ivector(dst, a->x + b->x, a->y + b->y, a->z + b->z);
}

void sub_ivector(IVector *dst, const IVector *a, const IVector *b)
{
    set_ivector(dst, a->x - b->x, a->y - b->y, a->z - b->z);
}

void negate_ivector(IVector *dst, const IVector *src)
{
    set_ivector(dst, -src->x, -src->y, -src->z);
}

void scale_ivector(IVector *dst, const IVector *src, int32_t k)
{
    set_ivector(dst, k * src->x, k * src->y, k * src->z);
}

int equal_ivector(const IVector *a, const IVector *b)
{
    return a->x == b->x && a->y == b->y && a->z == b->z;
}

void max_ivector(IVector *dst, const IVector *a, const IVector *b)
{
    set_ivector(dst, a->x > b->x ? a->x : b->x, a->y > b->y ? a->y : b->y, a->z > b->z ? a->z : b->z);
}

void min_ivector(IVector *dst, const IVector *a, const IVector *b)
{
    set_ivector(dst, a->x < b->x ? a->x : b->x, a->y < b->y ? a->y : b->y, a->z < b->z ? a->z : b->z);
}

// The sums are formed in doubles, so large coordinates cannot overflow.
void midpoint_ivector(IVector *dst, const IVector *a, const IVector *b)
{
    set_ivector(dst, round_to_int(((double)a->x + b->x) * 0.5), round_to_int(((double)a->y + b->y) * 0.5),
                round_to_int(((double)a->z + b->z) * 0.5));
}

void ivector_to_vector(Vector *dst, const IVector *src)
{
    set_vector(dst, src->x, src->y, src->z);
}

void midpoint_ivector_to_vector(Vector *dst, const IVector *a, const IVector *b)
{
    set_vector(dst, ((double)a->x + b->x) / 2.0, ((double)a->y + b->y) / 2.0, ((double)a->z + b->z) / 2.0);
}

void sub_ivector_from_vector(Vector *dst, const Vector *a, const IVector *b)
{
    set_vector(dst, a->x - b->x, a->y - b->y, a->z - b->z);
}

void round_vector_to_ivector(IVector *dst, const Vector *src)
{
    set_ivector(dst, round_to_int(src->x), round_to_int(src->y), round_to_int(src->z));
}

void set_int2(int32_t *dst, int32_t i, int32_t j)
{
    dst[0] = i;
    dst[1] = j;
}

// ---------------------------------------------------------------------------
// Perpendiculars, frames and planes
// ---------------------------------------------------------------------------

static void perpendicular_with_ratio(Vector *dst, const Vector *v, double ratio)
{
    // Crosses v with the x axis when v is steep enough towards z, else with the z axis, so that
    // the two factors are not parallel: (0,0,1) takes the x axis and gives (0,1,0). The result is
    // not normalised, and a zero v gives zero. The local p lets dst be v itself.
    Vector p;
    if (v->z * v->z > ratio * (v->x * v->x + v->y * v->y))
        cross_vector(&p, v, &x_axis);
    else
        cross_vector(&p, v, &z_axis);
    *dst = p;
}

// The switch comes at 45 degrees from the z axis, which keeps the result at least 0.7 times as
// long as v.
void perpendicular_vector(Vector *dst, const Vector *v)
{
    perpendicular_with_ratio(dst, v, 1.0);
}

// The x axis is used only within about 1.3 degrees of the z axis; for other directions the result
// lies in the xy plane.
void perpendicular_vector_z(Vector *dst, const Vector *v)
{
    perpendicular_with_ratio(dst, v, 2000.0);
}

// w must have unit length for v to have it too; u, v, w is then right-handed. u must not be the
// same object as w, which is read again after u is written.
void frame_around_vector(Vector *u, Vector *v, const Vector *w)
{
    perpendicular_vector(u, w);
    normalize_vector(u, u);
    cross_vector(v, w, u);
}

void frame_around_vector_z(Vector *u, Vector *v, const Vector *w)
{
    perpendicular_vector_z(u, w);
    normalize_vector(u, u);
    cross_vector(v, w, u);
}

void frame_from_w(Frame *frame)
{
    frame_around_vector_z(&frame->u, &frame->v, &frame->w);
}

// Turns u towards v about w and rebuilds v as w x u, which keeps the two perpendicular. At 90
// degrees u becomes the old v, and v becomes minus the old u. The frame must be orthonormal on
// entry.
void rotate_frame(Frame *frame, double angle)
{
    double c = cos(angle), s = sin(angle);
    Vector u;
    set_vector(&u, c * frame->u.x + s * frame->v.x, c * frame->u.y + s * frame->v.y, c * frame->u.z + s * frame->v.z);
    frame->u = u;
    cross_vector(&frame->v, &frame->w, &frame->u);
}

void vector_from_frame(Vector *dst, const Vector *c, const Vector *u, const Vector *v, const Vector *w)
{
    Vector r;
    set_vector(&r, c->x * u->x + c->y * v->x + c->z * w->x, c->x * u->y + c->y * v->y + c->z * w->y,
               c->x * u->z + c->y * v->z + c->z * w->z);
    *dst = r;
}

// Undoes vector_from_frame only when u, v and w are orthonormal, as the coordinates are plain dot
// products.
void vector_to_frame(Vector *dst, const Vector *a, const Vector *u, const Vector *v, const Vector *w)
{
    Vector r;
    set_vector(&r, dot_vector(a, u), dot_vector(a, v), dot_vector(a, w));
    *dst = r;
}

// The cross product of two unit vectors is as long as the sine of their angle, so a length near 1
// means nearly a right angle. Handedness is not tested: a mirrored frame passes.
int frame_is_orthonormal(const Vector *u, const Vector *v, const Vector *w)
{
    Vector uv, vw, wu;
    cross_vector(&uv, u, v);
    cross_vector(&vw, v, w);
    cross_vector(&wu, w, u);
    return is_unit_length(length_vector(u)) && is_unit_length(length_vector(v)) && is_unit_length(length_vector(w)) &&
           is_unit_length(length_vector(&uv)) && is_unit_length(length_vector(&vw)) &&
           is_unit_length(length_vector(&wu));
}

void set_frame_standard(Frame *frame)
{
    *frame = standard_frame;
    printf("u [0] is %f\n", frame->u.x);
}

void copy_frame(Frame *dst, const Frame *src) { *dst = *src; }

// Gives the direction perpendicular to a, at angle t from the part of b that is perpendicular to
// a. For a = z and b = x, n is -y and an is x, so t = 0 gives x and a quarter turn gives -y. a
// must have unit length, and b must not be parallel to it.
void perpendicular_at_angle(Vector *dst, const Vector *a, const Vector *b, double t)
{
    Vector n, an;
    cross_vector(&n, b, a);
    normalize_vector(&n, &n);
    cross_vector(&an, a, &n);
    double s = sin(t), c = cos(t);
    set_vector(dst, s * n.x + c * an.x, s * n.y + c * an.y, s * n.z + c * an.z);
}

void plane_normal(Vector *dst, const Vector *a, const Vector *b, const Vector *c)
{
    Vector ab, ac;
    sub_vector(&ab, b, a);
    sub_vector(&ac, c, a);
    cross_vector(dst, &ab, &ac);
    normalize_vector(dst, dst);
}

void plane_from_three_points(double *plane, const Vector *a, const Vector *b, const Vector *c)
{
    const Vector *rows[3] = {a, b, c};
    Mat3 m;
    for (int r = 0; r < 3; ++r) {
        m[3 * r + 0] = rows[r]->x;
        m[3 * r + 1] = rows[r]->y;
        m[3 * r + 2] = rows[r]->z;
    }
    // Each of the first three coefficients is the determinant with one column replaced by ones.
    // The points (1,0,0), (0,1,0), (0,0,1) give 1, 1, 1 and -1, that is x + y + z - 1 = 0. The
    // normal is not scaled to unit length, and points in one line give a zero normal.
    plane[3] = -mat3_determinant(m);
    for (int column = 0; column < 3; ++column) {
        Mat3 replaced;
        for (int i = 0; i < 9; ++i)
            replaced[i] = (i % 3 == column) ? 1.0 : m[i];
        plane[column] = mat3_determinant(replaced);
    }
}

// With coefficients from plane_from_three_points, true is the side plane_normal points to for the
// same order of points. A point on the plane gives false.
bool plane_side(const Vector *p, double A, double B, double C, double D)
{
    return A * p->x + B * p->y + C * p->z + D > 0.0;
}

// A gap along one axis is enough to separate the boxes; the slack makes boxes that just touch
// count as overlapping.
bool boxes_overlap(const Vector *minA, const Vector *maxA, const Vector *minB, const Vector *maxB)
{
    const double slack = VECTOR_ZERO_TOLERANCE;
    if (minB->x > maxA->x + slack || minA->x > maxB->x + slack)
        return false;
    if (minB->y > maxA->y + slack || minA->y > maxB->y + slack)
        return false;
    if (minB->z > maxA->z + slack || minA->z > maxB->z + slack)
        return false;
    return true;
}

int point_in_segment_strip_xy(const Vector *a, const Vector *b, const Vector *p, double w)
{
    Vector d;
    sub_vector(&d, b, a);
    normalize_vector(&d, &d);
    double pax = p->x - a->x, pay = p->y - a->y;
    double pbx = p->x - b->x, pby = p->y - b->y;
    // d has unit length in space, so dxy2 drops below 1 when the segment tilts out of the xy
    // plane. The half-width of the strip is w times the xy length of d: w for a flat segment, w/2
    // at 60 degrees of tilt.
    double dxy2 = d.x * d.x + d.y * d.y;
    double cross = d.x * pay - d.y * pax;
    // The start is excluded and the end included, so a point at the joint of two segments in line
    // counts once. A segment along z gives 0.
    return d.x * pax + d.y * pay > 0.0 && d.x * pbx + d.y * pby <= 0.0 && cross >= -w * dxy2 && cross < w * dxy2;
}

// x and y are copied first, so dst may be src.
void rotate_2d(Vector *dst, const Vector *src, double angle)
{
    double c = cos(angle), s = sin(angle);
    double x = src->x, y = src->y;
    dst->x = x * c - y * s;
    dst->y = y * c + x * s;
    dst->z = src->z;
}

// ---------------------------------------------------------------------------
// Coordinates
// ---------------------------------------------------------------------------

void spherical_to_vector(Vector *dst, double r, double theta, double phi)
{
    set_vector(dst, r * sin(theta) * cos(phi), r * sin(theta) * sin(phi), r * cos(theta));
}

void vector_to_spherical(const Vector *v, double *r, double *theta, double *phi)
{
    double len = length_vector(v);
    *r = len;
    *phi = atan2(v->y, v->x);
    if (len == 0.0) {
        *theta = 0.0;
        return;
    }
    // Rounding can carry the ratio just past 1, where acos would return NaN.
    double c = v->z / len;
    *theta = acos(c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c));
}

void cylindrical_to_vector(Vector *dst, double r, double theta, double z)
{
    set_vector(dst, r * cos(theta), r * sin(theta), z);
}

void vector_to_cylindrical(const Vector *v, double *r, double *theta, double *z)
{
    double x = v->x, y = v->y, height = v->z;
    *r = sqrt(x * x + y * y);
    *theta = atan2(y, x);
    *z = height;
}

int bead_interpolate(Vector *dst, double x)
{
    // floor sends -0.5 to bead -1, which is rejected, where truncation would give bead 0. x =
    // 12.25 means a quarter of the way from bead 12 to its successor. The ring is followed even in
    // an open component: with beads 0 to 9, 9.5 lies midway between 9 and 0.
    double whole = floor(x);
    int b;
    // Converting a double beyond the int range is undefined, so the range is tested first.
    if (whole >= -1e9 && whole <= 1e9)
        b = round_to_int(whole);
    else
        b = whole < 0 ? -1000000000 : 1000000000;  // far out of range, NaN included
    bool bad = b < 0 || b > bead_capacity || !bead_positions || !bead_next;
    if (!bad) {
        int n = bead_next[b];
        bad = n < 0 || n > bead_capacity;
    }
    if (bad) {
        // The message is only left in the buffer, and dst stays untouched.
        snprintf(message_buffer, sizeof message_buffer, "!bad bead number of %d", b);
        return 0;
    }
    double t = x - b;
    lerp_vector(dst, &bead_positions[b], &bead_positions[bead_next[b]], t);
    return 1;
}

// ---------------------------------------------------------------------------
// Random directions
// ---------------------------------------------------------------------------

void random_unit_vector(Vector *dst)
{
    Vector p;
    // Points of the cube outside the unit ball are drawn again; normalising them as well would
    // favour the directions of the corners.
    do {
        p.x = rand_real(-1.0, 1.0);
        p.y = rand_real(-1.0, 1.0);
        p.z = rand_real(-1.0, 1.0);
    } while (length2_vector(&p) > 1.0);
    normalize_vector(&p, &p);
    *dst = p;
}

void random_cone_vector(Vector *dst, double angle)
{
    // angle is the full opening of a cone about the z axis. Drawing the cosine uniformly, rather
    // than theta, spreads the directions evenly over the cap; an angle of 2 pi covers the whole
    // sphere.
    double theta = acos(rand_real(cos(angle / 2.0), 1.0));
    double phi = 2.0 * M_PI * rand_uniform();
    set_vector(dst, sin(theta) * cos(phi), sin(theta) * sin(phi), cos(theta));
}

void random_box_vector(Vector *dst, double r)
{
    // Separate statements fix the order of the draws, which C++ leaves open for function
    // arguments.
    double x = rand_real(-r, r);
    double y = rand_real(-r, r);
    double z = rand_real(-r, r);
    set_vector(dst, x, y, z);
}

void random_frame(Vector *u, Vector *v, Vector *w)
{
    Frame f;
    random_unit_vector(&f.w);
    frame_around_vector(&f.u, &f.v, &f.w);
    // frame_around_vector derives u from w alone, so this random spin about w is what makes u and
    // v random too.
    rotate_frame(&f, rand_real(0.0, 2.0 * M_PI));
    *u = f.u;
    *v = f.v;
    *w = f.w;
}

// ---------------------------------------------------------------------------
// Printing
// ---------------------------------------------------------------------------

void print_vector(const Vector *v)
{
    snprintf(message_buffer, sizeof message_buffer, "(%f, %f, %f)", v->x, v->y, v->z);
    print_message(message_buffer);
}

void print_vector_length(const Vector *v)
{
    print_vector(v);
    snprintf(message_buffer, sizeof message_buffer, ", len = %f", length_vector(v));
    print_message(message_buffer);
}

void print_vector_labelled(const char *label, const Vector *v)
{
    snprintf(message_buffer, sizeof message_buffer, "%s%.5f, %.5f, %.5f", label, v->x, v->y, v->z);
    print_message(message_buffer);
}

void fprint_vector(FILE *stream, const Vector *v)
{
    fprintf(stream, " %f %f %f ", v->x, v->y, v->z);
}

void print_frame(const Vector *u, const Vector *v, const Vector *w)
{
    const Vector *axes[3] = {u, v, w};
    const char names[3] = {'u', 'v', 'w'};
    for (int i = 0; i < 3; ++i) {
        snprintf(message_buffer, sizeof message_buffer, "%c = (%f, %f, %f) of length %f\n", names[i], axes[i]->x,
                 axes[i]->y, axes[i]->z, length_vector(axes[i]));
        print_message(message_buffer);
    }
    // These lengths are the ones frame_is_orthonormal tests; each is 1 for an orthonormal frame.
    Vector uv, vw, wu;
    cross_vector(&uv, u, v);
    cross_vector(&vw, v, w);
    cross_vector(&wu, w, u);
    snprintf(message_buffer, sizeof message_buffer, "mag (u X v) = %f, mag (v X w) = %f, mag (w X u) = %f\n",
             length_vector(&uv), length_vector(&vw), length_vector(&wu));
    print_message(message_buffer);
}
