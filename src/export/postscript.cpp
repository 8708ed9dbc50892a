// `psout`: the link as an Encapsulated PostScript picture seen along the
// view (conventions of coordinates and keys in export/postscript.h).
//
// The array method runs the drawing pass (patch psmodes) or walks the
// centre line (curve psmodes 40 to 60) twice: the extent pass widens the
// extent and counts the fragments, the data pass stores them into an array
// of exactly that size, after the 21 depth markers and the crossings.  The
// array is sorted by key and written back to front, so nearer fragments
// paint over farther ones.
//
// Crossings: edges are named by their first bead and run to its ring
// successor; an open component's closing segment is no edge.  Each edge
// owns [0, 1) of its length, so a crossing on a bead shared by two edges is
// found once.  The edge with the larger depth at the crossing is over (on a
// tie the second of the pair); the sign is +1 when sin(under - over) > 0.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "common/common.h"
#include "export/export.h"
#include "export/postscript.h"
#include "export/postscript_upcalls.h"
#include "extras/extras.h"
#include "model/drawing_state.h"
#include "model/files.h"
#include "model/link.h"
#include "model/native_file.h"

PostscriptUpcalls postscript_upcalls;
PsFragments ps_fragments;
PsTransform ps_transform;
FILE *ps_export_stream = nullptr;
int ps_curve_kind = 1;
int ps_comparisons = 0;

void ps_message(const char *format, ...)
{
    char text[MESSAGE_BUFFER_SIZE];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    print_message(text);
}

// ---------------------------------------------------------------------------
// The view frame and the projection
// ---------------------------------------------------------------------------

void ps_view_frame(bool single_precision)
{
    // When asked, each matrix element is rounded through float before use.
    auto e = [&](int k) { return single_precision ? (double)(float)view_rotation[k] : view_rotation[k]; };
    Vector X{e(0), e(4), e(8)}, Y{e(1), e(5), e(9)}, Z;
    // Z is computed from X and Y instead of being read from the matrix, so the frame's handedness
    // follows from those two alone.
    cross_vector(&Z, &X, &Y);
    normalize_vector(&ps_transform.X, &X);
    normalize_vector(&ps_transform.Y, &Y);
    normalize_vector(&ps_transform.Z, &Z);
}

void ps_project(const Vector &p, double *x, double *y, double *d)
{
    const PsTransform &t = ps_transform;
    // With s = 2, cx = 1 and pcx = 306, a point at u = 4 lands at x = 306 + (4 - 1) * 2 = 312.
    // During the extent pass s is 1 and the centres are 0, so x and y are then plain u and v.
    double u = dot_vector(&t.X, &p), v = dot_vector(&t.Y, &p);
    *x = t.pcx + (u - t.cx) * t.s;
    *y = t.pcy + (v - t.cy) * t.s;
    // Callers that need no depth pass null.
    if (d)
        *d = dot_vector(&t.Z, &p);
}

void ps_set_bbox()
{
    PsTransform &t = ps_transform;
    // Mode 0 is a square on the larger extent, mode 1 the whole page, mode 2 the exact extent.
    // With s = 10, xr = 20 and yr = 10, mode 0 gives 200 by 200 and mode 2 gives 200 by 100, both
    // about the page centre.
    switch (ps_options.bbox_mode) {
    case 0: {
        double h = t.s * t.r / 2;
        t.llx = t.pcx - h, t.lly = t.pcy - h, t.urx = t.pcx + h, t.ury = t.pcy + h;
        break;
    }
    case 1:
        t.llx = 0, t.lly = 0, t.urx = ps_options.page_width, t.ury = ps_options.page_height;
        break;
    case 2:
        t.llx = t.pcx - t.s * t.xr / 2, t.lly = t.pcy - t.s * t.yr / 2;
        t.urx = t.pcx + t.s * t.xr / 2, t.ury = t.pcy + t.s * t.yr / 2;
        break;
    default:
        break;
    }
}

void ps_add_extension(char *name)
{
    const std::string &ext = ps_options.extension;
    size_t n = strlen(name), e = ext.size();
    if (n >= e && strcasecmp(name + n - e, ext.c_str()) == 0)
        return;
    // The caller's buffer must hold WORD_SLOT + 64 characters; the strict comparison leaves room
    // for the terminating zero, and an extension that does not fit is left off.
    if (n + e < WORD_SLOT + 64)
        strcat(name, ext.c_str());
}

int compare_fragments(const void *a, const void *b)
{
    // Counted for the line that write_postscript_array prints under Debug, which is why that
    // function resets the count first.
    ps_comparisons++;
    return ((const PsFragment *)b)->key > ((const PsFragment *)a)->key ? -1 : 1;
}

void ps_sort_fragments(PsFragment *array, int count)
{
    if (count > 1)
        qsort(array, count, sizeof(PsFragment), compare_fragments);
}

// ---------------------------------------------------------------------------
// The crossing search
// ---------------------------------------------------------------------------

static inline double orient(double ax, double ay, double bx, double by, double px, double py)
{
    // Twice the signed area of the triangle a, b, p: positive when p lies left of the line from a
    // to b, zero when it lies on it.
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

static inline bool meets_half_open(double o0, double o1)
{
    // o0 belongs to the edge's start and o1 to its end. The pairs (0, 2) and (3, -1) meet the
    // line; (3, 0) does not, because the next edge starts there and will count it, and (0, 0) runs
    // along the line and is no crossing.
    return (o0 == 0.0 && o1 != 0.0) || (o0 > 0.0 && o1 < 0.0) || (o0 < 0.0 && o1 > 0.0);
}

// Whether bead i starts an edge (every bead but the last of an open
// component).
static std::vector<char> edge_starts()
{
    std::vector<char> starts(bead_count > 0 ? bead_count : 0, 0);
    for (int c = 0; c < component_count; c++) {
        const Component &k = component_table[c];
        for (int b = k.first; b <= k.last && b < bead_count; b++)
            starts[b] = k.closed || b != k.last;
    }
    return starts;
}

// With a null array this only counts. Both uses run the same tests on the same beads, so the count
// from the first call is the room the second one needs.
int find_crossings(PsFragment *array, int *counter, const Vector &X, const Vector &Y, const Vector &Z)
{
    int n = bead_count;
    // Two edges that share no bead need four beads.
    if (n < 4)
        return 0;
    // Every bead is projected once here, since the pair loop below reads each of them many times.
    std::vector<double> u(n), v(n), d(n);
    for (int b = 0; b < n; b++) {
        u[b] = dot_vector(&X, &bead_positions[b]);
        v[b] = dot_vector(&Y, &bead_positions[b]);
        d[b] = dot_vector(&Z, &bead_positions[b]);
    }
    std::vector<char> starts = edge_starts();
    int found = 0;
    for (int i = 0; i < n; i++) {
        if (!starts[i])
            continue;
        int ni = bead_next[i];
        // Starting at i + 1 takes each pair of edges once. Edges next to each other share a bead
        // and are skipped, or that bead would be taken for a crossing.
        for (int j = i + 1; j < n; j++) {
            if (!starts[j] || j == ni || j == bead_prev[i])
                continue;
            int nj = bead_next[j];
            if (nj == i)
                continue;
            // Each edge's ends are tested against the line through the other edge; the edges cross
            // only when both tests succeed.
            double oa0 = orient(u[j], v[j], u[nj], v[nj], u[i], v[i]);
            double oa1 = orient(u[j], v[j], u[nj], v[nj], u[ni], v[ni]);
            if (!meets_half_open(oa0, oa1))
                continue;
            double ob0 = orient(u[i], v[i], u[ni], v[ni], u[j], v[j]);
            double ob1 = orient(u[i], v[i], u[ni], v[ni], u[nj], v[nj]);
            if (!meets_half_open(ob0, ob1))
                continue;
            // The signed area changes linearly along the edge and is zero at the crossing, so oa0
            // = 3 and oa1 = -1 give ti = 3 / 4. The divisor cannot be zero, since meets_half_open
            // lets no equal pair through.
            double ti = oa0 == 0.0 ? 0.0 : oa0 / (oa0 - oa1);
            double tj = ob0 == 0.0 ? 0.0 : ob0 / (ob0 - ob1);
            // Both edges pass through the same projected point here, so their interpolated depths
            // decide which one is over.
            double di = d[i] + ti * (d[ni] - d[i]);
            double dj = d[j] + tj * (d[nj] - d[j]);
            double ai = atan2(v[ni] - v[i], u[ni] - u[i]) * 180.0 / M_PI;
            double aj = atan2(v[nj] - v[j], u[nj] - u[j]) * 180.0 / M_PI;
            double over = di > dj ? ai : aj, under = di > dj ? aj : ai;
            if (array) {
                // A crossing reuses the corner fields: (x0, y0) is the point in view frame units,
                // not yet on the page, x1 and y1 are the directions of the over and under edges in
                // degrees, x2 is the sign and y2 the number in order of discovery.
                PsFragment &f = array[(*counter)++];
                f = PsFragment{};
                // All crossings get one key, so they sort as a group: psxpos = 10 gives 4400,
                // level with the nearest depth marker.
                f.key = 400 * sv::psxpos + 400;
                f.x0 = u[i] + ti * (u[ni] - u[i]);
                f.y0 = v[i] + ti * (v[ni] - v[i]);
                f.x1 = over;
                f.y1 = under;
                // An over edge at 0 degrees and an under edge at 90 give +1; an under edge at -90
                // gives -1.
                f.x2 = sin((under - over) * M_PI / 180.0) > 0 ? 1 : -1;
                f.y2 = found;
                f.kind = PS_KIND_CROSSING;
            }
            found++;
        }
    }
    return found;
}

// ---------------------------------------------------------------------------
// The export
// ---------------------------------------------------------------------------

static void free_fragments()
{
    free(ps_fragments.array);
    // Null after the free, so that calling this again does no harm. The extent is not reset here;
    // write_postscript_array does that itself.
    ps_fragments.array = nullptr;
    ps_fragments.count = 0;
    ps_fragments.capacity = 0;
    ps_fragments.pass = 0;
}

static void draw_for_postscript()
{
    if (postscript_upcalls.display_view_window)
        postscript_upcalls.display_view_window();
}

static void write_title(FILE *f)
{
    if (!ps_options.name_flag || !link_name || !*link_name)
        return;
    const PsTransform &t = ps_transform;
    fprintf(f, "\ngsave 0 setgray\n%s findfont %f scalefont setfont\n", ps_options.font.c_str(), sv::psfscale);
    // The pen starts at the middle of the box's lower edge; the string's width divided by -2
    // centres the title there, and the vertical move puts its baseline one font size below the
    // edge.
    fprintf(f, "%f %f moveto (%s) dup\nstringwidth pop -2 div %f -1 mul rmoveto show\n", (t.llx + t.urx) / 2, t.lly,
            ps_escape(link_name).c_str(), sv::psfscale);
    fprintf(f, "grestore\n\n");
}

static void write_array_file(FILE *f, const char *name, const char *option, const char *text, bool patch)
{
    const PsTransform &t = ps_transform;
    // The header takes whole numbers, so the box is rounded for it; the exact values follow as
    // PostScript definitions.
    write_postscript_header(name, option, text, f, round_to_int(t.llx), round_to_int(t.lly), round_to_int(t.urx),
                            round_to_int(t.ury));
    fprintf(f, "\n%% High resolution bounding box:\n/bbox_llx %f def /bbox_lly %f def /bbox_urx %f def /bbox_ury %f def\n\n",
            t.llx, t.lly, t.urx, t.ury);
    write_ps_conversion(f);
    fprintf(f, "%% new method\n");
    // With psxing 1 the file gets a crossing procedure that only drops its five operands, so
    // crossings stay invisible until a user edits it.
    if (sv::psxing == 2)
        copy_file_to_stream(resource_subdir, "ps/mark-conway-L.pro", f);
    else if (sv::psxing == 1)
        fprintf(f, "%% Change the following definition if you want to draw the crossings.\n\n/crossing {pop pop pop pop pop} def\n\n");
    fprintf(f, "%% End definitions\n\n");
    if (sv::pszinfo)
        fprintf(f, "\n%% End mergeinclude\n\n");
    fprintf(f, "\n\ngsave\n\n");
    fprintf(f, "%% Begin data\n\n");
    // PostScript paints later marks over earlier ones, so the order of these sections is the
    // stacking order: background, holder fills, link, title, holder rings, frame. The clip paths
    // come first because a clip affects only what is painted after it.
    ps_write_clip_path(f, PS_CLIP);
    ps_write_clip_path(f, PS_EOCLIP);
    if (ps_options.draw_flags != PS_DRAW_KNOT)
        write_background(f);
    if (tholder_styles.on)
        write_tholder_fills(f);
    if (ps_options.draw_flags & PS_DRAW_KNOT) {
        if (patch)
            write_patch_fragments(f);
        else
            write_curve_pieces(f, ps_fragments.count, ps_fragments.array);
    }
    write_title(f);
    if (tholder_styles.on)
        write_tholder_rings(f);
    ps_write_clip_path(f, PS_FRAME);
    fprintf(f, "%% End data\n");
    // With badEPSF the showpage stays in the file only as a PostScript comment.
    fprintf(f, sv::badEPSF ? "\n%% showpage\n\n" : "\nshowpage\n\n");
    fprintf(f, "\ngrestore\n\n");
    print_message("Done.\n");
}

int ps_open_output(const char *name, OutputFile &out, FILE **f)
{
    *f = nullptr;
    if (!open_output_searched(name, "w", out))
        return 0;
    *f = out.stream;
    return 1;
}

void ps_discard_output(OutputFile &out)
{
    output_abandon(out);
}

bool ps_close_output(OutputFile &out, const char *name)
{
    return output_close_checked(out, name) != 0;
}

// Name is changed in place, by the default and by the extension, so it must be a buffer of the
// size ps_add_extension counts on. Once the output is open, every way out either discards or
// closes it.
static void write_postscript_array(char *name, const char *option, const char *text, int words)
{
    ps_comparisons = 0;
    free_fragments();
    if (words < 1)
        strcpy(name, "psout");
    ps_add_extension(name);
    FILE *f = nullptr;
    OutputFile opened;
    if (!ps_open_output(name, opened, &f))
        return;

    PsTransform &t = ps_transform;
    t.quad_counter = 0;
    bool patch = !ps_curve_path(sv::psmode);
    ps_curve_kind = (sv::psmode == 42 || sv::psmode == 43) ? 2 : 1;
    // The extent starts inside out, so the first point seen sets all four sides.
    ps_fragments.xmin = ps_fragments.ymin = 100000;
    ps_fragments.xmax = ps_fragments.ymax = -100000;
    // Unit scale and zero centres make the first pass measure in view frame units; the real values
    // are set once the extent is known.
    t.s = 1;
    t.cx = t.cy = t.pcx = t.pcy = 0;
    ps_view_frame(true);

    ps_fragments.pass = 0;
    int capacity = 0;
    if (patch)
        fix_twist_if_smart(0);
    print_message("finding scale factors -- ");
    if (patch) {
        // This call with 0 is paired with a call with 1 on each later way out of the patch path.
        if (postscript_upcalls.save_restore_drawing_function)
            postscript_upcalls.save_restore_drawing_function(0);
        if (postscript_upcalls.set_drawing_function)
            postscript_upcalls.set_drawing_function("postscript");
        draw_for_postscript();
        // The patch path learns its fragment count from the quads drawn, the curve path from the
        // return value of the collector.
        capacity = t.quad_counter;
    } else {
        capacity = collect_knot_segments(nullptr, nullptr, nullptr);
    }
    print_message("done  ");

    double xmin, ymin, xmax, ymax;
    // A phantom extent replaces the measured one and gets no margin, so pictures exported with the
    // same phantom text are framed alike.
    if (!ps_options.phantom.empty() && ps_read_phantom(&xmin, &ymin, &xmax, &ymax)) {
        ps_fragments.xmin = xmin, ps_fragments.ymin = ymin, ps_fragments.xmax = xmax, ps_fragments.ymax = ymax;
        ps_message("using phantom knot with extent (%.3f, %.3f) to (%.3f, %.3f)\n", xmin, ymin, xmax, ymax);
    } else {
        double margin = (sv::psmode >= 40 && sv::psmode <= 49) ? sv::cyl_rad : sv::psmargin;
        // Half the margin goes on each side, so a margin of 2 widens each range by 2 in total.
        ps_fragments.xmin -= margin / 2, ps_fragments.ymin -= margin / 2;
        ps_fragments.xmax += margin / 2, ps_fragments.ymax += margin / 2;
    }
    t.xr = ps_fragments.xmax - ps_fragments.xmin;
    t.yr = ps_fragments.ymax - ps_fragments.ymin;
    t.r = std::max(t.xr, t.yr);
    // Written as a negation so that a range that is not a number is refused too. A zero range
    // would divide by zero in the scale below.
    if (!(t.xr > 0) || !(t.yr > 0)) {
        complain("!x or y range is zero.");
        if (patch && postscript_upcalls.save_restore_drawing_function)
            postscript_upcalls.save_restore_drawing_function(1);
        ps_discard_output(opened);
        free_fragments();
        return;
    }
    t.cx = (ps_fragments.xmin + ps_fragments.xmax) / 2;
    t.cy = (ps_fragments.ymin + ps_fragments.ymax) / 2;
    const PsOptions &o = ps_options;
    // Unless psscale fixes the scale, the smaller ratio is taken so that both directions fit. The
    // default square is 540 points wide and high, so ranges of 10 and 5 give min(54, 108) = 54.
    t.s = sv::psscale > 0 ? sv::psscale
                          : std::min((o.square_urx - o.square_llx) / t.xr, (o.square_ury - o.square_lly) / t.yr);
    t.pcx = (o.square_llx + o.square_urx) / 2.0;
    t.pcy = (o.square_lly + o.square_ury) / 2.0;

    // Capacity must count exactly what the data pass will store: markers, crossings and geometry.
    capacity += PS_MARKER_COUNT;
    if (sv::psxing)
        capacity += find_crossings(nullptr, nullptr, t.X, t.Y, t.Z);
    ps_fragments.array = (PsFragment *)calloc(capacity, sizeof(PsFragment));
    if (!ps_fragments.array) {
        complain("!Can't allocate memory.");
        if (patch && postscript_upcalls.save_restore_drawing_function)
            postscript_upcalls.save_restore_drawing_function(1);
        ps_discard_output(opened);
        return;
    }
    ps_fragments.capacity = capacity;
    ps_fragments.count = 0;
    print_message("writing raw data -- ");
    ps_fragments.pass = 1;
    // The marker keys run from -3600 for z = -10 to 4400 for z = 10.
    for (int z = -10; z <= 10; z++) {
        PsFragment &m = ps_fragments.array[ps_fragments.count++];
        m.kind = PS_KIND_MARKER;
        m.x0 = z;
        m.key = 400.0 * z + 400;
    }
    if (sv::psxing)
        find_crossings(ps_fragments.array, &ps_fragments.count, t.X, t.Y, t.Z);
    // The second pass must count its quads from 0 just as the first one did.
    t.quad_counter = 0;
    if (patch)
        draw_for_postscript();
    else
        collect_knot_segments(nullptr, &ps_fragments.count, ps_fragments.array);
    ps_fragments.pass = 0;
    if (patch && postscript_upcalls.save_restore_drawing_function)
        postscript_upcalls.save_restore_drawing_function(1);
    // The two passes have to agree. A shorter second pass would leave zeroed entries that sort in
    // among the real ones, so the export is dropped and the complaint gives both numbers and their
    // difference.
    if (ps_fragments.count != ps_fragments.capacity) {
        char line[200];
        snprintf(line, sizeof line, "!number of fragments different from maximum index: %d %d %d",
                 ps_fragments.count, ps_fragments.capacity, ps_fragments.count - ps_fragments.capacity);
        complain(line);
        ps_discard_output(opened);
        free_fragments();
        return;
    }
    print_message("done  ");
    // Without the sort the order is that of storing: markers, crossings, then geometry as it was
    // produced.
    if (sv::pssort) {
        print_message("sorting -- ");
        ps_sort_fragments(ps_fragments.array, ps_fragments.count);
        if (sv::Debug)
            printf("number of qsort comparisons is %d.\n", ps_comparisons);
    } else {
        print_message("\n*** NOT sorting *** -- ");
    }
    print_message("done.\nwriting PostScript ");
    // Needs the final scale, centre and ranges, and must come before the header, which prints the
    // box.
    ps_set_bbox();
    write_array_file(f, name, option, text, patch);
    ps_restore_idea_mode();
    free_fragments();
    // Success is reported only after the close has succeeded.
    if (ps_close_output(opened, name))
        ps_message("PostScript written to file `%s'.\n", name);
}

void write_postscript(char *name, const char *option, const char *text, int words, double value)
{
    // Tested as bits and before anything else, so cylinders or beads go to the balls writer even
    // when an option or setting below would ask for the old method.
    if (knot_drawing_mode & (DRAW_CYLINDERS | DRAW_BEADS)) {
        write_postscript_balls(name, words, value);
        return;
    }
    // The emptiness test keeps a missing second argument from being matched as a prefix of the
    // word.
    bool broken = (option && *option && match_prefix(option, "broken")) ||
                  (postscript_upcalls.broken_surface_mode && *postscript_upcalls.broken_surface_mode);
    if (broken || knot_drawing_mode == DRAW_FOURD || (special_mode & SPECIAL_SPIN) || sv::psclusters ||
        sv::psold) {
        print_message("reverting to old method for PostScript output\n");
        write_postscript_old(name, option, text, words);
        return;
    }
    write_postscript_array(name, option, text, words);
}

int psout_action(CommandArgs &args)
{
    char name[WORD_SLOT + 64];
    snprintf(name, sizeof name, "%s", args.nargs >= 1 ? args.words[1] : "psout");
    std::string option = args.nargs >= 2 ? args.words[2] : "";
    std::string text = args.nargs >= 3 ? args.words[3] : "";
    // The second argument again, this time as a number; only the balls writer receives it.
    double value = args.nargs >= 2 ? args.reals[1] : 0;
    write_postscript(name, option.c_str(), text.c_str(), args.nargs, value);
    return 1;
}
