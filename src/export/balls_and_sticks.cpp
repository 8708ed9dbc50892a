// The balls-and-sticks picture of `psout` (the knot drawn with beads or
// cylinders): a disc per bead and a rod per edge, painted back to front.
// Rods are halved recursively until each piece is shorter than `pssdl`,
// so that every piece takes its own place in the depth order and a rod
// can pass in front of one bead and behind another.  The procedures bd,
// cc and uc come from "ps/balls-n-sticks.ps".
//
// Fragment use: a bead has element 2, its page point in x0 y0 and key
// 400 depth + 400; a rod piece has element 0 (the first, far-end piece of
// its rod) or 1, its ends in x0 y0 x1 y1 and the mean key of its ends.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/common.h"
#include "construct/graph_mode.h"
#include "export/export.h"
#include "export/postscript.h"
#include "model/drawing_state.h"
#include "model/files.h"
#include "model/link.h"

int ps_piece_counter = 0;

// The part of the bead radius by which a rod stops short of its far bead.
constexpr double PS_ROD_SHORTENING = 0.8;

static void add_fragment(const PsFragment &f)
{
    PsFragments &fr = ps_fragments;
    if (fr.pass == 1 && fr.array && fr.count < fr.capacity)
        fr.array[fr.count] = f;
    if (fr.pass == 1)
        fr.count++;
    else
        fr.capacity++;
}

// A rod is halved at most this many times (into 256 stretches): a link of
// huge coordinates would otherwise be halved without end, while a 256th of
// a rod already takes its own place in the depth order.
constexpr int PS_STICK_HALVINGS_MAX = 8;

static void split_stick_within(int first, double length, const double *p, const double *q, int halvings_left)
{
    if (length < sv::pssdl || !(length > 0) || !std::isfinite(length) || halvings_left <= 0) {
        PsFragment f{};
        f.element = first ? PS_ELEMENT_FIRST_PIECE : PS_ELEMENT_PIECE;
        f.x0 = p[0], f.y0 = p[1], f.x1 = q[0], f.y1 = q[1];
        f.key = (p[2] + q[2]) / 2;
        f.kind = 0;
        ps_piece_counter++;
        add_fragment(f);
        return;
    }
    double mid[3] = {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2};
    split_stick_within(first, length / 2, p, mid, halvings_left - 1);
    split_stick_within(0, length / 2, mid, q, halvings_left - 1);
}

void split_stick(int first, double length, const double *p, const double *q)
{
    split_stick_within(first, length, p, q, PS_STICK_HALVINGS_MAX);
}

void make_stick_fragments(int a, int b)
{
    double d = distance_vector(&bead_positions[a], &bead_positions[b]);
    if (d == 0)
        return;
    const Vector *P3 = bead_scratch;
    double A[3] = {P3[a].x, P3[a].y, P3[a].z}, B[3] = {P3[b].x, P3[b].y, P3[b].z};
    const double *Q = A[2] >= B[2] ? A : B;
    double P[3];
    memcpy(P, A[2] >= B[2] ? B : A, sizeof P);
    P[2] -= 1e-5;
    double length = d - PS_ROD_SHORTENING * sv::bead_radius;
    double f = length / d;
    double Pp[3] = {Q[0] + (P[0] - Q[0]) * f, Q[1] + (P[1] - Q[1]) * f, Q[2] + (P[2] - Q[2]) * f};
    split_stick(1, length, Pp, Q);
}

void make_ball_stick_fragments()
{
    bool pass1 = ps_fragments.pass == 1;
    if (knot_drawing_mode != DRAW_CYLINDERS) {
        if (pass1)
            print_message("Writing raw beads ... ");
        for (int c = 0; c < component_count; c++) {
            const Component &k = component_table[c];
            for (int b = k.first; b <= k.last; b++) {
                PsFragment f{};
                f.element = PS_ELEMENT_BEAD;
                f.x0 = bead_scratch[b].x, f.y0 = bead_scratch[b].y;
                f.key = bead_scratch[b].z;
                f.kind = sv::HVA ? 0 : c;
                add_fragment(f);
            }
        }
    }
    if (knot_drawing_mode == DRAW_BEADS)
        return;
    if (pass1)
        print_message("Done!\nWriting raw cylinders ... ");
    // Graph mode keeps no bead rings: a rod joins every pair of beads a < b
    // that its adjacency table joins, visited a ascending, then b.
    if (sv::HVA) {
        for (int a = 0; a < bead_count; a++)
            for (int b = a + 1; b < bead_count; b++)
                if (graph_edge(a, b))
                    make_stick_fragments(a, b);
        return;
    }
    for (int c = 0; c < component_count; c++) {
        const Component &k = component_table[c];
        int last = k.closed ? k.last : k.last - 1;
        for (int b = k.first; b <= last; b++)
            make_stick_fragments(b, bead_next[b]);
    }
}

void write_postscript_balls(char *name, int words, double value)
{
    const char *slash = strrchr(name, '/');
    std::string title = slash ? slash + 1 : name;
    if (words >= 2)
        sv::pssdl = value;
    if (words < 1) {
        strcpy(name, "psout");
        title = name;
    }
    ps_add_extension(name);
    if (sv::pssdl <= 0) {
        complain("!Bad value for subdivision limit.");
        sv::pssdl = 0.2;
        return;
    }
    FILE *f = nullptr;
    OutputFile opened;
    if (!ps_open_output(name, opened, &f))
        return;
    ps_view_frame(false);
    ps_piece_counter = 0;
    PsTransform &t = ps_transform;
    PsFragments &fr = ps_fragments;
    fr.xmin = fr.ymin = 100000;
    fr.xmax = fr.ymax = -100000;
    for (int b = 0; b < bead_count; b++)
        ps_widen_extent(dot_vector(&t.X, &bead_positions[b]), dot_vector(&t.Y, &bead_positions[b]));
    if (knot_drawing_mode != DRAW_CYLINDERS) {
        fr.xmin -= sv::bead_radius, fr.ymin -= sv::bead_radius;
        fr.xmax += sv::bead_radius, fr.ymax += sv::bead_radius;
    }
    double xmin, ymin, xmax, ymax;
    if (!ps_options.phantom.empty() && ps_read_phantom(&xmin, &ymin, &xmax, &ymax)) {
        fr.xmin = xmin, fr.ymin = ymin, fr.xmax = xmax, fr.ymax = ymax;
        ps_message("Using phantom knot with extent (%.3f, %.3f) to (%.3f, %.3f).\n", xmin, ymin, xmax, ymax);
    }
    t.xr = fr.xmax - fr.xmin;
    t.yr = fr.ymax - fr.ymin;
    t.r = std::max(t.xr, t.yr);
    if (t.xr <= 0 || t.yr <= 0) {
        complain("!x or y range is zero.");
        ps_discard_output(opened);
        return;
    }
    const PsOptions &o = ps_options;
    t.cx = (fr.xmin + fr.xmax) / 2;
    t.cy = (fr.ymin + fr.ymax) / 2;
    t.s = sv::psscale > 0 ? sv::psscale
                          : std::min((o.square_urx - o.square_llx) / t.xr, (o.square_ury - o.square_lly) / t.yr);
    t.pcx = (o.square_llx + o.square_urx) / 2.0;
    t.pcy = (o.square_lly + o.square_ury) / 2.0;
    ps_set_bbox();

    write_eps_comments(f, title.c_str(), round_to_int(t.llx), round_to_int(t.lly), round_to_int(t.urx),
                       round_to_int(t.ury));
    if (sv::pszinfo)
        fprintf(f, "\n%% Begin mergeinclude\n\n");
    fprintf(f, "\n\n%% Begin definitions\n\n");
    fprintf(f, "%% Page size: %s  %.0f x %.0f (in PostScript points)\n\n", o.page_name.c_str(), o.page_width,
            o.page_height);
    fprintf(f, "\n%% High resolution bounding box:\n/bbox_llx %f def /bbox_lly %f def /bbox_urx %f def /bbox_ury %f def\n\n",
            t.llx, t.lly, t.urx, t.ury);
    fprintf(f, "\n%% Scaled by %f\n", t.s);
    fprintf(f, "/beadR %f def\n", sv::bead_radius * t.s);
    fprintf(f, "/cylR %f def\n\n", sv::cyl_rad * t.s);
    write_ps_conversion(f);
    copy_file_to_stream(resource_subdir, "ps/balls-n-sticks.ps", f);
    if (knot_drawing_mode != DRAW_CYLINDERS) {
        fprintf(f, "%% The following are provided for convenience      if you want to\n%% customize the appearance of different beads.\n\n");
        if (sv::HVA)
            fprintf(f, "/bd0 {bd} def\n");
        for (int c = 0; c < component_count; c++)
            fprintf(f, "/bd%d {bd} def\n", c);
        fprintf(f, "\n %% End bd definitions\n\n");
    }
    fprintf(f, "%% End definitions\n\n");
    if (sv::pszinfo)
        fprintf(f, "\n%% End mergeinclude\n\n");
    fprintf(f, "\n\ngsave\n\n%% Begin data\n\n");
    ps_write_clip_path(f, PS_CLIP);

    for (int b = 0; b < bead_count; b++) {
        double x, y, d;
        ps_project(bead_positions[b], &x, &y, &d);
        bead_scratch[b] = Vector{x, y, 400 * d + 400};
    }
    free(fr.array);
    fr.array = nullptr;
    fr.capacity = fr.count = 0;
    fr.pass = 0;
    make_ball_stick_fragments();
    int capacity = fr.capacity;
    fr.array = (PsFragment *)calloc(capacity > 0 ? capacity : 1, sizeof(PsFragment));
    if (!fr.array) {
        complain("!Can't allocate memory.");
        ps_discard_output(opened);
        return;
    }
    fr.pass = 1;
    fr.count = 0;
    ps_piece_counter = 0;
    make_ball_stick_fragments();
    fr.pass = 0;
    if (fr.count != capacity) {
        char line[200];
        snprintf(line, sizeof line, "!psout_index and psout_nfragments differ! (%d, %d)", fr.count, capacity);
        complain(line);
        free(fr.array);
        fr.array = nullptr;
        fr.count = fr.capacity = 0;
        ps_discard_output(opened);
        return;
    }
    print_message("Done!\n");
    if (sv::pssort) {
        print_message("Sorting ... ");
        ps_comparisons = 0;
        ps_sort_fragments(fr.array, fr.count);
        if (sv::Debug)
            printf("number of qsort comparisons is %d.\n", ps_comparisons);
    } else {
        print_message("\n*** NOT sorting *** -- ");
    }
    for (int k = 0; k < fr.count; k++) {
        const PsFragment &p = fr.array[k];
        if (p.element == PS_ELEMENT_BEAD)
            fprintf(f, "%.2f %.2f bd%d", p.x0, p.y0, p.kind);
        else
            fprintf(f, "%.2f %.2f %.2f %.2f %s", p.x0, p.y0, p.x1, p.y1, p.element == PS_ELEMENT_PIECE ? "uc" : "cc");
        if (sv::pszinfo)
            fprintf(f, " %% Zpos %f\n", p.key);
        else
            fprintf(f, "\n");
    }
    ps_write_clip_path(f, PS_FRAME);
    fprintf(f, "%% End data\n");
    fprintf(f, sv::badEPSF ? "grestore %% showpage\n" : "grestore showpage\n");
    ps_message("Number of fragments = %d.\n", fr.count);
    free(fr.array);
    fr.array = nullptr;
    fr.count = fr.capacity = 0;
    if (ps_close_output(opened, name))
        ps_message("PostScript written to `%s'.\n", name);
}
