/*
 * Builds and applies 4x4 matrices in GL's column order, where row r of column c is m[4 * c + r],
 * without calling GL itself. Rotate, translate and scale multiply the caller's matrix on the
 * right, so the last one added acts first on a point; the other builders overwrite it. gl_project
 * takes a point through modelview, projection, the divide by w and the viewport, and gl_unproject
 * goes back through the inverse of the product. No state is kept between calls.
 */
#include "render/gl_matrix.h"

#include <cmath>
#include <cstring>

void gl_mat_identity(Mat4 m)
{
    memset(m, 0, sizeof(Mat4));
    m[0] = m[5] = m[10] = m[15] = 1.0;
}

void gl_mat_copy(Mat4 dst, const Mat4 src)
{
    memcpy(dst, src, sizeof(Mat4));
}

void gl_mat_rotate(Mat4 m, double angle, double x, double y, double z)
{
    Vector axis = {x, y, z};
    Mat4 r;
    if (mat4_rotation(r, angle * M_PI / 180.0, &axis))
        mat4_multiply(m, m, r);
}

void gl_mat_translate(Mat4 m, double x, double y, double z)
{
    Mat4 t;
    gl_mat_identity(t);
    t[12] = x, t[13] = y, t[14] = z;
    mat4_multiply(m, m, t);
}

void gl_mat_scale(Mat4 m, double x, double y, double z)
{
    for (int r = 0; r < 4; ++r) {
        // Each line scales one column, which equals m times a diagonal matrix; the fourth column,
        // the translation, is untouched.
        m[r] *= x;
        m[4 + r] *= y;
        m[8 + r] *= z;
    }
}

void gl_mat_lookat(Mat4 m, const Vector *eye, const Vector *centre, const Vector *up)
{
    Vector f, s, u, upn = *up;
    sub_vector(&f, centre, eye);
    double lf = sqrt(dot_vector(&f, &f));
    if (lf > 0)
        mult_vector(&f, &f, 1 / lf);
    // `up` may have any non-zero length, since s is normalised here. If it is parallel to f, s and
    // u are zero and the matrix has no inverse.
    cross_vector(&s, &f, &upn);
    double ls = sqrt(dot_vector(&s, &s));
    if (ls > 0)
        mult_vector(&s, &s, 1 / ls);
    cross_vector(&u, &s, &f);
    Mat4 r = {s.x, u.x, -f.x, 0, s.y, u.y, -f.y, 0, s.z, u.z, -f.z, 0, 0, 0, 0, 1};
    gl_mat_copy(m, r);
    gl_mat_translate(m, -eye->x, -eye->y, -eye->z);
}

void gl_mat_perspective(Mat4 m, double fovy, double aspect, double near_plane, double far_plane)
{
    gl_mat_identity(m);
    // Converts degrees to radians and halves them: 90 gives pi/4 and cot 1. With near 1 and far 3,
    // m[10] is -2 and m[14] is -3, so z = -1 maps to -1 and z = -3 to 3 / 3 = 1.
    double a = fovy * M_PI / 360.0, depth = far_plane - near_plane, s = sin(a);
    if (depth == 0 || s == 0 || aspect == 0)
        return;
    double cot = cos(a) / s;
    m[0] = cot / aspect;
    m[5] = cot;
    m[10] = -(far_plane + near_plane) / depth;
    m[11] = -1;
    m[14] = -2 * near_plane * far_plane / depth;
    m[15] = 0;
}

void gl_mat_ortho(Mat4 m, double left, double right, double bottom, double top, double near_plane,
                  double far_plane)
{
    gl_mat_identity(m);
    if (right == left || top == bottom || far_plane == near_plane)
        return;
    // For 0 to 640, m[0] is 2/640 and m[12] is -1, which sends x = 0 to -1 and x = 640 to 1.
    m[0] = 2 / (right - left);
    m[5] = 2 / (top - bottom);
    m[10] = -2 / (far_plane - near_plane);
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    m[14] = -(far_plane + near_plane) / (far_plane - near_plane);
}

void gl_mat_frustum(Mat4 m, double left, double right, double bottom, double top, double near_plane,
                    double far_plane)
{
    gl_mat_identity(m);
    if (right == left || top == bottom || far_plane == near_plane)
        return;
    m[0] = 2 * near_plane / (right - left);
    m[5] = 2 * near_plane / (top - bottom);
    // Both offsets are zero for a centred window, and the matrix then has the form
    // gl_mat_perspective builds.
    m[8] = (right + left) / (right - left);
    m[9] = (top + bottom) / (top - bottom);
    m[10] = -(far_plane + near_plane) / (far_plane - near_plane);
    m[11] = -1;
    m[14] = -2 * far_plane * near_plane / (far_plane - near_plane);
    m[15] = 0;
}

// The work is done in a copy and dst is written only at the end, so dst may be m itself, and a
// singular matrix returns 0 with dst untouched.
int gl_mat_invert(Mat4 dst, const Mat4 m)
{
    // Gauss-Jordan elimination with partial pivoting on [m | I].
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[4 * c + r];
            a[r][4 + c] = r == c ? 1 : 0;
        }
    for (int c = 0; c < 4; ++c) {
        int p = c;
        for (int r = c + 1; r < 4; ++r)
            if (fabs(a[r][c]) > fabs(a[p][c]))
                p = r;
        if (a[p][c] == 0)
            return 0;
        if (p != c)
            for (int k = 0; k < 8; ++k) {
                double t = a[c][k];
                a[c][k] = a[p][k];
                a[p][k] = t;
            }
        // Saved first, because the loop overwrites a[c][c] too.
        double d = a[c][c];
        for (int k = 0; k < 8; ++k)
            a[c][k] /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == c || a[r][c] == 0)
                continue;
            double f = a[r][c];
            for (int k = 0; k < 8; ++k)
                a[r][k] -= f * a[c][k];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            dst[4 * c + r] = a[r][4 + c];
    return 1;
}

// `out` must not overlap `in`, which is read again for each row.
static void transform4(double *out, const Mat4 m, const double *in)
{
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * in[3];
}

int gl_project(double *out, const double *in, const Mat4 modelview, const Mat4 projection, const int *viewport)
{
    double p[4] = {in[0], in[1], in[2], 1}, e[4], c[4];
    transform4(e, modelview, p);
    transform4(c, projection, e);
    if (c[3] == 0)
        return 0;
    for (int k = 0; k < 3; ++k)
        c[k] /= c[3];
    // The viewport is x, y, width, height: with 0, 0, 640, 480 the centre (0, 0, 0) lands on (320,
    // 240, 0.5).
    out[0] = viewport[0] + viewport[2] * (c[0] + 1) / 2;
    out[1] = viewport[1] + viewport[3] * (c[1] + 1) / 2;
    out[2] = (c[2] + 1) / 2;
    return 1;
}

int gl_unproject(double *out, const double *in, const Mat4 modelview, const Mat4 projection,
                 const int *viewport)
{
    Mat4 pm, inverse;
    mat4_multiply(pm, projection, modelview);
    if (!gl_mat_invert(inverse, pm) || viewport[2] == 0 || viewport[3] == 0)
        return 0;
    // Undoes the viewport step of gl_project: (320, 240, 0.5) becomes (0, 0, 0) again. The zero
    // sizes refused above would divide by zero here.
    double n[4] = {2 * (in[0] - viewport[0]) / viewport[2] - 1, 2 * (in[1] - viewport[1]) / viewport[3] - 1,
                   2 * in[2] - 1, 1};
    double w[4];
    transform4(w, inverse, n);
    if (w[3] == 0)
        return 0;
    for (int k = 0; k < 3; ++k)
        out[k] = w[k] / w[3];
    return 1;
}
