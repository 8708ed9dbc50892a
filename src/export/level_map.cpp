// Level-map export (`qmapout`, `qmoption`): the link as convex brushes of
// a game level editor's map (beads and sticks, slabs, spanning plates) or
// as a flat list of walls; and the two drawing hooks of the knot drawing
// (the slab preview and the slope probe).
#include "export/export.h"

#include <GL/gl.h>
#include <cmath>
#include <cstring>
#include <string>

#include "common/common.h"
#include "export/drawing_emitters.h"
#include "model/drawing_state.h"
#include "model/files.h"
#include "model/link.h"

// ---------------------------------------------------------------------------
// Options
// ---------------------------------------------------------------------------

constexpr int TEXTURE_NAME_MAX = 30;

// Index shared by three parallel arrays: option words, default names and current names. A new
// entry needs a row at the same position in both tables, before TEX_COUNT, which sizes them.
enum TextureOption { TEX_WALL, TEX_CEILING, TEX_FLOOR, TEX_CYLINDER, TEX_BEAD, TEX_UNSEEN, TEX_COUNT };
static const char *const texture_option_names[TEX_COUNT] = {"wall", "ceiling", "floor", "cylinder", "bead", "unseen"};
static const char *const texture_defaults[TEX_COUNT] = {"CRETE3_WALL01", "CRETE4_FLR01", "CRETE2_FLR01",
                                                        "C3A1_W3C",      "CRYS_3B",      "C3A1_W3C"};
// Empty until qmap_reset_options fills them; ensure_options does that on first use, so an entry
// point that reads them has to call it first.
static std::string textures[TEX_COUNT];
static bool options_set = false;
double map_scale = 10.0;
double slab_aspect = 0.125;

// Borrowed from the OutputFile in qmapout_command and set back to null before that file is closed.
// The write functions below print through it, so they may run only in between.
static FILE *map_stream = nullptr;
static int brush_counter = 0, entity_counter = 0;
static char current_texture[32] = "";
static bool fixed_texture = false;

void qmap_reset_options()
{
    for (int i = 0; i < TEX_COUNT; ++i)
        textures[i] = texture_defaults[i];
    map_scale = 10.0;
    slab_aspect = 0.125;
    snprintf(current_texture, sizeof current_texture, "%s", textures[TEX_UNSEEN].c_str());
    options_set = true;
}

static void ensure_options()
{
    if (!options_set)
        qmap_reset_options();
}

static void set_current_texture(const std::string &t)
{
    snprintf(current_texture, sizeof current_texture, "%s", t.c_str());
}

// count takes in the option word itself, so count < 2 is a query. Texture words are tried first,
// in table order, and the first match ends the command.
void qmoption_command(const char *option, const char *value, int count, double real_value)
{
    ensure_options();
    for (int i = 0; i < TEX_COUNT; ++i)
        if (match_prefix(option, texture_option_names[i])) {
            if (count < 2) {
                snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%s %s\n", texture_option_names[i],
                         textures[i].c_str());
                print_message(message_buffer);
            } else if (strlen(value) > TEXTURE_NAME_MAX) {
                complain("Texture name too long.");
            } else {
                textures[i] = value;
            }
            return;
        }
    if (match_prefix(option, "reset")) {
        qmap_reset_options();
    } else if (match_prefix(option, "scale")) {
        // Without a value the scale stays: a scale of 0 would put every
        // point of the map at the origin.
        if (count >= 2)
            map_scale = real_value;
    } else if (match_prefix(option, "slaspect")) {
        if (count == 2) {
            slab_aspect = real_value;
            sv::dirty = 1;
        }
        print_message_f("slab aspect is %f\n", slab_aspect);
    }
}

int qmoption_action(CommandArgs &a)
{
    qmoption_command(a.words[1], a.words[2], a.nargs, a.reals[1]);
    return 1;
}

// ---------------------------------------------------------------------------
// Planes and brushes
// ---------------------------------------------------------------------------

static const Vector up = {0, 0, 1};

static Vector vplus(const Vector &a, const Vector &b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
static Vector vminus(const Vector &a, const Vector &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
static Vector vscale(const Vector &a, double s) { return {a.x * s, a.y * s, a.z * s}; }
static Vector vcross(const Vector &a, const Vector &b)
{
    Vector c;
    cross_vector(&c, &a, &b);
    return c;
}
static Vector vunit(const Vector &a)
{
    Vector u = a;
    normalize_vector(&u, &a);
    return u;
}
static double vdot(const Vector &a, const Vector &b) { return dot_vector(&a, &b); }

static void frame_of(const Vector &n, Vector *f, Vector *g)
{
    frame_around_vector(f, g, &n);
}

static void write_point(const Vector &q)
{
    numfmt_fprintf(map_stream, "(%d %d %d) ", round_to_int(q.x), round_to_int(q.y), round_to_int(q.z));
}

// Writes the plane through Q = P + d*n as the points Q, Q + 30v and Q + 30u, scaled and rounded.
// In this order the face looks along u x v; callers turn it round by exchanging u and v, or with
// swap, which exchanges the first two points. n sets the direction of the offset and the texture,
// not the facing.
void write_brush_plane(const Vector &P, const Vector &u, const Vector &v, const Vector &n, bool swap, double d)
{
    Vector Q = vplus(P, vscale(n, d));
    double s = map_scale;
    Vector a = vscale(Q, s), b = vscale(vplus(Q, vscale(v, 30)), s), c = vscale(vplus(Q, vscale(u, 30)), s);
    if (swap) {
        Vector t = a;
        a = b;
        b = t;
    }
    if (!fixed_texture) {
        // A z part beyond 0.8 means a normal within about 37 degrees of the vertical: (0, 0.5,
        // 0.87) takes the floor texture, (0, 0.7, 0.7) the wall one.
        double cz = vdot(n, up);
        set_current_texture(cz > 0.8 ? textures[TEX_FLOOR] : cz < -0.8 ? textures[TEX_CEILING] : textures[TEX_WALL]);
    }
    fputs("  ", map_stream);
    write_point(a);
    write_point(b);
    write_point(c);
    numfmt_fprintf(map_stream, " %s 0 0 0 1.0 1.0\n", current_texture);
}

static void write_plane_with_frame(const Vector &P, const Vector &n, bool swap, double d)
{
    Vector f, g;
    frame_of(n, &f, &g);
    write_brush_plane(P, f, g, n, swap, d);
}

// The plane halves the angle at bead i: its normal is the sum of the unit directions into and out
// of the bead. Coming in along (1,0,0) and leaving along (0,1,0) gives (0.71,0.71,0). Both edges
// at the bead are cut by this same plane, one facing forward and one back, so their brushes meet
// there. Edges that double straight back would sum to zero and give no normal.
static void write_bead_join_plane(int i, bool forward)
{
    const Vector &p = bead_positions[i], &pp = bead_positions[bead_prev[i]], &pn = bead_positions[bead_next[i]];
    Vector n = vunit(vplus(vunit(vminus(p, pp)), vunit(vminus(pn, p))));
    write_plane_with_frame(p, n, !forward, 0);
}

static void brush_open(const char *kind, int bead)
{
    if (kind)
        numfmt_fprintf(map_stream, "{ // Brush %d (%s %d)\n", brush_counter, kind, bead);
    else
        numfmt_fprintf(map_stream, "{ // Brush %d\n", brush_counter);
}

static void brush_close()
{
    numfmt_fprintf(map_stream, "} // Brush %d\n", brush_counter);
    ++brush_counter;
}

static bool is_last_of_open(int c, int b)
{
    return !component_table[c].closed && b == component_table[c].last;
}

static bool is_first_of_open(int c, int b)
{
    return !component_table[c].closed && b == component_table[c].first;
}

// Builds the brush of edge i as an intersection of half-spaces: two end planes and n side planes.
// A free end of an open component is cut square; elsewhere the cut is the join plane shared with
// the neighbour.
static void write_edge_prism(int c, int i)
{
    int nx = bead_next[i];
    const Vector &A = bead_positions[nx], &B = bead_positions[i];
    Vector t = vunit(vminus(A, B)), M = vscale(vplus(A, B), 0.5), f, g;
    frame_of(t, &f, &g);
    brush_open("cylinder", i);
    if (is_last_of_open(c, nx))
        write_brush_plane(A, f, g, t, false, 0);
    else
        write_bead_join_plane(nx, true);
    if (is_first_of_open(c, i))
        write_brush_plane(B, g, f, t, false, 0);
    else
        write_bead_join_plane(i, false);
    int n = sv::nsegments > 0 ? sv::nsegments : 1;
    // The side planes touch the cylinder of radius cyl_rad from outside, so the corners stand out
    // beyond it: with n = 6 and radius 1 they lie at 1 / cos(30 degrees) = 1.15.
    for (int k = 0; k < n; ++k) {
        double th = 2 * M_PI * k / n;
        Vector rho = vplus(vscale(f, cos(th)), vscale(g, sin(th)));
        write_plane_with_frame(M, rho, false, sv::cyl_rad);
    }
    brush_close();
}

// Bounds the bead by twelve planes at distance bead_radius from its centre. The fixed directions
// are turned into a random frame drawn on each call, so an export repeated later can differ in the
// points it writes.
static void write_bead_brush(int j)
{
    fputs("{\n\"classname\" \"func_wall\"\n", map_stream);
    brush_open("bead", j);
    Vector w, f0, g0;
    random_unit_vector(&w);
    frame_of(w, &f0, &g0);
    const double(*dirs)[3] = bead_icosahedron_directions();
    for (int k = 0; k < 12; ++k) {
        const double *D = dirs[k];
        Vector Dk = {D[0], D[1], D[2]};
        Vector n = {vdot(Dk, f0), vdot(Dk, g0), vdot(Dk, w)};
        write_plane_with_frame(bead_positions[j], n, false, sv::bead_radius);
    }
    brush_close();
    fputs("}\n", map_stream);
}

// Edge i runs from bead i to bead_next[i]. With beads 0 to 4 a closed component has edges 0 to 4,
// the last one leading back to bead 0; an open one has edges 0 to 3. An open component of one bead
// gives last < first, and the loops over edges do nothing.
static int last_edge_bead(int c)
{
    const Component &comp = component_table[c];
    return comp.closed ? comp.last : comp.last - 1;
}

// The drawing mode can leave out the cylinders or the beads. fixed_texture keeps write_brush_plane
// from choosing a texture by normal; it has to be cleared at the end, or a later slabs or span
// export would stop choosing too.
static void write_bns()
{
    fixed_texture = true;
    for (int c = 0; c < component_count; ++c) {
        set_current_texture(textures[TEX_CYLINDER]);
        if (knot_drawing_mode != DRAW_BEADS)
            for (int i = component_table[c].first; i <= last_edge_bead(c); ++i)
                write_edge_prism(c, i);
    }
    for (int c = 0; c < component_count; ++c) {
        set_current_texture(textures[TEX_BEAD]);
        if (knot_drawing_mode != DRAW_CYLINDERS)
            for (int j = component_table[c].first; j <= component_table[c].last; ++j)
                write_bead_brush(j);
        set_current_texture(textures[TEX_CYLINDER]);
    }
    fixed_texture = false;
}

// The slab of edge i: its ends, its half-width and half-thickness and its
// side directions.
struct Slab {
    // A is the next bead, B is bead i and M their midpoint; t points from B to A, s is horizontal
    // across the edge and r = t x s. For t = (1,0,0), s is (0,-1,0) and r is (0,0,-1), so r points
    // to the underside. L below is the full length, while w and h are half sizes along s and r.
    Vector A, B, M, t, s, r;
    double L, w, h;
};

static Slab slab_of_edge(int i)
{
    Slab k;
    // Chosen so that w*w + h*h equals cyl_rad squared: the corners of the cross-section lie on the
    // cylinder. With aspect 0.125 and radius 1, w is about 0.992 and h 0.124.
    k.w = sv::cyl_rad / sqrt(slab_aspect * slab_aspect + 1);
    k.h = slab_aspect * k.w;
    k.A = bead_positions[bead_next[i]];
    k.B = bead_positions[i];
    k.M = vscale(vplus(k.A, k.B), 0.5);
    k.t = vunit(vminus(k.A, k.B));
    Vector d = vminus(k.A, k.B);
    k.L = length_vector(&d);
    // Needs an edge that is not vertical: for t parallel to up the cross product is zero and gives
    // no side direction.
    k.s = vunit(vcross(k.t, up));
    k.r = vcross(k.t, k.s);
    return k;
}

static void write_slab(int c, int i)
{
    Slab k = slab_of_edge(i);
    int nx = bead_next[i];
    brush_open("cylinder", i);
    if (is_last_of_open(c, nx))
        write_brush_plane(k.A, k.s, k.r, k.t, false, 0);
    else
        write_bead_join_plane(nx, true);
    if (is_first_of_open(c, i))
        write_brush_plane(k.B, k.r, k.s, k.t, false, 0);
    else
        write_bead_join_plane(i, false);
    // The four long faces: underside, top, then the two sides. The order of the two in-plane
    // vectors makes their cross product point out of the slab; exchanging them would turn the face
    // inside out.
    write_brush_plane(k.M, k.t, k.s, k.r, false, k.h);
    write_brush_plane(k.M, k.s, k.t, vscale(k.r, -1), false, k.h);
    write_brush_plane(k.M, k.r, k.t, k.s, false, k.w);
    write_brush_plane(k.M, k.t, k.r, vscale(k.s, -1), false, k.w);
    brush_close();
}

static void write_slabs()
{
    for (int c = 0; c < component_count; ++c)
        for (int i = component_table[c].first; i <= last_edge_bead(c); ++i)
            write_slab(c, i);
}

static Vector rung(int a, int b) { return vscale(vplus(bead_positions[a], bead_positions[b]), 0.5); }

// Cuts a plate at R2 with a plane facing from R1 towards R3 along the halved angle. The small
// random tilt is drawn anew on each call, so the caps of two neighbouring plates at one rung
// differ slightly.
static void write_cap(const Vector &R1, const Vector &R2, const Vector &R3)
{
    Vector n = vunit(vplus(vunit(vminus(R2, R1)), vunit(vminus(R3, R2)))), f, g;
    frame_of(n, &f, &g);
    f = vscale(f, rand_uniform() * 0.005);
    g = vscale(g, rand_uniform() * 0.005);
    n = vunit(vplus(vplus(n, f), g));
    write_plane_with_frame(R2, n, false, 0);
}

// Turns the four-sided patch between two edges into a flat box: C is the mean of the corners, l1
// half the length along the strands and l2 half the width across. For a = (0,0,0), a1 = (4,0,0),
// b1 = (4,2,0) and b = (0,2,0), C is (2,1,0), l1 is 2 and l2 is 1. The thickness is one unit to
// either side of C.
static void write_span_brush(int a, int b, bool flat_near, bool flat_far)
{
    int a1 = bead_next[a], b1 = bead_next[b];
    const Vector &pa = bead_positions[a], &pb = bead_positions[b], &pa1 = bead_positions[a1],
                 &pb1 = bead_positions[b1];
    Vector M1 = vscale(vplus(pa, pa1), 0.5), M2 = vscale(vplus(pa1, pb1), 0.5), M3 = vscale(vplus(pb1, pb), 0.5);
    Vector C = vscale(vplus(M3, M1), 0.5);
    Vector E1 = vminus(M2, C), E2 = vminus(M3, C);
    double l1 = length_vector(&E1), l2 = length_vector(&E2);
    Vector N = vunit(vcross(E2, E1));
    // In a skewed patch E1 and E2 are not perpendicular, so E1 is rebuilt from N and E2. The
    // lengths are taken before this, so l1 and l2 keep the measured sizes.
    E1 = vunit(vcross(N, E2));
    E2 = vcross(E1, N);
    brush_open(nullptr, 0);
    write_brush_plane(C, E2, E1, N, false, 1.0);
    write_brush_plane(C, E1, E2, N, false, -1.0);
    write_brush_plane(C, E1, N, E2, false, l2);
    write_brush_plane(C, N, E1, E2, false, -l2);
    if (flat_far)
        write_brush_plane(C, N, E2, E1, false, l1);
    else
        write_cap(rung(a, b), rung(a1, b1), rung(bead_next[a1], bead_next[b1]));
    // For the near cap the rungs are passed in reverse, so that it faces back, away from the
    // plate.
    if (flat_near)
        write_brush_plane(C, E2, N, E1, false, -l1);
    else
        write_cap(rung(a1, b1), rung(a, b), rung(bead_prev[a], bead_prev[b]));
    brush_close();
}

static void write_spans()
{
    int n = component_count;
    if (n < 2 || n % 2 != 0) {
        complain("!Must have even number (>=2) of components.");
        return;
    }
    // Component k pairs with k + n/2: of four, 0 goes with 2 and 1 with 3. Beads are matched by
    // their distance from first, hence the test for equal size and type.
    for (int k = 0; k < n / 2; ++k) {
        const Component &P = component_table[k], &Q = component_table[k + n / 2];
        if (P.last - P.first != Q.last - Q.first || (P.closed != 0) != (Q.closed != 0)) {
            snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                     "!Each component pair must be same type and size, skipping (%d, %d).\n", k, k + n / 2);
            print_message(message_buffer);
            continue;
        }
        int beads = P.last - P.first + 1;
        int segments = P.closed ? beads : beads - 1;
        for (int s = 0; s < segments; ++s) {
            int a = P.first + s, b = Q.first + s;
            bool flat_near = !P.closed && s == 0;
            // True for the last segment of an open pair: 5 beads make 4 segments, and at s = 3 the
            // next bead is P.last.
            bool flat_far = !P.closed && bead_next[a] == P.last;
            write_span_brush(a, b, flat_near, flat_far);
        }
    }
}

// Takes x and y as they are, without map_scale, and drops z. Walls are counted in brush_counter so
// that the closing message reports them.
static void write_walls(bool c_form)
{
    for (int c = 0; c < component_count; ++c) {
        const Component &comp = component_table[c];
        if (c_form) {
            numfmt_fprintf(map_stream, "// Component #%d\n", c);
            numfmt_fprintf(map_stream, "  set_vector (current_colour, %f, %f, %f);\n", comp.red, comp.green, comp.blue);
        } else {
            numfmt_fprintf(map_stream, "texture comp%d\n", c);
        }
        for (int i = comp.first; i <= last_edge_bead(c); ++i) {
            const Vector &p = bead_positions[i], &q = bead_positions[bead_next[i]];
            numfmt_fprintf(map_stream, c_form ? "  wall (%f, %f, %f, %f);\n" : "wall %f %f  %f %f\n", p.x, p.y, q.x, q.y);
            ++brush_counter;
        }
    }
}

void qmapout_command(const char *mode, const char *file, int count)
{
    ensure_options();
    if (count < 1) {
        complain("Needs more parameters.");
        return;
    }
    char name[EXPORT_NAME_SIZE];
    export_copy_name(name, count >= 2 ? file : "knot");
    add_suffix(".map", name);
    CNumericLocale c_numbers;
    OutputFile out;
    if (!open_output_searched(name, "w", out))
        return;
    map_stream = out.stream;
    brush_counter = entity_counter = 0;
    if (strncmp(mode, "414", 3) == 0) {
        write_walls(strcmp(mode, "414c") == 0);
    } else {
        char date[64];
        export_date_string(date);
        numfmt_fprintf(map_stream, "// %s\n// Generated by Quorvane\n// %s\n", name, date);
        numfmt_fprintf(map_stream, "// cyl-rad = %f, bead-rad = %f, nseg = %d\n", sv::cyl_rad, sv::bead_radius,
                sv::nsegments);
        numfmt_fprintf(map_stream, "// distance in MAP units = (distance in QV units) * %.2f\n", map_scale);
        // The world entity stays open while the chosen writer runs, so the brushes land inside it.
        // With an unknown mode it closes empty and the file is still finished.
        fputs("{\n \"classname\" \"worldspawn\"\n", map_stream);
        fputs("\"wad\" \"\\program files\\sierra\\valve\\halflife.wad;\\program files\\sierra\\valve\\decals.wad\"\n",
              map_stream);
        ++entity_counter;
        if (match_prefix(mode, "bns"))
            write_bns();
        else if (match_prefix(mode, "slabs"))
            write_slabs();
        else if (match_prefix(mode, "span"))
            write_spans();
        else
            print_message("Unknown output option, choose from: (bns slabs span).\n");
        fputs("}\n", map_stream);
        fputs("{\n \"classname\" \"info_player_start\"\n \"origin\" \"0 0 0\"\n}\n", map_stream);
        ++entity_counter;
        fputs("{\n\"classname\" \"light\"\n\"_light\" \"255 255 128 300\"\n\"origin\" \"0 0 56\"\n}\n", map_stream);
        ++entity_counter;
    }
    map_stream = nullptr;
    if (!output_close_checked(out, name))
        return;
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "QMAP output (%d brushes, %d entities) written to file `%s'.\n",
             brush_counter, entity_counter, name);
    print_message(message_buffer);
}

int qmapout_action(CommandArgs &a)
{
    qmapout_command(a.words[1], a.words[2], a.nargs);
    return 1;
}

// ---------------------------------------------------------------------------
// The drawing hooks
// ---------------------------------------------------------------------------

// One face of the slab: centre, normal and the half-vectors of its corners,
// drawn in the order -a + b, -a - b, a - b, a + b.
static void draw_slab_face(const Vector &centre, const Vector &normal, const Vector &a, const Vector &b)
{
    // The corners run counter-clockwise seen from the side a x b points to, so callers pass a and
    // b with a x b along the normal.
    Vector corners[4] = {vplus(centre, vplus(vscale(a, -1), b)), vplus(centre, vminus(vscale(a, -1), b)),
                         vplus(centre, vminus(a, b)), vplus(centre, vplus(a, b))};
    glBegin(GL_QUADS);
    glNormal3dv(&normal.x);
    for (const Vector &p : corners)
        glVertex3dv(&p.x);
    glEnd();
}

// Draws the slabs from the same slab_of_edge as the export, but in link units and with four long
// faces per edge: the ends are left open and are not mitred. The material hook runs even when
// graphics are off.
void qmap_draw_brushes()
{
    ensure_options();
    export_upcalls.use_brush_material();
    if (!graphics_enabled)
        return;
    for (int c = 0; c < component_count; ++c)
        for (int i = component_table[c].first; i <= last_edge_bead(c); ++i) {
            Slab k = slab_of_edge(i);
            Vector lt = vscale(k.t, k.L / 2), ws = vscale(k.s, k.w), hr = vscale(k.r, k.h);
            draw_slab_face(vplus(k.M, hr), k.r, lt, ws);
            draw_slab_face(vminus(k.M, hr), vscale(k.r, -1), ws, lt);
            draw_slab_face(vplus(k.M, ws), k.s, hr, lt);
            draw_slab_face(vminus(k.M, ws), vscale(k.s, -1), lt, hr);
        }
}

void qmap_slope_probe()
{
    export_upcalls.use_brush_material();
}
