// The data section of a PostScript picture: one line per fragment, calling
// the procedures of the psmode's prologue; the small hexadecimal images
// that shade a patch; `pspattern`, the pattern of psmode 5; and the
// readers of the old method's sorted scratch file, which write the same
// lines.
//
// Image pixels run over rows j = 1..n and within a row columns i = 1..m;
// a triangle with corner shades a (its own corner), b and c has the value
// v = a + (2i - 1)/(2m) (b - a) + (2j - 1)/(2n) (c - a) at pixel (i, j),
// and a byte is the low 8 bits of trunc(v 253).
#include <cmath>
#include <cstring>

#include "common/common.h"
#include "export/export.h"
#include "export/postscript.h"
#include "export/postscript_upcalls.h"
#include "model/link.h"

// The pattern of psmode 5 and the size it was made for (none at first).
static std::vector<int> ps_pattern;
// -1 matches no positive image size, so the first pspattern_command call with a positive psM and
// psN finds a mismatch and fills the pattern.
static int pattern_m = -1, pattern_n = -1;

// Progress lines come every this many patches, and pieces.
constexpr int PS_PATCH_PROGRESS = 102;
constexpr int PS_PIECE_PROGRESS = 10;

// The cast truncates toward zero, and the mask wraps instead of clamping: 0.35 gives 88.55 and so
// 88, hexadecimal 58, while 1.1 gives 278, which wraps to 22.
unsigned char ps_image_byte(double v) { return (unsigned char)((long long)(v * 253) & 0xff); }

// With pszinfo a blank follows the image, so that the rest of the fragment and its Zpos comment
// stay on the same line.
static void end_image(FILE *f) { fputs(sv::pszinfo ? ">} " : ">}\n", f); }

// Samples at pixel centres. For m = n = 2 and shades 0.2, 0.4, 0.6, pixel (1, 1) gets 0.2 + 0.25 *
// 0.2 + 0.25 * 0.4 = 0.35. Past the diagonal the shades are extrapolated and can exceed 1; the
// clip path in the header's `triangle` hides that half.
static double pixel_value(int m, int n, int i, int j, double a, double b, double c)
{
    return a + (2.0 * i - 1) / (2.0 * m) * (b - a) + (2.0 * j - 1) / (2.0 * n) * (c - a);
}

void write_grey_triangle_image(FILE *f, int m, int n, double a, double b, double c)
{
    fputs("{<", f);
    for (int j = 1; j <= n && m >= 1; j++)
        for (int i = 1; i <= m; i++)
            fprintf(f, "%02x", ps_image_byte(pixel_value(m, n, i, j, a, b, c)));
    end_image(f);
}

void write_pattern_triangle_image(FILE *f, int m, int n, double a, double b, double c)
{
    fputs("{<", f);
    for (int j = 1; j <= n && m >= 1; j++)
        for (int i = 1; i <= m; i++) {
            size_t at = (size_t)(j - 1) * m + (i - 1);
            // An index past the end of the pattern counts as 0. An entry p adds p hundredths to
            // the shade before the sum is halved: shade 0.35 with p = 10 gives 0.225, byte 56.
            int p = at < ps_pattern.size() ? ps_pattern[at] : 0;
            fprintf(f, "%02x", ps_image_byte((pixel_value(m, n, i, j, a, b, c) + p * 0.01) * 0.5));
        }
    end_image(f);
}

void write_colour_triangle_image(FILE *f, int m, int n, double a, double b, double c, double hue)
{
    fputs("{<", f);
    for (int j = 1; j <= n && m >= 1; j++)
        for (int i = 1; i <= m; i++) {
            double v = pixel_value(m, n, i, j, a, b, c), r = v, g = v, bl = v;
            // Three bytes a pixel, to match the `false 3 colorimage` of the header. Without a
            // colour function all three stay equal to v, which gives grey.
            if (postscript_upcalls.colour_function)
                postscript_upcalls.colour_function(&r, &g, &bl, hue, sv::saturation, v);
            fprintf(f, "%02x%02x%02x", ps_image_byte(r), ps_image_byte(g), ps_image_byte(bl));
        }
    end_image(f);
}

void write_texture_image(FILE *f, int polygon, int m, int n)
{
    fputs("{<", f);
    int w = ps_texture_width, h = ps_texture_height;
    // Without a texture, or with sizes that the stored bytes don't cover, the image stays empty
    // instead of reading outside ps_texture.
    if (w > 0 && h > 0 && sv::nsegments > 0 && (size_t)w * h <= ps_texture.size()) {
        // The polygon number splits into a ring and a side within it, which pick an m by n tile.
        // With 8 segments, polygon 19 is ring 2, side 3; at m = n = 4 it reads rows 8 to 11 and
        // columns 12 to 15, wrapped to the texture's height and width.
        int ring = polygon / sv::nsegments, side = polygon % sv::nsegments;
        for (int r = ring * n; r <= ring * n + n - 1; r++)
            for (int k = side * m; k <= side * m + m - 1; k++)
                fprintf(f, "%02x", ps_texture[(size_t)(std::abs(r) % h) * w + std::abs(k) % w]);
    }
    fputs(">}\n", f);
}

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------

void write_special_fragment(FILE *f, const PsFragment &fr)
{
    switch (fr.kind) {
    case PS_KIND_MARKER:
        fprintf(f, "%% z=%.0f\n", fr.x0);
        break;
    case PS_KIND_CROSSING:
        fprintf(f, "%f %f toPS %f %f %.0f crossing  %% crossing %.0f\n", fr.x0, fr.y0, fr.x1, fr.y1, fr.x2, fr.y2);
        break;
    case PS_KIND_SPIN:
        fprintf(f, "/SpinPlane%.0fx %f def\n", fr.x0, fr.x1);
        fprintf(f, "/SpinPlane%.0fy %f def\n", fr.x0, fr.y1);
        break;
    case PS_KIND_CLUSTER:
        fprintf(f, "%f %f ClusterMark\n", fr.x0, fr.y0);
        break;
    default:
        break;
    }
}

static void end_line(FILE *f, double key)
{
    if (sv::pszinfo)
        fprintf(f, " %% Zpos %f\n", key);
    else
        fputs("\n", f);
}

// Writes operands, then the name of a per-component procedure. The header's procedures take the
// operands off the stack last one first, so the order here and the blocks of the header must
// change together.
void write_patch_line(FILE *f, const PsFragment &fr)
{
    int mode = sv::psmode, m = sv::psM, n = sv::psN, c = fr.kind;
    const char *P = ps_options.patch_name.c_str();
    // Corners go out as 0, 1, 3, 2, which block_outlined names a, b, c, d; its path a, b, d, c
    // then runs round the quad as 0, 1, 2, 3.
    auto outlined = [&]() {
        fprint_point(f, fr.x0, fr.y0);
        fprint_point(f, fr.x1, fr.y1);
        fprint_point(f, fr.x3, fr.y3);
        fprint_point(f, fr.x2, fr.y2);
        fprintf(f, "%s%d", P, c);
    };
    switch (mode) {
    case 0: case 5: case 10: case 11: {
        // psmode 10 steps the hue by component number: with hstart 0.1 and hincr 0.25, component 2
        // gets 0.6. psmode 11 takes the ring angle stored in the fragment.
        double hue = mode == 10 ? c * sv::hincr + sv::hstart : fr.hue;
        auto image = [&](double a, double b, double cc) {
            if (mode == 0)
                write_grey_triangle_image(f, m, n, a, b, cc);
            else if (mode == 5)
                write_pattern_triangle_image(f, m, n, a, b, cc);
            else
                write_colour_triangle_image(f, m, n, a, b, cc, hue);
        };
        // The quad is drawn as two triangles that share corners 1 and 3. The one at corner 0 is
        // pushed last, so S draws it first. An image's first shade belongs to the corner just
        // written, and the other two follow the axes that `triangle` lays toward corners 1 and 3.
        fprint_point(f, fr.x2, fr.y2);
        image(fr.shade2, fr.shade1, fr.shade3);
        fprint_point(f, fr.x0, fr.y0);
        image(fr.shade0, fr.shade1, fr.shade3);
        fprint_point(f, fr.x1, fr.y1);
        fprint_point(f, fr.x3, fr.y3);
        fprintf(f, "S%d", c);
        break;
    }
    case 1: case 2: case 3: case 13:
        outlined();
        break;
    case 4:
        fprintf(f, "%.2f ", (fr.shade0 + fr.shade1 + fr.shade2 + fr.shade3) / 4);
        outlined();
        break;
    case 30:
        sv::par_Npoly = fr.polygon;
        write_texture_image(f, fr.polygon, m, n);
        fprint_point(f, fr.x0, fr.y0);
        fprint_point(f, fr.x1, fr.y1);
        fprint_point(f, fr.x3, fr.y3);
        fprintf(f, "S%d", c);
        break;
    case 100: {
        double ax = fr.x1 - fr.x2, ay = fr.y1 - fr.y2, bx = fr.x3 - fr.x2, by = fr.y3 - fr.y2;
        // Area of the parallelogram at corner 2, from the cross product of its two edges: edges
        // (3, 0) and (0, 2) give 6.
        fprintf(f, "%f ", std::fabs(ax * by - ay * bx));
        fprintf(f, "%.2f ", (fr.shade0 + fr.shade1 + fr.shade2 + fr.shade3) / 4);
        outlined();
        break;
    }
    default:
        return;
    }
    end_line(f, fr.key);
}

void write_patch_fragments(FILE *f)
{
    if (sv::psmode == 5)
        pspattern_command("pass", 1);
    if (ps_transform.quad_counter == 0) {
        complain("No patches to output.");
        return;
    }
    int patches = 0;
    for (int k = 0; k < ps_fragments.count; k++) {
        const PsFragment &fr = ps_fragments.array[k];
        if (fr.kind < 0) {
            write_special_fragment(f, fr);
            continue;
        }
        // Special fragments don't advance this count, so it can be set against quad_counter, which
        // counts quads.
        if (patches % PS_PATCH_PROGRESS == 0)
            print_progress(patches, ps_transform.quad_counter);
        patches++;
        write_patch_line(f, fr);
    }
    print_message("- ");
}

static void write_piece_line(FILE *f, const PsFragment &fr, bool as_read)
{
    double ax = fr.x0, ay = fr.y0, bx = fr.x1, by = fr.y1, cx = fr.x2, cy = fr.y2;
    if (as_read) {
        fprint_point(f, ax, ay);
        fprint_point(f, bx, by);
        fprint_point(f, cx, cy);
        if (ps_curve_kind == 1)
            fprint_point(f, fr.x3, fr.y3);
    } else {
        // The piece is a Bezier curve from the midpoint of a-b to that of b-c, with control points
        // the fraction k of the way from each midpoint to b. Neighbouring pieces meet at a
        // midpoint, both tangent to the shared edge. For k = 0.5 and points (0, 0), (10, 0), (10,
        // 10), the midpoints are (5, 0) and (10, 5), the controls (7.5, 0) and (10, 2.5).
        double k = sv::bezcpp, e = sv::psfudge;
        double m1x = (ax + bx) / 2, m1y = (ay + by) / 2, m2x = (bx + cx) / 2, m2y = (by + cy) / 2;
        double c1x = m1x * (1 - k) + bx * k, c1y = m1y * (1 - k) + by * k;
        double c2x = m2x * (1 - k) + bx * k, c2y = m2y * (1 - k) + by * k;
        // Moves the ends away from their control points, so a positive e makes neighbours overlap;
        // e = 0.1 takes (5, 0) to (4.75, 0) in the example. The controls must already be computed,
        // from the unmoved midpoints.
        m1x += (m1x - c1x) * e, m1y += (m1y - c1y) * e;
        m2x += (m2x - c2x) * e, m2y += (m2y - c2y) * e;
        fprint_point(f, m1x, m1y);
        fprint_point(f, c1x, c1y);
        fprint_point(f, c2x, c2y);
        if (ps_curve_kind == 1)
            fprint_point(f, m2x, m2y);
    }
    fprintf(f, "P%d", fr.kind);
    end_line(f, fr.key);
}

void write_curve_pieces(FILE *f, int count, const PsFragment *array)
{
    int pieces = 0;
    for (int k = 0; k < count; k++) {
        const PsFragment &fr = array[k];
        if (fr.kind < 0) {
            write_special_fragment(f, fr);
            continue;
        }
        if (pieces % PS_PIECE_PROGRESS == 0)
            print_progress(pieces, bead_count);
        pieces++;
        write_piece_line(f, fr, false);
    }
    print_message("- ");
}

// ---------------------------------------------------------------------------
// The old method's readers
// ---------------------------------------------------------------------------

void write_patch_data(FILE *f, FILE *text, int written_psmode)
{
    if (sv::psmode == 5)
        pspattern_command("pass", 1);
    PsFragment fr{};
    int patches = 0;
    // The fields come in the order in which ps_old_write_quad prints them. Reading stops at the
    // first record that doesn't parse.
    while (fscanf(text, "%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf%d", &fr.key, &fr.x0, &fr.y0, &fr.x1, &fr.y1, &fr.x2,
                  &fr.y2, &fr.x3, &fr.y3, &fr.shade0, &fr.shade1, &fr.shade2, &fr.shade3, &fr.kind) == 14) {
        if (fr.kind < 0) {
            write_special_fragment(f, fr);
            continue;
        }
        // The layout depends on the psmode the lines were written under, not the current one: the
        // header may since have turned 30 into 1. An extra field left unread would be taken for
        // the next key and shift all that follows.
        if (written_psmode == 11) {
            double hue = 0;
            if (fscanf(text, "%lf", &hue) != 1)
                break;
            fr.hue = (float)hue;
        } else if (written_psmode == 30) {
            if (fscanf(text, "%d", &fr.polygon) != 1)
                break;
        }
        if (patches % PS_PATCH_PROGRESS == 0)
            print_progress(patches, ps_transform.quad_counter);
        patches++;
        write_patch_line(f, fr);
    }
    if (patches == 0)
        print_message("no patches to output\n");
    print_message("- ");
}

void write_curve_data(FILE *f, FILE *text)
{
    PsFragment fr{};
    int pieces = 0;
    while (fscanf(text, "%lf%lf%lf%lf%lf%lf%lf%lf%lf%d", &fr.key, &fr.x0, &fr.y0, &fr.x1, &fr.y1, &fr.x2, &fr.y2,
                  &fr.x3, &fr.y3, &fr.kind) == 10) {
        if (fr.kind < 0) {
            write_special_fragment(f, fr);
            continue;
        }
        if (pieces % PS_PIECE_PROGRESS == 0)
            print_progress(pieces, bead_count);
        pieces++;
        write_piece_line(f, fr, true);
    }
    print_message("- ");
}

// ---------------------------------------------------------------------------
// `pspattern`
// ---------------------------------------------------------------------------

void pspattern_command(const char *word, int count)
{
    if (count < 1 || !word || !*word) {
        complain("!Needs an argument.");
        return;
    }
    if (match_prefix(word, "set") || sv::psM != pattern_m || sv::psN != pattern_n) {
        pattern_m = sv::psM;
        pattern_n = sv::psN;
        ps_pattern.assign(pattern_m > 0 && pattern_n > 0 ? (size_t)pattern_m * pattern_n : 0, 0);
        ps_message("Input pattern %d by %d:\n", sv::psN, sv::psM);
        complain("!Not implemented yet, filling with zeros.");
    }
    // A pass ends here, with the pattern sized for the coming images but not printed.
    if (match_prefix(word, "pass"))
        return;
    std::string text = "\nPatch Pattern:  \n";
    char cell[32];
    for (int r = 1; r <= sv::psN; r++) {
        snprintf(cell, sizeof cell, "     row %d: ", r);
        text += cell;
        for (int i = 0; i < sv::psM; i++) {
            size_t at = (size_t)(r - 1) * sv::psM + i;
            snprintf(cell, sizeof cell, "%4d", at < ps_pattern.size() ? ps_pattern[at] : 0);
            text += cell;
        }
        text += "\n\n";
    }
    print_message(text.c_str());
}

int pspattern_action(CommandArgs &args)
{
    // Without an argument the empty word makes pspattern_command complain.
    pspattern_command(args.nargs >= 1 ? args.words[1] : "", args.nargs);
    return 1;
}
