// Matrix routines: 4x4 matrices in OpenGL's column-major order (m[4 c + r]
// is row r of column c) and 3x3 matrices in row-major order (m[3 r + c]),
// all of doubles; also the line through two points.
#include <cmath>

#include "common/common.h"
#include "model/vector.h"

// Applies, builds, combines and takes apart transforms in storage the caller owns, and keeps no
// state between calls. Points are multiplied as column vectors with an implied fourth coordinate
// of 1, and the bottom row is ignored, so only affine matrices fit. The sphere solver leans on the
// 3x3 inverse, which leans on the determinant, and the frame builder fills its matrix through the
// column builder. Transforming a point and both multiplications read their inputs before writing,
// so the output may be an input there; the transpose needs separate arrays.
void transform_point_mat4(Vector *dst, const Mat4 m, const Vector *p)
{
    double x = p->x, y = p->y, z = p->z;
    dst->x = m[0] * x + m[4] * y + m[8] * z + m[12];
    dst->y = m[1] * x + m[5] * y + m[9] * z + m[13];
    dst->z = m[2] * x + m[6] * y + m[10] * z + m[14];
}

void euler_angles_from_matrix(double *rx, double *ry, double *rz, const Mat4 m)
{
    // Reads the matrix as Rz * Ry * Rx, whose m[2] is -sin(y). At exactly 1 or -1 the x and z
    // turns share one axis, so z is fixed at 0 and x takes the whole turn. m[2] must lie within -1
    // to 1 for asin.
    double x, y, z;
    if (m[2] == 1.0) {
        z = 0.0;
        y = -M_PI / 2.0;
        x = atan2(-m[4], -m[8]);
    } else if (m[2] == -1.0) {
        z = 0.0;
        y = M_PI / 2.0;
        x = atan2(m[4], m[8]);
    } else {
        y = -asin(m[2]);
        double c = cos(y);
        x = atan2(m[6] / c, m[10] / c);
        z = atan2(m[1] / c, m[0] / c);
    }
    const double degrees = 180.0 / M_PI;
    *rx = x * degrees;
    *ry = y * degrees;
    *rz = z * degrees;
}

void sphere_through_four_points(Vector *centre, double *radius, const Vector *p)
{
    // The centre c solves (p_i - p_0) . c = (|p_i|^2 - |p_0|^2) / 2, i = 1..3.
    Mat3 m;
    double rhs[3];
    double p0_squared = length2_vector(&p[0]);
    // Subtracting the equation of p[0] from the others cancels the squared centre and leaves three
    // linear rows. For the origin and 2 along each axis, the rows are 2 times the identity, each
    // rhs is 2, and the centre is (1, 1, 1).
    for (int i = 1; i <= 3; ++i) {
        m[3 * (i - 1) + 0] = p[i].x - p[0].x;
        m[3 * (i - 1) + 1] = p[i].y - p[0].y;
        m[3 * (i - 1) + 2] = p[i].z - p[0].z;
        rhs[i - 1] = (length2_vector(&p[i]) - p0_squared) / 2.0;
    }
    // The points must not share a plane: the determinant is then zero and m comes back uninverted.
    mat3_invert(m);
    set_vector(centre, m[0] * rhs[0] + m[1] * rhs[1] + m[2] * rhs[2], m[3] * rhs[0] + m[4] * rhs[1] + m[5] * rhs[2],
               m[6] * rhs[0] + m[7] * rhs[1] + m[8] * rhs[2]);
    *radius = distance_vector(&p[0], centre);
}

void mat4_transpose(Mat4 dst, const Mat4 src)
{
    // Writes straight into dst, so dst and src must not overlap.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            dst[4 * c + r] = src[4 * r + c];
}

void mat4_multiply(Mat4 dst, const Mat4 a, const Mat4 b)
{
    // The product is gathered here so that dst may be a or b. The result applies b to a point
    // first, then a.
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[4 * k + row] * b[4 * c + k];
            r[4 * c + row] = s;
        }
    for (int i = 0; i < 16; ++i)
        dst[i] = r[i];
}

int mat4_rotation(Mat4 m, double angle, const Vector *axis)
{
    double x = axis->x, y = axis->y, z = axis->z;
    double len = sqrt(x * x + y * y + z * z);
    // A zero axis has no direction to normalise, so the result is the identity (indices 0, 5, 10,
    // 15 are the diagonal) and 0 tells the caller.
    if (len == 0) {
        for (int i = 0; i < 16; ++i)
            m[i] = i % 5 == 0 ? 1.0 : 0.0;
        return 0;
    }
    x /= len, y /= len, z /= len;
    double c = cos(angle), s = sin(angle), t = 1 - c;
    // Each source row here is one column of the matrix. The angle is in radians: a quarter turn
    // about z makes the first column (0, 1, 0), taking x to y.
    Mat4 r = {t * x * x + c,     t * x * y + s * z, t * x * z - s * y, 0,
              t * x * y - s * z, t * y * y + c,     t * y * z + s * x, 0,
              t * x * z + s * y, t * y * z - s * x, t * z * z + c,     0,
              0,                 0,                 0,                 1};
    for (int i = 0; i < 16; ++i)
        m[i] = r[i];
    return 1;
}

void mat4_from_columns(Mat4 M, const Vector *x, const Vector *y, const Vector *z)
{
    const Vector *columns[3] = {x, y, z};
    for (int c = 0; c < 3; ++c) {
        M[4 * c + 0] = columns[c]->x;
        M[4 * c + 1] = columns[c]->y;
        M[4 * c + 2] = columns[c]->z;
        M[4 * c + 3] = 0.0;
    }
    M[12] = M[13] = M[14] = 0.0;
    M[15] = 1.0;
}

void mat4_from_frame(Mat4 M, const Vector *u, const Vector *v)
{
    // Nothing is normalised, so u and v must be perpendicular unit vectors if the matrix is to be
    // a rotation.
    Vector w;
    cross_vector(&w, u, v);
    mat4_from_columns(M, u, v, &w);
}

void mat3_multiply(Mat3 dst, const Mat3 a, const Mat3 b)
{
    Mat3 product;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            product[3 * r + c] = a[3 * r + 0] * b[0 + c] + a[3 * r + 1] * b[3 + c] + a[3 * r + 2] * b[6 + c];
    for (int i = 0; i < 9; ++i)
        dst[i] = product[i];
}

double mat3_determinant(const Mat3 m)
{
    return m[0] * m[4] * m[8] + m[1] * m[5] * m[6] + m[2] * m[3] * m[7] - m[2] * m[4] * m[6] - m[1] * m[3] * m[8] -
           m[0] * m[5] * m[7];
}

void mat3_invert(Mat3 m)
{
    double det = mat3_determinant(m);
    // m stays unchanged in this case, and the message is the only sign of it.
    if (det == 0.0) {
        print_message("\n *** Determinant is zero! ***\n\n");
        return;
    }
    // Every cofactor needs the original entries, so m is overwritten only after all nine are done.
    Mat3 inverse;
    inverse[0] = m[4] * m[8] - m[5] * m[7];
    inverse[1] = m[2] * m[7] - m[1] * m[8];
    inverse[2] = m[1] * m[5] - m[2] * m[4];
    inverse[3] = m[5] * m[6] - m[3] * m[8];
    inverse[4] = m[0] * m[8] - m[2] * m[6];
    inverse[5] = m[2] * m[3] - m[0] * m[5];
    inverse[6] = m[3] * m[7] - m[4] * m[6];
    inverse[7] = m[1] * m[6] - m[0] * m[7];
    inverse[8] = m[0] * m[4] - m[1] * m[3];
    for (int i = 0; i < 9; ++i)
        m[i] = inverse[i] / det;
}

void print_mat4(const Mat4 m)
{
    for (int r = 0; r < 4; ++r) {
        char row[4 * 330 + 4];  // a "%.4f" of a double is at most 318 characters
        int used = 0;
        for (int c = 0; c < 4; ++c)
            used += snprintf(row + used, sizeof row - used, "%.4f ", m[r + 4 * c]);
        snprintf(row + used, sizeof row - used, r < 3 ? "\n" : "\n\n");
        print_message(row);
    }
}

// The line is y = c - m x, so m is the slope negated: (0, 1) and (2, 5) give m = -2 and c = 1. The
// two x values must differ.
void line_through_points(double *m, double *c, double x1, double y1, double x2, double y2)
{
    *m = (y2 - y1) / (x1 - x2);
    *c = *m * x1 + y1;
}
