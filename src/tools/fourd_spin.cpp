// Spun surfaces: an arc of the knot on one side of the spin plane, turned
// about that plane through the fourth dimension.  A point with plane
// coordinates (c1, c2, c3) (c1, c2 in the plane, c3 its signed distance)
// goes to (c1, c2, c3 cos t, c3 sin t).  With `tsn` the stretch between
// beads `tsba` and `tsbb` is also turned tsn times about the axis through
// those two beads while it spins (twist spinning).
//
// The plane passes through beads b1 and b2: O their midpoint, e2 along
// b1 - b2, e3 its normal turned by `4dspangle` about e2, e1 = e2 x e3.
#include "tools/tools.h"
#include "tools/upcalls.h"

#include <GL/glut.h>

#include <cmath>
#include <cstring>
#include <new>

#include "common/common.h"
#include "extras/extras.h"
#include "model/drawing_state.h"
#include "model/link.h"
#include "model/load.h"

// Builds the quads of a spun knot, keeps them projected and coloured, and switches parts of them
// on or off. place_spin_plane sets the frame and picks the arc, respin walks that arc and appends
// sv::fourd_ss quads per bead segment, and reproject_spun_surface redoes images and normals when
// only the view has changed. make_spun_surface chooses between the two from force_respin,
// respin_memory and surface_from_file. Records lie in arc order, ring after ring, and the latitude
// and slice commands depend on that order.
std::vector<SpinSegment4d> spin_segments;
// Records in use at the front of spin_segments; the loops over the surface stop here and not at
// the vector's size.
int spin_segment_count = 0;
// Records reserved. Setting it to 0 makes the next reserve_spin_segments call for a positive count
// allocate afresh.
int spin_segment_capacity = 0;
Vector spin_plane_origin = {0, 0, 0};
Vector spin_plane_e1 = {1, 0, 0}, spin_plane_e2 = {0, 1, 0}, spin_plane_e3 = {0, 0, 1};
// Kept as given; place_spin_plane reduces them modulo the current bead count on each use.
int spin_plane_beads[2] = {0, 1};
// First and last bead of the arc to spin, followed through bead_next.
int spin_arc[2] = {0, 0};
// Nonzero when the corners came from a file: make_spun_surface then just reprojects them, until a
// plane is placed again.
int surface_from_file = 0;
int force_respin = 1;
int fourd_colour_style = 1;

// What the last respin was made from.
static struct {
    // The starting values are ones no real plane or setting should have, so the first comparison
    // finds a difference.
    int beads = -1, steps = -1, style = -1000, tsn = -1000;
    Vector origin = {1e300, 0, 0}, normal = {1e300, 0, 0};
} respin_memory;
static double spin_hue = 0, spin_hue_step = 0;
static uint32_t current_spin_colour = 0;
// The pair `splane` was last given.
static int last_splane_pair[2] = {-1, -1};

// The twist frame: centre, axis t, u and v = t x u (plane coordinates).
static Vector twist_centre, twist_t, twist_u, twist_v;
static double twist_turns = 0;

// `tscheck`'s animation.
static double twist_check_duration = 2.0, twist_check_start = 0;
// Untwisted positions of the beads from tsba up to but not including tsbb.
static std::vector<Vector> twist_check_saved;
static int twist_check_first = 0;

// Styles from 10 up colour by depth, lower ones do not. With fourd_sm 3, fourd_scm 1 gives 13 and
// fourd_scm 2 gives 3; another fourd_scm leaves the style as it was.
void derive_fourd_colour_style()
{
    if (sv::fourd_scm == 1)
        fourd_colour_style = (sv::fourd_sm % 10) + 10;
    else if (sv::fourd_scm == 2)
        fourd_colour_style = sv::fourd_sm;
}

// Gives coordinates along e1, e2 and e3, so the result's z is the signed distance from the plane.
// from_plane undoes it, which relies on the three vectors being of unit length and at right
// angles.
static Vector to_plane(const Vector &p)
{
    Vector d;
    sub_vector(&d, &p, &spin_plane_origin);
    return {dot_vector(&d, &spin_plane_e1), dot_vector(&d, &spin_plane_e2), dot_vector(&d, &spin_plane_e3)};
}

static Vector from_plane(const Vector &c)
{
    Vector p = spin_plane_origin;
    for (int k = 0; k < 3; ++k) {
        const Vector &e = k == 0 ? spin_plane_e1 : k == 1 ? spin_plane_e2 : spin_plane_e3;
        double f = k == 0 ? c.x : k == 1 ? c.y : c.z;
        add_to_vector(&p, f * e.x, f * e.y, f * e.z);
    }
    return p;
}

// ---------------------------------------------------------------------------
// The plane
// ---------------------------------------------------------------------------

// Places the plane on beads b1 and b2; with draw, also draws it (the
// display specials' frame).
static void place_spin_plane(bool draw)
{
    if (bead_count <= 0)
        return;
    int n = bead_count;
    // The bead count may have dropped since the pair was chosen. The remainder takes the sign of
    // the dividend, so -3 with 10 beads gives -3, and adding n makes it 7.
    int b1 = spin_plane_beads[0] % n, b2 = spin_plane_beads[1] % n;
    if (b1 < 0)
        b1 += n;
    if (b2 < 0)
        b2 += n;
    // Two equal beads would give no direction for e2, so the next bead stands in.
    if (b1 == b2)
        b2 = (b1 + 1) % n;
    if (draw)
        TOOLS_UPCALL(use_material, tools_upcalls.material_bead);
    const Vector &P1 = bead_positions[b1], &P2 = bead_positions[b2];
    Vector d, a, p, q, nrm, m, M, t1, t2;
    sub_vector(&d, &P1, &P2);
    unit_or_zero(&a, &d);
    perpendicular_vector(&t1, &d);
    unit_or_zero(&p, &t1);
    cross_vector(&t2, &p, &d);
    unit_or_zero(&q, &t2);
    double phi = sv::fourd_spangle * M_PI / 180.0;
    // p and q are unit vectors at right angles to the bead axis and to each other, so the angle
    // swings the normal about that axis: 0 gives p, 90 gives q.
    set_vector(&nrm, cos(phi) * p.x + sin(phi) * q.x, cos(phi) * p.y + sin(phi) * q.y,
               cos(phi) * p.z + sin(phi) * q.z);
    cross_vector(&m, &a, &nrm);
    midpoint_vector(&M, &P1, &P2);
    spin_plane_e1 = m;
    spin_plane_e2 = a;
    spin_plane_e3 = nrm;
    spin_plane_origin = M;
    if (draw && !exhibit_mode) {
        double w = sv::fourd_w;
        // The corners lie on the axes at distance w, in the order +m, +a, -m, -a, which goes round
        // the square.
        Vector c[4];
        for (int k = 0; k < 4; ++k) {
            const Vector &e = (k % 2 == 0) ? m : a;
            double s = k < 2 ? w : -w;
            set_vector(&c[k], M.x + s * e.x, M.y + s * e.y, M.z + s * e.z);
        }
        TOOLS_UPCALL(begin_polygon);
        TOOLS_UPCALL(emit_normal, &nrm.x);
        for (int k = 0; k < 4; ++k)
            TOOLS_UPCALL(emit_vertex, &c[k].x);
        TOOLS_UPCALL(end_polygon);
        TOOLS_UPCALL(draw_vector_arrow, &M, &nrm, 0.3 * w, 26, 77, 122, 45);
        TOOLS_UPCALL(draw_vector_arrow, &M, &m, 0.3 * w, 26, 77, 122, 45);
        TOOLS_UPCALL(draw_vector_arrow, &M, &a, 0.3 * w, 26, 77, 122, 45);
    }
    spin_plane_positioned = 1;
    // Set on each placing, since the beads may have moved even when the pair is the same.
    force_respin = 1;
    // The bead after b1 alone decides the side. If it lies above the plane the arc runs from b1 to
    // b2, otherwise from b2 on to b1, which takes the other part of the knot.
    Vector P = bead_positions[bead_next[b1]], rel;
    sub_vector(&rel, &P, &M);
    if (dot_vector(&rel, &nrm) > 0) {
        spin_arc[0] = b1;
        spin_arc[1] = b2;
    } else {
        spin_arc[0] = b2;
        spin_arc[1] = b1;
    }
    surface_from_file = 0;
    // Divided by all beads, not just the arc's, so the hues of one arc span at most 260: with 100
    // beads each segment moves on by 2.6.
    spin_hue_step = 260.0 / n;
}

// link_load_serial when the spin plane was last set or noted.
static int spin_plane_serial = 0;

void position_spin_plane()
{
    // The plane outlives the link it was set on: after a load it says once
    // that it is still shown and how to hide it.
    if (spin_plane_serial != link_load_serial) {
        spin_plane_serial = link_load_serial;
        print_message("The spin plane is still shown: `special -spin' hides it.\n");
    }
    // Placing the plane would set force_respin and clear surface_from_file, so a shown surface
    // would be respun, or a loaded one lost, at the next rebuild.
    if (knot_drawing_mode == DRAW_FOURD && graphics_enabled)
        return;
    place_spin_plane(graphics_enabled != 0);
}

// Brings a negative index into 0 to n-1: for b -3 and n 10, floor(0.3)+1 is 1, so 10 is added and
// 7 results; -10 becomes 10 and then 0. n must be positive.
static int wrap_bead(int b, int n)
{
    if (b < 0)
        b += (int)((floor((double)-b / n) + 1) * n);
    return b % n;
}

// With fewer than two arguments it just reports. The angle changes only when a third is given, and
// it is stored even if there are no beads.
void splane_command(int count, int b1, int b2, double angle)
{
    if (count < 2) {
        snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Current spin plane beads: %d %d   angle: %.2f\n",
                 spin_plane_beads[0], spin_plane_beads[1], sv::fourd_spangle);
        print_message(message_buffer);
        return;
    }
    // Through the `special' routine, so that its record of the last set
    // stays true and a later `special -spin' is seen as a change.
    special_command("+spin");
    // Noting the load here keeps position_spin_plane from announcing a plane the user has just
    // set.
    spin_plane_serial = link_load_serial;
    if (count >= 3)
        sv::fourd_spangle = angle;
    int n = bead_count;
    if (n <= 0)
        return;
    b1 = wrap_bead(b1, n);
    b2 = wrap_bead(b2, n);
    if (b1 == b2)
        b2 = (b1 + 2) % n;
    spin_plane_beads[0] = b1;
    spin_plane_beads[1] = b2;
    sv::dirty = 1;
    if (b1 != last_splane_pair[0] || b2 != last_splane_pair[1])
        force_respin = 1;
    last_splane_pair[0] = b1;
    last_splane_pair[1] = b2;
    surface_from_file = 0;
    // Placed at once, with graphics too; the display specials draw it.
    place_spin_plane(false);
}

// ---------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------

bool reserve_spin_segments(int count)
{
    // Makes room for count records. A new allocation holds blank records and drops the old ones,
    // and spin_segment_count is left for the caller to set. On a failed allocation vector,
    // capacity and count are all emptied together, so no loop runs past the storage.
    if (count < 0)
        return false;
    if (count <= spin_segment_capacity && spin_segments.size() >= (size_t)count)
        return true;
    try {
        std::vector<SpinSegment4d> fresh((size_t)count, SpinSegment4d{});
        spin_segments.swap(fresh);
    } catch (const std::bad_alloc &) {
        spin_segments.clear();
        spin_segment_capacity = 0;
        spin_segment_count = 0;
        return false;
    }
    spin_segment_capacity = count;
    return true;
}

// Crosses the two diagonals instead of two edges, so a quad with one collapsed edge, as where the
// arc meets the plane, still has a normal. For the unit square (0,0), (1,0), (1,1), (0,1) the
// diagonals are (-1,1) and (-1,-1), giving (0,0,1).
static Vector quad_normal(const Vector *p)
{
    Vector a, b, n, u;
    sub_vector(&a, &p[3], &p[1]);
    sub_vector(&b, &p[0], &p[2]);
    cross_vector(&n, &a, &b);
    unit_or_zero(&u, &n);
    return u;
}

// Appends one quad with its projection and the current colour; when the storage is full the quad
// is dropped. The projection must have been refreshed before.
static void add_spun_record(const Point4d c[4])
{
    if (spin_segment_count >= (int)spin_segments.size())
        return;
    SpinSegment4d &r = spin_segments[spin_segment_count++];
    for (int k = 0; k < 4; ++k) {
        r.corners[k] = c[k];
        projection_4d_function(&r.images[k], c[k]);
    }
    r.normal = quad_normal(r.images);
    negate_vector(&r.back_normal, &r.normal);
    r.colour = current_spin_colour;
    // A respin therefore shows everything again, whatever was hidden before.
    r.visible = 1;
}

static Point4d spun_point(const Vector &a, double theta)
{
    return {a.x, a.y, a.z * cos(theta), a.z * sin(theta)};
}

// Makes one ring of N quads. A and B carry the last edge over, so neighbouring quads share it, and
// k runs to N so that the last angle is a full turn and closes the ring. N is positive here,
// because make_spun_surface returns when steps times beads is not.
static void spin_one_segment(const Vector &a, const Vector &b, bool twisted)
{
    int N = sv::fourd_ss;
    double dtheta = 2 * M_PI / N;
    Point4d A = {a.x, a.y, a.z, 0}, B = {b.x, b.y, b.z, 0};
    for (int k = 1; k <= N; ++k) {
        double theta = k * dtheta;
        Point4d A2, B2;
        if (twisted) {
            A2 = spun_point(twist_point(a, theta), theta);
            B2 = spun_point(twist_point(b, theta), theta);
        } else {
            A2 = spun_point(a, theta);
            B2 = spun_point(b, theta);
        }
        Point4d c[4] = {A, B, B2, A2};
        add_spun_record(c);
        A = A2;
        B = B2;
    }
}

// Builds the twist axis in plane coordinates, so points must pass through to_plane before
// twist_point. On false, respin spins without twisting and tscheck_command gives up. Beads out of
// range are refused without a message.
bool set_up_twist_frame()
{
    if (sv::tsba >= sv::tsbb) {
        complain("!Bad order for tsba and tsbb.  You'll get ordinary spinning.");
        return false;
    }
    if (sv::tsba < 0 || sv::tsbb >= bead_count)
        return false;
    const Vector &P = bead_positions[sv::tsba], &Q = bead_positions[sv::tsbb];
    Vector mid, d, perp;
    midpoint_vector(&mid, &P, &Q);
    twist_centre = to_plane(mid);
    Vector pc = to_plane(P);
    sub_vector(&d, &pc, &twist_centre);
    unit_or_zero(&twist_t, &d);
    perpendicular_vector(&perp, &twist_t);
    unit_or_zero(&twist_u, &perp);
    cross_vector(&twist_v, &twist_t, &twist_u);
    twist_turns = sv::tsn;
    return true;
}

// Turns the u and v parts by twist_turns times the angle and keeps the part along t, so points on
// the axis stay put. With 2 turns an angle of 90 degrees turns by 180, and (du, dv) becomes (-du,
// -dv). Needs a successful set_up_twist_frame first.
Vector twist_point(const Vector &src, double angle)
{
    double psi = twist_turns * angle;
    Vector d;
    sub_vector(&d, &src, &twist_centre);
    double du = dot_vector(&twist_u, &d), dv = dot_vector(&twist_v, &d), dt = dot_vector(&twist_t, &d);
    double cu = cos(psi) * du - sin(psi) * dv, cv = sin(psi) * du + cos(psi) * dv;
    Vector r = twist_centre;
    add_to_vector(&r, cu * twist_u.x + cv * twist_v.x + dt * twist_t.x, cu * twist_u.y + cv * twist_v.y + dt * twist_t.y,
                  cu * twist_u.z + cv * twist_v.z + dt * twist_t.z);
    return r;
}

// Rebuilds all records from the arc and notes the plane, style and twist they were made from, for
// make_spun_surface to compare later.
static void respin()
{
    spin_segment_count = 0;
    respin_memory.origin = spin_plane_origin;
    respin_memory.normal = spin_plane_e3;
    respin_memory.style = fourd_colour_style;
    respin_memory.tsn = sv::tsn;
    if (sv::Debug)
        print_message("\nRespinning ... ");
    spin_hue = 0;
    bool twisting = sv::tsn != 0 && set_up_twist_frame();
    int start = spin_arc[0], end = spin_arc[1];
    int s = start;
    // The guard ends the walk after bead_count segments even if end is not met, which also keeps
    // it within the reserved records.
    for (int guard = 0; guard < bead_count; ++guard) {
        int t = bead_next[s];
        if (fourd_colour_style >= 1 && fourd_colour_style <= 3) {
            current_spin_colour = tools_colour(spin_hue, 1, 1);
            spin_hue += spin_hue_step;
        }
        // A segment twists if either end lies strictly between the two axis beads: with tsba 3 and
        // tsbb 6 these are 3-4, 4-5 and 5-6. Beads 3 and 6 are on the axis and do not move, so the
        // twisted stretch still joins the rest.
        bool twisted = twisting && ((sv::tsba < s && s < sv::tsbb) || (sv::tsba < t && t < sv::tsbb));
        spin_one_segment(to_plane(bead_positions[s]), to_plane(bead_positions[t]), twisted);
        s = t;
        if (s == end)
            break;
    }
    force_respin = 0;
    if (sv::Debug)
        print_message("Done.\n\n");
}

// Returns 1 when a surface is ready to draw and 0 when it was refused. Rotation, colour style and
// projection are refreshed first because both respin and reproject_spun_surface use them.
int make_spun_surface()
{
    if (component_count != 1 && !surface_from_file) {
        complain("!Spinning only implemented for proper knots.");
        return 0;
    }
    // A warning only; the build goes on with the frame as it stands.
    if (!surface_from_file && !spin_plane_positioned)
        complain("!Spin plane not positioned! \n         Results are unpredictable.");
    fourd_shown = FOURD_SPUN;
    build_rotation_4d();
    derive_fourd_colour_style();
    refresh_projection_4d();
    if (!surface_from_file) {
        // One quad per step and bead, the most an arc can need: 32 steps and 100 beads give 3200
        // records.
        int needed = sv::fourd_ss * bead_count;
        if (bead_count != remembered_bead_count || sv::fourd_ss != respin_memory.steps || spin_segments.empty() ||
            needed > spin_segment_capacity) {
            remembered_bead_count = bead_count;
            respin_memory.steps = sv::fourd_ss;
            force_respin = 1;
            if (sv::Debug)
                print_message("Getting memory for SpinSegment4ds.\n");
            spin_segment_capacity = 0;
            spin_segments.clear();
            // After a failure the vector is empty, so the next call tries again although the bead
            // and step counts are already noted.
            if (needed <= 0 || !reserve_spin_segments(needed)) {
                complain("!Can't get memory for SpinSegment4ds.");
                spin_segment_capacity = 0;
                spun_surface_ready = 0;
                return 0;
            }
            if (sv::Debug) {
                snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Got %d segments (%d bytes).\n", needed,
                         (int)(needed * sizeof(SpinSegment4d)));
                print_message(message_buffer);
            }
        }
    }
    double t = 1.1 * sv::fourd_w;
    const Point4d tips[4] = {{t, 0, 0, 0}, {0, t, 0, 0}, {0, 0, t, 0}, {0, 0, 0, t}};
    for (int i = 0; i < 4; ++i)
        projection_4d_function(&axis_tips_4d[i], tips[i]);
    current_spin_colour = 0;
    // Besides a forced respin, a changed plane, twist count or colour style calls for new records.
    // A change of view alone does not, as the stored 4-D corners still hold.
    bool needed = force_respin != 0;
    if (!surface_from_file && !needed)
        needed = !equal_vector(&spin_plane_origin, &respin_memory.origin) ||
                 !equal_vector(&spin_plane_e3, &respin_memory.normal) || sv::tsn != respin_memory.tsn ||
                 fourd_colour_style != respin_memory.style;
    // Loaded corners have no arc behind them to respin, so they are reprojected even when
    // force_respin is set.
    if (needed && !surface_from_file)
        respin();
    else
        reproject_spun_surface();
    knot_drawing_mode = DRAW_FOURD;
    suspension_ready = 0;
    spun_surface_ready = 1;
    sv::dirty = 1;
    special_command("-labels");
    if (graphics_enabled && fourd_colour_style == 0)
        TOOLS_UPCALL(backface, 1);
    return 1;
}

// Recomputes images and normals from the stored corners. Colours change just in the depth styles;
// the others keep what respin or the loader gave them.
void reproject_spun_surface()
{
    const bool depth_style = fourd_colour_style >= 10;
    const bool mapped = hue_map_4d.on != 0;
    for (int i = 0; i < spin_segment_count; ++i) {
        SpinSegment4d &r = spin_segments[i];
        double d[4];
        project_4d_corners(r.corners, r.images, d, 4);
        r.normal = quad_normal(r.images);
        negate_vector(&r.back_normal, &r.normal);
        if (!depth_style)
            continue;
        if (mapped) {
            // The map takes the first corner's depth for the whole quad and leaves visibility
            // alone.
            r.colour = tools_colour(hue_map_value(d[0]), sv::fourd_sat, 1.0);
            continue;
        }
        double v = 1.0;
        if (sv::fourd_value != 0) {
            // Full brightness within v0 of the chosen depth, then a linear fall to 0 over v1: with
            // v0 1 and v1 4, a distance of 3 gives 1 - 2/4 = 0.5.
            double t = fabs(d[0] - sv::fourd_vdepth);
            if (t < sv::fourd_v0)
                v = 1.0;
            else if (t - sv::fourd_v0 > sv::fourd_v1)
                v = 0.0;
            else
                v = 1 - (t - sv::fourd_v0) / sv::fourd_v1;
        }
        double hue = (d[0] + d[1] + d[2] + d[3]) * sv::fourd_hmult + sv::fourd_hue;
        r.colour = tools_colour(hue, sv::fourd_sat, v);
        // Quads faded nearly to black are hidden. This overwrites flags set by the latitude and
        // slice commands.
        r.visible = v >= 0.1 ? 1 : 0;
    }
}

// ---------------------------------------------------------------------------
// Visibility
// ---------------------------------------------------------------------------

static int latitude_index(double lat)
{
    // Latitude here is a place along the arc, not a measured angle: -90 is record 0, 90 is the
    // count, and 0 with 3200 records is 1600. The result is not clamped, so callers do it.
    return (int)((lat + 90.0) / 180.0 * spin_segment_count);
}

// The two latitudes may come in either order, and the range excludes its upper end. With just two
// arguments the records are switched on; quiet drops the message alone.
void spactivate_command(int count, double lat1, double lat2, int on, int quiet)
{
    if (count < 2) {
        complain("Command needs at least two parameters (start and stop in                   degrees latitude.");
        return;
    }
    if (count == 2)
        on = 1;
    double lo = lat1 < lat2 ? lat1 : lat2, hi = lat1 < lat2 ? lat2 : lat1;
    int from = latitude_index(lo), to = latitude_index(hi);
    if (from < 0)
        from = 0;
    if (to > spin_segment_count)
        to = spin_segment_count;
    if (!quiet) {
        print_message(on ? "Activating" : "Deactivating");
        snprintf(message_buffer, MESSAGE_BUFFER_SIZE, " from %d to %d of %d segments.\n", from, to,
                 spin_segment_count);
        print_message(message_buffer);
    }
    for (int i = from; i < to; ++i)
        spin_segments[i].visible = (uint8_t)(on & 0xff);
    sv::dirty = 1;
}

// Counts in rings of fourd_ss records. With pole 2, slice 3, gap 1 and 10 steps, records 0 to 19
// are hidden, 20 to 49 shown, 50 to 59 hidden and so on in periods of 40, and the last 20 are
// hidden as well.
void spslice_command(int pole, int slice, int gap)
{
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "pole = %d, slice = %d, gap = %d\n", pole, slice, gap);
    print_message(message_buffer);
    // Multiplied as long long, so large arguments cannot overflow to a false zero.
    if ((long long)slice * gap == 0) {
        complain("!last two parameters must be non-zero.");
        return;
    }
    const int count = spin_segment_count;
    const long long N = sv::fourd_ss;
    const long long P = (long long)pole * N;
    const long long period = ((long long)slice + gap) * N, shown = (long long)slice * N;
    for (int i = 0; i < count; ++i) {
        uint8_t v;
        if (i < P || i >= count - P)
            v = 0;
        else if (period > 0) {
            long long r = (i - P) % period;
            if (r < 0)
                r += period;
            v = r < shown ? 1 : 0;
        } else
            v = 1;
        spin_segments[i].visible = v;
    }
    sv::dirty = 1;
}

// Hides up to 2 degrees inside each edge of the band, then shows the full band from c - h to c +
// h. Showing must come last, or the 2-degree rims would stay hidden. For c 0 and h 30 the hiding
// stops at -28 and resumes at 28, and -30 to 30 ends up visible. With h 0 everything is hidden.
void apply_latitude_band(double c, double h)
{
    const int count = spin_segment_count;
    double lo = c - h + 2, hi = c + h - 2;
    double f1 = lo < -90 ? 0 : (lo + 90) / 180;
    double f2 = hi > 90 ? 1 : (hi + 90) / 180;
    int e1 = (int)(f1 * count);
    if (e1 > count)
        e1 = count;
    int s2 = (int)(f2 * count);
    if (s2 < 0)
        s2 = 0;
    for (int i = 0; i < e1; ++i)
        spin_segments[i].visible = 0;
    for (int i = s2; i < count; ++i)
        spin_segments[i].visible = 0;
    int from = latitude_index(c - h), to = latitude_index(c + h);
    if (from < 0)
        from = 0;
    if (to > count)
        to = count;
    for (int i = from; i < to; ++i)
        spin_segments[i].visible = 1;
}

// ---------------------------------------------------------------------------
// `tscheck`
// ---------------------------------------------------------------------------

static void twist_check_idle()
{
    // One full spin takes twist_check_duration seconds, so after 1 of 2 seconds phi is pi.
    double phi = (elapsed_seconds() - twist_check_start) * 2 * M_PI / twist_check_duration;
    int n = (int)twist_check_saved.size();
    if (phi <= 2 * M_PI) {
        // Each step starts from the saved positions, so rounding errors do not add up. The
        // bead_count test covers a link that has become shorter meanwhile.
        for (int i = 0; i < n && twist_check_first + i < bead_count; ++i)
            bead_positions[twist_check_first + i] = from_plane(twist_point(to_plane(twist_check_saved[i]), phi));
    } else {
        // Puts the exact saved values back instead of trusting the last computed turn.
        for (int i = 0; i < n && twist_check_first + i < bead_count; ++i)
            bead_positions[twist_check_first + i] = twist_check_saved[i];
        // The interaction mode's own idle function comes back (a bare clear
        // would stop a relaxation or an idle line that was running).
        TOOLS_UPCALL(restore_idle_function);
        print_message("\n *** Done twisting!\n\n");
    }
    sv::dirty = 1;
    TOOLS_UPCALL(redisplay_view);
}

// Animates the twist on the beads themselves, from the idle function, and so does nothing without
// graphics. A missing or non-positive time becomes 2 seconds.
void tscheck_command(int count, double seconds)
{
    if (!graphics_enabled)
        return;
    if (component_count == 0) {
        print_message("Nothing to twist spin check!\n");
        return;
    }
    twist_check_duration = (count >= 1 && seconds > 0) ? seconds : 2.0;
    // Also proves the bead range valid, which the copy below relies on.
    if (!set_up_twist_frame())
        return;
    twist_check_first = sv::tsba;
    // Bead tsbb is left out; it lies on the axis and does not move.
    twist_check_saved.assign(bead_positions + sv::tsba, bead_positions + sv::tsbb);
    twist_check_start = elapsed_seconds();
    glutIdleFunc(twist_check_idle);
    print_message("\n\n *** Twisting ... (wait until done)\n\n");
}

// ---------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------

int splane_action(CommandArgs &args)
{
    // Passes the argument count on, since splane_command decides by it whether to report, to set
    // the pair or to set the angle too.
    splane_command(args.nargs, args.ints[0], args.ints[1], args.reals[2]);
    return 1;
}

int spactivate_action(CommandArgs &args)
{
    if (!args_real_from(args, 0))
        return 1;
    // The fourth argument is read only if given; otherwise the command prints its message.
    spactivate_command(args.nargs, args.reals[0], args.reals[1], args.ints[2], args.nargs >= 4 ? args.ints[3] : 0);
    return 1;
}

int spslice_action(CommandArgs &args)
{
    if (!args_real_from(args, 0))
        return 1;
    spslice_command(args.ints[0], args.ints[1], args.ints[2]);
    return 1;
}

int tscheck_action(CommandArgs &args)
{
    if (!args_real_from(args, 0))
        return 1;
    tscheck_command(args.nargs, args.reals[0]);
    return 1;
}
