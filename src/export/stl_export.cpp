// StL export: the closed smooth tubes as a solid of triangles, two per
// quad of the tube pass, shifted into the positive octant and scaled.
#include "export/export.h"

#include <cmath>
#include <cstring>

#include "common/common.h"
#include "export/drawing_emitters.h"
#include "model/drawing_state.h"
#include "model/extents.h"
#include "model/link.h"

// Factor applied to every vertex after the shift by stl_origin. A scale or margin given to one
// export stays in force for later ones that leave it out, until stl_reset.
double stl_scale = 1.0;
double stl_margin = 0.5;
// 1 writes vertices clockwise as seen from outside, 2 counter-clockwise.
int stl_ordering = 2;
// 1 is ASCII, 2 binary, 4 binary with a colour in each facet's attribute word. Tests against 1
// separate text from binary, so both other values share the binary path.
int stl_format = 1;
int stl_facet_count = 0;

// Knot-space point that becomes the file's origin. stlout_export must set it before the pass runs,
// since stl_write_quad subtracts it from every corner.
static Vector stl_origin;
static Vector extent_min, extent_max;

// Repeats the initialisers above, so a changed default has to be changed in both places.
void stl_reset()
{
    stl_scale = 1.0;
    stl_margin = 0.5;
    stl_ordering = 2;
    stl_format = 1;
    stl_facet_count = 0;
}

static void put_u32(FILE *f, uint32_t v)
{
    // Shifting the bytes out by hand gives little-endian output on any machine: 0x01020304 is
    // written as 04 03 02 01.
    unsigned char b[4] = {(unsigned char)v, (unsigned char)(v >> 8), (unsigned char)(v >> 16),
                          (unsigned char)(v >> 24)};
    fwrite(b, 1, 4, f);
}

static void put_f32(FILE *f, double x)
{
    float v = (float)x;
    uint32_t bits;
    // Copying the bytes reads the float's bit pattern without breaking the aliasing rules, as a
    // pointer cast would.
    memcpy(&bits, &v, 4);
    put_u32(f, bits);
}

static void put_u16(FILE *f, unsigned v)
{
    unsigned char b[2] = {(unsigned char)v, (unsigned char)(v >> 8)};
    fwrite(b, 1, 2, f);
}

// Works only from seeded extents: stlout_export starts the minimum high and the maximum low, so
// the first vertex replaces both.
static void widen_extent(const Vector &p)
{
    extent_min.x = fmin(extent_min.x, p.x);
    extent_min.y = fmin(extent_min.y, p.y);
    extent_min.z = fmin(extent_min.z, p.z);
    extent_max.x = fmax(extent_max.x, p.x);
    extent_max.y = fmax(extent_max.y, p.y);
    extent_max.z = fmax(extent_max.z, p.z);
}

// One triangle.  out_hint is the outward direction at the triangle (the
// mean of its corners' tube normals): the vertices are put in the order
// that turns counter-clockwise about the outward normal, whichever way
// the pass happened to turn, and ordering 1 then reverses them while the
// normal line stays.
static void stl_write_triangle(Vector a, Vector b, Vector c, const Vector &out_hint)
{
    Vector u, v, n;
    sub_vector(&u, &b, &a);
    sub_vector(&v, &c, &a);
    cross_vector(&n, &u, &v);
    // Swapping two corners reverses the cross product, so negating n keeps it in step without
    // computing it again. With a = (0,0,0), b = (1,0,0), c = (0,1,0), n is (0,0,1); a hint of
    // (0,0,-1) gives a dot product of -1, so b and c change places and n becomes (0,0,-1).
    if (dot_vector(&n, &out_hint) < 0) {
        Vector t = b;
        b = c;
        c = t;
        negate_vector(&n, &n);
    }
    normalize_vector(&n, &n);
    const Vector *order[3] = {&a, &b, &c};
    // Only the order of the pointers changes here. The corners and n stay as they are, so the
    // normal still points outward in clockwise files.
    if (stl_ordering == 1) {
        order[1] = &c;
        order[2] = &b;
    }
    FILE *f = export_stream;
    if (stl_format == 1) {
        // The facet's text in one piece: "facet normal %f %f %f", "outer
        // loop", three "vertex %f %f %f", "endloop", "endfacet".
        char text[12 * NUMFMT_PUT_F_ROOM + 128];
        // The buffer has room for the twelve numbers, three of the normal and nine of the
        // vertices, plus 128 bytes for the fixed words, spaces and newlines, which take 74. Longer
        // wording must still fit in that allowance, as nothing below checks the bounds.
        char *at = text;
        auto put = [&at](const char *words) {
            size_t n = strlen(words);
            memcpy(at, words, n);
            at += n;
        };
        // Both lambdas hold the cursor by reference, so each call continues where the last one
        // ended. No terminating zero is stored; the length comes from the cursor alone.
        auto put_three = [&at, &put](const char *head, const Vector &v, const char *tail) {
            put(head);
            at += numfmt_put_f(at, v.x);
            *at++ = ' ';
            at += numfmt_put_f(at, v.y);
            *at++ = ' ';
            at += numfmt_put_f(at, v.z);
            put(tail);
        };
        put_three("facet normal ", n, "\nouter loop\n");
        for (const Vector *p : order)
            put_three("vertex ", *p, "\n");
        put("endloop\nendfacet\n");
        fwrite_unlocked(text, 1, (size_t)(at - text), f);
    } else {
        // A binary facet is twelve floats and a 16-bit attribute, 50 bytes in all, with the normal
        // first.
        put_f32(f, n.x);
        put_f32(f, n.y);
        put_f32(f, n.z);
        for (const Vector *p : order) {
            put_f32(f, p->x);
            put_f32(f, p->y);
            put_f32(f, p->z);
        }
        // The attribute stays 0 in plain binary, and also in colour when the drawn component is
        // not in the table. Otherwise bit 15 marks a colour, with five bits each for red, green
        // and blue below it: pure red gives 0x8000 | 31 << 10 = 0xFC00. Channels must lie in 0 to
        // 1, or their bits spill into the neighbouring field.
        unsigned attribute = 0;
        int dc = export_upcalls.drawn_component();
        if (stl_format == 4 && dc >= 0 && dc < component_count) {
            const Component &comp = component_table[dc];
            attribute = 0x8000 | (round_to_int(31 * comp.red) << 10) | (round_to_int(31 * comp.green) << 5) |
                        round_to_int(31 * comp.blue);
        }
        put_u16(f, attribute & 0xFFFF);
    }
    // The corners are already shifted and scaled, so the extent is that of the file's own
    // coordinates.
    widen_extent(a);
    widen_extent(b);
    widen_extent(c);
    ++stl_facet_count;
}

// Takes the pass's current quad and cuts it along the diagonal from corner 0 to corner 2. Each
// half gets the sum of its own three corner normals as a hint; the sum need not be averaged,
// because only the sign of its dot product is used.
void stl_write_quad()
{
    const Vector *q = export_quad_points(), *qn = export_quad_normals();
    Vector p[4];
    for (int i = 0; i < 4; ++i) {
        sub_vector(&p[i], &q[i], &stl_origin);
        mult_vector(&p[i], &p[i], stl_scale);
    }
    Vector h1, h2;
    add_vector(&h1, &qn[0], &qn[1]);
    add_vector(&h1, &h1, &qn[2]);
    add_vector(&h2, &qn[2], &qn[3]);
    add_vector(&h2, &h2, &qn[0]);
    stl_write_triangle(p[0], p[1], p[2], h1);
    stl_write_triangle(p[2], p[3], p[0], h2);
}

static const char STL_WEB_ADDRESS[] = "quorvane.org";

// 80 bytes of newlines ending in a form feed, the creation text written
// over them from the start; its zero byte and any carriage return become
// newlines too.
static void stl_binary_header(unsigned char header[80])
{
    memset(header, '\n', 80);
    header[79] = 12;
    char date[64], text[160];
    export_date_string(date);
    snprintf(text, sizeof text, "Created by Quorvane (%s) %s\n", STL_WEB_ADDRESS, date);
    size_t n = strlen(text);
    // Copying at most 79 bytes keeps the form feed in the last byte.
    if (n > 79)
        n = 79;
    memcpy(header, text, n);
    for (int i = 0; i < 80; ++i)
        if (header[i] == '\r' || header[i] == 0)
            header[i] = '\n';
}

// Refuses unsuitable input before the file is opened, then sets up origin and extents, runs the
// display pass that delivers the facets, and checks their number. In the arguments words count
// from 1 and reals from 0, so words[1] is the first argument and reals[1] the second.
static void stlout_export(CommandArgs &a)
{
    if (component_count <= 0 || bead_count <= 0) {
        complain("!nothing to output");
        return;
    }
    if (knot_drawing_mode != DRAW_SMOOTH) {
        complain("!only works for smooth tubes drawing mode");
        return;
    }
    for (int c = 0; c < component_count; ++c)
        if (!component_table[c].closed) {
            complain("!open ended components not supported yet");
            return;
        }
    // A scale that is not above 0 is refused before anything is created.
    if (a.nargs >= 2 && !(a.reals[1] > 0)) {
        // Because the test is written as "not above 0", it refuses a NaN as well.
        complain("!Scale must be positive.");
        return;
    }
    char name[EXPORT_NAME_SIZE];
    export_copy_name(name, a.nargs >= 1 ? a.words[1] : "knot");
    add_suffix(".stl", name);
    CNumericLocale c_numbers;
    if (!export_open(name, stl_format == 1 ? "w" : "wb"))
        return;
    // Stored only once the file is open, so a failed open leaves the earlier scale and margin in
    // force.
    if (a.nargs >= 2)
        stl_scale = a.reals[1];
    if (a.nargs >= 3)
        stl_margin = a.reals[2];
    extent_min = {1e8, 1e8, 1e8};
    extent_max = {-1e8, -1e8, -1e8};
    Vector box_max, box_min;
    get_bounding_box(&box_max, &box_min);
    // Bounding box corner, tube radius and margin together place the origin. With cyl_rad 0.2,
    // margin 0.5 and box_min.x -3, the origin is at -3.7, and tube surface at -3.2 lands at 0.5
    // times the scale.
    double d = sv::cyl_rad + stl_margin;
    stl_origin = {box_min.x - d, box_min.y - d, box_min.z - d};
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
             "Vertex_StL = %f * [Vertex_QV - (%f, %f, %f)], using margin of %f QV units.\n", stl_scale,
             stl_origin.x, stl_origin.y, stl_origin.z, stl_margin);
    print_message(message_buffer);
    // With `smart` on this draws passes of its own in the mode "nothing", so it comes before the
    // StL mode is selected and before the facet count is cleared.
    fix_twist_if_smart(1);
    export_select_mode("StL");
    // Two triangles per quad, nsegments times ncurve quads per bead: 12 segments, 8 curve steps
    // and 100 beads make 19200. A binary file needs this figure up front, because its count comes
    // before the facets.
    int expected = 2 * sv::nsegments * sv::ncurve * bead_count;
    stl_facet_count = 0;
    if (stl_format == 1) {
        numfmt_fprintf(export_stream, "solid %s\n", name);
    } else {
        unsigned char header[80];
        stl_binary_header(header);
        fwrite(header, 1, 80, export_stream);
        put_u32(export_stream, (uint32_t)expected);
    }
    export_display_pass();
    if (stl_format == 1)
        fputs("endsolid\n", export_stream);
    if (stl_facet_count != expected) {
        complain_dd("!Warning: error in number of facets (expected %d, output %d).", expected, stl_facet_count);
        // The count field tells readers how many facets follow: it must
        // be the number written.
        if (stl_format != 1 && fseek(export_stream, 80, SEEK_SET) == 0)
            put_u32(export_stream, (uint32_t)stl_facet_count);
    }
    bool written = export_close();
    // The mode is restored before the result of the close is looked at, so a failed write does not
    // leave the StL mode selected.
    export_restore_mode();
    if (!written)
        return;
    const char *kind = stl_format == 1 ? "ASCII" : stl_format == 2 ? "Binary" : "Colour";
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
             "Model extent: %f < x < %f, %f < y < %f, %f < z < %f.\nVertices ordered %sCW as seen from outside. "
             "%s StL data (%d facets) written to file `%s'.\n",
             extent_min.x, extent_max.x, extent_min.y, extent_max.y, extent_min.z, extent_max.z,
             stl_ordering == 2 ? "C" : "", kind, stl_facet_count, name);
    print_message(message_buffer);
    // Reached when the margin is too small or negative, for instance; the file is kept and the
    // user only warned.
    if (extent_min.x <= 0 || extent_min.y <= 0 || extent_min.z <= 0)
        print_message("Non-positive vertex coordinates, you should increase the value of the margin.\n");
}

// The two settings are recognised only with exactly two arguments. A lone `ordering` falls through
// to the export and is taken as the file name.
int stlout_action(CommandArgs &a)
{
    if (a.nargs == 2 && strcmp(a.words[1], "ordering") == 0) {
        if (match_prefix_ci(a.words[2], "cw"))
            stl_ordering = 1;
        else if (match_prefix_ci(a.words[2], "ccw"))
            stl_ordering = 2;
        else {
            complain("!Unknown option, choose from CW or CCW.");
            return 1;
        }
        print_message(stl_ordering == 2 ? "Vertex ordering set to CCW as seen from outside.\n"
                                        : "Vertex ordering set to CW as seen from outside.\n");
        return 1;
    }
    if (a.nargs == 2 && (strcmp(a.words[1], "flavour") == 0 || strcmp(a.words[1], "flavor") == 0)) {
        const char *w = a.words[2];
        if (match_prefix_ci(w, "ascii")) {
            stl_format = 1;
            print_message("StL flavour set to ASCII.\n");
        } else if (match_prefix_ci(w, "binary")) {
            stl_format = 2;
            print_message("StL flavour set to binary.\n");
        } else if (match_prefix_ci(w, "colour") || match_prefix_ci(w, "color")) {
            stl_format = 4;
            print_message("StL flavour set to colour.\n");
        } else {
            complain("!unknown option, choose from ascii, binary, or colour");
        }
        return 1;
    }
    stlout_export(a);
    return 1;
}

void mesh_export_defaults()
{
    stl_reset();
}
