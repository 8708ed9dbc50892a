// Where the PostScript export gets its fragments: the quad writer of the
// "postscript" and "broken-postscript" drawing modes (patch psmodes), the
// walk of the centre line (curve psmodes), and the ring angle that gives
// psmode 11 its hue along each component.  In the extent pass they only
// widen the extent and count; in the data pass they store fragments, or,
// without an array (the old method), write text lines to ps_export_stream.
#include <cmath>

#include "common/common.h"
#include "export/export.h"
#include "export/postscript.h"
#include "export/postscript_upcalls.h"
#include "model/link.h"

// Projects quads and centre-line beads and sends each to the extent, the fragment array or the
// text stream, as ps_fragments.pass and the array decide. Points, normals and the component number
// reach the quad writer through postscript_upcalls. Quads and curve pieces use the same depth
// scale for their sort keys. This angle is shared state: track_ring_angle sets it, and the quad
// writer copies it as the hue, so it must be up to date before a quad is written.
double ps_ring_angle = 0;

// Shades are held inside this range.
constexpr double PS_SHADE_MIN = 1e-6;
// A full shade gives 0.99999 * 253 = 252.99, so byte 252.
constexpr double PS_SHADE_MAX = 0.99999;

// ---------------------------------------------------------------------------
// Ring tracking
// ---------------------------------------------------------------------------

void track_ring_angle()
{
    // The angle changes just at the first polygon of a ring, and the ring's other sides reuse it.
    if (sv::psmode != 11 || sv::nsegments <= 0 || sv::par_Npoly % sv::nsegments != 0)
        return;
    const PostscriptUpcalls &u = postscript_upcalls;
    int c = u.drawn_component ? *u.drawn_component : 0;
    if (c < 0 || c >= component_count)
        return;
    int ring = sv::par_Npoly / sv::nsegments;
    int beads = component_table[c].last - component_table[c].first + 1;
    // Spreads 360 degrees over the component's rings: 50 beads with ncurve 4 make 200 steps, so
    // ring 10 gets 18 degrees.
    double steps = (double)beads * sv::ncurve;
    ps_ring_angle = steps > 0 ? ring * 360.0 / steps : 0;
}

// The perspective tracker: the same angle.
void track_ring_angle_alt() { track_ring_angle(); }

void emit_and_track_ring_angle()
{
    const PostscriptUpcalls &u = postscript_upcalls;
    // Both the upcall and the function it points to may be null. The function runs before the
    // angle is refreshed, so on entry it finds the earlier value.
    if (u.texture_function && *u.texture_function)
        (*u.texture_function)();
    track_ring_angle();
}

void emit_and_track_ring_angle_alt() { emit_and_track_ring_angle(); }

// ---------------------------------------------------------------------------
// The quad writer
// ---------------------------------------------------------------------------

void ps_old_write_quad()
{
    const PostscriptUpcalls &u = postscript_upcalls;
    if (!u.quad_points || !u.quad_normals)
        return;
    const Vector &Z = ps_transform.Z;
    Vector sum{0, 0, 0};
    for (int k = 0; k < 4; k++)
        add_vector(&sum, &sum, &u.quad_normals[k]);
    // Judged by the sum of the four normals, so a quad with a single corner turned away can still
    // be kept. A dropped quad is not counted either.
    if (sv::psbackface && dot_vector(&sum, &Z) < 0)
        return;
    double shade[4], x[4], y[4], d[4];
    for (int k = 0; k < 4; k++) {
        double s = dot_vector(&u.quad_normals[k], &Z) * sv::value;
        // The negated comparison also catches a NaN, which would fail a plain `s < PS_SHADE_MIN`.
        if (!(s >= PS_SHADE_MIN))
            s = PS_SHADE_MIN;
        if (s > PS_SHADE_MAX)
            s = PS_SHADE_MAX;
        // Applied after the limits, so the base is positive. An exponent of 2 darkens 0.25 to
        // 0.0625; 0.5 lightens it to 0.5.
        if (sv::psshade > 0)
            s = pow(s, sv::psshade);
        shade[k] = s;
        ps_project(u.quad_points[k], &x[k], &y[k], &d[k]);
    }
    ps_transform.quad_counter++;
    PsFragments &fr = ps_fragments;
    if (fr.pass == 0) {
        for (int k = 0; k < 4; k++)
            ps_widen_extent(x[k], y[k]);
        return;
    }
    // The same as 400 times the mean depth plus 400: depths 0.1, 0.2, 0.3 and 0.4 give 500.
    double key = (d[0] + d[1] + d[2] + d[3]) * 100 + 400;
    int component = u.drawn_component ? *u.drawn_component : 0;
    if (fr.array) {
        if (fr.count < fr.capacity) {
            PsFragment &f = fr.array[fr.count];
            f.key = key;
            f.x0 = x[0], f.y0 = y[0], f.x1 = x[1], f.y1 = y[1];
            f.x2 = x[2], f.y2 = y[2], f.x3 = x[3], f.y3 = y[3];
            f.shade0 = shade[0], f.shade1 = shade[1], f.shade2 = shade[2], f.shade3 = shade[3];
            f.polygon = sv::par_Npoly;
            f.hue = (float)ps_ring_angle;
            f.element = 0;
            f.kind = component;
        } else {
            printf("%d %d\n", fr.count, fr.capacity);
        }
        fr.count++;
        return;
    }
    if (!ps_export_stream)
        return;
    // Fourteen fields, and for psmodes 30 and 11 one more after the component; write_patch_data
    // relies on exactly this layout.
    fprintf(ps_export_stream, "%f %f %f %f %f %f %f %f %f %f %f %f %f %d", key, x[0], y[0], x[1], y[1], x[2], y[2],
            x[3], y[3], shade[0], shade[1], shade[2], shade[3], component);
    if (sv::psmode == 30)
        fprintf(ps_export_stream, " %d\n", sv::par_Npoly);
    else if (sv::psmode == 11)
        fprintf(ps_export_stream, "  %f\n", ps_ring_angle);
    else
        fprintf(ps_export_stream, "\n");
}

// ---------------------------------------------------------------------------
// Curve pieces
// ---------------------------------------------------------------------------

static void store_piece(PsFragment *array, int *counter, double key, int i, int component)
{
    double xp, yp, xi, yi, xn, yn;
    ps_project(bead_positions[bead_prev[i]], &xp, &yp, nullptr);
    ps_project(bead_positions[i], &xi, &yi, nullptr);
    ps_project(bead_positions[bead_next[i]], &xn, &yn, nullptr);
    if (array) {
        if (*counter < ps_fragments.capacity) {
            PsFragment &f = array[*counter];
            f = PsFragment{};
            f.key = key;
            f.x0 = xp, f.y0 = yp, f.x1 = xi, f.y1 = yi, f.x2 = xn, f.y2 = yn;
            f.kind = component;
        } else {
            printf("%d %d\n", *counter, ps_fragments.capacity);
        }
        (*counter)++;
    } else if (ps_export_stream) {
        // The two literal zeros fill the places of x3 and y3, so that write_curve_data finds its
        // ten fields.
        fprintf(ps_export_stream, "%f %f %f %f %f %f %f 0 0 %d\n", key, xp, yp, xi, yi, xn, yn, component);
    }
}

// One piece per bead: kind 1 keys by its edge's mean depth and writes no
// text line; kind 2 keys by the bead's depth.
static void make_curve_piece(FILE *stream, int *counter, PsFragment *array, int i, int component, int kind)
{
    double x, y, d;
    ps_project(bead_positions[i], &x, &y, &d);
    if (ps_fragments.pass == 0 || (!array && !stream)) {
        ps_widen_extent(x, y);
        return;
    }
    if (kind == 1) {
        if (!array)
            return;
        double dn;
        double xn, yn;
        ps_project(bead_positions[bead_next[i]], &xn, &yn, &dn);
        // Depths 0.2 and 0.4 give 400 * 0.6 / 2 + 400 = 520.
        store_piece(array, counter, 400 * (d + dn) / 2 + 400, i, component);
    } else {
        // store_piece prints to ps_export_stream, so the caller's stream has to be put there
        // first; it stays set afterwards.
        ps_export_stream = array ? ps_export_stream : stream;
        store_piece(array, counter, 400 * d + 400, i, component);
    }
}

int collect_knot_segments(FILE *stream, int *counter, PsFragment *array)
{
    // Counts the beads offered, in the extent pass too, whereas *counter advances just for pieces
    // sent to an array.
    int offered = 0;
    int local = 0;
    if (!counter)
        counter = &local;
    for (int c = 0; c < component_count; c++) {
        const Component &k = component_table[c];
        int first = k.closed ? k.first : k.first + 1;
        int last = k.closed ? k.last : k.last - 2;
        for (int i = first; i <= last; i++) {
            make_curve_piece(array ? nullptr : stream, counter, array, i, c, ps_curve_kind);
            offered++;
        }
    }
    return offered;
}
