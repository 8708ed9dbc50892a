// The colouring and broken-surface drawing modes: small routines in the
// begin_quads (or end_quads) slot that colour the tube ring by ring from
// its geometry, draw it with gaps, or shade it with a light of its own,
// and then hand the quad to the plain GL column.
#include "export/export.h"

#include <GL/gl.h>
#include <cmath>

#include "common/common.h"
#include "export/drawing_emitters.h"
#include "model/link.h"

// ---------------------------------------------------------------------------
// What the routines read of the quad in hand
// ---------------------------------------------------------------------------

static bool ring_start()
{
    // A setting of zero or less counts as 1, which keeps the remainder defined. With 6 segments,
    // quads 0, 6 and 12 start rings.
    int n = sv::nsegments > 0 ? sv::nsegments : 1;
    return sv::par_Npoly % n == 0;
}

static int ring_index()
{
    // Whole division gives the quads of one ring the same index: with 6 segments, quads 12 to 17
    // are ring 2.
    int n = sv::nsegments > 0 ? sv::nsegments : 1;
    return sv::par_Npoly / n;
}

// Rings of the component being drawn: its beads times ncurve.
static int ring_count()
{
    // Callers divide by the result, so an invalid component or an empty product gives 1 and not 0.
    int c = export_upcalls.drawn_component();
    if (c < 0 || c >= component_count)
        return 1;
    int rings = (component_table[c].last - component_table[c].first + 1) * sv::ncurve;
    return rings > 0 ? rings : 1;
}

// The centre-line point of the ring being built: its corner 3 less the
// tube radius along that corner's (unit, outward) normal.
static Vector ring_centre()
{
    const Vector *p = export_quad_points(), *n = export_quad_normals();
    double r = export_upcalls.tube_radius();
    return {p[3].x - r * n[3].x, p[3].y - r * n[3].y, p[3].z - r * n[3].z};
}

static void gl_colour(double r, double g, double b)
{
    // The colour is current GL state: set at a ring's first quad, it holds for the quads after it
    // until something sets another.
    if (graphics_enabled)
        glColor3d(r, g, b);
}

static void gl_colour_hsv(double hue)
{
    double r = 0, g = 0, b = 0;
    export_upcalls.colour_function(&r, &g, &b, hue, sv::saturation, sv::value);
    gl_colour(r, g, b);
}

static void polygon()
{
    export_upcalls.begin_plain_polygon();
}

// ---------------------------------------------------------------------------
// The begin_quads routines
// ---------------------------------------------------------------------------

void broken_begin_quad()
{
    export_upcalls.begin_deformed_polygon();
}

void sbroken_begin_quad()
{
    // One full turn of hue over the component: ring 25 of 100 gets 90 degrees.
    if (ring_start())
        gl_colour_hsv(ring_index() * 360.0 / ring_count());
    export_upcalls.begin_deformed_polygon();
}

void newbroken_begin_quad()
{
    // The random shift is drawn once per ring, so the quads of a ring share it while neighbouring
    // rings differ. It can take the hue below 0 or above 360.
    if (ring_start())
        export_upcalls.set_knot_material_hsv(ring_index() * 360.0 / ring_count() + rand_real(-20, 20),
                                             sv::saturation, sv::value);
    export_upcalls.begin_deformed_polygon();
}

void emit_and_set_quad_texcoords()
{
    export_upcalls.run_texture_function();
    export_upcalls.texture_begin_quad();
}

void spectrum_begin_quad()
{
    // The sweep covers tube_hue_range() where sbroken_begin_quad covers a fixed 360. The last ring
    // stops one step short of the full range.
    if (ring_start())
        gl_colour_hsv(ring_index() * export_upcalls.tube_hue_range() / ring_count());
    polygon();
}

void rnormal_begin_quad()
{
    if (ring_start()) {
        // Position becomes colour, x to red, y to green and z to blue. With an offset of 5 and a
        // scale of 0.1, a coordinate of -5 gives 0 and one of 5 gives 1.
        Vector c = ring_centre();
        gl_colour((c.x + sv::rnoffset) * sv::rnscale, (c.y + sv::rnoffset) * sv::rnscale,
                  (c.z + sv::rnoffset) * sv::rnscale);
    }
    polygon();
}

void snormal_begin_quad()
{
    if (ring_start()) {
        Vector c = ring_centre();
        // Hue follows the distance from the origin, 36 degrees a unit: 2.5 units give 90, and 10
        // units make a full turn.
        gl_colour_hsv(36 * length_vector(&c));
    }
    polygon();
}

void cnormal_begin_quad()
{
    if (ring_start())
        export_upcalls.set_knot_material_hsv(ring_index() * 360.0 / ring_count(), sv::saturation, sv::value);
    polygon();
}

void enormal_begin_quad()
{
    if (ring_start()) {
        Vector c = ring_centre();
        // par0 is degrees of hue per unit of distance from the origin, par1 the multiple of the
        // angle about z in degrees, and par2 a constant shift. The angle jumps from 180 to -180
        // across the negative x axis, so a par1 that is not whole leaves a colour seam there.
        double hue = sv::par0 * length_vector(&c) + sv::par1 * atan2(c.y, c.x) * 180 / M_PI + sv::par2;
        export_upcalls.set_knot_material_hsv(hue, sv::saturation, sv::value);
    }
    polygon();
}

void circ_begin_quad()
{
    int b = export_upcalls.drawn_bead();
    if (b >= 0 && b < bead_count) {
        const Vector &p = bead_positions[b];
        Vector d, pd;
        sub_vector(&d, &bead_positions[bead_next[b]], &p);
        // The z part of p x d tells which way the edge turns about the z axis. At p = (1, 0, 0), d
        // = (0, 1, 0) gives 1, counterclockwise seen from +z, and takes hstart; clockwise or zero
        // takes the opposite hue. This is worked out for each quad, not once per ring.
        cross_vector(&pd, &p, &d);
        double hue = pd.z > 0 ? sv::hstart : sv::hstart + 180;
        export_upcalls.set_knot_material_hsv(hue, sv::saturation, sv::value);
    }
    polygon();
}

// The force magnitudes at the two ends of the bead interval being drawn,
// kept from the interval's first ring for the rings after it.
static double force_at_start = 0, force_at_end = 0;

void forces_begin_quad()
{
    int c = export_upcalls.drawn_component();
    if (ring_start() && c >= 0 && c < component_count && sv::ncurve > 0) {
        int rings = ring_count();
        // Rings are shifted against the bead intervals by half of ncurve less one. With ncurve 8
        // and 10 beads, ring 3 is step 0 of the first bead, while ring 0 gives -3 and wraps to 77,
        // step 5 of the last bead.
        int k = ring_index() - sv::ncurve / 2 + 1;
        if (k < 0)
            k += rings;
        // With one step per bead the last ring runs one past the end: it
        // belongs to the first interval again.
        if (k >= rings)
            k -= rings;
        int s = k % sv::ncurve;
        int b = component_table[c].first + k / sv::ncurve;
        if (s == 0) {
            force_at_start = length_vector(&bead_forces[b]);
            force_at_end = length_vector(&bead_forces[bead_next[b]]);
        }
        double t = (double)s / sv::ncurve;
        // Linear blend along the interval as a share of fmax; a zero fmax gives 0 and avoids the
        // division. At step 2 of 8, forces 4 and 8 blend to 5, which is 0.5 of an fmax of 10.
        double f = sv::fmax != 0 ? ((1 - t) * force_at_start + t * force_at_end) / sv::fmax : 0;
        double r = 0, g = 0, bl = 0;
        // One fraction drives all three parts: 0 is black, 0.5 is hue 22 at half saturation and
        // half value, and 1 is white.
        export_upcalls.colour_function(&r, &g, &bl, 44 * f, 1 - f, f);
        export_upcalls.set_knot_material_emission(r, g, bl);
    }
    polygon();
}

void skipping_begin_quad()
{
    // The pattern counts quads, not rings: i skipped, j drawn, k skipped, then again. With 1, 2, 1
    // quads 1, 2, 5 and 6 are drawn. A sum of zero or less becomes 1 so that the remainder stays
    // defined.
    int period = sv::i + sv::j + sv::k;
    if (period <= 0)
        period = 1;
    int n = sv::par_Npoly % period;
    bool drawn = sv::i <= n && n < sv::i + sv::j;
    // Set for skipped quads too, since the slots must be turned off for them and on again at the
    // next drawn one.
    export_upcalls.set_quad_slots_drawn(drawn);
    if (drawn)
        polygon();
}

// ---------------------------------------------------------------------------
// The end_quads routines
// ---------------------------------------------------------------------------

void flat_end_quad()
{
    Vector *p = export_quad_points(), *n = export_quad_normals();
    Vector u, v;
    sub_vector(&u, &p[1], &p[0]);
    sub_vector(&v, &p[3], &p[0]);
    // The face normal, from the edges leaving corner 0 for corners 1 and 3, replaces the stored
    // normal of corner 0. This happens even with graphics off, so later readers of the quad's
    // normals see it.
    cross_vector(&n[0], &u, &v);
    if (!graphics_enabled)
        return;
    glBegin(GL_QUADS);
    // Passing the address of x relies on Vector holding x, y and z as three doubles in a row; the
    // other vector calls here do the same.
    glNormal3dv(&n[0].x);
    for (int i = 0; i < 4; ++i)
        glVertex3dv(&p[i].x);
    glEnd();
}

void hflat_end_quad()
{
    const Vector *p = export_quad_points(), *n = export_quad_normals();
    if (!graphics_enabled)
        return;
    Vector a, b;
    // Corners 0 and 1 share one averaged normal, and 2 and 3 another, so the shading varies only
    // from the first pair to the second.
    midpoint_vector(&a, &n[0], &n[1]);
    midpoint_vector(&b, &n[2], &n[3]);
    glBegin(GL_QUADS);
    glNormal3dv(&a.x);
    glVertex3dv(&p[0].x);
    glVertex3dv(&p[1].x);
    glNormal3dv(&b.x);
    glVertex3dv(&p[2].x);
    glVertex3dv(&p[3].x);
    glEnd();
}

void anormal_end_quad()
{
    export_upcalls.end_quads();
    // One arrow per ring, at corner 0 along its normal, drawn after the quad has been handed to
    // end_quads.
    if (ring_start()) {
        const Vector *p = export_quad_points(), *n = export_quad_normals();
        export_upcalls.draw_vector_arrow(&p[0], &n[0], sv::nscale, 7.0, 22.0, 42.0, 12.0);
    }
}

// ---------------------------------------------------------------------------
// Self-emission
// ---------------------------------------------------------------------------

static double se_linear = 0.0, se_quadratic = 1.0, se_ambient = 0.0;
static int se_clamp = 0;
static double se_maxdist_squared = 1000000.0;

// The colour at p with normal n: the drawn component's own colour times
// the ambient share, and the light of every bead in front of the surface.
void se_corner_colour(const Vector &p, const Vector &n, double rgb[3])
{
    int dc = export_upcalls.drawn_component();
    // Cleared first because the bead light below is added on, and an invalid component has no
    // ambient share.
    rgb[0] = rgb[1] = rgb[2] = 0;
    if (dc >= 0 && dc < component_count) {
        rgb[0] = se_ambient * component_table[dc].red;
        rgb[1] = se_ambient * component_table[dc].green;
        rgb[2] = se_ambient * component_table[dc].blue;
    }
    for (int c = 0; c < component_count; ++c) {
        const Component &comp = component_table[c];
        for (int b = comp.first; b <= comp.last; ++b) {
            Vector d;
            sub_vector(&d, &bead_positions[b], &p);
            double cosine = dot_vector(&d, &n);
            // Beads behind the tangent plane give no light. A bead exactly at p gives 0 and is
            // skipped too, which keeps L from being zero in the divisions below.
            if (cosine <= 0)
                continue;
            double L = length_vector(&d);
            // The value so far is d . n, so dividing by L makes it the cosine for a unit normal.
            // With value 1, linear 0 and quadratic 1, a bead straight ahead at distance 2 weighs
            // 0.25; linear 1 would add another 0.25.
            double w = sv::value * (cosine / L) * (se_linear / 2 / L + se_quadratic / (L * L));
            rgb[0] += comp.red * w;
            rgb[1] += comp.green * w;
            rgb[2] += comp.blue * w;
        }
    }
    // Channels are cut separately and only from above, so a bright colour can shift in hue.
    if (se_clamp)
        for (int i = 0; i < 3; ++i)
            rgb[i] = fmin(rgb[i], 1.0);
}

void se_end_quad()
{
    if (!graphics_enabled)
        return;
    const Vector *p = export_quad_points(), *n = export_quad_normals();
    // GL lighting would replace the computed colours. It is turned off at quad 0 and left off for
    // the quads after it, and before glBegin, since glDisable is not allowed inside a begin and
    // end pair.
    if (sv::par_Npoly == 0)
        glDisable(GL_LIGHTING);
    glBegin(GL_POLYGON);
    for (int i = 0; i < 4; ++i) {
        double rgb[3];
        // Each corner sums over the beads of all components, so the cost grows as quads times
        // beads.
        se_corner_colour(p[i], n[i], rgb);
        glNormal3dv(&n[i].x);
        glColor3dv(rgb);
        glVertex3dv(&p[i].x);
    }
    glEnd();
}

void set_se_rendering_parameters(const SeRenderingParameters &s)
{
    // A negative number leaves the old setting, while zero is accepted and switches that term off.
    // clamp and maxdist carry flags of their own instead.
    if (s.linear >= 0)
        se_linear = s.linear;
    if (s.quadratic >= 0)
        se_quadratic = s.quadratic;
    if (s.ambient >= 0)
        se_ambient = s.ambient;
    if (s.clamp_given)
        se_clamp = s.clamp;
    if (s.maxdist_given)
        se_maxdist_squared = s.maxdist * s.maxdist;
    // The report lists the values now in force, including those this call left alone.
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
             "Rendering parameters set to:\nlinear = %f, quadratic = %f, ambient = %f,\nclamp = %d, maxdist = %.2f "
             "(not used)\n",
             se_linear, se_quadratic, se_ambient, se_clamp, sqrt(se_maxdist_squared));
    print_message(message_buffer);
}
