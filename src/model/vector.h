// Vectors, frames and matrices: the small maths library of the whole
// program.
//
// Every routine works on caller-owned storage, allocates nothing and
// returns at most one number.  Outputs come first (dst), except in the
// conversions that return several numbers, whose outputs follow the input.
// No routine checks that an output does not alias an input, except
// cross_vector, whose output must differ from both inputs.
//
// Types
//   Vector    three doubles (bead positions, velocities, forces)
//   FVector   three floats (single precision for files and sound)
//   IVector   three int32 (lattice coordinates)
//   Frame     three Vectors u, v, w in a row: nine doubles, orthonormal when
//             built by the frame routines
//   Mat4      sixteen doubles in column-major order, as OpenGL keeps them:
//             m[4 c + r] is row r of column c; m[12..14] the translation
//
//               | m0 m4 m8  m12 |
//               | m1 m5 m9  m13 |
//               | m2 m6 m10 m14 |
//               | m3 m7 m11 m15 |
//
//   Mat3      nine doubles in row-major order: m[3 r + c]
//
// Tolerances are fixed: 1e-5 for zero, nearness, parallelism and box slack;
// [0.99999, 1.00001] for unit length.  Angles are in radians unless a
// routine says degrees.
//
// add_vector, mult_vector, zero_vector and random_unit_vector are also
// handed to plug-in libraries by name, so their names and argument orders
// are fixed.
#pragma once

#include <cstdint>
#include <cmath>
#include <cstdio>

struct Vector {
    double x, y, z;
};

struct FVector {
    float x, y, z;
};

struct IVector {
    int32_t x, y, z;
};

struct Frame {
    Vector u, v, w;
};

typedef double Mat4[16];
typedef double Mat3[9];

static_assert(sizeof(Vector) == 3 * sizeof(double), "Vector is three packed doubles");
static_assert(sizeof(Frame) == 9 * sizeof(double), "Frame is nine packed doubles");

constexpr double VECTOR_ZERO_TOLERANCE = 1e-5;
constexpr double UNIT_LENGTH_LOW = 0.99999;
constexpr double UNIT_LENGTH_HIGH = 1.00001;

// The standard basis, held twice as the perpendicular routines use it.
extern const Vector x_axis, y_axis, z_axis;
extern const Frame standard_frame;

constexpr int ICOSAHEDRON_FACES = 20;
extern const Vector icosahedron_face_normals[ICOSAHEDRON_FACES];

// ---------------------------------------------------------------------------
// Double-precision vectors
// ---------------------------------------------------------------------------

inline void set_vector(Vector *dst, double x, double y, double z)
{
    dst->x = x;
    dst->y = y;
    dst->z = z;
}

inline void copy_vector(Vector *dst, const Vector *src) { *dst = *src; }
inline void zero_vector(Vector *v) { v->x = v->y = v->z = 0.0; }

inline void add_vector(Vector *dst, const Vector *a, const Vector *b)
{
    dst->x = a->x + b->x;
    dst->y = a->y + b->y;
    dst->z = a->z + b->z;
}

inline void sub_vector(Vector *dst, const Vector *a, const Vector *b)
{
    dst->x = a->x - b->x;
    dst->y = a->y - b->y;
    dst->z = a->z - b->z;
}

inline void mult_vector(Vector *dst, const Vector *src, double s)
{
    dst->x = s * src->x;
    dst->y = s * src->y;
    dst->z = s * src->z;
}

inline void add_to_vector(Vector *v, double x, double y, double z)
{
    v->x += x;
    v->y += y;
    v->z += z;
}

inline void negate_vector(Vector *dst, const Vector *src)
{
    dst->x = -src->x;
    dst->y = -src->y;
    dst->z = -src->z;
}

inline void negate_vector_in_place(Vector *v) { negate_vector(v, v); }

inline void midpoint_vector(Vector *dst, const Vector *a, const Vector *b)
{
    dst->x = 0.5 * (a->x + b->x);
    dst->y = 0.5 * (a->y + b->y);
    dst->z = 0.5 * (a->z + b->z);
}

inline double lerp_scalar(double a, double b, double t) { return (1.0 - t) * a + t * b; }

inline void lerp_vector(Vector *dst, const Vector *a, const Vector *b, double t)
{
    dst->x = lerp_scalar(a->x, b->x, t);
    dst->y = lerp_scalar(a->y, b->y, t);
    dst->z = lerp_scalar(a->z, b->z, t);
}

inline void max_vector(Vector *dst, const Vector *a, const Vector *b)
{
    dst->x = a->x > b->x ? a->x : b->x;
    dst->y = a->y > b->y ? a->y : b->y;
    dst->z = a->z > b->z ? a->z : b->z;
}

inline void min_vector(Vector *dst, const Vector *a, const Vector *b)
{
    dst->x = a->x < b->x ? a->x : b->x;
    dst->y = a->y < b->y ? a->y : b->y;
    dst->z = a->z < b->z ? a->z : b->z;
}

inline void abs_vector(Vector *dst, const Vector *src)
{
    dst->x = fabs(src->x);
    dst->y = fabs(src->y);
    dst->z = fabs(src->z);
}

inline double dot_vector(const Vector *a, const Vector *b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

// dst must be neither a nor b.
inline void cross_vector(Vector *dst, const Vector *a, const Vector *b)
{
    dst->x = a->y * b->z - a->z * b->y;
    dst->y = a->z * b->x - a->x * b->z;
    dst->z = a->x * b->y - a->y * b->x;
}

inline double length2_vector(const Vector *v) { return dot_vector(v, v); }
inline double length_vector(const Vector *v) { return sqrt(dot_vector(v, v)); }

inline double distance2_vector(const Vector *a, const Vector *b)
{
    double dx = a->x - b->x, dy = a->y - b->y, dz = a->z - b->z;
    return dx * dx + dy * dy + dz * dz;
}

inline double distance_vector(const Vector *a, const Vector *b) { return sqrt(distance2_vector(a, b)); }

// src / |src|; when |src| is exactly 0, dst is left as it was.
inline void normalize_vector(Vector *dst, const Vector *src)
{
    double len = length_vector(src);
    if (len == 0.0)
        return;
    mult_vector(dst, src, 1.0 / len);
}

// dst = unit(src), or the zero vector when src is zero.
inline void unit_or_zero(Vector *dst, const Vector *src)
{
    *dst = *src;
    normalize_vector(dst, dst);
}

// The same as normalize_vector; line and file name the caller's source
// position and are unused.
inline void normalize_vector_at(Vector *dst, const Vector *src, int line, const char *file)
{
    (void)line;
    (void)file;
    normalize_vector(dst, src);
}

int is_zero_vector(const Vector *v);
int near_vector(const Vector *a, const Vector *b);
int equal_vector(const Vector *a, const Vector *b);
bool parallel_vector_coords(double ax, double ay, double az, double bx, double by, double bz);

// ---------------------------------------------------------------------------
// Single-precision and integer triples
// ---------------------------------------------------------------------------

void fvector_to_vector(Vector *dst, const FVector *src);
void vector_to_fvector(FVector *dst, const Vector *src);
void set_fvector(FVector *dst, double x, double y, double z);
void negate_fvector_in_place(FVector *v);

void set_ivector(IVector *dst, int32_t i, int32_t j, int32_t k);
void copy_ivector(IVector *dst, const IVector *src);
void add_ivector(IVector *dst, const IVector *a, const IVector *b);
void sub_ivector(IVector *dst, const IVector *a, const IVector *b);
void negate_ivector(IVector *dst, const IVector *src);
void scale_ivector(IVector *dst, const IVector *src, int32_t k);
int equal_ivector(const IVector *a, const IVector *b);
void max_ivector(IVector *dst, const IVector *a, const IVector *b);
void min_ivector(IVector *dst, const IVector *a, const IVector *b);
// Each component round_to_int((a + b) * 0.5): halves away from zero.
void midpoint_ivector(IVector *dst, const IVector *a, const IVector *b);
void ivector_to_vector(Vector *dst, const IVector *src);
void midpoint_ivector_to_vector(Vector *dst, const IVector *a, const IVector *b);
void sub_ivector_from_vector(Vector *dst, const Vector *a, const IVector *b);
void round_vector_to_ivector(IVector *dst, const Vector *src);
void set_int2(int32_t *dst, int32_t i, int32_t j);

// ---------------------------------------------------------------------------
// Perpendiculars, frames and planes
// ---------------------------------------------------------------------------

// v x (1, 0, 0) when z^2 > x^2 + y^2, else v x (0, 0, 1); not normalised.
void perpendicular_vector(Vector *dst, const Vector *v);
// The same, but the x axis is chosen only when z^2 > 2000 (x^2 + y^2).
void perpendicular_vector_z(Vector *dst, const Vector *v);
// u = unit perpendicular of w (left unnormalised when exactly zero), v = w x u.
void frame_around_vector(Vector *u, Vector *v, const Vector *w);
void frame_around_vector_z(Vector *u, Vector *v, const Vector *w);
void frame_from_w(Frame *frame);
// u <- cos(angle) u + sin(angle) v, then v <- w x u; w unchanged.
void rotate_frame(Frame *frame, double angle);
// c.x u + c.y v + c.z w
void vector_from_frame(Vector *dst, const Vector *c, const Vector *u, const Vector *v, const Vector *w);
// (a . u, a . v, a . w)
void vector_to_frame(Vector *dst, const Vector *a, const Vector *u, const Vector *v, const Vector *w);
int frame_is_orthonormal(const Vector *u, const Vector *v, const Vector *w);
void set_frame_standard(Frame *frame);
void copy_frame(Frame *dst, const Frame *src);
// With n = unit(b x a): dst = sin t n + cos t (a x n).
void perpendicular_at_angle(Vector *dst, const Vector *a, const Vector *b, double t);
// unit((b - a) x (c - a)), unnormalised when that product is exactly zero.
void plane_normal(Vector *dst, const Vector *a, const Vector *b, const Vector *c);
// plane = (A, B, C, D) with A x + B y + C z + D = 0 through a, b and c.
void plane_from_three_points(double *plane, const Vector *a, const Vector *b, const Vector *c);
bool plane_side(const Vector *p, double A, double B, double C, double D);
// False when on some axis the boxes are more than 1e-5 apart.
bool boxes_overlap(const Vector *minA, const Vector *maxA, const Vector *minB, const Vector *maxB);
// Whether p lies, in the xy plane, in the strip of half-width w about the
// segment a-b: open at a and on the left edge, closed at b and on the right.
int point_in_segment_strip_xy(const Vector *a, const Vector *b, const Vector *p, double w);
// Turns the xy part of src by angle about the z axis; z is copied.
void rotate_2d(Vector *dst, const Vector *src, double angle);

// ---------------------------------------------------------------------------
// Coordinates, matrices and beads
// ---------------------------------------------------------------------------

// theta from the +z axis, phi about z from the +x axis.
void spherical_to_vector(Vector *dst, double r, double theta, double phi);
void vector_to_spherical(const Vector *v, double *r, double *theta, double *phi);
void cylindrical_to_vector(Vector *dst, double r, double theta, double z);
void vector_to_cylindrical(const Vector *v, double *r, double *theta, double *z);

// m applied to (p, 1).
void transform_point_mat4(Vector *dst, const Mat4 m, const Vector *p);
// Rotation angles about x, y and z of the matrix, in degrees.
void euler_angles_from_matrix(double *rx, double *ry, double *rz, const Mat4 m);
// p holds four points.  Coplanar points give a meaningless centre after
// the determinant message of mat3_invert.
void sphere_through_four_points(Vector *centre, double *radius, const Vector *p);
// The point at fractional bead index x on the edge that starts at bead
// floor(x).  A bad bead number leaves "!bad bead number of %d" in
// message_buffer (unprinted) and returns 0; else non-zero.
int bead_interpolate(Vector *dst, double x);

// dst = transpose of src (dst must not be src).
void mat4_transpose(Mat4 dst, const Mat4 src);
// dst = a . b, so b acts first (as when glMultMatrix (b) follows
// glLoadMatrix (a)); dst may be a or b.
void mat4_multiply(Mat4 dst, const Mat4 a, const Mat4 b);
// The rotation by the angle (radians) about the axis through the origin,
// counter-clockwise seen from the axis' tip, as glRotated builds it; the
// axis need not be a unit vector.  A zero axis gives the identity and 0,
// any other 1.
int mat4_rotation(Mat4 m, double angle, const Vector *axis);
// Columns x, y, z (each with 0 below it) and (0, 0, 0, 1): the matrix that
// takes the standard frame to the frame x, y, z.
void mat4_from_columns(Mat4 M, const Vector *x, const Vector *y, const Vector *z);
// Columns u, v, u x v and (0, 0, 0, 1).
void mat4_from_frame(Mat4 M, const Vector *u, const Vector *v);
void mat3_multiply(Mat3 dst, const Mat3 a, const Mat3 b);
double mat3_determinant(const Mat3 m);
// Replaces m by its inverse; a zero determinant prints a message and leaves
// m as it was.
void mat3_invert(Mat3 m);
void print_mat4(const Mat4 m);

// The line y = c - m x through (x1, y1) and (x2, y2): m is the negated
// slope.  Equal x values are not guarded.
void line_through_points(double *m, double *c, double x1, double y1, double x2, double y2);

// ---------------------------------------------------------------------------
// Random directions (from the program's generator)
// ---------------------------------------------------------------------------

// Uniform on the unit sphere (rejection from the cube [-1, 1]^3).
void random_unit_vector(Vector *dst);
// Uniform on the cap of half-angle angle / 2 about +z.
void random_cone_vector(Vector *dst, double angle);
// Each component uniform in [-r, r].
void random_box_vector(Vector *dst, double r);
// w uniform on the sphere, u perpendicular at a uniform angle, v = w x u.
void random_frame(Vector *u, Vector *v, Vector *w);

// ---------------------------------------------------------------------------
// Printing (through print_message, except fprint_vector)
// ---------------------------------------------------------------------------

void print_vector(const Vector *v);
void print_vector_length(const Vector *v);
void print_vector_labelled(const char *label, const Vector *v);
void fprint_vector(FILE *stream, const Vector *v);
void print_frame(const Vector *u, const Vector *v, const Vector *w);

// ---------------------------------------------------------------------------
// Developer checks
// ---------------------------------------------------------------------------

// `random test [N]`: histogram of random directions over the faces of an
// icosahedron, RANDOM_HISTOGRAM_DRAWS of them when N is not given.
constexpr int RANDOM_HISTOGRAM_DRAWS = 1000;
void random_direction_histogram(int draws);
// `test rays`: draws the rays of "rays.dat" in the triad of "rtriad.k".
void test_rays();
