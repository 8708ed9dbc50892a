// Spun-surface exports: a DXF polygon mesh (`spdxf`), an SDL bicubic patch
// (`spsdl`, also each frame of the spun movies), DXF 3DFACEs (`spface`),
// the depth-sorted wire-frame page of colour style 102 ("spun-knot.ps"),
// and the quads and spin plane that the old PostScript method asks for.
// All use the records' images, so what is written is the surface as it
// is turned and projected now.
//
// Records are indexed s N + k (arc segment s, spin step k, N = `4dss`);
// m = count / N arc segments.  p0 of record k of segment 0 is the arc's
// first bead at angle k; p1 of record s N + k is arc bead s + 1 there.
//
// The style-102 page: each drawn record gives two edge lines
//   "Z   X0 Y0   X1 Y1"   (Z the depth of the edge's midpoint)
// in a scratch file; they are sorted by Z (most negative first, so nearer
// edges are drawn over farther ones) and written as "X0 Y0 X1 Y1   P"
// after the prologues.
#include "tools/tools.h"
#include "tools/upcalls.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/common.h"
#include "common/output_files.h"
#include "export/drawing_emitters.h"
#include "export/export.h"
#include "export/postscript.h"
#include "model/files.h"
#include "model/link.h"

// Makes sure the surface exists and fits the link; false when it cannot
// be built (its builder has complained).
static bool spun_surface_fits()
{
    if (!spun_surface_ready || (!surface_from_file && bead_count != remembered_bead_count))
        return make_spun_surface() != 0;
    return true;
}

static int arc_segments()
{
    int N = sv::fourd_ss;
    return N > 0 ? spin_segment_count / N : 0;
}

// ---------------------------------------------------------------------------
// `spdxf`
// ---------------------------------------------------------------------------

void spdxf_command(int count, const char *word, int option)
{
    if (!spun_surface_fits())
        return;
    char name[EXPORT_NAME_SIZE];
    if (count >= 1) {
        export_copy_name(name, word);
        strcat(name, ".dxf");
    } else
        strcpy(name, "spun-knot.dxf");
    const int N = sv::fourd_ss, m = arc_segments();
    if (N < 1 || m < 1) {
        complain("!nothing to output");
        return;
    }
    CNumericLocale c_numbers;
    if (!export_open_with_header(name, "SphereHeader.dxf"))
        return;
    const bool plain = count >= 2 && option != 0;
    int U = N, V = plain ? m : m + 1;
    if (plain)
        print_message("Not using option.\n");
    else if (sv::Debug)
        print_message("Using option.\n");
    Vector *grid = nullptr;
    if (!nurbs_alloc_cv_grid(U, V, &grid, export_stream)) {
        export_abandon();
        return;
    }
    if (plain) {
        for (int t = 0; t < N * m; ++t)
            grid[t] = spin_segments[t].images[1];
    } else {
        for (int t = 0; t < N; ++t)
            grid[t] = spin_segments[0].images[0];
        for (int t = 0; t < N * m; ++t)
            grid[N + t] = spin_segments[t].images[1];
    }
    dxf_write_cv_mesh();
    if (export_close())
        print_message_s("Data written to file `%s'.\n", name);
}

int spdxf_action(CommandArgs &args)
{
    spdxf_command(args.nargs, args.words[1], args.ints[1]);
    return 1;
}

// ---------------------------------------------------------------------------
// `spsdl`
// ---------------------------------------------------------------------------

int spsdl_command(char *name, char *patch, char *shader, int count)
{
    if (!spun_surface_fits())
        return 0;
    if (count < 1)
        strcpy(name, "spun-knot");
    strcat(name, ".sdl");
    if (count < 2)
        strcpy(patch, "SpunKnot");
    if (count < 3)
        strcpy(shader, "SpunKnotShader");
    const int N = sv::fourd_ss, m = arc_segments();
    if (N < 1 || m < 1) {
        complain("!nothing to output");
        return 0;
    }
    CNumericLocale c_numbers;
    if (!export_open(name, "w"))
        return 0;
    const int U = m + 1, V = N;
    Vector *grid = nullptr;
    if (!nurbs_alloc_cv_grid(U, V, &grid, export_stream)) {
        export_abandon();
        return 0;
    }
    for (int k = 0; k < N; ++k) {
        grid[k * U] = spin_segments[k].images[0];
        for (int j = 0; j < m; ++j)
            grid[k * U + j + 1] = spin_segments[j * N + k].images[1];
    }
    sdl_write_patch_header(patch, shader);
    sdl_write_patch_cvs(patch);
    if (!export_close())
        return 0;
    print_message_s("Data written to file `%s'.\n", name);
    return 1;
}

int spsdl_action(CommandArgs &args)
{
    char name[EXPORT_NAME_SIZE] = "", patch[EXPORT_NAME_SIZE] = "", shader[EXPORT_NAME_SIZE] = "";
    if (args.nargs >= 1)
        export_copy_name(name, args.words[1]);
    if (args.nargs >= 2)
        export_copy_name(patch, args.words[2]);
    if (args.nargs >= 3)
        export_copy_name(shader, args.words[3]);
    spsdl_command(name, patch, shader, args.nargs);
    return 1;
}

// ---------------------------------------------------------------------------
// `spface`
// ---------------------------------------------------------------------------

void spface_command(int count, const char *word)
{
    if (spin_segment_count <= 0) {
        complain("!nothing to output");
        return;
    }
    char name[EXPORT_NAME_SIZE];
    if (count >= 1) {
        export_copy_name(name, word);
        add_suffix(".dxf", name);
    } else
        strcpy(name, "spface.dxf");
    CNumericLocale c_numbers;
    if (!export_open(name, "w"))
        return;
    face_total = spin_segment_count;
    print_message_d("number of faces is %d\n", face_total);
    char date[128];
    export_date_string(date);
    fprintf(export_stream, "0\nSECTION\n2\nENTITIES\n999\nOriginal 4D surface from Quorvane. Creation date: %s\n0\n",
            date);
    for (int i = 0; i < spin_segment_count; ++i) {
        const SpinSegment4d &r = spin_segments[i];
        if (!r.visible)
            continue;
        sv::npoly = i;
        if (!tools_upcalls.quad_points)
            break;
        for (int k = 0; k < 4; ++k)
            tools_upcalls.quad_points[k] = r.images[k];
        dxf_write_3dface();
    }
    fputs("ENDSEC\n0\nEOF\n", export_stream);
    if (export_close())
        print_message_s("-\ndata written to file `%s'\n", name);
}

int spface_action(CommandArgs &args)
{
    spface_command(args.nargs, args.words[1]);
    return 1;
}

// ---------------------------------------------------------------------------
// The style-102 page
// ---------------------------------------------------------------------------

static FILE *edge_file = nullptr;
static char edge_file_name[TEMP_NAME_SIZE];

bool spun_ps_begin()
{
    make_temp_file_name(edge_file_name);
    edge_file = fopen(edge_file_name, "w");
    return edge_file != nullptr;
}

void spun_ps_add_record(const SpinSegment4d &r)
{
    if (!edge_file)
        return;
    CNumericLocale c_numbers;
    const Vector *p = r.images;
    fprintf(edge_file, "%f   %f %f   %f %f\n", (p[0].z + p[1].z) / 2, p[0].x, p[0].y, p[1].x, p[1].y);
    fprintf(edge_file, "%f   %f %f   %f %f\n", (p[2].z + p[1].z) / 2, p[2].x, p[2].y, p[1].x, p[1].y);
}

// The words of a line split at blanks and tabs.
static std::vector<std::string> fields_of(const std::string &line)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t')
            ++j;
        if (j > i)
            out.emplace_back(line, i, j - i);
        i = j;
    }
    return out;
}

std::string sort_spun_edge_lines(const std::string &text)
{
    struct Edge {
        double key;
        std::string line;
    };
    std::vector<Edge> edges;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // strtod reads the C locale's numbers: the lines were written in it.
        CNumericLocale c_numbers;
        edges.push_back({strtod(line.c_str(), nullptr), line});
    }
    std::stable_sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) {
        if (a.key != b.key)
            return a.key < b.key;
        return a.line < b.line;
    });
    std::string out;
    for (const Edge &e : edges) {
        std::vector<std::string> f = fields_of(e.line);
        for (size_t k = 1; k <= 4; ++k) {
            out += k < f.size() ? f[k] : "";
            out += ' ';
        }
        out += "  P\n";
    }
    return out;
}

static std::string read_whole_file(const char *path)
{
    std::string text;
    FILE *f = fopen(path, "r");
    if (!f)
        return text;
    char chunk[8192];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, f)) > 0)
        text.append(chunk, got);
    fclose(f);
    return text;
}

void spun_ps_finish()
{
    if (!edge_file)
        return;
    fclose(edge_file);
    edge_file = nullptr;
    char sorted_name[TEMP_NAME_SIZE];
    make_temp_file_name(sorted_name);
    print_message("Sorting ... ");
    fflush(stdout);
    std::string sorted = sort_spun_edge_lines(read_whole_file(edge_file_name));
    FILE *s = fopen(sorted_name, "w");
    bool sorted_ok = s && fwrite(sorted.data(), 1, sorted.size(), s) == sorted.size();
    if (s)
        sorted_ok = fclose(s) == 0 && sorted_ok;
    // The page has a fixed name in the current folder: it goes through the
    // one writer and never through a link planted under that name.
    OutputFile out;
    FILE *page = sorted_ok ? output_open(out, "spun-knot.ps", false, OUTPUT_FIXED_NAME) : nullptr;
    if (page) {
        print_message("Done.\nCopying prologue files ... ");
        copy_file_to_stream(resource_subdir, "ps/adjbbox.ps", page);
        copy_file_to_stream(resource_subdir, "ps/spun-knot-wire-frame.pro", page);
        print_message("Done.\nCopying data file ... ");
        copy_file_to_stream(nullptr, sorted_name, page);
        print_message("Done.\n");
        fputs("\n\ngrestore\n\nshowpage\n\n", page);
        if (output_close_checked(out, "spun-knot.ps"))
            print_message("Data written to file `spun-knot.ps'.\n");
    } else if (!sorted_ok)
        complain("!Can't write the sorted edges of the spun knot.");
    else if (errno != ELOOP)
        complain("!can't open file `spun-knot.ps'");
    unlink(edge_file_name);
    unlink(sorted_name);
}

// ---------------------------------------------------------------------------
// The old PostScript method
// ---------------------------------------------------------------------------

void write_spun_surface_ps_old()
{
    Vector *quad_points = tools_upcalls.quad_points, *quad_normals = tools_upcalls.quad_normals;
    if (!quad_points || !quad_normals)
        return;
    if (tools_upcalls.drawn_component)
        *tools_upcalls.drawn_component = 0;
    const Vector &Z = ps_transform.Z;
    for (int i = 0; i < spin_segment_count; ++i) {
        const SpinSegment4d &r = spin_segments[i];
        if (!r.visible)
            continue;
        const Vector *p = r.images;
        quad_points[0] = p[0];
        quad_points[1] = p[3];
        quad_points[2] = p[2];
        quad_points[3] = p[1];
        Vector a, b, c, n;
        sub_vector(&a, &quad_points[1], &quad_points[0]);
        sub_vector(&b, &quad_points[3], &quad_points[0]);
        cross_vector(&c, &a, &b);
        unit_or_zero(&n, &c);
        // A spun arc's first ring is triangles: two corners coincide and
        // the edge product vanishes, so the record's diagonal normal serves.
        if (n.x == 0 && n.y == 0 && n.z == 0)
            n = r.normal;
        if (dot_vector(&n, &Z) < 0)
            negate_vector_in_place(&n);
        for (int k = 0; k < 4; ++k)
            quad_normals[k] = n;
        ps_old_write_quad();
    }
}

void spin_plane_for_postscript(Vector *origin, Vector *e1, Vector *e2)
{
    *origin = spin_plane_origin;
    *e1 = spin_plane_e1;
    *e2 = spin_plane_e2;
}
