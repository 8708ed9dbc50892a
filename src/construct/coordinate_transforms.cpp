// Coordinate transforms: `trform` and the conformal square-to-disc map
// (conventions in coordinate_transforms.h).
#include "construct/coordinate_transforms.h"

#include <cmath>

#include "model/link.h"
#include "model/snapshot.h"

// The half-period of the lemniscatic case and the series' coefficients.
constexpr double LEMNISCATE_K = 1.854074677;
// Coefficients of w, w², w³ and w⁴ in weierstrass_series, in that order.
constexpr double SERIES_C1 = 0.00158367705168545;
constexpr double SERIES_C2 = 3.880791916685714e-05;
constexpr double SERIES_C3 = 8.360110013450399e-07;
constexpr double SERIES_C4 = 1.6761603002240615e-08;
// 1/√2, the cosine and the sine of 45 degrees.
constexpr double ROTATION_FACTOR = 0.707106781186548;

// The icosahedron of circumradius 1 and its faces.
constexpr double ICO_X = 0.5257311121191336;
constexpr double ICO_Z = 0.8506508083520399;
// Each vertex has one zero coordinate, one ±ICO_X and one ±ICO_Z; as ICO_X² + ICO_Z² = 1, it lies
// on the unit sphere.
static const double icosahedron_vertices[12][3] = {
    {-ICO_X, 0, ICO_Z}, {ICO_X, 0, ICO_Z},  {-ICO_X, 0, -ICO_Z}, {ICO_X, 0, -ICO_Z},
    {0, ICO_Z, ICO_X},  {0, ICO_Z, -ICO_X}, {0, -ICO_Z, ICO_X},  {0, -ICO_Z, -ICO_X},
    {ICO_Z, ICO_X, 0},  {-ICO_Z, ICO_X, 0}, {ICO_Z, -ICO_X, 0},  {-ICO_Z, -ICO_X, 0},
};
// Rows index icosahedron_vertices. The first corner of a row matters: trform_icosahedron points
// the link's y axis at it.
static const int icosahedron_faces[TRFORM_ICOSAHEDRON_FACES][3] = {
    {0, 4, 1},  {0, 9, 4},  {9, 5, 4},  {4, 5, 8},  {4, 8, 1},  {8, 10, 1}, {8, 3, 10},
    {5, 3, 8},  {5, 2, 3},  {2, 7, 3},  {7, 10, 3}, {7, 6, 10}, {7, 11, 6}, {11, 0, 6},
    {0, 1, 6},  {6, 1, 10}, {9, 0, 11}, {9, 11, 2}, {9, 2, 5},  {7, 2, 11},
};

Complex complex_sum(Complex a, Complex b)
{
    return {a.re + b.re, a.im + b.im};
}

Complex complex_product(Complex a, Complex b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// The conjugate over the squared length, so a must not be zero: 2i gives (0, -0.5).
Complex complex_reciprocal(Complex a)
{
    double m = a.re * a.re + a.im * a.im;
    return {a.re / m, -a.im / m};
}

// The argument lies in [-π, π], so its half lies in [-π/2, π/2] and the root returned is the one
// whose real part is not negative: -4 gives 2i up to rounding.
Complex complex_sqrt(Complex a)
{
    double r = sqrt(hypot(a.re, a.im)), theta = atan2(a.im, a.re);
    return {r * cos(theta / 2), r * sin(theta / 2)};
}

static Complex scaled(Complex a, double k)
{
    return {a.re * k, a.im * k};
}

// Only even powers of z enter, so z and -z give the same value; the 1/w term rules out z = 0.
Complex weierstrass_series(Complex z)
{
    Complex w = complex_product(z, z);
    Complex w2 = complex_product(w, w), w3 = complex_product(w2, w), w4 = complex_product(w3, w);
    Complex s = complex_reciprocal(w);
    s = complex_sum(s, scaled(w, SERIES_C1));
    s = complex_sum(s, scaled(w2, SERIES_C2));
    s = complex_sum(s, scaled(w3, SERIES_C3));
    return complex_sum(s, scaled(w4, SERIES_C4));
}

void square_to_disc(double x, double y, double *X, double *Y)
{
    double a = ROTATION_FACTOR * x, b = ROTATION_FACTOR * y;
    // (a - b, a + b) is the product by 1 + i. With the factor 1/√2 this turns the point by 45
    // degrees without stretching it, so (1, 1) lands on the imaginary axis at √2 LEMNISCATE_K.
    Complex z = {LEMNISCATE_K * (a - b), LEMNISCATE_K * (a + b)};
    // Near the origin the series is about 1/z², so the result is about z/2 up to sign;
    // complex_sqrt fixes that sign.
    Complex r = scaled(complex_sqrt(complex_reciprocal(weierstrass_series(z))), 0.5);
    *X = r.re;
    *Y = r.im;
}

static void mark_changed(bool geometry)
{
    if (geometry)
        sv::locdirty = 1;
    sv::dirty = 1;
}

// Replaces the distance r from the z axis by a + b r + c r² and keeps the angle and z. With a = 1,
// b = 2, c = 0 the bead (3, 4) has r = 5, gets 11 and moves to (6.6, 8.8). A negative result puts
// the bead on the opposite side of the axis.
void trform_radcyl(double a, double b, double c)
{
    save_undo_point();
    for (int i = 0; i < bead_count; ++i) {
        Vector &p = bead_positions[i];
        double r = hypot(p.x, p.y), theta = atan2(p.y, p.x);
        double r2 = a + b * r + c * r * r;
        p.x = r2 * cos(theta);
        p.y = r2 * sin(theta);
    }
    mark_changed(true);
}

void trform_toroidal(double scale)
{
    save_undo_point();
    for (int i = 0; i < bead_count; ++i) {
        Vector &p = bead_positions[i];
        // x, y and z are read as the coordinates sigma, phi and tau. They are copied first because
        // p is a reference and its fields are overwritten one by one below.
        double sigma = p.x, phi = p.y, tau = p.z;
        double d = cosh(tau) - cos(sigma);
        // d = 0 is the point at infinity of the coordinates: the bead stays.
        if (d == 0)
            continue;
        p.x = scale * sinh(tau) * cos(phi) / d;
        p.y = scale * sinh(tau) * sin(phi) / d;
        p.z = scale * sin(sigma) / d;
    }
    mark_changed(true);
}

// Sets z to the slope dy/dx of the front, taken between the two neighbours of a bead: neighbours
// at (0, 0) and (2, 1) with scale 1 give 0.5. Only x and y are read and only z is written, so
// updating in place cannot disturb later beads.
void trform_legendre(double scale)
{
    save_undo_point();
    for (int c = 0; c < component_count; ++c) {
        const Component &k = component_table[c];
        if (!k.closed) {
            complain("doesn't work for open components");
            // Leaves the loop but not the function: closed components before this one are already
            // lifted, and the change still has to be marked.
            break;
        }
        for (int i = k.first; i <= k.last; ++i) {
            const Vector &n = bead_positions[bead_next[i]], &p = bead_positions[bead_prev[i]];
            const Vector &a = n.x >= p.x ? n : p, &b = n.x >= p.x ? p : n;
            // A vertical tangent of the front has no slope: the bead keeps its z.
            if (a.x == b.x)
                continue;
            bead_positions[i].z = (a.y - b.y) * scale / (a.x - b.x);
        }
    }
    mark_changed(false);
}

// Divides by the length, so v must not be zero.
static Vector unit(Vector v)
{
    double l = sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}

void trform_icosahedron(int face, double scale)
{
    if (face < 0 || face >= TRFORM_ICOSAHEDRON_FACES) {
        complain_d("!bad value `%d' for parameter", face);
        return;
    }
    Vector v[3];
    for (int k = 0; k < 3; ++k) {
        const double *q = icosahedron_vertices[icosahedron_faces[face][k]];
        v[k] = {q[0] * scale, q[1] * scale, q[2] * scale};
    }
    Vector m = {(v[0].x + v[1].x + v[2].x) / 3, (v[0].y + v[1].y + v[2].y) / 3, (v[0].z + v[1].z + v[2].z) / 3};
    // n points from the origin through the face's centre m, and e from m to the first corner. The
    // face is equilateral, so e lies at right angles to n.
    Vector n = unit(m), e = unit({v[0].x - m.x, v[0].y - m.y, v[0].z - m.z});
    // t = e × n makes (t, e, n) a right-handed frame. The link is therefore only turned and
    // shifted, never mirrored or resized; the scale affects the face alone.
    Vector t = {e.y * n.z - e.z * n.y, e.z * n.x - e.x * n.z, e.x * n.y - e.y * n.x};
    save_undo_point();
    for (int i = 0; i < bead_count; ++i) {
        Vector p = bead_positions[i];
        bead_positions[i] = {m.x + p.x * t.x + p.y * e.x + p.z * n.x, m.y + p.x * t.y + p.y * e.y + p.z * n.y,
                             m.z + p.x * t.z + p.y * e.z + p.z * n.z};
    }
    mark_changed(true);
}

// Multiplies the angle in [-π, π] by s: with s = 2 the bead (0, 1) goes from π/2 to π, that is to
// (-1, 0). The negative x axis is a seam: beads on its two sides go to about sπ and -sπ, which
// meet again only for a whole s.
void trform_thetastretch(double s)
{
    save_undo_point();
    for (int i = 0; i < bead_count; ++i) {
        Vector &p = bead_positions[i];
        double r = hypot(p.x, p.y), theta = s * atan2(p.y, p.x);
        p.x = r * cos(theta);
        p.y = r * sin(theta);
    }
    mark_changed(true);
}

void trform_conformal(double scale)
{
    save_undo_point();
    for (int i = 0; i < bead_count; ++i) {
        Vector &p = bead_positions[i];
        // The series has a pole at the origin: a bead there stays.
        if (p.x == 0 && p.y == 0)
            continue;
        double X, Y;
        // Dividing by the scale brings the square of half-side `scale` onto [-1, 1]²; the result
        // is scaled back and z is kept.
        square_to_disc(p.x / scale, p.y / scale, &X, &Y);
        p.x = X * scale;
        p.y = Y * scale;
    }
    mark_changed(true);
}

// `trform WORD [A [B [C]]]`
int trform_action(CommandArgs &args)
{
    const char *word = args.words[1];
    // nargs counts the word too. `trform radcyl 1 2` has nargs 3 and numbers 2, with the values in
    // reals[1] and reals[2].
    int numbers = args.nargs - 1;
    auto number = [&](int k, double fallback) { return numbers >= k ? args.reals[k] : fallback; };
    if (!args_real_from(args, 1))
        return 1;
    if (match_prefix(word, "radcyl")) {
        if (numbers < 1) {
            complain("!needs more arguments");
            return 1;
        }
        trform_radcyl(number(1, 0), number(2, 0), number(3, 0));
    } else if (match_prefix(word, "toroidal"))
        trform_toroidal(number(1, sv::R_torus));
    else if (match_prefix(word, "legendre"))
        trform_legendre(number(1, 1.0));
    else if (match_prefix(word, "icosahedron")) {
        if (numbers < 1) {
            complain("!needs more arguments");
            return 1;
        }
        double s = number(2, TRFORM_DEFAULT_ICOSAHEDRON_SCALE);
        // A face of no size has no plane to place the link in.
        if (s == 0) {
            complain("!the scale must not be 0");
            return 1;
        }
        // The face is taken from the integer form of the argument; its range is checked by the
        // callee.
        trform_icosahedron(args.ints[1], s);
    } else if (match_prefix(word, "thetastretch")) {
        if (numbers < 1) {
            complain("!needs more arguments");
            return 1;
        }
        trform_thetastretch(number(1, 1.0));
    } else if (match_prefix(word, "conformal")) {
        double s = number(1, TRFORM_DEFAULT_CONFORMAL_SCALE);
        if (s == 0) {
            complain("!the scale must not be 0");
            return 1;
        }
        trform_conformal(s);
    } else
        complain_s("!unknown option `%s'", word);
    return 1;
}
