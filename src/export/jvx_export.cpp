// JVX export: the link as an XML model of geometries: each smooth tube
// (through the OBJ writers with XML tags), each cylinder of a cylinder
// drawing, and each bead as a small icosahedron.
#include "export/export.h"

#include <cmath>

#include "common/common.h"
#include "export/drawing_emitters.h"
#include "model/drawing_state.h"
#include "model/extents.h"
#include "model/link.h"

// Writes the current link to export_stream as one JVX document, with a geometry for each
// component, cylinder or bead that the drawing mode asks for. Each geometry is a point set
// followed by a face set whose faces refer to the points by position. Smooth tubes reuse the OBJ
// passes with XML prefixes, cylinders are caught from the drawing code through a quad callback,
// and beads come from the tables here. The command changes shared drawing and OBJ settings, so it
// has to put them back after the last geometry.
static const double icosahedron_directions[12][3] = {
    {-0.975677, 0.177816, 0.128204},  {-0.623196, -0.436643, -0.648822}, {-0.550563, -0.758025, 0.349683},
    {-0.437594, 0.598061, -0.671442}, {-0.320072, 0.078054, 0.944172},   {-0.250253, 0.916162, 0.313083},
    {0.250254, -0.916162, -0.313082}, {0.320073, -0.078055, -0.944172},  {0.437594, -0.598061, 0.671442},
    {0.550564, 0.758025, -0.349683},  {0.623196, 0.436643, 0.648822},    {0.975677, -0.177816, -0.128204},
};

// Each triple holds rows of the direction table, counted from 0. The numbers go into the file
// unchanged, so the order of the two tables must stay matched.
static const int icosahedron_faces[20][3] = {
    {9, 10, 11}, {10, 4, 8}, {9, 11, 7}, {11, 8, 6}, {9, 7, 3}, {7, 6, 1}, {9, 3, 5},
    {3, 1, 0},   {9, 5, 10}, {5, 0, 4},  {8, 11, 10}, {2, 8, 4}, {6, 7, 11}, {2, 6, 8},
    {1, 3, 7},   {2, 1, 6},  {0, 5, 3},  {2, 0, 1},  {4, 10, 5}, {2, 4, 0},
};

// The caller gets the static table itself, twelve rows of unit length, and must not free it.
const double (*bead_icosahedron_directions())[3] { return icosahedron_directions; }

// Leaves the model and geometries elements open; the command closes them after the last geometry.
static void jvx_write_header(const char *title)
{
    FILE *f = export_stream;
    char generator[128], date[64];
    export_generator_text(generator, sizeof generator);
    export_date_string(date);
    fputs("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"no\"?>\n", f);
    fputs("<!DOCTYPE jvx-model SYSTEM \"http://www.javaview.de/rsrc/jvx.dtd\">\n", f);
    fputs("<jvx-model>\n", f);
    numfmt_fprintf(f, "  <meta generator=\"%s\"/>\n", generator);
    numfmt_fprintf(f, "  <meta date=\"%s\"/>\n", date);
    fputs("  <version type=\"dump\">0.10</version>\n", f);
    // The title is the file name: characters that XML reserves are
    // written as their entities, so that any name gives a well-formed file.
    fputs("  <title>", f);
    for (const char *c = title; *c; ++c) {
        if (*c == '&')
            fputs("&amp;", f);
        else if (*c == '<')
            fputs("&lt;", f);
        else if (*c == '>')
            fputs("&gt;", f);
        else
            fputc(*c, f);
    }
    fputs("</title>\n", f);
    fputs("  <geometries>\n", f);
}

static void jvx_write_faceset_tail(double r, double g, double b, const Vector &lo, const Vector &hi)
{
    FILE *f = export_stream;
    numfmt_fprintf(f, "          <color type=\"rgb\">%d %d %d</color>\n", round_to_int(255 * r), round_to_int(255 * g),
            round_to_int(255 * b));
    fputs("          <colorTag type=\"rgb\">255 0 255</colorTag>\n", f);
    fputs("        </faces>\n", f);
    fputs("        <edges>\n", f);
    fputs("          <thickness>1.0</thickness>\n", f);
    // Edges get a grey opposite to the brightest colour part: (0.2, 0.6, 0.4) gives 255 * 0.4 =
    // 102, and a colour with any part at 1 gets black edges.
    int grey = round_to_int(255 * (1 - fmax(r, fmax(g, b))));
    numfmt_fprintf(f, "          <color type=\"rgb\">%d %d %d</color>\n", grey, grey, grey);
    fputs("          <colorTag type=\"rgb\">255 0 0</colorTag>\n", f);
    fputs("        </edges>\n", f);
    fputs("      </faceSet>\n", f);
    fputs("      <bndbox visible=\"hide\">\n", f);
    numfmt_fprintf(f, "        <p>%f %f %f</p>\n", lo.x, lo.y, lo.z);
    numfmt_fprintf(f, "        <p>%f %f %f</p>\n", hi.x, hi.y, hi.z);
    fputs("      </bndbox>\n", f);
    fputs("      <center visible=\"hide\">\n", f);
    fputs("        <p>0.0 0.0 0.0</p>\n", f);
    fputs("      </center>\n", f);
}

// Opens elements that jvx_pointset_tail closes. The caller must write exactly the announced number
// of points between the two calls.
static void jvx_pointset_head(const char *kind, int number, int points)
{
    numfmt_fprintf(export_stream, "    <geometry name=\"%s #%d\">\n", kind, number);
    fputs("      <pointSet point=\"hide\" dim=\"3\">\n", export_stream);
    numfmt_fprintf(export_stream, "        <points num=\"%d\">\n", points);
}

static void jvx_pointset_tail()
{
    FILE *f = export_stream;
    fputs("          <thickness>2.0</thickness>\n", f);
    fputs("          <color type=\"rgb\">255 0 0</color>\n", f);
    fputs("          <colorTag type=\"rgb\">255 0 255</colorTag>\n", f);
    fputs("        </points>\n", f);
    fputs("      </pointSet>\n", f);
}

// Its elements are closed by jvx_write_faceset_tail, after as many faces as announced here.
static void jvx_faceset_head(int faces)
{
    fputs("      <faceSet edge=\"show\" face=\"show\">\n", export_stream);
    numfmt_fprintf(export_stream, "        <faces num=\"%d\">\n", faces);
}

// The box of the whole link, set by the command before any geometry is written. Components and
// beads use it; a cylinder gives its own box.
static Vector link_min, link_max;

static void jvx_component_geometry(int c)
{
    const Component &comp = component_table[c];
    // Ten beads with 8 segments and 5 curve steps give F = 400, and obj_closing_start is then 392.
    // Both totals are set before the passes run.
    int F = (comp.last - comp.first + 1) * sv::nsegments * sv::ncurve;
    face_total = F;
    obj_closing_start = F - sv::nsegments;
    export_upcalls.set_drawn_components(c, c);
    jvx_pointset_head("Component", c, F + 1);
    // OBJ counts vertices from 1, while the points here count from 0. This dummy point takes place
    // 0, so the face numbers fit unchanged, and it is why F + 1 points are announced.
    fputs("<p>0.0 0.0 0.0</p>\n", export_stream);
    obj_vertex_pass("wavefront-1");
    jvx_pointset_tail();
    jvx_faceset_head(F);
    obj_face_pass("wavefront-2");
    jvx_write_faceset_tail(comp.red, comp.green, comp.blue, link_min, link_max);
    fputs("    </geometry>\n", export_stream);
}

// The cylinder capture: per quad, corner 3 and then corner 0, so that pair
// j holds the two ends of the j-th generator line.
static Vector *cylinder_ends = nullptr;
// Both count single vectors, not pairs, so the number of generator lines is half of
// cylinder_captured.
static int cylinder_captured = 0, cylinder_capacity = 0;

static void capture_cylinder_ends()
{
    const Vector *q = export_quad_points();
    // Checking for room for both vectors keeps the pairs whole; quads past the capacity are
    // ignored.
    if (cylinder_captured + 2 > cylinder_capacity)
        return;
    cylinder_ends[cylinder_captured++] = q[3];
    cylinder_ends[cylinder_captured++] = q[0];
}

static void jvx_cylinder_geometry(int b, int c)
{
    const Component &comp = component_table[c];
    int nb = bead_next[b];
    const Vector &pa = bead_positions[b], &pb = bead_positions[nb];
    Vector d;
    sub_vector(&d, &pb, &pa);
    // Cuts the cylinder into pieces about 0.9 long: a length of 4.0 gives 4. A length of 0.3
    // rounds to 0 and is raised to 1, as n divides below.
    int n = round_to_int(length_vector(&d) / 0.9);
    if (n < 1)
        n = 1;
    // The drawing call below fills the array through the callback, so the count must start from 0
    // for each cylinder. With both modes set, plain cylinders win over mitred ones.
    cylinder_captured = 0;
    if (knot_drawing_mode & DRAW_CYLINDERS) {
        export_upcalls.draw_cylinder(&pa, &pb, sv::cyl_rad);
    } else {
        // Open ends are cut square, as the drawing pass cuts them.
        Vector before = bead_positions[bead_prev[b]], after = bead_positions[bead_next[nb]];
        // Mirrors pb in pa, which puts the missing neighbour on the axis: ends at x = 0 and x = 2
        // give -2.
        if (!comp.closed && b == comp.first)
            before = {2 * pa.x - pb.x, 2 * pa.y - pb.y, 2 * pa.z - pb.z};
        if (!comp.closed && nb == comp.last)
            after = {2 * pb.x - pa.x, 2 * pb.y - pa.y, 2 * pb.z - pa.z};
        export_upcalls.draw_mitred_cylinder(&before, &pa, &pb, &after, sv::cyl_rad);
    }
    int generators = cylinder_captured / 2;
    int M = generators * (n + 1);
    jvx_pointset_head("Cylinder", b, M);
    for (int j = 0; j < generators; ++j) {
        const Vector &e0 = cylinder_ends[2 * j], &e1 = cylinder_ends[2 * j + 1];
        for (int k = 0; k <= n; ++k) {
            double t = (double)k / n;
            numfmt_fprintf(export_stream, "<p>%.3f %.3f %.3f</p>\n", (1 - t) * e0.x + t * e1.x, (1 - t) * e0.y + t * e1.y,
                    (1 - t) * e0.z + t * e1.z);
        }
    }
    jvx_pointset_tail();
    jvx_faceset_head(generators * n);
    for (int j = 0; j < generators; ++j)
        for (int k = 0; k < n; ++k) {
            // Line j owns points j * (n + 1) up to j * (n + 1) + n. The modulo joins the last line
            // to the first: with 8 lines and n = 4, M is 40, and j = 7, k = 0 gives the face 35 36
            // 1 0.
            int a = j * (n + 1) + k, bb = (j + 1) * (n + 1) + k;
            numfmt_fprintf(export_stream, "<f>%d %d %d %d</f>\n", a, a + 1, M ? (bb + 1) % M : 0, M ? bb % M : 0);
        }
    Vector lo = {fmin(pa.x, pb.x), fmin(pa.y, pb.y), fmin(pa.z, pb.z)};
    Vector hi = {fmax(pa.x, pb.x), fmax(pa.y, pb.y), fmax(pa.z, pb.z)};
    jvx_write_faceset_tail(comp.red, comp.green, comp.blue, lo, hi);
    fputs("    </geometry>\n", export_stream);
}

// Places the twelve directions, scaled by the bead radius, around the bead's centre. Nothing else
// is in the point set, so the face table's numbers fit as they are.
static void jvx_bead_geometry(int i)
{
    jvx_pointset_head("Bead", i, 12);
    const Vector &p = bead_positions[i];
    double r = sv::bead_radius;
    for (const double *dir : icosahedron_directions)
        numfmt_fprintf(export_stream, "<p>%f %f %f</p>\n", p.x + r * dir[0], p.y + r * dir[1], p.z + r * dir[2]);
    jvx_pointset_tail();
    jvx_faceset_head(20);
    for (const int *f : icosahedron_faces)
        numfmt_fprintf(export_stream, "<f>%d %d %d</f>\n", f[0], f[1], f[2]);
    jvx_write_faceset_tail(1, 1, 0, link_min, link_max);
    fputs("    </geometry>\n", export_stream);
}

static void jvxout_command(const char *word, int count)
{
    if (component_count <= 0) {
        complain("!Nothing to output!");
        return;
    }
    char name[EXPORT_NAME_SIZE];
    // The word is used only if an argument was given; otherwise the name is "knot".
    export_copy_name(name, count >= 1 ? word : "knot");
    add_suffix(".jvx", name);
    CNumericLocale c_numbers;
    // A failed open returns before any of the shared settings below are touched.
    if (!export_open(name, "w"))
        return;
    fix_twist_if_smart(1);
    jvx_write_header(name);
    export_upcalls.save_restore_drawing_function(0);
    obj_set_prefixes("<p>", "</p>", "<f>", "</f>");
    obj_normals = 0;
    get_bounding_box(&link_max, &link_min);
    int saved_silent = sv::silent;
    sv::silent = 1;
    if (knot_drawing_mode & DRAW_SMOOTH)
        for (int c = 0; c < component_count; ++c)
            jvx_component_geometry(c);
    // Lifts the limit to a single component that jvx_component_geometry leaves behind, before the
    // cylinders are drawn.
    export_upcalls.set_drawn_components(0, 1000000000);
    if (knot_drawing_mode & (DRAW_CYLINDERS | DRAW_MITRED)) {
        // Room for one pair of ends for each segment, and never less than one pair.
        cylinder_capacity = 2 * (sv::nsegments > 0 ? sv::nsegments : 1);
        cylinder_ends = new Vector[cylinder_capacity];
        export_upcalls.install_quad_writer(capture_cylinder_ends);
        for (int c = 0; c < component_count; ++c) {
            const Component &comp = component_table[c];
            // A component of a single bead has no second end to draw a cylinder to.
            if (comp.last == comp.first)
                continue;
            // Each cylinder runs from bead b to the next one, so an open component stops one bead
            // early: beads 0 to 4 give five cylinders when closed and four when open.
            int end = comp.closed ? comp.last : bead_prev[comp.last];
            for (int b = comp.first; b <= end; ++b)
                jvx_cylinder_geometry(b, c);
        }
        // The callback writes into cylinder_ends, so it must be taken out before the array is
        // deleted.
        export_upcalls.install_quad_writer(nullptr);
        delete[] cylinder_ends;
        cylinder_ends = nullptr;
        cylinder_capacity = 0;
    }
    if (knot_drawing_mode & DRAW_BEADS)
        for (int i = 0; i < bead_count; ++i)
            jvx_bead_geometry(i);
    sv::silent = saved_silent;
    export_restore_mode();
    // The OBJ passes share these prefixes, so the XML ones must not stay in force after this
    // export.
    obj_set_prefixes("v ", "", "f ", "");
    export_upcalls.set_drawn_components(0, 1000000000);
    fputs("  </geometries>\n</jvx-model>\n", export_stream);
    // Success is reported only once the file has closed without failure.
    if (!export_close())
        return;
    print_message_s("Data written to file `%s'.\n", name);
}

// Returns 1 whether or not the export worked; failures show only as messages.
int jvxout_action(CommandArgs &a)
{
    jvxout_command(a.words[1], a.nargs);
    return 1;
}
