// `psoption`: the PostScript export's options that are not settings
// variables (page size, bounding-box mode, title, number format, font,
// extension, phantom extent, texture, patch name, clip and frame paths,
// background, tangle holders), the page-size list read from
// "psout_pagesizes.txt", and the writers of the optional sections that
// `psout` places around its data.  Paths, radii and widths are kept in
// world units; the file converts them with toPS and psScale.
#include <cctype>
#include <cmath>
#include <cstring>

#include "common/common.h"
#include "construct/construct.h"
#include "export/export.h"
#include "export/postscript.h"
#include "extras/extras.h"
#include "model/colour.h"
#include "model/extents.h"
#include "model/link.h"

// Keeps the export's options in three globals that `psoption` changes and the writers read back
// while a file is produced. A command goes from psoption_run to one branch or helper, which checks
// its words and stores the result; nothing is drawn at that point. The section writers later turn
// the stored values into PostScript that relies on toPS and psScale being defined earlier in the
// output. psoption_defaults has to run before the first command or export, because it fills the
// number format, the page size and the tangle holder lists.
PsOptions ps_options;
std::vector<PsPageSize> ps_page_sizes;
TholderStyles tholder_styles;

// Longest line of the page-size file.
constexpr int PS_PAGESIZE_LINE = 102;
// Longest number format word, exclusive.
constexpr size_t PS_FORMAT_MAX = 9;
// Times `fancy` shows its note.
constexpr int PS_FANCY_NOTES = 3;

// Counts over the whole run: psoption_defaults does not reset it, so the note stays quiet after
// its third showing even when the options are restored.
static int fancy_notes_shown = 0;
// Tells the first psoption_defaults call from later ones. The first reads the page-size file and
// leaves the phantom text alone; later ones clear the phantom with a message.
static bool page_sizes_read = false;

// ---------------------------------------------------------------------------
// Points and formats
// ---------------------------------------------------------------------------

bool ps_number_format_valid(const char *word)
{
    size_t n = strlen(word);
    if (n >= PS_FORMAT_MAX || n < 2 || word[0] != '%')
        return false;
    size_t i = 1;
    while (i < n && strchr("-+ #0", word[i]))
        i++;
    while (i < n && isdigit((unsigned char)word[i]))
        i++;
    if (i < n && word[i] == '.') {
        i++;
        while (i < n && isdigit((unsigned char)word[i]))
            i++;
    }
    return i == n - 1 && strchr("feEgG", word[i]) != nullptr;
}

// Formats a pair with number_format, which holds the checked word twice with a space after each:
// (1.5, 2) under "%.2f %.2f " gives "1.50 2.00 ". The trailing space lets the caller append the
// next token directly.
std::string ps_point(double x, double y)
{
    // snprintf bounds the result at 127 characters, so a very wide field or a huge number is cut
    // instead of overrunning the buffer.
    char text[128];
    // The format was checked to hold exactly one real conversion.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    snprintf(text, sizeof text, ps_options.number_format.c_str(), x, y);
#pragma GCC diagnostic pop
    return text;
}

void fprint_point(FILE *f, double x, double y) { fputs(ps_point(x, y).c_str(), f); }

// Returns 1 when all four numbers parse. On failure some outputs may already be overwritten, so a
// caller must not use them; write_postscript_old then measures the extent by drawing.
int ps_read_phantom(double *xmin, double *ymin, double *xmax, double *ymax)
{
    return sscanf(ps_options.phantom.c_str(), "%lf %lf %lf %lf", xmin, ymin, xmax, ymax) == 4;
}

// ---------------------------------------------------------------------------
// Page sizes
// ---------------------------------------------------------------------------

double parse_dimension(const char *text)
{
    size_t n = strlen(text);
    if (n == 0)
        return 0;
    if (!isalpha((unsigned char)text[n - 1]))
        return atof(text);
    // A two-letter unit needs at least one character before it. This also keeps text + n - 2 from
    // pointing before the string when the word is a single letter.
    if (n < 3) {
        complain("!Error in parsing dimension.");
        return 0;
    }
    const char *unit = text + n - 2;
    double factor;
    if (strcasecmp(unit, "mm") == 0)
        factor = 2.834645669291339;
    else if (strcasecmp(unit, "in") == 0)
        factor = 72;
    else if (strcasecmp(unit, "cm") == 0)
        factor = 28.346456692913385;
    else if (strcasecmp(unit, "ft") == 0)
        factor = 864;
    else {
        complain("!Unrecognized unit, choose from (mm in cm ft).");
        return 0;
    }
    return atof(std::string(text, n - 2).c_str()) * factor;
}

// Stores the page and derives the centred square bounding box, which leaves 36 points on each side
// of the shorter dimension. For 612 x 792, h = min(540, 720) / 2 = 270, so the square runs from
// (36, 126) to (576, 666). A zero dimension is refused before anything is stored, leaving the
// earlier size in force.
void set_page_size(double width, double height)
{
    if (width == 0 || height == 0) {
        complain("!neither width nor height may be zero");
        return;
    }
    PsOptions &o = ps_options;
    o.page_width = width;
    o.page_height = height;
    double h = std::min(width - 72, height - 72) / 2;
    o.square_llx = round_to_int(width / 2 - h);
    o.square_lly = round_to_int(height / 2 - h);
    o.square_urx = round_to_int(width / 2 + h);
    o.square_ury = round_to_int(height / 2 + h);
    if (sv::Debug)
        printf("PostScript pagesize %.1f x %.1f,\nsquare bbox set to %d %d %d %d.\n", width, height, o.square_llx,
               o.square_lly, o.square_urx, o.square_ury);
}

// Appends without looking for an equal name. Both lookups by position and by prefix depend on list
// order: the first entry is the default page, and the first match wins in pagesize_option.
void add_page_size(const char *name, const char *width_text, const char *height_text)
{
    PsPageSize p{name, width_text, height_text, parse_dimension(width_text), parse_dimension(height_text)};
    if (sv::Debug)
        printf("Adding pagesize `%s' of dimensions %s x %s (%.1f PSpt x %.1f PSpt).\n", name, width_text, height_text,
               p.width, p.height);
    ps_page_sizes.push_back(p);
}

// Reads lines of name, width and height; lines starting with a percent sign and lines with fewer
// than three words are skipped. A missing file leaves the list empty, which makes
// psoption_defaults fall back to its built-in letter page.
static void read_page_sizes()
{
    std::string path = std::string(resource_subdir ? resource_subdir : ".") + "/psout_pagesizes.txt";
    FILE *in = resource_subdir ? fopen(path.c_str(), "r") : nullptr;
    if (!in) {
        if (sv::Debug)
            fprintf(stderr, "can't open file `%s'\n", path.c_str());
        return;
    }
    // fgets stores at most 101 characters here, matching the %101s limits below, so no word can
    // overflow its buffer. A longer line is read in pieces, and each piece is parsed as a line of
    // its own.
    char line[PS_PAGESIZE_LINE];
    while (fgets(line, sizeof line, in)) {
        if (line[0] == '%')
            continue;
        char name[PS_PAGESIZE_LINE], w[PS_PAGESIZE_LINE], h[PS_PAGESIZE_LINE];
        if (sscanf(line, "%101s %101s %101s", name, w, h) == 3)
            add_page_size(name, w, h);
    }
    fclose(in);
}

// With no further word it reports the page, with one it looks up a name, with two it takes a width
// and a height. The units may differ between the two, as in "8.5in 297mm".
static void pagesize_option(CommandArgs &args)
{
    int extra = args.nargs - 1;
    PsOptions &o = ps_options;
    if (extra == 0) {
        ps_message("PostScript pagesize %s %.1f x %.1f PostScript points, square bbox set to %d %d %d %d.\n",
                   o.page_name.c_str(), o.page_width, o.page_height, o.square_llx, o.square_lly, o.square_urx,
                   o.square_ury);
    } else if (extra == 1) {
        const char *word = args.words[2];
        for (const PsPageSize &p : ps_page_sizes)
            if (match_prefix_ci(word, p.name.c_str())) {
                ps_message("PostScript pagesize set to `%s' (%s X %s, %.1f X %.1f PostScript points).\n",
                           p.name.c_str(), p.width_text.c_str(), p.height_text.c_str(), p.width, p.height);
                set_page_size(p.width, p.height);
                o.page_name = p.name;
                return;
            }
        std::string text = "!unknown option `" + std::string(word) + "', choose from (";
        for (size_t i = 0; i < ps_page_sizes.size(); i++)
            text += (i ? " " : "") + ps_page_sizes[i].name;
        text += ").";
        complain(text.c_str());
    } else if (extra == 2) {
        double w = parse_dimension(args.words[2]), h = parse_dimension(args.words[3]);
        // The zero size is still passed on so that set_page_size prints its complaint, but
        // returning here keeps the page name from changing to "custom" while the old size remains.
        if (w == 0 || h == 0) {
            set_page_size(w, h);
            return;
        }
        set_page_size(w, h);
        o.page_name = "custom";
    } else {
        complain("!wrong number of parameters");
    }
}

// ---------------------------------------------------------------------------
// Clip paths and the frame
// ---------------------------------------------------------------------------

static bool colour_of_words(CommandArgs &args, int first, PsColour *out)
{
    int given = args.nargs - first + 1;
    if (given == 1) {
        double rgb[3] = {-1, -1, -1};
        // The -1 values lie outside the range of a colour. If they are still there after the call,
        // the word was not recognised.
        int R = -1, G, B;
        parse_colour_to_ints_and_doubles(args.words[first], &R, &G, &B, &rgb[0], &rgb[1], &rgb[2]);
        if (R < 0 || rgb[0] < 0)
            return false;
        *out = {rgb[0], rgb[1], rgb[2]};
        return true;
    }
    if (given == 3 && is_number_kind(args.kinds[first - 1]) && is_number_kind(args.kinds[first]) &&
        is_number_kind(args.kinds[first + 1])) {
        *out = {args.reals[first - 1], args.reals[first], args.reals[first + 1]};
        return true;
    }
    return false;
}

// Serves clip, eoclip and frame, which differ in the slot of ps_options.clips they fill. The shape
// words build a new PsClipPath in that slot, whereas linewidth and colour edit the frame's slot
// whichever command was given, since a clip path has no stroke to style.
static void path_option(CommandArgs &args)
{
    const char *which = args.words[1];
    int kind = match_prefix(which, "clip") ? PS_CLIP : match_prefix(which, "eoclip") ? PS_EOCLIP : PS_FRAME;
    PsClipPath &p = ps_options.clips[kind];
    const char *w = args.nargs >= 2 ? args.words[2] : "";
    // Takes a word position counted from 1 and gives its number, or the fallback when the word is
    // absent or not numeric.
    auto number = [&](int word, double fallback) {
        return args.nargs >= word && is_number_kind(args.kinds[word - 1]) ? args.reals[word - 1] : fallback;
    };
    if (strcmp(w, "circle") == 0) {
        double largest = 0;
        get_radial_range(&largest, nullptr);
        // Scale first, then offset, both in world units: with a largest radius of 10, "circle 1.1
        // 0.5" gives 10 * 1.1 + 0.5 = 11.5. The circle is fixed now and does not follow later
        // changes of the knot.
        double radius = largest * number(3, 1.0) + number(4, 0.0);
        p = PsClipPath{};
        p.type = 3;
        p.radius = radius;
        // A circle needs no points, but ps_write_clip_path returns early when paths is empty, so
        // one empty entry stands for it.
        p.paths.resize(1);
        p.colours.assign(1, {0, 0, 0});
        p.widths.assign(1, 1.0);
    } else if (strcmp(w, "path") == 0 || strcmp(w, "plpath") == 0) {
        if (component_count < 1 || bead_count <= 2) {
            complain("!current knot not suitable");
            return;
        }
        p = PsClipPath{};
        p.type = 2;
        for (int c = 0; c < component_count; c++) {
            const Component &k = component_table[c];
            // The bead positions are copied, so the path keeps the shape the knot had at this
            // command. Another knot can then be loaded and exported inside it.
            std::vector<Vector> points;
            for (int b = k.first; b <= k.last; b++)
                points.push_back(bead_positions[b]);
            p.paths.push_back(points);
            // A frame takes the colour and tube radius of its component as stroke colour and
            // width. Clip paths get placeholder values, because their writer does not read colours
            // or widths.
            p.colours.push_back(kind == PS_FRAME ? PsColour{k.red, k.green, k.blue} : PsColour{0, 0, 0});
            p.widths.push_back(kind == PS_FRAME ? (per_component_radius ? k.radius : sv::cyl_rad) : 1.0);
        }
    } else if (strcmp(w, "sphere") == 0) {
        p = PsClipPath{};
        p.type = 3;
        p.radius = utility_sphere.radius;
        p.paths.resize(1);
        p.colours.assign(1, {0, 0, 0});
        p.widths.assign(1, 1.0);
    } else if (strcmp(w, "off") == 0) {
        // The shape stays stored; ps_write_clip_path tests type before anything else and writes
        // nothing for 0.
        p.type = 0;
    } else if (strcmp(w, "linewidth") == 0) {
        double width = number(3, 1.0);
        for (double &x : ps_options.clips[PS_FRAME].widths)
            x = width;
    } else if (strcmp(w, "colour") == 0 || strcmp(w, "color") == 0) {
        PsColour colour;
        if (!colour_of_words(args, 3, &colour)) {
            complain("!badly formed colour, use either a colour name or a RGB triple");
            return;
        }
        for (PsColour &x : ps_options.clips[PS_FRAME].colours)
            x = colour;
    } else {
        complain_s("!unknown option `%s', use one of: circle path plpath sphere colour linewidth", w);
    }
}

// Adds one closed outline to the current path and leaves newpath and the painting or clipping
// operator to the caller. Type 3 is a circle about the world origin; any other type joins the
// stored points, dropping z.
static void write_one_path(FILE *f, const PsClipPath &p, size_t i)
{
    if (p.type == 3) {
        fprintf(f, "0 0 toPS %f psScale mul 0 360 arc\n", p.radius);
        return;
    }
    const std::vector<Vector> &points = p.paths[i];
    for (size_t k = 0; k < points.size(); k++)
        fprintf(f, "%f %f toPS %s", points[k].x, points[k].y, k == 0 ? "moveto\n" : "lineto\n");
    fprintf(f, "closepath\n");
}

// Writes the stored outline of one kind, or nothing when it is off or empty. A clip is not
// enclosed in gsave and grestore here, so it stays in force for what follows until the surrounding
// graphics state is restored.
void ps_write_clip_path(FILE *f, int kind)
{
    const PsClipPath &p = ps_options.clips[kind];
    if (p.type == 0 || p.paths.empty())
        return;
    if (kind == PS_FRAME) {
        fprintf(f, "\n\n%% frame begin\n\ngsave\n\n");
        // Each frame path gets its own newpath and stroke, since a PostScript stroke applies one
        // width and one colour to the whole current path.
        for (size_t i = 0; i < p.paths.size(); i++) {
            PsColour c = i < p.colours.size() ? p.colours[i] : PsColour{0, 0, 0};
            double w = i < p.widths.size() ? p.widths[i] : 1.0;
            fprintf(f, "%f psScale mul setlinewidth %f %f %f setrgbcolor\n\nnewpath\n", w, c.r, c.g, c.b);
            write_one_path(f, p, i);
            fprintf(f, "\nstroke\n\n");
        }
        fprintf(f, "grestore\n\n%% frame end\n\n");
        return;
    }
    const char *name = kind == PS_CLIP ? "clip" : "eoclip";
    fprintf(f, "\n\n%% %s begin\n\n", name);
    fprintf(f, "\nnewpath\n\n");
    // The outlines go into one path before the operator is applied, so that they define a single
    // region together. Clipping after each outline would leave just their intersection.
    for (size_t i = 0; i < p.paths.size(); i++)
        write_one_path(f, p, i);
    fprintf(f, "\n%s\n\n%% %s end\n\n", name, name);
}

// ---------------------------------------------------------------------------
// Background
// ---------------------------------------------------------------------------

static void print_draw_flags()
{
    int d = ps_options.draw_flags;
    std::string text = "drawing: ";
    if (d & PS_DRAW_BBOX)
        text += "bbox ";
    if (d & PS_DRAW_CIRCLE)
        text += "circle ";
    if (d & PS_DRAW_FILL)
        text += "fill ";
    if (d & PS_DRAW_EOFILL)
        text += "eofill ";
    if (d & PS_DRAW_KNOT)
        text += "knot ";
    text += "\n";
    print_message(text.c_str());
}

// Sets background colours, the circle's size or the drawing flags. Colour words choose a target
// first and share the parsing below; "circle size" and "draw" leave target null and so skip it.
static void fancy_option(CommandArgs &args)
{
    const char *w = args.nargs >= 2 ? args.words[2] : "";
    PsOptions &o = ps_options;
    PsColour *target = nullptr;
    if (strcmp(w, "fill") == 0)
        target = &o.fill;
    else if (strcmp(w, "eofill") == 0)
        target = &o.eofill;
    else if (strcmp(w, "bbox") == 0)
        target = &o.bbox;
    else if (strcmp(w, "obbox") == 0)
        target = &o.obbox;
    else if (strcmp(w, "circle") == 0) {
        if (args.nargs >= 3 && match_prefix(args.words[3], "size")) {
            // Word 4 is the factor and word 5 the offset; a value not given keeps its present
            // setting.
            o.circle_factor = args.nargs >= 4 ? args.reals[3] : o.circle_factor;
            o.circle_offset = args.nargs >= 5 ? args.reals[4] : o.circle_offset;
            ps_message("circle radius = %f * link_radius + %f\n", o.circle_factor, o.circle_offset);
        } else {
            target = &o.circle;
        }
    } else if (strcmp(w, "draw") == 0) {
        if (args.nargs >= 3)
            o.draw_flags = round_to_int(args.reals[2]);
        print_draw_flags();
    }
    if (target && args.nargs >= 3) {
        PsColour colour;
        bool ok;
        // Fewer than three words after the target means a colour name, and a name that does not
        // parse leaves the old colour.
        if (args.nargs < 5) {
            double rgb[3] = {-1, -1, -1};
            int R = -1, G, B;
            parse_colour_to_ints_and_doubles(args.words[3], &R, &G, &B, &rgb[0], &rgb[1], &rgb[2]);
            ok = R >= 0 && rgb[0] >= 0;
            colour = {rgb[0], rgb[1], rgb[2]};
        } else {
            // Numbers are taken without a range check. A negative red is meaningful for bbox and
            // obbox: write_background then leaves out that fill or outline, so "fancy bbox -1 0 0"
            // removes the page colour.
            ok = true;
            colour = {args.reals[2], args.reals[3], args.reals[4]};
        }
        if (ok) {
            *target = colour;
            if (sv::verbose)
                ps_message("%s colour set to (%f, %f, %f)\n", w, colour.r, colour.g, colour.b);
        }
    }
    if (fancy_notes_shown < PS_FANCY_NOTES) {
        fancy_notes_shown++;
        print_message("  *** Note: this psoption is experimental, usage may change without notice\n");
    }
}

// Writes the layers from back to front: box fill, box outline, circle, then the filled knot
// projection. PostScript paint is opaque, so changing this order would let a later layer hide an
// earlier one.
void write_background(FILE *f)
{
    const PsOptions &o = ps_options;
    int d = o.draw_flags;
    if (sv::pszinfo)
        fprintf(f, "\n%% Begin mergeinclude\n\n");
    fprintf(f, "\n\n%% Begin background\n\n");
    if (d & PS_DRAW_BBOX) {
        // Holds three corners; the fill and the outline below each append the fourth corner,
        // closepath and their own operator.
        const char *path = "newpath\nbbox_llx bbox_lly moveto\nbbox_urx bbox_lly lineto\nbbox_urx bbox_ury lineto\n";
        if (o.bbox.r >= 0) {
            fprintf(f, "\ngsave 0 setlinewidth %f %f %f setrgbcolor\n", o.bbox.r, o.bbox.g, o.bbox.b);
            fprintf(f, "%s", path);
            fprintf(f, "bbox_llx bbox_ury lineto\nclosepath\nfill\ngrestore\n\n");
        }
        if (o.obbox.r >= 0) {
            fprintf(f, "\ngsave %f setlinewidth %f %f %f setrgbcolor\n", o.bbox_width, o.obbox.r, o.obbox.g,
                    o.obbox.b);
            fprintf(f, "%s", path);
            fprintf(f, "bbox_llx bbox_ury lineto\nclosepath\nstroke\ngrestore\n\n");
        }
    }
    if (d & PS_DRAW_CIRCLE) {
        // The circle is centred on QV_xcofm and QV_ycofm, with radius QV_linkrad * factor + offset
        // in world units, scaled by psScale. The interpreter evaluates these names, so they must
        // be defined earlier in the output. The moveto to the centre adds a radius to the path,
        // which does not alter the filled disc.
        fprintf(f, "\ngsave\n%f %f %f setrgbcolor\nnewpath\nQV_xcofm QV_ycofm toPS moveto\n", o.circle.r, o.circle.g,
                o.circle.b);
        fprintf(f, "QV_xcofm QV_ycofm toPS QV_linkrad %f mul %f add psScale mul 0 360 arc fill\ngrestore\n\n",
                o.circle_factor, o.circle_offset);
    }
    if (d & (PS_DRAW_FILL | PS_DRAW_EOFILL)) {
        // Components become subpaths of one path, so the fill rules see the crossings between
        // components as well as those within one. Open components get no closepath, but PostScript
        // closes them implicitly when filling.
        fprintf(f, "\nnewpath\n\n");
        for (int c = 0; c < component_count; c++) {
            const Component &k = component_table[c];
            for (int b = k.first; b <= k.last; b++)
                fprintf(f, "%f %f toPS %s", bead_positions[b].x, bead_positions[b].y,
                        b == k.first ? "moveto\n" : "lineto\n");
            if (k.closed)
                fprintf(f, "closepath\n\n");
        }
        bool both = (d & PS_DRAW_FILL) && (d & PS_DRAW_EOFILL);
        // Each character starts an output line: a space keeps it active and a percent sign turns
        // it into a PostScript comment. With fill alone, the gsave, grestore and eofill lines are
        // commented out. With both, gsave and grestore stay active because fill consumes the path,
        // and eofill needs it again to paint the even-odd regions on top.
        char g = both ? ' ' : '%', fl = (d & PS_DRAW_FILL) ? ' ' : '%', eo = (d & PS_DRAW_EOFILL) ? ' ' : '%';
        fprintf(f, "%c gsave\n%c %f %f %f setrgbcolor fill\n%c grestore\n", g, fl, o.fill.r, o.fill.g, o.fill.b, g);
        fprintf(f, "%c %f %f %f setrgbcolor eofill\n", eo, o.eofill.r, o.eofill.g, o.eofill.b);
    }
    fprintf(f, "\n\n%% End background\n\n");
    if (sv::pszinfo)
        fprintf(f, "\n%% End mergeinclude\n\n");
}

// ---------------------------------------------------------------------------
// Tangle holders
// ---------------------------------------------------------------------------

static void tholders_init()
{
    TholderStyles &t = tholder_styles;
    t.on = 0;
    t.fill = 0;
    t.scales.assign(1, 1.0);
    t.widths.assign(1, 0.22);
    t.colours.assign(1, {0, 0, 0});
    t.dashes.assign(1, 0.0);
    t.fills.assign(1, {2, 0, 0});
}

// Reuses a short list in turn: with two colours, holders 0, 1, 2, 3 get entries 0, 1, 0, 1. An
// empty list gives the fallback, which also avoids a remainder by zero. It returns a reference, so
// a fallback built in the call must be copied within that same expression, as the callers do.
template <class T> static const T &cyclic(const std::vector<T> &list, int i, const T &fallback)
{
    return list.empty() ? fallback : list[i % list.size()];
}

static void tholders_usage(const char *w)
{
    complain_s("!unknown option `%s', choose from:\n     init|on|off\n     colour COLOUR1 COLOUR2 ...\n     "
               "linewidth|width LINEWIDTH1 LINEWIDTH2 ...\n     linedash|dash LINEDASH1 LINEDASH2 ...\n     "
               "scale SCALE1 SCALE2 ...\n     fillcolour COLOUR1 COLOUR2 ...",
               w);
}

static void print_list_count(const char *what, size_t count)
{
    ps_message("using %d %s%s\n", (int)count, what, count >= 2 ? "s" : "");
}

// Changes the holder styles and then reports whether output is on; "init" and a usage error return
// before that report. A list word without values falls through to the usage text, because values
// must be above 0.
static void tholders_option(CommandArgs &args)
{
    TholderStyles &t = tholder_styles;
    const char *w = args.nargs >= 2 ? args.words[2] : "";
    int values = args.nargs - 2;
    if (args.nargs < 2) {
        // the state alone
    } else if (strcmp(w, "init") == 0) {
        tholders_init();
        return;
    } else if (strcmp(w, "none") == 0 || strcmp(w, "no") == 0 || strcmp(w, "off") == 0) {
        t.on = 0;
    } else if (strcmp(w, "yes") == 0 || strcmp(w, "on") == 0) {
        t.on = 1;
    } else if (values > 0 && (!strcmp(w, "colour") || !strcmp(w, "color") || !strcmp(w, "fillcolour") ||
                              !strcmp(w, "fillcolor"))) {
        bool fill = w[0] == 'f';
        std::vector<PsColour> list;
        // Messages are silenced during parsing because a word that is no colour is allowed here:
        // it means "no fill" for a fill list and black for rings. The entry is still added, so
        // later colours keep their positions among the holders.
        int saved_silent = sv::silent;
        sv::silent = 1;
        for (int k = 3; k <= args.nargs; k++) {
            double rgb[3] = {-1, -1, -1};
            int R = -1, G, B;
            parse_colour_to_ints_and_doubles(args.words[k], &R, &G, &B, &rgb[0], &rgb[1], &rgb[2]);
            bool ok = R >= 0 && rgb[0] >= 0;
            if (ok)
                list.push_back({rgb[0], rgb[1], rgb[2]});
            else
                list.push_back(fill ? PsColour{2, 0, 0} : PsColour{0, 0, 0});
            // One valid fill colour is enough to switch filling on. A list without any leaves the
            // flag as it was; "init" clears it.
            if (ok && fill)
                t.fill = 1;
        }
        sv::silent = saved_silent;
        (fill ? t.fills : t.colours) = list;
        print_list_count("colour", list.size());
    } else if (values > 0 && (!strcmp(w, "linewidth") || !strcmp(w, "width") || !strcmp(w, "scale") ||
                              !strcmp(w, "linedash") || !strcmp(w, "dash"))) {
        std::vector<double> list;
        for (int k = 3; k <= args.nargs; k++)
            list.push_back(args.reals[k - 1]);
        // The first letter separates scale from the rest. The dash words are then found by their
        // content, since "linedash" and "linewidth" start alike.
        if (w[0] == 's') {
            t.scales = list;
            print_list_count("scale", list.size());
        } else if (strstr(w, "dash")) {
            t.dashes = list;
            print_list_count("line dash", list.size());
        } else {
            t.widths = list;
            print_list_count("line width", list.size());
        }
    } else {
        tholders_usage(w);
        return;
    }
    print_message("tholder output is ... ");
    print_message(t.on ? "on\n" : "off\n");
}

// Defines tholderFill and calls it once for each filled holder with radius, centre x, y and r, g,
// b on the stack. The procedure consumes them from the top: colour, then centre for translate,
// then radius. "0 0 3 2 roll" turns R 0 0 into 0 0 R, the order arc expects.
void write_tholder_fills(FILE *f)
{
    const TholderStyles &t = tholder_styles;
    if (placed_tangle_holder_count <= 0 || !t.fill)
        return;
    fprintf(f, "\n\n%% Tangle holders\n\n/tholderFill {\n  gsave\n  setrgbcolor\n  0 setlinewidth\n  toPS translate\n");
    fprintf(f, "  psScale mul 0 0 3 2 roll 0 360 arc closepath fill\n  grestore\n} def\n\n");
    for (int i = 0; i < placed_tangle_holder_count; i++) {
        const PlacedTangleHolder &h = placed_tangle_holders[i];
        PsColour c = cyclic(t.fills, i, PsColour{2, 0, 0});
        // Real colours reach at most 1, so this test catches the marker value 2 with room for
        // rounding.
        if (c.r > 1.1)
            continue;
        fprintf(f, "%f  %f %f  %f %f %f tholderFill\n", h.radius * cyclic(t.scales, i, 1.0), h.centre.x, h.centre.y,
                c.r, c.g, c.b);
    }
    fprintf(f, "\n\n");
}

// Works like the fill writer, with width and dash pushed last and therefore consumed first. The
// dash is saved under a name because the comparison with 0 uses up the copy on the stack. A dash
// of 0 gives a solid line, and gsave with grestore keeps dash, width and translation from reaching
// the next ring.
void write_tholder_rings(FILE *f)
{
    const TholderStyles &t = tholder_styles;
    if (placed_tangle_holder_count <= 0)
        return;
    fprintf(f, "\n\n%% Tangle holders\n\n/tholder {\n  gsave\n  dup /tholderDash exch def\n");
    fprintf(f, "  0 gt {[tholderDash psScale mul] 0 setdash} if\n  psScale mul setlinewidth\n  setrgbcolor\n");
    fprintf(f, "  toPS translate\n  psScale mul 0 0 3 2 roll 0 360 arc closepath stroke\n  grestore\n} def\n\n");
    for (int i = 0; i < placed_tangle_holder_count; i++) {
        const PlacedTangleHolder &h = placed_tangle_holders[i];
        PsColour c = cyclic(t.colours, i, PsColour{0, 0, 0});
        fprintf(f, "%f  %f %f  %f %f %f  %f %f tholder\n", h.radius * cyclic(t.scales, i, 1.0), h.centre.x,
                h.centre.y, c.r, c.g, c.b, cyclic(t.widths, i, 0.22), cyclic(t.dashes, i, 0.0));
    }
    fprintf(f, "\n\n");
}

// ---------------------------------------------------------------------------
// The command and the defaults
// ---------------------------------------------------------------------------

static void set_phantom_text(const std::string &text)
{
    ps_options.phantom = text;
    if (text.empty())
        print_message("phantom knot disabled\n");
    else
        ps_message("phantom knot enabled with extent: %s\n", text.c_str());
}

// Fixes the extent used for scaling, so that several pictures can share one scale. Four numbers
// are the extent itself; no number takes the current bounding box, one widens it equally and two
// widen x and y separately. For a box from -5 to 5, "phantom 2" stores -7 to 7.
static void phantom_option(CommandArgs &args)
{
    if (args.nargs < 2 || is_number_kind(args.kinds[1])) {
        char text[200];
        if (args.nargs == 5) {
            snprintf(text, sizeof text, "%f %f %f %f", args.reals[1], args.reals[2], args.reals[3], args.reals[4]);
        } else {
            Vector hi, lo;
            get_bounding_box(&hi, &lo);
            double mx = 0, my = 0;
            if (args.nargs == 2)
                mx = my = args.reals[1];
            else if (args.nargs == 3)
                mx = args.reals[1], my = args.reals[2];
            snprintf(text, sizeof text, "%f %f %f %f", lo.x - mx, lo.y - my, hi.x + mx, hi.y + my);
        }
        set_phantom_text(text);
        return;
    }
    // A non-numeric word is kept as given, apart from "none", which clears the extent. Its content
    // is first parsed by ps_read_phantom during an export.
    set_phantom_text(match_prefix(args.words[2], "none") ? "" : args.words[2]);
}

static void show_options()
{
    const PsOptions &o = ps_options;
    static const char *const modes[] = {"square", "fullpage", "smallest"};
    std::string text = " bbox: ";
    // A mode outside 0 to 2 is shown as square, which keeps the index inside the table.
    text += o.bbox_mode >= 0 && o.bbox_mode <= 2 ? modes[o.bbox_mode] : "square";
    text += "  (options: square, fullpage, smallest)\n extension: " + o.extension;
    text += "\n arrows: " + (o.arrows.empty() ? std::string("<< none >>") : o.arrows) + "\n";
    text += " xxx: " + o.xxx + "\n font: " + o.font + "\n format: " + o.number_format;
    text += " phantom: " + (o.phantom.empty() ? std::string("<< none >>") : o.phantom) + "\n";
    text += " texture: " + o.texture + "\n";
    print_message(text.c_str());
}

// The order matters: psoption_run takes the first name that match_prefix accepts, so an
// abbreviation fitting two names means the earlier one. Moving an entry can change what existing
// commands do.
static const char *const option_names[] = {"pagesize", "name",    "clip",    "eoclip",  "frame",     "fancy",
                                           "format",   "font",    "extension", "arrows", "xxx",       "texture",
                                           "phantom",  "bbox",    "patchname", "specials", "tholders", "scenery"};

void psoption_run(CommandArgs &args)
{
    if (args.nargs < 1) {
        show_options();
        return;
    }
    const char *w1 = args.words[1];
    const char *option = nullptr;
    for (const char *name : option_names)
        if (match_prefix(w1, name)) {
            option = name;
            break;
        }
    if (!option) {
        complain_s("!unknown option `%s', use one of:\n     phantom bbox pagesize name clip frame fancy format\n     "
                   "font extension arrows patchname texture tholders",
                   w1);
        return;
    }
    PsOptions &o = ps_options;
    // A missing value becomes the empty string. For font, extension, xxx and texture it is stored
    // as such and clears the setting, while patchname checks the word count and just reports.
    std::string w2 = args.nargs >= 2 ? args.words[2] : "";
    if (!strcmp(option, "pagesize")) {
        pagesize_option(args);
    } else if (!strcmp(option, "name")) {
        o.name_flag = !o.name_flag;
        print_message(o.name_flag ? "yes\n" : "no\n");
    } else if (!strcmp(option, "clip") || !strcmp(option, "eoclip") || !strcmp(option, "frame")) {
        path_option(args);
    } else if (!strcmp(option, "fancy")) {
        fancy_option(args);
    } else if (!strcmp(option, "format")) {
        // The length is tested first to give it a message of its own; ps_number_format_valid would
        // also reject such a word.
        if (w2.size() >= PS_FORMAT_MAX)
            complain("!String too long.");
        else if (!ps_number_format_valid(w2.c_str()))
            complain_s("!bad number format `%s', use one conversion such as %%.2f", w2.c_str());
        else {
            o.format_word = w2;
            // Doubled because ps_point passes x and y: "%.3f" becomes "%.3f %.3f ". The checks
            // above are what allow ps_point to use this string as a format, so any other
            // assignment must pass them too.
            o.number_format = w2 + " " + w2 + " ";
        }
    } else if (!strcmp(option, "font")) {
        o.font = w2;
    } else if (!strcmp(option, "extension")) {
        o.extension = w2;
    } else if (!strcmp(option, "arrows")) {
        o.arrows = match_prefix(w2.c_str(), "none") ? "" : w2;
    } else if (!strcmp(option, "xxx")) {
        o.xxx = w2;
    } else if (!strcmp(option, "texture")) {
        o.texture = w2;
    } else if (!strcmp(option, "phantom")) {
        phantom_option(args);
    } else if (!strcmp(option, "bbox")) {
        // The empty word is ruled out before each match, so "bbox" without a value reaches the
        // complaint and leaves the mode unchanged.
        if (!w2.empty() && match_prefix(w2.c_str(), "square"))
            o.bbox_mode = 0;
        else if (!w2.empty() && match_prefix(w2.c_str(), "fullpage"))
            o.bbox_mode = 1;
        else if (!w2.empty() && match_prefix(w2.c_str(), "smallest"))
            o.bbox_mode = 2;
        else
            complain_s("!unrecognized option `%s', use one of: square fullpage smallest", w2.c_str());
    } else if (!strcmp(option, "patchname")) {
        if (args.nargs >= 2)
            o.patch_name = w2;
        ps_message("PostScript patchname set to `%s'\n", o.patch_name.c_str());
    } else if (!strcmp(option, "tholders")) {
        tholders_option(args);
    }
}

// Returns 1 even when psoption_run has complained, so the result does not tell the caller whether
// the option was accepted.
int psoption_action(CommandArgs &args)
{
    psoption_run(args);
    return 1;
}

// Resets the options to their starting values and can be called repeatedly. The page-size list is
// kept between calls, since reading the file again would append every entry a second time.
void psoption_defaults()
{
    PsOptions &o = ps_options;
    if (!page_sizes_read) {
        page_sizes_read = true;
        o.patch_name = "Patch";
        for (PsClipPath &p : o.clips)
            p = PsClipPath{};
        read_page_sizes();
    } else {
        set_phantom_text("");
    }
    // Before the folders are known (a start without a home) the list is
    // read at the first call that finds them.
    if (ps_page_sizes.empty() && resource_subdir)
        read_page_sizes();
    o.name_flag = 0;
    o.arrows.clear();
    o.format_word = "%.2f";
    o.number_format = "%.2f %.2f ";
    o.font = "/Helvetica";
    o.extension = ".eps";
    o.xxx = "c fc bd";
    o.bbox_mode = 0;
    o.texture = "psout.pgm";
    tholders_init();
    // The first entry of the page-size file is the default page; without entries it is letter, 612
    // x 792 points. This has to follow the reading above.
    if (!ps_page_sizes.empty()) {
        set_page_size(ps_page_sizes[0].width, ps_page_sizes[0].height);
        o.page_name = ps_page_sizes[0].name;
    } else {
        set_page_size(612, 792);
        o.page_name = "letter";
    }
    o.draw_flags = 1;
    o.fill = {1, 0, 0};
    o.eofill = {0, 1, 0};
    o.circle = {0, 0, 0};
    // The negative red suppresses the box fill, while obbox below is black and gives an outline
    // whenever the box flag is set.
    o.bbox = {-1, 0, 0};
    o.obbox = {0, 0, 0};
    o.circle_factor = o.circle_offset = 1.02;
    for (PsClipPath &p : o.clips)
        p = PsClipPath{};
}
