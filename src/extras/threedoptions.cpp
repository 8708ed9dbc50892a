// The `3doptions` settings: the look of the display specials (labels, font,
// colours, arrow spacing, readout place), the gravity direction, GL point
// and line settings and a few drawing limits.
//
// Packed colours hold red in bits 0-7, green 8-15, blue 16-23 and alpha
// 24-31; every colour this command sets gets alpha 0xff.  The options are
// tested by prefix in the order of threed_option_names, case-sensitively,
// so "col" is colx and "colg" and "colG" are different options.
#include "extras/extras.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/common.h"
#include "extras/upcalls.h"
#include "model/colour.h"

// Filled by position, so the values must follow the field order of ThreeDOptions. The labels start
// null and get their text when an `axes` command runs, as in threedoptions_defaults.
ThreeDOptions threed = {
    {nullptr, nullptr, nullptr},
    4,
    8.0,
    0, 0, 0, 0, 0, 0,
    0xffffffffu,
    0xffffffffu,
    0, 0, 0, 0,
    0,
    0,
    1.0, 20, 3,
    0,
    {10.0, 10.0, 0.1},
};
// Set by `colus` but kept outside threed; threedoptions_defaults leaves it alone.
uint32_t utility_sphere_colour = 0xffffffffu;
// The last width accepted by `line width`; it stays as it was when graphics are off or the value
// is refused.
double line_width_setting = 1.0;
// A unit vector, unless `gravity 0 0 0` stored the zero vector.
Vector gravity_direction = {0, -1, 0};

namespace {

constexpr uint32_t OPAQUE = 0xff000000u;

// Order decides which option an abbreviation reaches: "a" is axes but "as" is ascale, "ost" is
// ostep but "osta" is ostart. A name inserted earlier can take over an abbreviation in use.
const char *const threed_option_names[] = {
    "axes",   "axis",  "font",    "ascale",  "colx",    "coly",   "colz",    "colg",   "colG",
    "cole",   "cols",  "colt",    "colp",    "cola",    "colb",   "colc",    "cold",   "colF",
    "colus",  "colo",  "oscale",  "ostep",   "ostart",  "anagtex", "gravity", "ipos", "point",
    "line",   "bgimage", "bead",  "maxnseg", "maxncur", "ochmax",
};
constexpr int THREED_OPTION_COUNT = sizeof threed_option_names / sizeof threed_option_names[0];

// The colour options in the order of the names above, from colx on.
uint32_t *colour_slot(const char *name)
{
    // colp has no slot here because its colour lives behind extras_upcalls.point_colour. Any other
    // colour option in threed_option_names needs an entry, since the caller writes through the
    // result without a null test.
    static const struct {
        const char *name;
        uint32_t *slot;
    } slots[] = {
        {"colx", &threed.colx}, {"coly", &threed.coly}, {"colz", &threed.colz}, {"colg", &threed.colg},
        {"colG", &threed.colG}, {"cole", &threed.cole}, {"cols", &threed.cols}, {"colt", &threed.colt},
        {"colp", nullptr},      {"cola", &threed.cola}, {"colb", &threed.colb}, {"colc", &threed.colc},
        {"cold", &threed.cold}, {"colF", &threed.colF}, {"colus", &utility_sphere_colour},
        {"colo", &threed.colo},
    };
    for (const auto &s : slots)
        if (strcmp(s.name, name) == 0)
            return s.slot;
    return nullptr;
}

// Expects the full name from the table, not the typed word, and relies on no other option
// beginning with "col".
bool is_colour_option(const char *name)
{
    return strncmp(name, "col", 3) == 0;
}


// The colour of a colour option: one word is a colour name or code,
// anything else hue, saturation and value.  False after a complaint.
bool colour_from_words(const char *a, const char *b, const char *c, int n, uint32_t *packed)
{
    // n counts the option word too, so 2 means a single colour word.
    if (n == 2) {
        // Red goes lowest: R 255, G 128, B 0 packs to 0xff0080ff.
        int R = 0, G = 0, B = 0;
        if (!parse_colour_spec(a, &R, &G, &B, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
            return false;
        *packed = (uint32_t)R | (uint32_t)G << 8 | (uint32_t)B << 16 | OPAQUE;
        return true;
    }
    double h = threedoptions_value(a), s = threedoptions_value(b), v = threedoptions_value(c);
    // The colour function in force takes precedence over plain HSV, so the same three numbers can
    // give another colour under another `cmode`. Its alpha byte is masked off before the opaque
    // one is put in: 0x80336699 becomes 0xff336699.
    int p = extras_upcalls.colour_function ? extras_upcalls.colour_function(nullptr, nullptr, nullptr, h, s, v)
                                           : hsv_to_rgb(nullptr, nullptr, nullptr, h, s, v);
    *packed = ((uint32_t)p & 0xffffffu) | OPAQUE;
    return true;
}

// `point size S`, `point smooth V` and the line forms; m words follow
// `point` or `line`.  False after a refusal.
bool point_or_line_option(bool line, const char *what, const char *value, int m)
{
    // Without graphics the words are accepted unchecked, as there is no GL state to set.
    if (!graphics_enabled)
        return true;
    // GL keeps these settings per context, so the view window must be current first or another
    // window's context would receive them.
    if (extras_upcalls.view_window_make_current)
        extras_upcalls.view_window_make_current();
    // For points this test comes before "smooth", so "s" means size and smoothing needs at least
    // "sm"; for lines "s" already means smooth.
    if (m == 2 && match_prefix(what, line ? "width" : "size")) {
        double s = atof(value);
        // atof gives 0 for a word that is no number, so such words are refused here as well.
        if (s <= 0) {
            complain_f(line ? "!line width must be positive, not something like %f"
                            : "!point size must be positive, not something like %f",
                       s);
            return false;
        }
        if (line) {
            glLineWidth((float)s);
            line_width_setting = s;
            print_message_f("line width set to %f\n", s);
        } else {
            glPointSize((float)s);
            print_message_f("point size set to %f\n", s);
        }
        return true;
    }
    if (m == 2 && match_prefix(what, "smooth")) {
        bool on = threedoptions_value(value) != 0;
        GLenum cap = line ? GL_LINE_SMOOTH : GL_POINT_SMOOTH;
        if (on)
            glEnable(cap);
        else
            glDisable(cap);
        print_message(line ? "line antialiasing " : "point antialiasing ");
        print_message(on ? "enabled\n" : "disabled\n");
        return true;
    }
    // Also reached with a known word but the wrong count, such as `point size` without a number (m
    // is 1).
    complain_s("!unrecognized options `%s'", what ? what : "");
    return false;
}

}  // namespace

// Hands parse_value a writable copy, cut to WORD_SLOT - 1 characters, and returns its real result;
// the integer result is dropped. A null word is read as an empty one.
double threedoptions_value(const char *word)
{
    char buffer[WORD_SLOT];
    snprintf(buffer, sizeof buffer, "%s", word ? word : "");
    int32_t i = 0;
    double x = 0.0;
    parse_value(buffer, &i, &x);
    return x;
}

// n counts the option and its words, so `gravity 0 -1 0` has n = 4. Returns 1 when the option was
// carried out, 0 after a complaint, in which case the display is not marked dirty.
int threedoptions_command(const char *option, const char *a, const char *b, const char *c, int n)
{
    a = a ? a : "";
    b = b ? b : "";
    c = c ? c : "";
    const char *name = nullptr;
    // The first match wins, and name then points at the full spelling, so the comparisons below
    // need no prefix rules.
    for (int i = 0; i < THREED_OPTION_COUNT && !name; ++i)
        if (match_prefix(option, threed_option_names[i]))
            name = threed_option_names[i];
    if (!name) {
        complain_s("!unknown option `%s'", option ? option : "");
        return 0;
    }
    if (strcmp(name, "axes") == 0 || strcmp(name, "axis") == 0) {
        if (n != 4) {
            complain("needs three labels");
            return 0;
        }
        replace_string(&threed.axis_labels[0], a);
        replace_string(&threed.axis_labels[1], b);
        replace_string(&threed.axis_labels[2], c);
    } else if (strcmp(name, "font") == 0) {
        threed.font = (int)threedoptions_value(a);
    } else if (strcmp(name, "ascale") == 0) {
        threed.ascale = threedoptions_value(a);
    } else if (is_colour_option(name)) {
        // Parsed into a local first, so a refused colour leaves the old one in place.
        uint32_t packed = 0;
        if (!colour_from_words(a, b, c, n, &packed))
            return 0;
        // Must be handled before colour_slot, which returns null for colp.
        if (strcmp(name, "colp") == 0) {
            if (extras_upcalls.point_colour)
                *extras_upcalls.point_colour = (int)packed;
        } else
            *colour_slot(name) = packed;
    } else if (strcmp(name, "oscale") == 0) {
        threed.oscale = atof(a);
    } else if (strcmp(name, "ostep") == 0) {
        // At least 1: "0", "-5" and words that are no number all give 1.
        threed.ostep = std::max(1, atoi(a));
    } else if (strcmp(name, "ostart") == 0) {
        threed.ostart = std::max(0, atoi(a));
    } else if (strcmp(name, "anagtex") == 0) {
        // The presence of a second word switches this on, whatever the word is; the bare option
        // switches it off.
        threed.anagtex = n >= 2;
        print_message(threed.anagtex ? "on\n" : "off\n");
    } else if (strcmp(name, "gravity") == 0) {
        // Three components set the direction; any other count prints the present one.
        if (n == 4) {
            Vector g = {threedoptions_value(a), threedoptions_value(b), threedoptions_value(c)};
            // Scaled to length 1, so 3 0 4 (length 5) is stored as 0.6 0 0.8. A zero vector is
            // kept as it is, which avoids a division by zero.
            double length = length_vector(&g);
            if (length > 0)
                mult_vector(&g, &g, 1.0 / length);
            gravity_direction = g;
        } else {
            snprintf(message_buffer, sizeof message_buffer, "gravity direction: (%f, %f, %f)\n", gravity_direction.x,
                     gravity_direction.y, gravity_direction.z);
            print_message(message_buffer);
        }
    } else if (strcmp(name, "ipos") == 0) {
        threed.ipos[0] = threedoptions_value(a);
        threed.ipos[1] = threedoptions_value(b);
        // The third number may be left out, as in `ipos 5 5`.
        threed.ipos[2] = n >= 4 ? threedoptions_value(c) : 0.1;
    } else if (strcmp(name, "point") == 0 || strcmp(name, "line") == 0) {
        if (!point_or_line_option(name[0] == 'l', a, b, n - 1))
            return 0;
    } else if (strcmp(name, "bgimage") == 0) {
        if (graphics_enabled)
            bgimage_command(a, b, c, n - 1);
    } else if (strcmp(name, "bead") == 0) {
        if (graphics_enabled && extras_upcalls.set_sphere_detail)
            extras_upcalls.set_sphere_detail(atoi(a), atoi(b));
    } else if (strcmp(name, "maxnseg") == 0) {
        if (extras_upcalls.set_max_nseg)
            extras_upcalls.set_max_nseg((int)threedoptions_value(a));
    } else if (strcmp(name, "maxncur") == 0) {
        if (extras_upcalls.set_max_ncur)
            extras_upcalls.set_max_ncur((int)threedoptions_value(a));
    } else if (strcmp(name, "ochmax") == 0) {
        double h = threedoptions_value(a);
        if (extras_upcalls.open_tube_hue_range)
            *extras_upcalls.open_tube_hue_range = h;
        print_message_f("open component hue maximum set to %f\n", h);
    }
    sv::dirty = 1;
    return 1;
}

// Checks the words of numeric options before running the command. The result is 1 in every case,
// even when threedoptions_command refused.
int threedoptions_action(CommandArgs &args)
{
    int n = args.nargs;
    // The options whose words are all numbers.
    static const char *const numeric[] = {"font",    "ascale",  "oscale",  "ostep",  "ostart", "gravity",
                                          "ipos",    "bead",    "maxnseg", "maxncur", "ochmax"};
    const char *option = n >= 1 ? args.words[1] : "";
    const char *name = nullptr;
    // The same lookup as in threedoptions_command, so an abbreviated option gets its number check
    // too.
    for (int i = 0; i < THREED_OPTION_COUNT && !name; ++i)
        if (match_prefix(option, threed_option_names[i]))
            name = threed_option_names[i];
    for (const char *o : numeric)
        if (name && strcmp(name, o) == 0 && !args_real_from(args, 1))
            return 1;
    // Words beyond nargs are passed as empty strings instead of being read from args.
    threedoptions_command(n >= 1 ? args.words[1] : "", n >= 2 ? args.words[2] : "", n >= 3 ? args.words[3] : "",
                          n >= 4 ? args.words[4] : "", n);
    return 1;
}

// Restores the settings mostly through threedoptions_command, so they are parsed and packed like
// typed ones. A nonzero anaglyph selects the second colour set. Line width, point size, bead
// detail and the drawing limits are not touched.
void threedoptions_defaults(double anaglyph)
{
    const bool grey = anaglyph != 0;
    // The earlier value is put back at the end, so a caller that was already silent stays so.
    const int was_silent = sv::silent;
    sv::silent = 1;
    threedoptions_command("axes", "x", "y", "z", 4);
    threedoptions_command("ascale", "8.0", "", "", 2);
    threedoptions_command("font", "4", "", "", 2);
    threed.anagtex = 0;
    if (extras_upcalls.open_tube_hue_range)
        *extras_upcalls.open_tube_hue_range = 254.0;
    // Colours given as one word (a name or code), or as hue, saturation, value
    // triples.
    static const struct {
        // Unlisted array entries are null, which marks a one-word colour.
        const char *name;
        const char *ordinary[3];
        const char *anaglyph[3];
    } colours[] = {
        {"cola", {"xffffcc99"}, {"xffcccccc"}},
        {"colb", {"xff336699"}, {"xff666666"}},
        {"colc", {"xffffcc99"}, {"xffcccccc"}},
        {"cold", {"xff99ccff"}, {"xffcccccc"}},
        {"colx", {"0", ".5", "1"}, {"0", "0", "1"}},
        {"coly", {"60", ".5", "1"}, {"60", "0", "1"}},
        {"colz", {"120", ".5", "1"}, {"120", "0", "1"}},
        {"colg", {"33", ".7", "1"}, {"33", "0", "1"}},
        {"colG", {"33", "0", "1"}, {"33", "0", "1"}},
        {"cole", {"33", ".3", "1"}, {"33", "0", "1"}},
        {"colt", {"xffffff"}, {"xffffff"}},
        {"colF", {"xffff00"}, {"x999999"}},
    };
    for (const auto &k : colours) {
        const char *const *v = grey ? k.anaglyph : k.ordinary;
        // A null second word gives n = 2 (cola, a code); otherwise n = 4 (colx, hue 0, saturation
        // .5, value 1).
        threedoptions_command(k.name, v[0], v[1], v[2], v[1] ? 4 : 2);
    }
    // Assigned directly because the command would force alpha to 0xff, and this value has alpha 0.
    threed.colo = 0;
    threedoptions_command("gravity", "0", "-1", "0", 4);
    threedoptions_command("ipos", "10.0", "10.0", ".1", 4);
    threed.ostep = 20;
    threed.ostart = 3;
    threed.oscale = 1.0;
    threedoptions_command("colp", "#fff", "", "", 2);
    threed.cols = 0xffffffffu;
    sv::silent = was_silent;
}
