// The control-vertex grid of the tube (the NURBS capture mode) and what is
// written of it: a bicubic SDL patch (`sdl`), a DXF polygon mesh (`dxf`)
// and POV-Ray Bezier patches (`povray`).
#include "export/export.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/common.h"
#include "export/drawing_emitters.h"
#include "model/drawing_state.h"
#include "model/link.h"

// Collects the tube's surface points in one shared grid and writes them as a smooth patch, a
// polygon mesh or Bezier patches. An export opens its file, selects the NURBS mode, allocates the
// grid, runs a display pass to fill it, then calls a writer that reads and frees it. Grid, sizes
// and write position all live in control_vertex_buffer, so a new allocation discards the previous
// grid. Points are stored as v rows of u points, u running fastest.
ControlVertexBuffer control_vertex_buffer;

static void release_cv_buffer()
{
    ControlVertexBuffer &cv = control_vertex_buffer;
    free(cv.points);
    free(cv.normals);
    cv.points = cv.normals = nullptr;
}

// Sizes the grid for the whole tube: 8 segments, ncurve = 4 and 10 beads give u = 8, v = 40. An
// empty size is treated like a failed allocation: both arrays are released and the drawing
// function becomes `nothing`, but u and v keep their values.
void nurbs_alloc_cvs()
{
    ControlVertexBuffer &cv = control_vertex_buffer;
    release_cv_buffer();
    cv.cv_grid_external = 0;
    cv.write_index = 0;
    cv.u = sv::nsegments;
    cv.v = sv::ncurve * bead_count;
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Number of CVs in U is %d, in V is %d.\n", cv.u, cv.v);
    print_message(message_buffer);
    size_t count = cv.u > 0 && cv.v > 0 ? (size_t)cv.u * cv.v : 0;
    if (sv::Debug)
        print_message_d("Trying to get %d bytes for control vertex buffer... ", (int)(count * 24));
    cv.points = count ? (Vector *)calloc(count, sizeof(Vector)) : nullptr;
    if (cv.points && sv::Debug)
        print_message_d("Got it!\nTrying to get %d bytes for normals buffer... ", (int)(count * 24));
    cv.normals = cv.points ? (Vector *)calloc(count, sizeof(Vector)) : nullptr;
    if (!cv.points || !cv.normals) {
        complain("Can't allocate memory for control vertices.");
        release_cv_buffer();
        export_upcalls.set_drawing_function("nothing");
        return;
    }
    if (sv::Debug)
        print_message("Got it!\n");
}

// Lends the caller a zeroed grid to fill directly. The buffer keeps ownership, so the pointer dies
// at the next allocation or when a writer releases it. No normals are made. On failure *out is
// untouched, though export_stream has already been replaced.
int nurbs_alloc_cv_grid(int u, int v, Vector **out, FILE *stream)
{
    ControlVertexBuffer &cv = control_vertex_buffer;
    release_cv_buffer();
    cv.cv_grid_external = 1;
    cv.write_index = 0;
    cv.u = u;
    cv.v = v;
    export_stream = stream;
    if (sv::Debug) {
        snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Number of CVs in U is %d, in V is %d.\n", u, v);
        print_message(message_buffer);
    }
    cv.points = u > 0 && v > 0 ? (Vector *)calloc((size_t)u * v, sizeof(Vector)) : nullptr;
    if (!cv.points) {
        complain("!Can't allocate memory for control vertices.");
        return 0;
    }
    *out = cv.points;
    return 1;
}

// Stores the first corner of the current quad; call order alone decides its place in the grid.
// Calls past u * v points, or without a buffer, are ignored.
void nurbs_capture_point()
{
    ControlVertexBuffer &cv = control_vertex_buffer;
    if (!cv.points || cv.write_index >= cv.u * cv.v)
        return;
    cv.points[cv.write_index] = export_quad_points()[0];
    if (cv.normals)
        cv.normals[cv.write_index] = export_quad_normals()[0];
    ++cv.write_index;
}

void dxf_write_cv_mesh()
{
    ControlVertexBuffer &cv = control_vertex_buffer;
    if (!cv.points) {
        complain("!Memory for control vertices not allocated.");
        return;
    }
    FILE *f = export_stream;
    int U = cv.u, V = cv.v;
    // The first number has no group code of its own, so the text already in the stream must end
    // with it. V leads because the mesh is V rows of U points.
    numfmt_fprintf(f, "%d\n 72\n%d\n 73\n%d\n 74\n%d\n  0\n", V, U, V, U);
    int written = 0;
    for (int g = 0; g < U; ++g) {
        if (g % 3 == 0)
            print_progress(written, (double)U * V);
        for (int k = 0; k < V; ++k, ++written) {
            // The running index follows storage order, row after row of U points; g and k only
            // count and pace the progress report.
            const Vector &p = cv.points[written];
            numfmt_fprintf(f, "VERTEX\n  8\n0\n 10\n%f\n 20\n%f\n 30\n%f\n 70\n80\n  0\n", p.x, p.y, p.z);
        }
    }
    fputs("SEQEND\n  8\n0\n  0\nENDSEC\n  0\nEOF\n", f);
    release_cv_buffer();
    print_message("-\n");
}

// " k0.0, k1.0, ..." with a line break and 15 blanks before every knot k
// with k mod 8 = 7.
static void write_knot_list(FILE *f, int count, int (*knot)(int k, int u), int u)
{
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            fputc(',', f);
        if (k % 8 == 7)
            fputs("\n               ", f);
        numfmt_fprintf(f, " %d.0", knot(k, u));
    }
}

static int plain_knot(int k, int) { return k; }

// Knots for an open u direction. Holding k between 2 and u - 1 triples the end values: u = 5 gives
// 2, 2, 2, 3, 4, 4, 4.
static int clamped_knot(int k, int u)
{
    int v = k < u - 1 ? k : u - 1;
    return v < 2 ? 2 : v;
}

void sdl_write_patch_header(const char *patch, const char *shader)
{
    ControlVertexBuffer &cv = control_vertex_buffer;
    FILE *f = export_stream;
    numfmt_fprintf(f, "patch %s (\n", patch);
    fputs("     udegree = 3, vdegree = 3,\n", f);
    fputs("     doublesided = TRUE, opposite = FALSE,\n", f);
    fputs("     subdivide = adaptive,\n", f);
    fputs("     divisions = (2, 4),\n", f);
    fputs("     curvature = 0.960000,\n", f);
    if (!cv.cv_grid_external)
        fputs("     uclosed = TRUE, vclosed = TRUE,\n", f);
    numfmt_fprintf(f, "     shader = ( %s ),\n", shader);
    fputs("     casts_shadow = TRUE,\n", f);
    fputs("     active = TRUE,\n", f);
    fputs("     uknots = (", f);
    // The knot count is the vertex count plus 2 in both cases: u vertices for an external grid, u
    // + 3 for a closed one. Keep it in step with the rows in sdl_write_patch_cvs.
    if (cv.cv_grid_external)
        write_knot_list(f, cv.u + 2, clamped_knot, cv.u);
    else
        write_knot_list(f, cv.u + 5, plain_knot, cv.u);
    fputs(" ),\n", f);
    fputs("     vknots = (", f);
    write_knot_list(f, cv.v + 5, plain_knot, cv.u);
    fputs(" ),\n", f);
    fputs("     cvs = (\n", f);
}

void sdl_write_patch_cvs(const char *patch)
{
    ControlVertexBuffer &cv = control_vertex_buffer;
    if (!cv.points || cv.u < 1 || cv.v < 1) {
        release_cv_buffer();
        return;
    }
    FILE *f = export_stream;
    // Closing a cubic repeats its first three rows: u = 8 gives 11 rows, where 8, 9 and 10 are 0,
    // 1 and 2 again. The v direction overlaps this way for external grids too.
    int rows = cv.cv_grid_external ? cv.u : cv.u + 3;
    for (int i = 0; i < rows; ++i) {
        if (i % 3 == 0)
            print_progress(i, rows);
        int a = i % cv.u;
        fputs("          (", f);
        for (int r = 0; r < cv.v + 3; ++r) {
            if (r > 0)
                fputs(",\n           ", f);
            // The patch lists v fastest, the reverse of storage, so each step in r jumps u places.
            const Vector &p = cv.points[(r % cv.v) * cv.u + a];
            numfmt_fprintf(f, "cv(( %f, %f, %f), %f)", p.x, p.y, p.z, sv::weight);
        }
        fputs(i == rows - 1 ? " )\n" : " ),\n\n", f);
    }
    numfmt_fprintf(f, "    )\n);  /* End of patch %s */\n\n", patch);
    release_cv_buffer();
    print_message("-\n");
}

static void sdl_command(CommandArgs &a)
{
    if (component_count != 1) {
        complain("This commands only works for one component knots.");
        return;
    }
    fix_twist_if_smart(1);
    char name[EXPORT_NAME_SIZE];
    if (a.nargs >= 1) {
        export_copy_name(name, a.words[1]);
        strcat(name, ".sdl");
    } else {
        strcpy(name, "knot.sdl");
    }
    const char *patch = a.nargs >= 2 ? a.words[2] : "KnotPatch";
    const char *shader = a.nargs >= 3 ? a.words[3] : "KnotShader";
    CNumericLocale c_numbers;
    if (!export_open(name, "w"))
        return;
    export_select_mode("NURBS");
    // Follows the mode selection so that, on failure, `nothing` is the last drawing function set
    // before the pass, and precedes the header, which needs u and v for its knots.
    nurbs_alloc_cvs();
    sdl_write_patch_header(patch, shader);
    export_display_pass();
    sdl_write_patch_cvs(patch);
    bool written = export_close();
    // Restoring before the result is tested keeps a failed write from leaving the NURBS mode
    // selected.
    export_restore_mode();
    if (!written)
        return;
    print_message_s("Data written to file `%s'.\n", name);
}

static void dxf_command(CommandArgs &a)
{
    // Cylinders are exported as separate faces without the grid, so this branch comes before the
    // one-component test.
    if (knot_drawing_mode & DRAW_CYLINDERS) {
        print_message("Writing DXF 3DFACEs.\n");
        pfdxf_command(a.words[1], "", a.nargs >= 1 ? 1 : 0);
        return;
    }
    if (component_count != 1) {
        complain("!This commands only works for one component knots.");
        return;
    }
    fix_twist_if_smart(1);
    char name[EXPORT_NAME_SIZE];
    if (a.nargs >= 1) {
        export_copy_name(name, a.words[1]);
        strcat(name, ".dxf");
    } else {
        strcpy(name, "knot.dxf");
    }
    CNumericLocale c_numbers;
    if (!export_open_with_header(name, "Header.dxf"))
        return;
    export_select_mode("NURBS");
    nurbs_alloc_cvs();
    export_display_pass();
    dxf_write_cv_mesh();
    bool written = export_close();
    export_restore_mode();
    if (!written)
        return;
    print_message_s("Data written to file `%s'.\n", name);
}

int sdl_action(CommandArgs &a)
{
    sdl_command(a);
    return 1;
}

int dxf_action(CommandArgs &a)
{
    dxf_command(a);
    return 1;
}

// ---------------------------------------------------------------------------
// POV-Ray Bezier patches
// ---------------------------------------------------------------------------

// The value of `Debug` with which open tubes get patches across their
// open end too.
static const int POVRAY_NO_RING_LIMIT_DEBUG = 7377;
static const int NO_RING_LIMIT = 1999888777;
static int povray_ring_limit = NO_RING_LIMIT;
static int povray_patch_counter = 0;
static int bezier_hsize = 1, bezier_vsize = 1, bezier_hskip = 0, bezier_vskip = 0;

static Vector unit_of(const Vector &x)
{
    Vector u = x;
    normalize_vector(&u, &x);
    return u;
}

// The handle of p towards q, with o the neighbour on p's other side.
static Vector bezier_handle(const Vector &p, const Vector &q, const Vector &o)
{
    // The tangent at p bisects the directions from o to p and from p to q; the handle lies a third
    // of |q - p| along it. With o = (-1, 0, 0), p = (0, 0, 0) and q = (3, 0, 0) it is about (1, 0,
    // 0). Swapping q and o reverses the tangent, so adjoining curves meet without a corner.
    Vector po, qp, s;
    sub_vector(&po, &p, &o);
    sub_vector(&qp, &q, &p);
    double len = length_vector(&qp);
    Vector a = unit_of(po), b = unit_of(qp);
    add_vector(&s, &a, &b);
    s = unit_of(s);
    mult_vector(&s, &s, 0.33333333 * len);
    add_vector(&s, &p, &s);
    return s;
}

// x moved into the plane through corner perpendicular to n.
static void flatten_handle(Vector *x, const Vector &corner, const Vector &n)
{
    // Removes the part of the offset along n, which must have unit length: for n = (0, 0, 1),
    // offset (1, 2, 3) becomes (1, 2, 0).
    Vector d, along;
    sub_vector(&d, x, &corner);
    mult_vector(&along, &n, dot_vector(&d, &n));
    sub_vector(&d, &d, &along);
    add_vector(x, &corner, &d);
}

// Fills the cell between columns a, a + 1 and rows r, r + 1; P[4 * j + i] steps i along u and j
// along v. Indices wrap, so a = 0 finds its outer neighbour in column U - 1. The caller must
// ensure that the grid exists and both sizes are positive.
void bezier_cell_points(int a, int r, Vector P[16])
{
    ControlVertexBuffer &cv = control_vertex_buffer;
    int U = cv.u, V = cv.v;
    auto C = [&](int i, int j) -> const Vector & {
        return cv.points[(int)positive_mod(j, V) * U + (int)positive_mod(i, U)];
    };
    auto N = [&](int i, int j) -> const Vector & {
        return cv.normals[(int)positive_mod(j, V) * U + (int)positive_mod(i, U)];
    };
    P[0] = C(a, r);
    P[3] = C(a + 1, r);
    P[12] = C(a, r + 1);
    P[15] = C(a + 1, r + 1);
    P[1] = bezier_handle(P[0], P[3], C(a - 1, r));
    P[2] = bezier_handle(P[3], P[0], C(a + 2, r));
    P[4] = bezier_handle(P[0], P[12], C(a, r - 1));
    P[8] = bezier_handle(P[12], P[0], C(a, r + 2));
    P[7] = bezier_handle(P[3], P[15], C(a + 1, r - 1));
    P[11] = bezier_handle(P[15], P[3], C(a + 1, r + 2));
    P[13] = bezier_handle(P[12], P[15], C(a - 1, r + 1));
    P[14] = bezier_handle(P[15], P[12], C(a + 2, r + 1));
    // Cells sharing a corner then share the plane of its handles. Grids without normals skip this
    // step.
    if (sv::bezplane && cv.normals) {
        flatten_handle(&P[1], P[0], N(a, r));
        flatten_handle(&P[4], P[0], N(a, r));
        flatten_handle(&P[2], P[3], N(a + 1, r));
        flatten_handle(&P[7], P[3], N(a + 1, r));
        flatten_handle(&P[8], P[12], N(a, r + 1));
        flatten_handle(&P[13], P[12], N(a, r + 1));
        flatten_handle(&P[11], P[15], N(a + 1, r + 1));
        flatten_handle(&P[14], P[15], N(a + 1, r + 1));
    }
    auto interior = [](const Vector &x, const Vector &y, const Vector &corner) {
        return Vector{x.x + y.x - corner.x, x.y + y.y - corner.y, x.z + y.z - corner.z};
    };
    // Each inner point completes a parallelogram, so the handles must be final here: corner (0, 0,
    // 0) with handles (1, 0, 0) and (0, 1, 0) gives (1, 1, 0).
    P[5] = interior(P[1], P[4], P[0]);
    P[6] = interior(P[2], P[7], P[3]);
    P[9] = interior(P[8], P[13], P[12]);
    P[10] = interior(P[11], P[14], P[15]);
}

static void povray_write_patches()
{
    ControlVertexBuffer &cv = control_vertex_buffer;
    if (!cv.points)
        return;
    if (cv.u < 1 || cv.v < 1) {
        release_cv_buffer();
        return;
    }
    FILE *f = export_stream;
    int rings = bead_count * sv::ncurve;
    for (int a = 0; a < cv.u; ++a)
        for (int r = 0; r < cv.v; ++r) {
            Vector P[16];
            bezier_cell_points(a, r, P);
            // Declared ahead of the first patch, because the objects below refer to the transform
            // by name.
            if (povray_patch_counter == 0) {
                numfmt_fprintf(f, "//#declare QV_transform = transform {scale <%f, %f, %f>}\n\n", sv::scale, sv::scale,
                        sv::scale);
                double rx, ry, rz;
                euler_angles_from_matrix(&rx, &ry, &rz, view_rotation);
                numfmt_fprintf(f,
                        "#declare QV_transform = transform {\n   rotate <%f,0,0>\n   rotate <0,%f,0>\n   rotate "
                        "<0,0,%f>\n   scale <%f, %f, %f>\n   translate <%f, %f, %f>\n}\n\n",
                        rx, ry, rz, sv::scale, sv::scale, sv::scale, sv::trx, sv::try_, sv::trz);
            }
            // With r running fastest and cv.v equal to rings, this recovers r. Patches past the
            // limit are still counted, which leaves gaps in the knot numbers.
            int ring = rings > 0 ? povray_patch_counter % rings : 0;
            if (ring >= 0 && ring <= povray_ring_limit) {
                numfmt_fprintf(f, "#declare knot%d = bicubic_patch {\n", povray_patch_counter);
                numfmt_fprintf(f, "   type 1 flatness 0.01 u_steps 3 v_steps 3,   <%f, %f, %f>", P[0].x, P[0].y, P[0].z);
                for (int i = 1; i < 16; ++i)
                    numfmt_fprintf(f, ",\n   <%f, %f, %f>", P[i].x, P[i].y, P[i].z);
                fputs("\n", f);
                fputs("   texture {ksurf}\n}\n", f);
                numfmt_fprintf(f, "object {knot%d transform QV_transform}\n", povray_patch_counter);
            }
            ++povray_patch_counter;
        }
    release_cv_buffer();
}

static void povray_command(CommandArgs &a)
{
    if (a.nargs >= 1 && strcmp(a.words[1], "skip") == 0) {
        if (!args_real_from(a, 1))
            return;
        if (a.nargs >= 2) {
            bezier_hsize = a.ints[1];
            bezier_vsize = a.ints[2];
            bezier_hskip = a.ints[3];
            bezier_vskip = a.ints[4];
        }
        snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Bezier patch hsize = %d, vsize = %d, hskip = %d, vskip = %d.\n",
                 bezier_hsize, bezier_vsize, bezier_hskip, bezier_vskip);
        print_message(message_buffer);
        return;
    }
    // Three beads are the fewest that keep the open-tube limit below from going negative.
    if (component_count <= 0 || bead_count < 3) {
        complain("!nothing to output");
        return;
    }
    if (sv::ncurve < 1) {
        complain_d("!bad value (%d) for ncur", sv::ncurve);
        return;
    }
    if (component_count > 1) {
        complain("!this commands only works for one component knots");
        return;
    }
    // The grid wraps, so an open tube would otherwise get patches joining its ends. With ncurve =
    // 4 and 10 beads the limit is 28: rows 0 to 28 are written, 29 to 39 skipped.
    povray_ring_limit = component_table[0].closed || sv::Debug == POVRAY_NO_RING_LIMIT_DEBUG
                            ? NO_RING_LIMIT
                            : sv::ncurve * (bead_count - 3);
    fix_twist_if_smart(1);
    char name[EXPORT_NAME_SIZE];
    export_copy_name(name, a.nargs == 1 ? a.words[1] : "knot");
    add_suffix(".pov", name);
    CNumericLocale c_numbers;
    if (!export_open(name, "w"))
        return;
    // Starting again from 0 restarts the patch names and brings the transform out once in each
    // file.
    povray_patch_counter = 0;
    export_select_mode("NURBS");
    nurbs_alloc_cvs();
    export_display_pass();
    povray_write_patches();
    bool written = export_close();
    export_restore_mode();
    if (!written)
        return;
    print_message_s("data written to file `%s'\n", name);
}

int povray_action(CommandArgs &a)
{
    povray_command(a);
    return 1;
}
