// The opening of every PostScript file: the EPS comments, the comments that
// record how the picture was made, and the procedure definitions that the
// data lines of the psmode call.  Also the raw PGM texture of psmode 30,
// kept in memory between exports (one grey byte a pixel, rows from the
// top).
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/common.h"
#include "export/export.h"
#include "export/postscript.h"
#include "export/postscript_upcalls.h"
#include "model/drawing_state.h"
#include "model/files.h"
#include "model/info.h"
#include "model/link.h"
#include "model/native_file.h"

// Writes the comments and then one block of procedures chosen by sv::psmode, which the data lines
// call by name and component number. The header has to come before the data, not just in the
// output: it can change sv::psmode, to 100 for a rendering idea or to 1 when the texture can't be
// read, and the data writers go by the changed value. ps_restore_idea_mode later undoes the first
// change. The texture read here is what write_texture_image cuts its tiles from.
std::vector<unsigned char> ps_texture;
// Both stay 0 until a texture has been read; write_texture_image takes 0 to mean that there is
// none.
int ps_texture_width = 0, ps_texture_height = 0;
// Set while sv::psmode holds 100 in place of the number asked for.
int ps_idea_saved = 0;
int ps_idea_number = 0;

// Sizes a texture may have.
constexpr int PS_TEXTURE_MAX_SIDE = 8192;
// Longest institution text written.
constexpr size_t PS_INSTITUTION_MAX = 102;

// Puts a backslash before the characters that have a meaning inside a PostScript string, so `a(b`
// becomes `a\(b`. Null gives an empty string.
std::string ps_escape(const char *text)
{
    std::string out;
    for (const char *p = text; p && *p; p++) {
        if (*p == '\\' || *p == '(' || *p == ')')
            out += '\\';
        out += *p;
    }
    return out;
}

// Psmode 103 is kept as idea number 3 and comes back as 100 + 3. Clearing the flag makes a second
// call harmless to a psmode chosen in between.
void ps_restore_idea_mode()
{
    if (ps_idea_saved) {
        sv::psmode = 100 + ps_idea_number;
        ps_idea_saved = 0;
    }
}

// A text for a comment line: line breaks become blanks, so that the text
// cannot end the comment.
static std::string one_line(const char *text)
{
    std::string out = text ? text : "";
    for (char &c : out)
        if (c == '\n' || c == '\r')
            c = ' ';
    return out;
}

// The title passes through one_line because a line break in it would end the comment and leave the
// rest to be run as PostScript.
void write_eps_comments(FILE *f, const char *title, int llx, int lly, int urx, int ury)
{
    char date[64];
    utc_date_string(date);
    fprintf(f, "%%!PS-Adobe-2.0 EPSF-2.0\n");
    fprintf(f, "%%%%Title: %s\n", one_line(title).c_str());
    fprintf(f, "%%%%Creator: Quorvane\n");
    fprintf(f, "%%%%CreationDate: %s\n", date);
    fprintf(f, "%%%%BoundingBox: %d %d %d %d\n", llx, lly, urx, ury);
    fprintf(f, "%%%%Pages: 1\n");
    fprintf(f, "%%%%EndComments\n\n");
}

void write_ps_conversion(FILE *f)
{
    const PsTransform &t = ps_transform;
    // The offsets send the point (cx, cy) to (pcx, pcy): with s = 2, cx = 10 and pcx = 300, xoff
    // is 280, and x = 10 lands on 300.
    double xoff = t.pcx - t.cx * t.s, yoff = t.pcy - t.cy * t.s;
    fprintf(f, "\n%% Conversion from Quorvane to PostScript coords:\n");
    fprintf(f, "%%    x_ps = %f * x_qv + (%f)\n", t.s, xoff);
    fprintf(f, "%%    y_ps = %f * y_qv + (%f)\n", t.s, yoff);
    fprintf(f, "\n/psScale %f def\n/psXoff %f def\n/psYoff %f def\n\n", t.s, xoff, yoff);
    // Takes x y and leaves the converted x y: the first half converts y on top of the stack, exch
    // brings x up for the second, and the last exch restores the order. Crossing lines in the data
    // call it.
    fprintf(f, "/toPS {psScale mul psYoff add exch psScale mul psXoff add exch} def\n\n");
}

// Component numbers a block defines procedures for: every component, at
// least 0.
static int defined_components() { return component_count > 0 ? component_count : 1; }

// Defines S, which takes corners 3 and 1 off the stack, then runs `triangle` twice; each run takes
// one image and its own corner from what is left.
static void block_shaded(FILE *f, const char *text)
{
    bool with_text = text && *text;
    fprintf(f, "/S\n{   /yc exch def /xc exch def\n    /yb exch def /xb exch def\n    triangle\n");
    // With text, the triangles leave their graphics state open and PrintText closes it with
    // grestore. The matrix sends (x, y) to (1 - y, 1 - x), which turns the second triangle's axes
    // into those of the first for a parallelogram, so the two clipped halves show one continuous
    // text.
    if (with_text)
        fprintf(f, "    PrintText\n    triangle\n     [0 -1 -1 0 1 1 ] concat PrintText\n");
    else
        fprintf(f, "    triangle\n");
    fprintf(f, "} def\n\n/triangle\n{   /H exch def /y exch def /x exch def\n");
    // Maps the unit triangle onto the patch: (0, 0) goes to the triangle's own corner, (1, 0) to b
    // and (0, 1) to c. The image's columns therefore run toward b and its rows toward c, as in
    // pixel_value.
    fprintf(f, "    gsave [ xb x sub yb y sub xc x sub yc y sub x y ] concat\n");
    fprintf(f, "    newpath 0 0 moveto 1 0 lineto 0 1 lineto closepath clip\n");
    // Psmodes 0 and 5 send one byte a pixel, 10 and 11 send three; the operator must agree with
    // the image writers.
    if (sv::psmode == 0 || sv::psmode == 5)
        fprintf(f, "    m n 8 [ m 0 0 n 0 0 ] H image ");
    else
        fprintf(f, "    m n 8 [ m 0 0 n 0 0 ] H false 3 colorimage ");
    if (!with_text) {
        fprintf(f, "grestore\n} def\n\n");
    } else {
        fprintf(f, "\n} def\n\n/Helvetica findfont [.4 0 0 .7 .1 .15] makefont setfont\n\n");
        fprintf(f, "/PrintText\n{0 0 moveto (%s) show grestore} def\n\n", ps_escape(text).c_str());
    }
    fprintf(f, "\n\n/m %d def\n/n %d def\n\n\n\n", sv::psM, sv::psN);
    for (int c = 0; c < defined_components(); c++)
        fprintf(f, "/S%d {S} def\n", c);
    fprintf(f, "\n\n");
}

static void convenience_comment(FILE *f)
{
    fprintf(f, "%% The following are provided for convenience if you want to      \n%% customize the appearance of different components.\n\n");
}

// Defines the patch procedure for quads given by their corners alone. Corners are taken off in
// reverse, d first, and b is joined to d because the data gives the quad's corners as 0, 1, 3, 2.
static void block_outlined(FILE *f)
{
    int mode = sv::psmode;
    const char *P = ps_options.patch_name.c_str();
    fprintf(f, "\n\n/%s {\n    0 setlinewidth\n", P);
    fprintf(f, "    /yd exch def   /xd exch def\n    /yc exch def   /xc exch def\n");
    fprintf(f, "    /yb exch def   /xb exch def\n    /ya exch def   /xa exch def\n");
    // The grey level lies below the eight coordinates, so setgray finds it only once they have
    // been taken off. Psmode 13 sets none here, since its component procedures set a colour first.
    if (mode == 4)
        fprintf(f, "    setgray\n");
    else if (mode == 2)
        fprintf(f, "    0 setgray\n");
    else if (mode != 13)
        fprintf(f, "    1 setgray\n");
    fprintf(f, "    newpath\n");
    // Draws a smaller quad toward the centre: with hollow 0.5, corner 10 and centre 4 it gets 7.
    // Its path runs a, c, d, b, against the outer a, b, d, c, so `fill` with its nonzero winding
    // rule leaves the inner quad empty. It needs the hollow and ohollow that the header defines
    // beforehand.
    if (sv::pshollow != 0) {
        fprintf(f, "    /xcen xa xb xc xd add add add .25 mul def\n");
        fprintf(f, "    /ycen ya yb yc yd add add add .25 mul def\n");
        for (const char *axis : {"x", "y"})
            for (const char *corner : {"a", "b", "c", "d"})
                fprintf(f, "    /%s%s%s %s%s hollow mul %scen ohollow mul add def\n", axis, axis, corner, axis, corner,
                        axis);
        fprintf(f, "    xxa yya moveto\n    xxc yyc lineto\n    xxd yyd lineto\n    xxb yyb lineto\n    closepath\n");
    }
    fprintf(f, "    xa ya moveto\n    xb yb lineto\n    xd yd lineto\n    xc yc lineto\n    closepath\n    fill\n");
    // A negative line width means no outline.
    if (sv::pslinewidth >= 0) {
        fprintf(f, mode == 2 ? "    1 setgray\n" : "    0 setgray\n");
        fprintf(f, "    newpath\n    %f setlinewidth\n", sv::pslinewidth);
        // Rounds the outline: the curves run from edge midpoint to edge midpoint with both control
        // points on the corner between. The fill above keeps its straight edges.
        if (mode == 3 || mode == 13) {
            fprintf(f, "    /xf {xa xb  add 2 div} def\n    /yf {ya yb  add 2 div} def\n");
            fprintf(f, "    /xg {xb xd  add 2 div} def\n    /yg {yb yd  add 2 div} def\n");
            fprintf(f, "    /xh {xc xd  add 2 div} def\n    /yh {yc yd  add 2 div} def\n");
            fprintf(f, "    /xe {xa xc  add 2 div} def\n    /ye {ya yc  add 2 div} def\n");
            fprintf(f, "    xf yf moveto\n    xb yb xb yb xg yg curveto\n    xd yd xd yd xh yh curveto\n");
            fprintf(f, "    xc yc xc yc xe ye curveto\n    xa ya xa ya xf yf curveto \n");
        } else {
            fprintf(f, "    xa ya moveto\n    xb yb lineto\n    xd yd lineto\n    xc yc lineto\n    closepath\n");
        }
        fprintf(f, "    stroke\n");
    }
    fprintf(f, "     } def\n\n");
    convenience_comment(f);
    for (int c = 0; c < defined_components(); c++) {
        if (mode == 13) {
            const Component &k = component_table[c < component_count ? c : 0];
            double r = c < component_count ? k.red : 0, g = c < component_count ? k.green : 0,
                   b = c < component_count ? k.blue : 0;
            fprintf(f, "/%s%d {%.3f %.3f %.3f setrgbcolor %s} def\n", P, c, r, g, b, P);
        } else {
            fprintf(f, "/%s%d {%s} def\n", P, c, P);
        }
    }
    fprintf(f, "\n\n");
}

// The idea file copied before this block has to supply the procedure with the patch name, as the
// definitions here just pass each component on to it.
static void block_idea(FILE *f)
{
    const char *P = ps_options.patch_name.c_str();
    convenience_comment(f);
    for (int c = 0; c < defined_components(); c++)
        fprintf(f, "/%s%d {%s} def\n", P, c, P);
    fprintf(f, "\n\n");
}

static void block_texture(FILE *f)
{
    fprintf(f, "/S\n{   /yc exch def /xc exch def\n    /yb exch def /xb exch def\n    /ya exch def /xa exch def\n");
    fprintf(f, "    quad\n} def\n/quad\n{   /H exch def\n");
    // The three corners define a parallelogram, and the unit square with the image is mapped onto
    // it; the fourth corner follows from the others.
    fprintf(f, "    gsave [ xb xa sub yb ya sub         xc xa sub yc ya sub xa ya ] concat\n");
    fprintf(f, "    newpath 0 0 moveto 1 0 lineto           1 1 lineto 0 1 lineto closepath clip\n");
    fprintf(f, "    m n 8 [ m 0 0 n 0 0 ] H image grestore\n} def\n");
    fprintf(f, "\n\n/m %d def\n/n %d def\n\n\n\n", sv::psM, sv::psN);
    for (int c = 0; c < component_count; c++)
        fprintf(f, "/S%d {S} def\n", c);
    fprintf(f, "\n\n");
}

static void component_colour(int c, double *r, double *g, double *b)
{
    *r = component_table[c].red, *g = component_table[c].green, *b = component_table[c].blue;
}

// Sets the line widths and colours around the copied stringto.ps. `thick` is a procedure, so it is
// worked out anew from whatever `thin` holds when it is used.
static void block_strings(FILE *f)
{
    int mode = sv::psmode;
    double s = ps_transform.s;
    copy_file_to_stream(resource_subdir, "ps/stringto.ps", f);
    fprintf(f, "/thin %f def\n/thick {thin %f mul} def\n", s * sv::cyl_rad * 0.5, sv::pserase);
    if (!per_component_radius) {
        for (int c = 0; c < component_count; c++)
            fprintf(f, "/P%d {thinC%d stringto} def\n", c, c);
    } else {
        double rmin = 1e300, rmax = -1e300;
        for (int c = 0; c < component_count; c++) {
            rmin = std::min(rmin, component_table[c].radius);
            rmax = std::max(rmax, component_table[c].radius);
        }
        // Replaces the thick defined above with a factor that runs from psterase at the smallest
        // radius to pserase at the largest. With thin widths 1 and 2, psterase 5 and pserase 3,
        // thick becomes 5 * 1 = 5 and 3 * 2 = 6. Equal radii are left out, as they would divide by
        // zero.
        if (sv::psterase >= 0 && component_count > 0 && rmin != rmax)
            fprintf(f, "/thick {thin %f sub %f mul %f add thin mul} def\n", rmin * s * 0.5,
                    (sv::pserase - sv::psterase) / ((rmax - rmin) * s * 0.5), sv::psterase);
        // Each component sets its own thin before stringto runs, and thick follows from it.
        for (int c = 0; c < component_count; c++)
            fprintf(f, "/P%d {\n  /thin %f def\n  thinC%d stringto} def\n", c, s * component_table[c].radius * 0.5, c);
    }
    fprintf(f, "\n\n");
    // Psmodes 41 and 45 pair a black thickC with white or component-coloured thin lines; 40 and 44
    // pair a white one with black or component-coloured lines.
    fprintf(f, (mode == 41 || mode == 45) ? "/thickC {0 0 0 setrgbcolor} def\n\n\n"
                                          : "/thickC {1 1 1 setrgbcolor} def\n\n\n");
    for (int c = 0; c < component_count; c++) {
        double r = 0, g = 0, b = 0;
        if (mode == 41)
            r = g = b = 1;
        else if (mode == 44 || mode == 45)
            component_colour(c, &r, &g, &b);
        fprintf(f, "/thinC%d {/thinC {%f %f %f setrgbcolor} def} def\n", c, r, g, b);
    }
    fprintf(f, "\n\n");
}

static void block_strings2(FILE *f)
{
    copy_file_to_stream(resource_subdir, "ps/stringto2.ps", f);
    // Unlike in block_strings, thick is computed once, here, so a later change of thin would not
    // reach it.
    fprintf(f, "/thin %f def\n/thick thin %f mul def\n", ps_transform.s * sv::cyl_rad * 0.5, sv::pserase);
    for (int c = 0; c < component_count; c++)
        fprintf(f, "/P%d {P} def\n", c);
    fprintf(f, "\n\n");
    if (sv::psmode == 43)
        fprintf(f, "\n\n/cthick 0 def\n/cthin  1 def\n\n");
}

void write_postscript_header(const char *name, const char *option, const char *text, FILE *f, int llx, int lly,
                             int urx, int ury)
{
    const char *slash = strrchr(name, '/');
    write_eps_comments(f, slash ? slash + 1 : name, llx, lly, urx, ury);
    fprintf(f, "%% Filename: %s\n", one_line(name).c_str());
    const char *institution = getenv("QUORVANE_INSTITUTION");
    // The text is cut to length before its line breaks become blanks; an unset variable gives the
    // fixed text.
    std::string place = one_line(institution ? std::string(institution).substr(0, PS_INSTITUTION_MAX).c_str()
                                             : "unknown location");
    fprintf(f, "%% Generated on %s at the\n%% %s.\n%% Quorvane %.4f (build %d%s).\n\n", host_name, place.c_str(),
            postscript_upcalls.version_number, postscript_upcalls.build_number, build_tag);
    if (link_name && *link_name)
        fprintf(f, "%% %s\n", one_line(link_name).c_str());
    fprintf(f, "%% psmode = %d\n", sv::psmode);
    fprintf(f, "%% ncurve = %d; nsegments = %d\n", sv::ncurve, sv::nsegments);
    if (option && *option && match_prefix(option, "broken"))
        fprintf(f, "%% broff = %f\n", sv::broff);
    if (sv::vcn != 0)
        fprintf(f, "%% vcyl-n = %d, vcyl-phi = %f, vcyl-A = %f\n", sv::vcn, sv::vcphi, sv::vcA);
    fprintf(f, "%% cyl-rad = %f\n\n", sv::cyl_rad);
    double cofm_x = 0, cofm_y = 0, link_radius = 0;
    // Prints its lines as comments and also fills in the centre and radius, which are defined as
    // QV_ values further down, so it has to run first.
    information(f, "%", false, &cofm_x, &cofm_y, &link_radius);
    fprintf(f, "\n%% number of components is %d\n", component_count);
    if (sv::itw && component_count <= 19) {
        for (int c = 0; c < component_count; c++)
            fprintf(f, "%% Component: %d  twist is  %f\n", c, component_table[c].twist);
    } else {
        fprintf(f, "%% twisting angle is %f\n", sv::twist);
    }
    if (sv::psmode == 10)
        fprintf(f, "\n%% hstart = %f, hincr = %f, saturation = %f\n", sv::hstart, sv::hincr, sv::saturation);
    if (sv::iteration != 0)
        fprintf(f, "\n%% Iteration count = %d.\n", sv::iteration);
    if (sv::pszinfo)
        fprintf(f, "\n%% Begin mergeinclude\n\n");
    fprintf(f, "%% Begin definitions\n\n");
    fprintf(f, "%% Page size: %s  %.0f x %.0f (in PostScript points)\n\n", ps_options.page_name.c_str(),
            ps_options.page_width, ps_options.page_height);
    // Psmode 105 copies ps/idea5 and goes on as 100. Both the switch below and write_patch_line
    // know just 100, so the number is kept for ps_restore_idea_mode.
    if (sv::psmode >= 100) {
        ps_idea_number = sv::psmode - 100;
        char idea[64];
        snprintf(idea, sizeof idea, "ps%cidea%d", '/', ps_idea_number);
        copy_file_to_stream(resource_subdir, idea, f);
        ps_message("\nUsing alternate rendering idea #%d.\n", ps_idea_number);
        sv::psmode = 100;
        ps_idea_saved = 1;
    }
    if (sv::pshollow != 0)
        fprintf(f, "\n\n/hollow %f def /ohollow 1 hollow sub def\n", sv::pshollow);
    fprintf(f, "\n/QV_xcofm %f def /QV_ycofm %f def /QV_linkrad %f def\n\n", cofm_x, cofm_y, link_radius);
    switch (sv::psmode) {
    case 0: case 5: case 10: case 11:
        block_shaded(f, text);
        break;
    case 1: case 2: case 3: case 4: case 13:
        block_outlined(f);
        break;
    case 100:
        block_idea(f);
        break;
    case 30:
        if (read_ps_texture()) {
            block_texture(f);
        } else {
            // The change has to persist, because the data lines must then call the outlined
            // procedures instead of S.
            sv::psmode = 1;
            block_outlined(f);
        }
        break;
    case 40: case 41: case 44: case 45:
        block_strings(f);
        break;
    case 42: case 43:
        block_strings2(f);
        break;
    default:
        complain("!Unknown psmode.");
        break;
    }
}

// ---------------------------------------------------------------------------
// The psmode-30 texture
// ---------------------------------------------------------------------------

// The next line that is neither empty nor a '#' comment; false at the end.
static bool next_content_line(FILE *in, char *line, int size)
{
    while (fgets(line, size, in)) {
        if (line[0] != '\n' && line[0] != '#' && line[0] != '\r')
            return true;
    }
    return false;
}

// Returns 1 on success and 0 after a complaint. The pixels are read into a local vector and
// swapped in at the end, so a failed read leaves the previous texture and its size as they were.
int read_ps_texture()
{
    const char *name = ps_options.texture.c_str();
    FILE *in = nullptr;
    if (!open_file_searched(name, "r", &in)) {
        complain("!Can't open texture file.");
        return 0;
    }
    char line[300];
    auto refuse = [&]() {
        complain_s("!File `%s' not a raw PGM file.", name);
        fclose(in);
        return 0;
    };
    if (!fgets(line, 30, in) || strncmp(line, "P5", 2) != 0)
        return refuse();
    int width = 0, height = 0;
    if (!next_content_line(in, line, sizeof line) || sscanf(line, "%d %d", &width, &height) != 2)
        return refuse();
    // The limit also keeps width * height within an int: 8192 * 8192 is 67108864.
    if (width < 1 || width > PS_TEXTURE_MAX_SIDE || height < 1 || height > PS_TEXTURE_MAX_SIDE)
        return refuse();
    // Consumes the line with the greatest grey value, so that fread starts at the first pixel.
    // Nothing more may be skipped after it, since a pixel byte can look like a line break or a
    // '#'.
    if (!next_content_line(in, line, sizeof line))
        return refuse();
    ps_message("Reading PGM file %d rows by %d cols (%d pixels).\n", height, width, width * height);
    std::vector<unsigned char> bytes((size_t)width * height);
    // A file shorter than its stated size is refused; bytes after the last pixel are ignored.
    if (fread(bytes.data(), 1, bytes.size(), in) != bytes.size())
        return refuse();
    fclose(in);
    ps_texture.swap(bytes);
    ps_texture_width = width;
    ps_texture_height = height;
    return 1;
}
