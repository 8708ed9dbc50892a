// The old PostScript method: the fragments become text lines of a scratch
// file (first number the key, last the kind), the lines are ordered as
// `sort -n` orders them in the C locale (numerically by the first number,
// ties bytewise by the whole line) into a second scratch file, and that
// file is read back while the data section is written.  It serves the
// broken surface, the 4-D view, the spin plane and the cluster marks, and
// writes no clip paths, background, tangle holders, title or frame.  The
// page centre is fixed at (306, 396) and the picture fitted into 540
// points.  Both scratch files are removed however the export ends.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/common.h"
#include "export/export.h"
#include "export/postscript.h"
#include "export/postscript_upcalls.h"
#include "extras/extras.h"
#include "model/drawing_state.h"
#include "model/files.h"
#include "model/link.h"

// The spin bit of special_mode.
constexpr int SPECIAL_SPIN_BIT = 0x20000;
// The fit and the centre of the old method's page.
constexpr double PS_OLD_FIT = 540, PS_OLD_CENTRE_X = 306, PS_OLD_CENTRE_Y = 396;

void write_depth_markers(FILE *f, int patch, int *counter, PsFragment *array)
{
    for (int z = -10; z <= 10; z++) {
        double key = 400.0 * z + 400;
        if (array) {
            PsFragment &m = array[(*counter)++];
            m = PsFragment{};
            m.kind = PS_KIND_MARKER;
            m.x0 = z;
            m.key = key;
        } else {
            fprintf(f, patch ? "%f %f 1 1 1 1 1 1 1 1 1 1 1 -1\n" : "%f %f 1 1 1 1 1 1 1 -1\n", key, (double)z);
        }
    }
}

int write_crossing_lines_old(FILE *f, int patch)
{
    const PsTransform &t = ps_transform;
    int n = find_crossings(nullptr, nullptr, t.X, t.Y, t.Z);
    if (n == 0)
        return 0;
    std::vector<PsFragment> list(n);
    int count = 0;
    find_crossings(list.data(), &count, t.X, t.Y, t.Z);
    for (const PsFragment &c : list) {
        fprintf(f, "%f %f %f %f %f %d %d ", c.key, c.x0, c.y0, c.x1, c.y1, (int)c.x2, (int)c.y2);
        fprintf(f, patch ? "1 1 1 1 1 1 -2\n" : "1 1 -2\n");
    }
    return n;
}

int write_spin_plane_lines(FILE *f, int patch)
{
    if (!postscript_upcalls.spin_plane)
        return 0;
    Vector C, e1, e2;
    postscript_upcalls.spin_plane(&C, &e1, &e2);
    const PsTransform &t = ps_transform;
    double R = sv::fourd_w;
    const double keys[4] = {-40480, -40440, -40400, -40360};
    const double signs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int k = 0; k < 4; k++) {
        Vector p{C.x + R * (signs[k][0] * e1.x + signs[k][1] * e2.x), C.y + R * (signs[k][0] * e1.y + signs[k][1] * e2.y),
                 C.z + R * (signs[k][0] * e1.z + signs[k][1] * e2.z)};
        fprintf(f, patch ? "%f %d 1 %f %f 1 1 1 1 1 1 1 1 -3\n" : "%f %d 1 %f %f 1 1 1 1 -3\n", keys[k], k,
                dot_vector(&t.X, &p), dot_vector(&t.Y, &p));
    }
    return 4;
}

int write_cluster_marks(FILE *f, int patch)
{
    if (cluster_count < 1 || !bead_clusters)
        return 0;
    const PsTransform &t = ps_transform;
    int marks = 0;
    for (int b = 0; b < bead_count; b++) {
        if (bead_clusters[b] <= 0)
            continue;
        fprintf(f, "%f %f %f  ", 400 * sv::psc_pos + 400, dot_vector(&t.X, &bead_positions[b]),
                dot_vector(&t.Y, &bead_positions[b]));
        fprintf(f, patch ? "1 1 1 1 1 1 1 1 1 1 -4\n" : "1 1 1 1 1 1 -4\n");
        marks++;
    }
    return marks;
}

// The leading number of a line as `sort -n` reads it in the C locale:
// blanks, an optional minus, digits and one decimal point, no exponent;
// 0 when there is none.
static double leading_number(const std::string &line)
{
    size_t k = 0;
    while (k < line.size() && (line[k] == ' ' || line[k] == '\t'))
        k++;
    size_t start = k;
    if (k < line.size() && line[k] == '-')
        k++;
    bool point = false;
    while (k < line.size() && (isdigit((unsigned char)line[k]) || (line[k] == '.' && !point))) {
        point = point || line[k] == '.';
        k++;
    }
    return atof(line.substr(start, k - start).c_str());
}

void ps_sort_lines(std::vector<std::string> &lines)
{
    std::vector<std::pair<double, size_t>> keys(lines.size());
    for (size_t i = 0; i < lines.size(); i++)
        keys[i] = {leading_number(lines[i]), i};
    std::stable_sort(keys.begin(), keys.end(), [&](const auto &a, const auto &b) {
        if (a.first != b.first)
            return a.first < b.first;
        return lines[a.second] < lines[b.second];
    });
    std::vector<std::string> sorted;
    sorted.reserve(lines.size());
    for (const auto &k : keys)
        sorted.push_back(std::move(lines[k.second]));
    lines.swap(sorted);
}

// Copies A into B, sorted or as it is; false when either cannot be used.
static bool order_scratch(const char *a, const char *b, bool sort_lines)
{
    FILE *in = fopen(a, "r");
    if (!in)
        return false;
    std::vector<std::string> lines;
    std::string line;
    int ch;
    while ((ch = fgetc(in)) != EOF) {
        line += (char)ch;
        if (ch == '\n') {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty())
        lines.push_back(line + "\n");
    fclose(in);
    if (sort_lines)
        ps_sort_lines(lines);
    FILE *out = fopen(b, "w");
    if (!out)
        return false;
    for (const std::string &l : lines)
        fputs(l.c_str(), out);
    bool written = fflush(out) == 0 && !ferror(out);
    return fclose(out) == 0 && written;
}

static void draw_geometry(bool patch, bool fourd)
{
    if (fourd) {
        if (postscript_upcalls.draw_spun_surface)
            postscript_upcalls.draw_spun_surface();
    } else if (patch) {
        if (postscript_upcalls.display_view_window)
            postscript_upcalls.display_view_window();
    } else {
        collect_knot_segments(ps_export_stream, nullptr, nullptr);
    }
}

void write_postscript_old(char *name, const char *option, const char *text, int words)
{
    char a[TEMP_NAME_SIZE], b[TEMP_NAME_SIZE + 2];
    make_temp_file_name(a);
    snprintf(b, sizeof b, "%sB", a);
    FILE *scratch = fopen(a, "w");
    if (!scratch) {
        print_message("Directory may not be writable.\n");
        remove_temporary_files(a);
        return;
    }
    const PostscriptUpcalls &u = postscript_upcalls;
    PsTransform &t = ps_transform;
    bool fourd = knot_drawing_mode == DRAW_FOURD;
    // The 4-D view draws a surface, whose quads are patches whatever the
    // psmode: a curve psmode would define procedures that the patch lines
    // do not call, so such a file is written with the shaded patches of
    // psmode 0, and the psmode set again afterwards.
    struct KeptPsmode {
        int value = -1;
        ~KeptPsmode()
        {
            if (value >= 0)
                sv::psmode = value;
        }
    } kept_psmode;
    if (fourd && ps_curve_path(sv::psmode)) {
        kept_psmode.value = sv::psmode;
        sv::psmode = 0;
        print_message("The 4-D view is a surface: writing shaded patches (psmode 0).\n");
    }
    bool patch = !ps_curve_path(sv::psmode);
    const int written_psmode = sv::psmode;
    ps_curve_kind = (sv::psmode == 42 || sv::psmode == 43) ? 2 : 1;
    if (words < 1)
        strcpy(name, "psout");
    ps_add_extension(name);
    ps_fragments.xmin = ps_fragments.ymin = 100000;
    ps_fragments.xmax = ps_fragments.ymax = -100000;
    t.s = 1;
    t.cx = t.cy = t.pcx = t.pcy = 0;
    t.quad_counter = 0;
    ps_view_frame(true);
    ps_fragments.array = nullptr;
    ps_fragments.count = ps_fragments.capacity = 0;
    if (patch) {
        if (u.save_restore_drawing_function)
            u.save_restore_drawing_function(0);
        bool broken = (option && *option && match_prefix(option, "broken")) ||
                      (u.broken_surface_mode && *u.broken_surface_mode);
        if (broken)
            print_message("Drawing as a broken surface.\n");
        if (u.set_drawing_function)
            u.set_drawing_function(broken ? "broken-postscript" : "postscript");
    }
    auto finish = [&]() {
        if (patch && u.save_restore_drawing_function)
            u.save_restore_drawing_function(1);
        ps_export_stream = nullptr;
        ps_fragments.pass = 0;
    };

    ps_fragments.pass = 0;
    ps_export_stream = nullptr;
    double xmin, ymin, xmax, ymax;
    if (!ps_options.phantom.empty() && ps_read_phantom(&xmin, &ymin, &xmax, &ymax)) {
        ps_fragments.xmin = xmin, ps_fragments.ymin = ymin, ps_fragments.xmax = xmax, ps_fragments.ymax = ymax;
        ps_message("Using phantom knot with extent (%.3f, %.3f) to (%.3f, %.3f).\n", xmin, ymin, xmax, ymax);
    } else {
        print_message("Finding scale factors -- ");
        draw_geometry(patch, fourd);
        print_message("Done.  ");
        double margin = (sv::psmode >= 40 && sv::psmode <= 49) ? sv::cyl_rad : sv::psmargin;
        ps_fragments.xmin -= margin / 2, ps_fragments.ymin -= margin / 2;
        ps_fragments.xmax += margin / 2, ps_fragments.ymax += margin / 2;
    }
    t.xr = ps_fragments.xmax - ps_fragments.xmin;
    t.yr = ps_fragments.ymax - ps_fragments.ymin;
    t.r = std::max(t.xr, t.yr);
    if (!(t.xr > 0) || !(t.yr > 0)) {
        complain("!x or y range is zero.");
        finish();
        fclose(scratch);
        remove_temporary_files(a);
        return;
    }
    t.cx = (ps_fragments.xmin + ps_fragments.xmax) / 2;
    t.cy = (ps_fragments.ymin + ps_fragments.ymax) / 2;
    t.s = sv::psscale > 0 ? sv::psscale : std::min(PS_OLD_FIT / t.xr, PS_OLD_FIT / t.yr);
    t.pcx = PS_OLD_CENTRE_X;
    t.pcy = PS_OLD_CENTRE_Y;

    print_message("Writing raw data -- ");
    ps_fragments.pass = 1;
    ps_export_stream = scratch;
    write_depth_markers(scratch, patch, nullptr, nullptr);
    if (special_mode & SPECIAL_SPIN_BIT)
        write_spin_plane_lines(scratch, patch);
    if (sv::psxing)
        write_crossing_lines_old(scratch, patch);
    if (sv::psclusters)
        write_cluster_marks(scratch, patch);
    t.quad_counter = 0;
    draw_geometry(patch, fourd);
    ps_fragments.pass = 0;
    print_message("Done.  ");
    finish();
    // The scratch files hold the whole picture: one that could not be
    // written whole (a full /tmp) would give a cut PostScript file.
    bool scratch_written = fflush(scratch) == 0 && !ferror(scratch);
    if (fclose(scratch) != 0 || !scratch_written) {
        complain("!error writing a scratch file, no PostScript written");
        remove_temporary_files(a);
        return;
    }

    FILE *out = nullptr;
    OutputFile opened;
    if (!ps_open_output(name, opened, &out)) {
        remove_temporary_files(a);
        return;
    }
    if (sv::pssort)
        print_message("Sorting -- ");
    else
        print_message("\n*** NOT sorting *** -- ");
    if (!order_scratch(a, b, sv::pssort != 0)) {
        complain("!error writing a scratch file, no PostScript written");
        remove_temporary_files(a);
        return;
    }
    FILE *sorted = fopen(b, "r");
    if (!sorted) {
        complain("!Can't open scratch file #2!");
        remove_temporary_files(a);
        return;
    }
    print_message("Done.\nWriting PostScript ");
    ps_set_bbox();
    write_postscript_header(name, option, text, out, round_to_int(t.llx), round_to_int(t.lly), round_to_int(t.urx),
                            round_to_int(t.ury));
    write_ps_conversion(out);
    if (sv::psxing)
        fprintf(out, "%% Change the following definition if you want to draw the       crossings.\n\n/crossing {pop pop pop pop pop} def\n\n");
    if (sv::psclusters)
        fprintf(out, "%% Change the following definition if you want to draw the       clusters.\n\n      /ClusterMark {pop pop} def\n/ClusterRadius %f def\n\n",
                sv::cluster_radius);
    fprintf(out, "%% End definitions\n\n");
    if (sv::pszinfo)
        fprintf(out, "\n%% End mergeinclude\n\n");
    fprintf(out, "\n\ngsave\n\n%% Begin data\n\n");
    if (patch)
        write_patch_data(out, sorted, written_psmode);
    else
        write_curve_data(out, sorted);
    fprintf(out, "%% End data\n\n");
    fprintf(out, sv::badEPSF ? "\n\n%% showpage\n\n" : "\n\nshowpage\n\n");
    fprintf(out, "\n\ngrestore\n\n");
    print_message("Done.\n");
    ps_restore_idea_mode();
    fclose(sorted);
    remove_temporary_files(a);
    if (ps_close_output(opened, name))
        ps_message("PostScript written to file `%s'.\n", name);
}
