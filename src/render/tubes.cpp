// Cylinders, mitred cylinders and end caps, emitted through the
// drawing-function table (see primitives.h for the quad order).
#include <GL/gl.h>
#include <cmath>

#include "common/common.h"
#include "model/link.h"
#include "render/drawing_functions.h"
#include "render/primitives.h"
#include "render/tube_frames.h"

// u and w perpendicular to the axis d, both of length r.
static void cylinder_frame(Vector *u, Vector *w, const Vector *d, double r)
{
    perpendicular_vector(u, d);
    // Taking w as d x u makes (u, w, d) right-handed, so ring offsets run anticlockwise about d.
    cross_vector(w, d, u);
    normalize_vector(u, u);
    normalize_vector(w, w);
    mult_vector(u, u, r);
    mult_vector(w, w, r);
}

static void ring_offset(Vector *e, const Vector *u, const Vector *w, int j)
{
    double c = tube_cos(j), s = tube_sin(j);
    e->x = u->x * c + w->x * s;
    e->y = u->y * c + w->y * s;
    e->z = u->z * c + w->z * s;
}

// The axis d points from b to a, and with that the corner order a+e1, a+e0, b+e0, b+e1 turns
// anticlockwise seen from outside. Ends that coincide exactly give no axis, so nothing is drawn.
void draw_cylinder(const Vector *a, const Vector *b, double r)
{
    if (a->x == b->x && a->y == b->y && a->z == b->z)
        return;
    // Has to come before nsegments is read, since it may clamp that setting, and before
    // ring_offset reads the tables.
    update_tube_tables();
    Vector d, u, w;
    sub_vector(&d, a, b);
    cylinder_frame(&u, &w, &d, r);
    for (int i = 0; i < sv::nsegments; ++i) {
        Vector e0, e1;
        ring_offset(&e0, &u, &w, i);
        ring_offset(&e1, &u, &w, i + 1);
        add_vector(&quad_points[0], a, &e1);
        add_vector(&quad_points[1], a, &e0);
        add_vector(&quad_points[2], b, &e0);
        add_vector(&quad_points[3], b, &e1);
        unit_or_zero(&quad_normals[0], &e1);
        unit_or_zero(&quad_normals[1], &e0);
        quad_normals[2] = quad_normals[1];
        quad_normals[3] = quad_normals[0];
        emit_quad();
    }
}

// Draws with GL directly, not through the drawing-function table, hence the test of
// graphics_enabled. Neighbouring sides both draw the edge between them, as each side is a closed
// loop of its own.
void draw_wire_cylinder(const Vector *a, const Vector *b, double r)
{
    if (!graphics_enabled || (a->x == b->x && a->y == b->y && a->z == b->z))
        return;
    update_tube_tables();
    Vector d, u, w;
    sub_vector(&d, a, b);
    cylinder_frame(&u, &w, &d, r);
    for (int i = 0; i < sv::nsegments; ++i) {
        Vector e0, e1, p;
        ring_offset(&e0, &u, &w, i);
        ring_offset(&e1, &u, &w, i + 1);
        glBegin(GL_LINE_LOOP);
        add_vector(&p, a, &e1);
        glVertex3dv(&p.x);
        add_vector(&p, a, &e0);
        glVertex3dv(&p.x);
        add_vector(&p, b, &e0);
        glVertex3dv(&p.x);
        add_vector(&p, b, &e1);
        glVertex3dv(&p.x);
        glEnd();
    }
}

// Below this a direction is taken as zero in the mitre frame.
static constexpr double MITRE_DEGENERATE = 1e-9;

// Half the sum of the unit vectors f and k points into the bend, half their difference along the
// path; the two are perpendicular because f and k are equally long. Example: prev (-1,0,0), p at
// the origin and next (0,1,0) give bisector (-0.71,0.71,0), mean_tangent (0.71,0.71,0) and axis
// (0,0,1).
void mitre_frame(Vector *bisector, Vector *axis, Vector *mean_tangent, const Vector *prev, const Vector *p,
                 const Vector *next)
{
    Vector f, k, s;
    sub_vector(&f, next, p);
    normalize_vector(&f, &f);
    sub_vector(&k, prev, p);
    normalize_vector(&k, &k);
    add_vector(&s, &k, &f);
    mult_vector(&s, &s, 0.5);
    Vector t;
    sub_vector(&t, &f, &k);
    mult_vector(&t, &t, 0.5);
    if (length_vector(&s) < MITRE_DEGENERATE || length_vector(&t) < MITRE_DEGENERATE) {
        // A straight joint (or one that turns right back) has no bisecting
        // line: the mitre plane is then the plane across the edge.
        *mean_tangent = f;
        perpendicular_vector(bisector, &f);
        normalize_vector(bisector, bisector);
    } else {
        unit_or_zero(bisector, &s);
        unit_or_zero(mean_tangent, &t);
    }
    cross_vector(&s, mean_tangent, bisector);
    unit_or_zero(axis, &s);
}

// Index k of the plane vector m cos[k] + x sin[k] nearest to u.
static int mitre_alignment(const Vector *u, const Vector *m, const Vector *x, int n)
{
    // The largest dot product marks the smallest angle to u, the spokes being equally long. On a
    // tie the lowest k stays.
    int best_k = 0;
    double best = -HUGE_VAL;
    for (int k = 0; k < n; ++k) {
        Vector e;
        ring_offset(&e, m, x, k);
        double d = dot_vector(u, &e);
        if (k == 0 || d > best) {
            best = d;
            best_k = k;
        }
    }
    return best_k;
}

// end + e(j) * r / (g . e(j)): where the line from end along e(j) meets the
// cylinder of radius r whose normal there is g.
static void mitre_corner(Vector *out, const Vector *end, const Vector *m, const Vector *x, int j, int n,
                         const Vector *g, double r)
{
    // j can reach 2n - 1 (an alignment of n - 1 plus i + 1 = n), past the end of the tables, so it
    // is wrapped.
    Vector e;
    ring_offset(&e, m, x, j % n);
    // Scaling by r / den puts the corner on the plane that touches the cylinder along g: a spoke
    // at 45 degrees to g has den 0.71 and grows to 1.41 r. A spoke almost perpendicular to g would
    // run off without limit, so the plain offset g r is used.
    double den = dot_vector(g, &e);
    if (fabs(den) < MITRE_DEGENERATE)
        mult_vector(&e, g, r);
    else
        mult_vector(&e, &e, r / den);
    add_vector(out, end, &e);
}

// Each end is cut by the mitre plane of its bead and that bead's two neighbours. The next edge
// finds the same plane from the same three beads, so the pieces meet in it. Since t runs from a to
// b, b's corners come first.
void draw_mitred_cylinder(const Vector *prev, const Vector *a, const Vector *b, const Vector *next, double r)
{
    update_tube_tables();
    int n = sv::nsegments;
    if (n < 2 || (a->x == b->x && a->y == b->y && a->z == b->z))
        return;
    Vector t, u, w;
    sub_vector(&t, b, a);
    normalize_vector(&t, &t);
    frame_around_vector(&u, &w, &t);
    Vector ma, xa, mb, xb, tangent;
    mitre_frame(&ma, &xa, &tangent, prev, a, b);
    mitre_frame(&mb, &xb, &tangent, a, b, next);
    // The mitre frames at the two ends start at unrelated angles. ka and kb shift their spoke
    // numbers so that spoke i at both ends goes with side i, which keeps the quads from twisting.
    int ka = mitre_alignment(&u, &ma, &xa, n), kb = mitre_alignment(&u, &mb, &xb, n);
    for (int i = 0; i < n; ++i) {
        Vector g0, g1;
        ring_offset(&g1, &u, &w, (i + 1) % n);
        ring_offset(&g0, &u, &w, i);
        mitre_corner(&quad_points[0], b, &mb, &xb, kb + i + 1, n, &g1, r);
        mitre_corner(&quad_points[1], b, &mb, &xb, kb + i, n, &g0, r);
        mitre_corner(&quad_points[2], a, &ma, &xa, ka + i, n, &g0, r);
        mitre_corner(&quad_points[3], a, &ma, &xa, ka + i + 1, n, &g1, r);
        quad_normals[0] = quad_normals[3] = g1;
        quad_normals[1] = quad_normals[2] = g0;
        emit_quad();
    }
}

// ---------------------------------------------------------------------------
// End caps
// ---------------------------------------------------------------------------

// Cap kinds of `drecaps`.
enum { CAP_CYLINDER = 1, CAP_EXTENDED = 2, CAP_ROUNDED = 3 };
// How far beyond the end bead the extended cap runs, as a share of the edge.
static constexpr double CAP_EXTENSION = 0.1;

// The flat disc through the saved cap ring, facing outwards along n.
static void draw_cap_disc(const Vector *n, bool reverse)
{
    // The ring runs anticlockwise about the path direction, so a disc facing back along the path
    // needs it reversed: with 4 sides, vertices 3, 2, 1, 0.
    int sides = sv::nsegments;
    if (sides < 3)
        return;
    const Vector *ring = tube_cap_ring();
    Vector normal;
    unit_or_zero(&normal, n);
    const DrawingFunctions &f = drawing_functions;
    f.begin_polygon();
    f.emit_normal(&normal.x);
    for (int i = 0; i < sides; ++i)
        f.emit_vertex(&ring[reverse ? sides - 1 - i : i].x);
    f.end_polygon();
}

// A non-zero at_end caps the last bead of component c, zero the first. The extended and rounded
// kinds continue the smooth tube, so the start cap belongs before the beads and the end cap after
// them.
void draw_tube_end_cap(int at_end, int c)
{
    if (c < 0 || c >= component_count)
        return;
    const Component &comp = component_table[c];
    int end_bead = at_end ? comp.last : comp.first;
    int neighbour = at_end ? bead_prev[comp.last] : bead_next[comp.first];
    const Vector *A = &bead_positions[end_bead], *N = &bead_positions[neighbour];
    switch (sv::drecaps) {
    case CAP_CYLINDER:
        draw_cylinder(A, N, sv::cyl_rad);
        break;
    case CAP_EXTENDED: {
        Vector E, d;
        // E stands in for the neighbour the end bead lacks: with N at 0 and A at 10 it lies at 11.
        // It is passed as previous or next according to path order.
        sub_vector(&d, A, N);
        mult_vector(&d, &d, CAP_EXTENSION);
        add_vector(&E, A, &d);
        if (at_end)
            draw_smooth_tube_bead(A, N, &E);
        else
            draw_smooth_tube_bead(A, &E, N);
        break;
    }
    case CAP_ROUNDED: {
        // At least 2 steps, so that the first-bead loop feeds the two points a fresh path needs
        // before it has a ring. ncurve 9 gives 4.
        int n = sv::ncurve < 4 ? 2 : sv::ncurve / 2;
        Vector M, d, q;
        midpoint_vector(&M, A, N);
        if (!at_end) {
            sub_vector(&d, &M, A);
            mult_vector(&d, &d, 1.0 / n);
            bool saved = false;
            // With n = 4 the points lie at -1/4, 0, 1/4 and 1/2 of the way from A to M. The one
            // before the bead gives a fresh path its direction, so that j = 0 can build the ring
            // the disc covers.
            for (int j = -1; j <= n - 2; ++j) {
                mult_vector(&q, &d, j);
                add_vector(&q, A, &q);
                tube_path_add(&q);
                if (j == 0)
                    saved = tube_save_cap_ring();
            }
            Vector out;
            negate_vector(&out, &d);
            if (saved)
                draw_cap_disc(&out, true);
        } else {
            sub_vector(&d, A, &M);
            mult_vector(&d, &d, 1.0 / n);
            // M itself is not fed. The last point, j = n, is A, so the ring saved after the loop
            // is the tube's end, and d already points outwards.
            for (int j = 1; j <= n; ++j) {
                mult_vector(&q, &d, j);
                add_vector(&q, &M, &q);
                tube_path_add(&q);
            }
            if (tube_save_cap_ring())
                draw_cap_disc(&d, false);
        }
        break;
    }
    default:
        break;
    }
}
