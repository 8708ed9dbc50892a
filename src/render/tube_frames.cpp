// The tube path, its tables and the Frenet variant (see tube_frames.h for
// the ring and quad order).
#include "render/tube_frames.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "common/common.h"
#include "model/extents.h"
#include "model/link.h"
#include "physics/forces.h"
#include "physics/integrators.h"
#include "physics/measures.h"
#include "physics/relax.h"
#include "render/draw_knot.h"
#include "render/drawing_functions.h"
#include "render/render.h"

// Sweeps a ring of points along a path and emits the quads between successive rings, which turns
// the beads of a component into a tube. The bead drawers sample a Bezier piece per bead and hand
// the points on in order; a path goes restart, adds, then close if it is a loop. Only the previous
// and the current ring are kept, in file-wide state, so one path can be in progress at a time. The
// Frenet variant keeps its own history of points but uses the same rings and tables, so the two
// must not be interleaved. The arrow drawer borrows only the cosine and sine tables.
double tube_radius = 0.0;

// ---------------------------------------------------------------------------
// Tables and ring arrays
// ---------------------------------------------------------------------------

static double *trig_cos = nullptr, *trig_sin = nullptr;
// Sizes of the tables (and the ring arrays) and the values they were last
// built for (-1: never).
static int trig_capacity = 0;
static int tables_nseg = -1, tables_ncur = -1;
static double tables_sides = 0, tables_ncurve = 0;

// The ring being built, the previous ring (both with normals), the saved
// cap ring and a spare.
static Vector *ring, *ring_normals, *prev_ring, *prev_ring_normals, *cap_ring, *spare_ring;
// Keeps the first call of set_max_nseg silent; later ones report the new limit.
static bool max_nseg_set_before = false;

static int clamp_int(int v, int lo, int hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

// Nulling the pointers lets ensure_tube_arrays see that the arrays are gone and makes a second
// call harmless.
static void free_tube_arrays()
{
    for (double **t : {&trig_cos, &trig_sin}) {
        free(*t);
        *t = nullptr;
    }
    for (Vector **r : {&ring, &ring_normals, &prev_ring, &prev_ring_normals, &cap_ring, &spare_ring}) {
        free(*r);
        *r = nullptr;
    }
    trig_capacity = 0;
}

// Resizing starts from empty arrays: the rings, the cap ring included, do not survive it. Each
// array has max + 1 entries because the tables also hold the closing angle, at index nsegments.
static void allocate_tube_arrays(int max)
{
    free_tube_arrays();
    trig_cos = (double *)calloc(max + 1, sizeof(double));
    trig_sin = (double *)calloc(max + 1, sizeof(double));
    for (Vector **r : {&ring, &ring_normals, &prev_ring, &prev_ring_normals, &cap_ring, &spare_ring})
        *r = (Vector *)calloc(max + 1, sizeof(Vector));
    if (!trig_cos || !trig_sin || !ring || !ring_normals || !prev_ring || !prev_ring_normals || !cap_ring ||
        !spare_ring) {
        // A partial set is freed as a whole, so that a non-null trig_cos can stand for all eight
        // arrays in ensure_tube_arrays.
        free_tube_arrays();
        panic_exit("out of memory for the tube rings");
    }
    trig_capacity = max + 1;
}

// The arrays exist from the first use even when start-up has not sized them.
static void ensure_tube_arrays()
{
    // compute_tube_trig_tables may call back here, but by then trig_cos is set and the recursion
    // ends at once.
    if (!trig_cos) {
        allocate_tube_arrays(max_nseg);
        compute_tube_trig_tables();
    }
}

void compute_tube_trig_tables()
{
    int n = sv::nsegments;
    if (n <= 0)
        return;
    ensure_tube_arrays();
    double step = 2 * M_PI / n, angle = 0;
    // Entry n is filled too, a full turn after entry 0, so that a caller may read i + 1 for the
    // last side without a modulo: 8 sides fill entries 0 to 8. The bound protects the arrays when
    // nsegments is still above its limit.
    int last = n < trig_capacity - 1 ? n : trig_capacity - 1;
    for (int i = 0; i <= last; ++i) {
        trig_cos[i] = cos(angle);
        trig_sin[i] = sin(angle);
        angle += step;
    }
}

double tube_cos(int i)
{
    ensure_tube_arrays();
    // An index outside the arrays gives 0. One inside them but beyond the present side count gives
    // what an earlier, larger count left there, or zero.
    return i >= 0 && i < trig_capacity ? trig_cos[i] : 0.0;
}

double tube_sin(int i)
{
    ensure_tube_arrays();
    return i >= 0 && i < trig_capacity ? trig_sin[i] : 0.0;
}

// The tables as the next tube will use them.
void tube_trig_value(int i, double *c, double *s)
{
    update_tube_tables();
    *c = tube_cos(i);
    *s = tube_sin(i);
}

// Does its work only when nsegments or ncurve differs from the values of the last build. The
// clamps write the settings themselves, so every later reader of them sees the limited values.
void update_tube_tables()
{
    ensure_tube_arrays();
    if (sv::nsegments == tables_nseg && sv::ncurve == tables_ncur)
        return;
    // Reported before the clamp, while ncurve still holds the value asked for; nsegments is
    // clamped without a message.
    if (sv::ncurve > max_ncur) {
        complain_dd("Absurdly large value (%d) of ncur found, setting ncur to %d.", sv::ncurve, max_ncur);
        print_message_d("use the command `3dop maxncur %d' to increase the maximum\n", sv::ncurve);
    }
    sv::ncurve = clamp_int(sv::ncurve, 1, max_ncur);
    sv::nsegments = clamp_int(sv::nsegments, 2, max_nseg);
    tables_nseg = sv::nsegments;
    tables_ncur = sv::ncurve;
    tables_sides = tables_nseg;
    tables_ncurve = tables_ncur;
    compute_tube_trig_tables();
}

// A refused value changes nothing. An accepted one replaces all arrays, so a pointer obtained from
// tube_cap_ring is dead afterwards and a path in progress loses its previous ring.
void set_max_nseg(int max)
{
    if (max <= 2) {
        complain_d("!That value of %d is unacceptable.", max);
        return;
    }
    if (max > MAX_NSEG_LIMIT) {
        complain_dd("!That value of %d is unacceptable: the largest is %d.", max, MAX_NSEG_LIMIT);
        return;
    }
    max_nseg = max;
    // Must come before the tables are filled, so that the side count fits the new arrays.
    sv::nsegments = clamp_int(sv::nsegments, 2, max);
    allocate_tube_arrays(max);
    compute_tube_trig_tables();
    // No clamped side count equals -1, so the next update_tube_tables runs in full, with the clamp
    // of ncurve, although the cosines are already up to date.
    tables_nseg = -1;
    if (max_nseg_set_before)
        print_message_d("Maximum allowable value for nseg set to %d.\n", max);
    max_nseg_set_before = true;
}

// No array here is sized by ncurve, so unlike the side limit this one needs no reallocation. Zero
// and negative values are ignored silently.
void set_max_ncur(int max)
{
    if (max <= 0)
        return;
    max_ncur = max;
    print_message_d("Maximum allowable value for ncur set to %d.\n", max);
}

// ---------------------------------------------------------------------------
// The tube path
// ---------------------------------------------------------------------------

static bool path_restart = true;
// True from the first point of a path until its first ring, which needs a second, different point
// for a direction.
static bool first_ring_pending = false;
// A ring has been built since the path restarted (the cap ring is valid).
static bool ring_built = false;
static Vector previous_point, first_point;
// Frame and centre of the path's first ring, kept because the ring's own storage is reused two
// rings later and tube_path_close has to build it again.
static Vector first_a, first_b, first_centre;
// Frame of the latest ring: b steers the next frame, a is needed only when the path turns onto b.
static Vector previous_a, previous_b;
// Decided once at the restart, so a path does not switch between twisted and plain rings halfway.
static bool twisting = false;
static double twist_angle = 0, twist_ring_step = 0;

// Only sets the flag; the old path's state stays until the next tube_path_add, which takes its
// point as the new start.
void tube_path_restart(int flag)
{
    path_restart = flag != 0;
}

// Quads from the previous ring to the current one, the previous ring's
// index running `offset` ahead.
static void emit_ring_quads(int n, int offset)
{
    for (int i = 0; i < n; ++i) {
        // The modulo joins the last side back to the first. With n = 8 and offset 3, side 6 joins
        // vertices 6 and 7 of the current ring to 1 and 2 of the previous one.
        int m = (i + offset) % n, m1 = (m + 1) % n, i1 = (i + 1) % n;
        quad_points[0] = prev_ring[m];
        quad_points[1] = prev_ring[m1];
        quad_points[2] = ring[i1];
        quad_points[3] = ring[i];
        quad_normals[0] = prev_ring_normals[m];
        quad_normals[1] = prev_ring_normals[m1];
        quad_normals[2] = ring_normals[i1];
        quad_normals[3] = ring_normals[i];
        emit_quad();
    }
}

// Exchanges pointers instead of copying: the newest ring becomes prev_ring and the older storage
// is overwritten next. Points and normals must move together, or quads would get the normals of
// another ring.
static void swap_rings()
{
    Vector *t = prev_ring;
    prev_ring = ring;
    ring = t;
    t = prev_ring_normals;
    prev_ring_normals = ring_normals;
    ring_normals = t;
}

// Ring vertex i: its normal unit(off) (zero for a zero offset) and the
// point p + radius * normal.
static void set_ring_vertex(int i, const Vector *p, const Vector *off, double radius)
{
    ring_normals[i] = *off;
    normalize_vector(&ring_normals[i], off);
    Vector r;
    mult_vector(&r, &ring_normals[i], radius);
    add_vector(&ring[i], p, &r);
}

// The ring around p in the frame (a, b) from the tables.
static void build_table_ring(int n, const Vector *p, const Vector *a, const Vector *b, double radius)
{
    for (int i = 0; i < n; ++i) {
        Vector off = {a->x * trig_cos[i] + b->x * trig_sin[i], a->y * trig_cos[i] + b->y * trig_sin[i],
                      a->z * trig_cos[i] + b->z * trig_sin[i]};
        set_ring_vertex(i, p, &off, radius);
    }
}

// The number of sides a ring is built with.
static int ring_sides()
{
    return sv::nsegments < trig_capacity - 1 ? sv::nsegments : trig_capacity - 1;
}

// True when a ring was built. The first point is only remembered, the second gives a ring without
// quads, and each later one gives a ring joined to the one before.
bool tube_path_add(const Vector *p)
{
    if (path_restart)
        update_tube_tables();
    int n = ring_sides();
    tube_radius_hook();
    if (path_restart) {
        path_restart = false;
        previous_point = first_point = *p;
        first_ring_pending = true;
        ring_built = false;
        twisting = sv::twist != 0;
        if (twisting) {
            twist_angle = 0;
            // A twisted ring starts at an angle the tables need not contain, so its vertices are
            // stepped by this amount with direct cos and sin calls.
            twist_ring_step = 2 * M_PI / (tables_sides > 0 ? tables_sides : n);
        }
        return false;
    }
    Vector d;
    sub_vector(&d, p, &previous_point);
    double len = length_vector(&d);
    // A repeated point returns before previous_point or the twist angle changes, so the path goes
    // on as if it had not been given.
    if (len == 0) {
        if (sv::PanicAllow) {
            complain_at_line("Null vector along path.", 563, "stuff");
            graphics_panic();
        }
        return false;
    }
    mult_vector(&d, &d, 1.0 / len);

    // (a, b, d) is right-handed, so the ring runs anticlockwise about the
    // path and every quad below turns anticlockwise seen from outside,
    // agreeing with its outward normals (GL culls and lights by that).
    Vector a, b;
    if (first_ring_pending) {
        perpendicular_vector(&a, &d);
        normalize_vector(&a, &a);
        cross_vector(&b, &d, &a);
        first_a = a;
        first_b = b;
        first_centre = *p;
    } else {
        // Carries the frame along with as little turning as possible: a is previous b x d, then b
        // is d x a. With previous b = (0,1,0) and d = (0,0,1) this gives a = (1,0,0) and b =
        // (0,1,0) again, so a straight stretch does not rotate the ring.
        Vector t;
        cross_vector(&t, &previous_b, &d);
        // Both factors are unit vectors, so this is the squared sine of their angle; below a sine
        // of 1e-12 the direction of the cross product would be mostly rounding error.
        if (length2_vector(&t) < 1e-24) {
            // The path turned onto the previous b: carry a instead.
            t = previous_a;
            Vector along;
            mult_vector(&along, &d, dot_vector(&t, &d));
            sub_vector(&t, &t, &along);
            if (length2_vector(&t) < 1e-24)
                perpendicular_vector(&t, &d);
        }
        unit_or_zero(&a, &t);
        cross_vector(&b, &d, &a);
    }

    // Read before the advance, so the first ring has angle 0 and tube_path_close can rebuild it
    // from the plain tables. The twist is in thousandths of a radian per ring: 50 turns each ring
    // 0.05 further than the last.
    double theta = twist_angle;
    twist_angle += sv::twist / 1000;
    if (twisting) {
        for (int i = 0; i < n; ++i) {
            Vector off = {a.x * cos(theta) + b.x * sin(theta), a.y * cos(theta) + b.y * sin(theta),
                          a.z * cos(theta) + b.z * sin(theta)};
            theta += twist_ring_step;
            set_ring_vertex(i, p, &off, tube_radius);
        }
    } else {
        build_table_ring(n, p, &a, &b, tube_radius);
    }

    if (first_ring_pending)
        first_ring_pending = false;
    else
        emit_ring_quads(n, 0);
    swap_rings();
    ring_built = true;
    previous_point = *p;
    previous_a = a;
    previous_b = b;
    sv::HVB += sv::HVC;
    return true;
}

// Closes a loop: runs the path on to its first point, then joins that ring to a rebuilt copy of
// the first ring, which lies around the second point. The restart flag is not set here, so the
// next path needs its own tube_path_restart.
void tube_path_close()
{
    // A path that never built its first ring has nothing to close.
    int n = ring_sides();
    if (path_restart || first_ring_pending || n < 1)
        return;
    Vector start = first_point;
    tube_path_add(&start);

    tube_radius_hook();
    build_table_ring(n, &first_centre, &first_a, &first_b, tube_radius);

    int k = 0;
    // The carried frame generally comes back rotated, so joining equal indices would shear the
    // last band. The nearest vertex to ring[0] gives the offset that shears least; a nonzero match
    // keeps offset 0.
    double best = distance2_vector(&ring[0], &prev_ring[0]);
    if (!sv::match && n >= 2) {
        for (int j = 1; j < n; ++j) {
            double d = distance2_vector(&ring[0], &prev_ring[j]);
            if (d < best) {
                best = d;
                k = j;
            }
        }
    }
    // With atw set, twalign picks the vertex that the twist is measured against; the quads use k
    // either way.
    int r = sv::atw ? (int)positive_mod(sv::twalign, n) : k;
    measure_closing_twist(&first_centre, &ring[0], &previous_point, &prev_ring[r]);
    emit_ring_quads(n, k);
}

// Stores the angle between the two closing rings, spread over the component's rings, in the unit
// of sv::twist. Without a valid drawn component the old results stay.
void measure_closing_twist(const Vector *centre, const Vector *r0, const Vector *p, const Vector *q)
{
    if (drawn_component < 0 || drawn_component >= component_count)
        return;
    const Component &c = component_table[drawn_component];
    // One ring per curve step of each bead in the component.
    int n = (c.last - c.first + 1) * sv::ncurve;
    if (n == 0)
        return;
    Vector u, v, w, uv, along;
    sub_vector(&u, r0, centre);
    normalize_vector(&u, &u);
    sub_vector(&v, q, p);
    sub_vector(&w, centre, p);
    // w is the first ring's path direction: compare the rings within the
    // first ring's plane, so that the path's own turning over the closing
    // step does not count as twist.
    unit_or_zero(&along, &w);
    mult_vector(&along, &along, dot_vector(&v, &along));
    sub_vector(&v, &v, &along);
    normalize_vector(&v, &v);
    cross_vector(&uv, &u, &v);
    double s = dot_vector(&uv, &w);
    double cosine = dot_vector(&u, &v);
    // Rounding can push the product of two unit vectors just past 1, where acos gives NaN.
    cosine = cosine > 1 ? 1 : cosine < -1 ? -1 : cosine;
    // An angle of 0.5 over 10 beads of 10 steps gives 0.5 * 1000 / 100 = 5, and a twist of 5 adds
    // up to 0.5 over those 100 rings.
    double t = acos(cosine) * 1000 / n;
    sv::best_twist = t;
    sv::test_twist = s < 0 ? t : -t;
}

// The point at t of the cubic Bezier of one bead, by repeated
// interpolation a + t (b - a), which is exact where control points
// coincide (so a degenerate piece gives exactly equal points, which the
// path skips).
static void bezier_point(Vector *out, const Vector *m1, const Vector *c1, const Vector *c2, const Vector *m2,
                         double t)
{
    auto between = [t](const Vector &a, const Vector &b) {
        return Vector{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
    };
    Vector p01 = between(*m1, *c1), p12 = between(*c1, *c2), p23 = between(*c2, *m2);
    Vector q0 = between(p01, p12), q1 = between(p12, p23);
    *out = between(q0, q1);
}

// m1, c1, c2, m2 of the Bezier around bead b between p and n.
static void bead_bezier(Vector ctl[4], const Vector *b, const Vector *p, const Vector *n)
{
    double k = sv::bezcpp;
    midpoint_vector(&ctl[0], p, b);
    midpoint_vector(&ctl[3], b, n);
    lerp_vector(&ctl[1], b, &ctl[0], 1 - k);
    lerp_vector(&ctl[2], b, &ctl[3], 1 - k);
}

// Stops short of t = 1, since that end is the midpoint where the next bead's piece starts: ncurve
// 4 samples 0, 0.25, 0.5 and 0.75. Beads must therefore come in path order.
void draw_smooth_tube_bead(const Vector *b, const Vector *p, const Vector *n)
{
    Vector ctl[4];
    bead_bezier(ctl, b, p, n);
    for (int k = 0; k < sv::ncurve; ++k) {
        Vector q;
        bezier_point(&q, &ctl[0], &ctl[1], &ctl[2], &ctl[3], (double)k / sv::ncurve);
        tube_path_add(&q);
    }
}

// After an add the newest ring is in prev_ring, so that is what gets copied, points only. Call it
// right after the ring wanted, as the next save overwrites it; false means the present path has no
// ring yet.
bool tube_save_cap_ring()
{
    if (!ring_built)
        return false;
    ensure_tube_arrays();
    memcpy(cap_ring, prev_ring, sizeof(Vector) * trig_capacity);
    return true;
}

const Vector *tube_cap_ring()
{
    ensure_tube_arrays();
    return cap_ring;
}

// ---------------------------------------------------------------------------
// The Frenet variant
// ---------------------------------------------------------------------------

static Vector frenet_previous, frenet_older;
static int frenet_warmup = 0, frenet_allowed = 0;

// The count limits the points accepted after the warm-up. Clearing the two remembered points keeps
// the end of an earlier path out of this one.
void frenet_path_start(int count)
{
    frenet_allowed = count;
    frenet_warmup = 3;
    zero_vector(&frenet_previous);
    zero_vector(&frenet_older);
}

// unit(v), or v itself when it is zero (complaining first with PanicAllow).
static void frenet_unit(Vector *out, const Vector *v, const char *what, int line, const Vector *p)
{
    double len = length_vector(v);
    if (len == 0) {
        if (sv::PanicAllow) {
            complain_at_line(what, line, "stuff");
            // The number passed as the line also selects this dump of the recent points, so it
            // must stay equal to the one in the last_tangent call.
            if (line == 1124) {
                Vector tangent, last;
                sub_vector(&tangent, p, &frenet_previous);
                normalize_vector(&tangent, &tangent);
                sub_vector(&last, &frenet_previous, &frenet_older);
                const char *labels[] = {"   loc ", "   last_loc ", "   second_last_loc ", "   tangent ",
                                        "   last_tangent "};
                const Vector *values[] = {p, &frenet_previous, &frenet_older, &tangent, &last};
                for (int i = 0; i < 5; ++i) {
                    print_vector_labelled(labels[i], values[i]);
                    print_message("\n");
                }
            }
            graphics_panic();
        }
        // Avoids dividing by zero and passes the zero vector through unchanged.
        len = 1;
    }
    mult_vector(out, v, 1.0 / len);
}

// Takes the frame from the path's bending instead of carrying it from ring to ring. It uses
// cyl_rad as the radius and applies no twist.
void frenet_path_add(const Vector *p)
{
    update_tube_tables();
    bool building_first = false;
    if (frenet_warmup > 0) {
        --frenet_warmup;
        if (frenet_warmup != 1) {
            frenet_older = frenet_previous;
            frenet_previous = *p;
            return;
        }
        building_first = true;
    } else {
        // Once the count is used up, further points are dropped without even entering the history.
        if (frenet_allowed <= 0)
            return;
        --frenet_allowed;
    }
    int n = ring_sides();
    Vector d, tangent, last_tangent, u, b;
    sub_vector(&d, p, &frenet_previous);
    frenet_unit(&tangent, &d, "Null vector along path (tangent).", 1107, p);
    sub_vector(&d, &frenet_previous, &frenet_older);
    frenet_unit(&last_tangent, &d, "Null vector along path (last_tangent).", 1124, p);
    // The change of tangent points to the inside of the bend. On a straight stretch it is zero,
    // and so are u and b, which puts all the ring's vertices on p.
    sub_vector(&d, &tangent, &last_tangent);
    frenet_unit(&u, &d, "Null vector along path (u).", 1145, p);
    cross_vector(&d, &tangent, &u);
    unit_or_zero(&b, &d);
    // The tangent change is not exactly perpendicular to the tangent, so u is rebuilt from b to
    // make the frame orthogonal.
    cross_vector(&u, &b, &tangent);

    frenet_older = frenet_previous;
    frenet_previous = *p;
    build_table_ring(n, p, &u, &b, sv::cyl_rad);
    if (!building_first)
        emit_ring_quads(n, 0);
    swap_rings();
}

void draw_frenet_tube_bead(const Vector *b, const Vector *p, const Vector *n)
{
    Vector ctl[4];
    bead_bezier(ctl, b, p, n);
    for (int k = 0; k < sv::ncurve; ++k) {
        Vector q;
        bezier_point(&q, &ctl[0], &ctl[1], &ctl[2], &ctl[3], (double)k / sv::ncurve);
        frenet_path_add(&q);
    }
}

// ---------------------------------------------------------------------------
// Panic and arrows
// ---------------------------------------------------------------------------

void graphics_panic()
{
    // Control returns to the caller after this; the two cleared flags are what stop the drawing
    // and the relaxation.
    sv::Drawing = 0;
    relax_running = 0;
    complain("Graphics PANIC!  Setting parameter `Draw' to `off'.");
}

// Draws a shaft from base to base + scale * v, with a cone on its end. rs and rh are the shaft and
// head radii, lh the head's length and oh how far the head reaches back over the shaft; with lh 3
// and oh 1 the cone starts 1 before the shaft's end and finishes 2 beyond it.
void draw_vector_arrow(const Vector *base, const Vector *v, double scale, double rs, double rh, double lh,
                       double oh)
{
    if (!graphics_enabled || length2_vector(v) == 0)
        return;
    double a = sv::ascale;
    rs *= a, rh *= a, lh *= a, oh *= a;
    // Also protects the division rh / rs below.
    if (rs == 0)
        return;
    // The loop reads the tables directly, so they must exist and match nsegments first.
    update_tube_tables();
    Vector tip_end, u, head_tip, head_base, e1, e2, t;
    mult_vector(&t, v, scale);
    add_vector(&tip_end, base, &t);
    mult_vector(&u, v, 1.0 / length_vector(v));
    mult_vector(&t, &u, lh - oh);
    add_vector(&head_tip, &tip_end, &t);
    mult_vector(&t, &u, -oh);
    add_vector(&head_base, &tip_end, &t);
    perpendicular_vector(&e1, v);
    // With this order e2, e1 and v are right-handed, so the sides run anticlockwise about the
    // arrow and the polygons face outwards.
    cross_vector(&e2, &e1, v);
    normalize_vector(&e1, &e1);
    normalize_vector(&e2, &e2);
    mult_vector(&e1, &e1, rs);
    mult_vector(&e2, &e2, rs);
    double k = rh / rs;
    const DrawingFunctions &f = drawing_functions;
    for (int i = 0; i < sv::nsegments; ++i) {
        Vector o0, o1, n0, n1, p;
        for (int j = 0; j < 2; ++j) {
            Vector &o = j ? o1 : o0;
            // For the last side i + j reaches nsegments, the extra closing entry of the tables.
            o.x = e2.x * trig_cos[i + j] + e1.x * trig_sin[i + j];
            o.y = e2.y * trig_cos[i + j] + e1.y * trig_sin[i + j];
            o.z = e2.z * trig_cos[i + j] + e1.z * trig_sin[i + j];
        }
        unit_or_zero(&n0, &o0);
        unit_or_zero(&n1, &o1);
        f.begin_polygon();
        f.emit_normal(&n0.x);
        add_vector(&p, base, &o0);
        f.emit_vertex(&p.x);
        f.emit_normal(&n1.x);
        add_vector(&p, base, &o1);
        f.emit_vertex(&p.x);
        add_vector(&p, &tip_end, &o1);
        f.emit_vertex(&p.x);
        f.emit_normal(&n0.x);
        add_vector(&p, &tip_end, &o0);
        f.emit_vertex(&p.x);
        f.end_polygon();

        Vector E, F, FE, TE, normal;
        mult_vector(&t, &o0, k);
        add_vector(&E, &head_base, &t);
        mult_vector(&t, &o1, k);
        add_vector(&F, &head_base, &t);
        sub_vector(&FE, &F, &E);
        sub_vector(&TE, &head_tip, &E);
        // One normal for the whole triangle, so the head is shaded flat, while the shaft has a
        // normal at each edge and looks round.
        cross_vector(&normal, &FE, &TE);
        normalize_vector(&normal, &normal);
        f.emit_normal(&normal.x);
        f.begin_polygon();
        f.emit_vertex(&E.x);
        f.emit_vertex(&F.x);
        f.emit_vertex(&head_tip.x);
        f.end_polygon();
    }
}
