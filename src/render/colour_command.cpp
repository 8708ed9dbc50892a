// `colour`, `mcyl` and the automatic hues of the components (see
// colour_command.h).
#include "render/colour_command.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/random.h"
#include "model/colour.h"
#include "model/link.h"
#include "model/load.h"
#include "render/draw_knot.h"
#include "render/render.h"

// Turns the words of `colour` and `mcyl` into changes to component_table, where each component
// keeps its red, green, blue and cylinder radius. colour_action handles `?`, -randomize and
// -lookup itself and leaves other input to set_component_colours, which works out a range of
// components and a colour before anything is written. mcyl_action likewise reduces its arguments
// to a range and a radius. The functions they call share the colour modes and
// per_component_radius, which decide whether the stored values are shown, and sv::dirty, which
// marks the view for redrawing.
int mcyl_radii_initialised = 0;

static constexpr int MODE_AUTOMATIC = 2;
static constexpr int MODE_STORED = 4;

static void recolour_by_hue_rule()
{
    // The call goes through the colour_function pointer, so the `cmode` setting applies here too.
    // With hstart 0 and hincr 60, component 2 gets hue 120. Earlier colours in the table are
    // overwritten.
    for (int i = 0; i < component_count; ++i) {
        Component &c = component_table[i];
        colour_function(&c.red, &c.green, &c.blue, sv::hstart + i * sv::hincr, sv::saturation, sv::value);
    }
}

void auto_colour_components(int force)
{
    // Each mode counts only if the current drawing uses it, and lines depend on both. With scmode
    // 4, ccmode 2 and only cylinders drawn, the first test does not apply and the hues are
    // recomputed; with lines drawn as well, scmode 4 keeps the stored colours.
    if (!force) {
        if (sv::scmode != MODE_AUTOMATIC && (knot_drawing_mode & (DRAW_SMOOTH | DRAW_LINES)))
            return;
        if (sv::ccmode != MODE_AUTOMATIC && (knot_drawing_mode & (DRAW_CYLINDERS | DRAW_LINES)))
            return;
    }
    recolour_by_hue_rule();
}

// The colour mode the command changes.
static int32_t *mode_in_use()
{
    return (knot_drawing_mode & DRAW_CYLINDERS) ? &sv::ccmode : &sv::scmode;
}

static bool parse_spec(const char *spec, double rgb[3])
{
    return parse_colour_spec(spec, nullptr, nullptr, nullptr, nullptr, &rgb[0], &rgb[1], &rgb[2], nullptr, nullptr) != 0;
}

void colour_randomize(const char (*specs)[WORD_SLOT], int count)
{
    // Words that name no colour are expected here, so parsing runs silently. The caller's setting
    // is put back before `colour on` runs, so that command reports as usual.
    int was = sv::silent;
    sv::silent = 1;
    double rgb[3];
    // rgb outlives each turn of the loop. A component that draws an unusable spec takes what rgb
    // holds from an earlier pick, and one that comes before the first usable spec keeps its old
    // colour.
    bool have = false;
    for (int i = 0; i < component_count; ++i) {
        int k = rand_integer(0, count);
        Component &c = component_table[i];
        if (parse_spec(specs[k], rgb))
            have = true;
        else if (!have)
            continue;
        c.red = rgb[0];
        c.green = rgb[1];
        c.blue = rgb[2];
    }
    sv::silent = was;
    execute_command_text("colour on");
}

void colour_lookup(const char *spec)
{
    int R = 0, G = 0, B = 0;
    double rgb[3] = {0, 0, 0};
    int was = sv::silent;
    sv::silent = 1;
    int ok = parse_colour_spec(spec, &R, &G, &B, nullptr, &rgb[0], &rgb[1], &rgb[2], nullptr, nullptr);
    // Restored before the result is reported, so only the parser's own messages are held back and
    // the complaint below follows the caller's setting.
    sv::silent = was;
    if (ok) {
        // The three real values come first, then the three integers.
        snprintf(message_buffer, sizeof message_buffer, "%f %f %f %d %d %d\n", rgb[0], rgb[1], rgb[2], R, G, B);
        print_message(message_buffer);
    } else
        complain_s("!colour `%s' not found", spec);
}

void colour_reset_hues()
{
    // This replaces the stored colours but leaves the mode alone, so stored colours stay in use if
    // they were before.
    recolour_by_hue_rule();
    if (*mode_in_use() == MODE_STORED)
        sv::dirty = 1;
}

void colour_automatic()
{
    *mode_in_use() = MODE_AUTOMATIC;
    spread_component_hues();
}

void colour_fancy(bool on)
{
    int32_t *mode = mode_in_use();
    if (on) {
        print_message("Fancy colouring enabled.\n");
        *mode = MODE_STORED;
    } else {
        *mode = MODE_AUTOMATIC;
        print_message("Fancy colouring disabled.\n");
    }
    sv::dirty = 1;
}

void colour_list(int which)
{
    // In automatic mode the table may still hold older colours, so the hues are brought up to date
    // before they are printed. Stored colours in use are left as they are.
    auto_colour_components(0);
    for (int i = 0; i < component_count; ++i) {
        if (which >= 0 && i != which)
            continue;
        const Component &c = component_table[i];
        snprintf(message_buffer, sizeof message_buffer, "%d: %f %f %f\n", i, c.red, c.green, c.blue);
        print_message(message_buffer);
    }
}

void colour_use_stored_colours()
{
    *mode_in_use() = MODE_STORED;
}

void colour_components(int first, int last, const double rgb[3], const char *label)
{
    colour_use_stored_colours();
    // The limit is the table's capacity rather than the number of components, so entries past the
    // current link can be given a colour too. A range that ends up empty writes no colour, though
    // the mode has already changed.
    first = std::max(first, 0);
    last = std::min(last, component_capacity - 1);
    if (sv::verbose) {
        if (last > first)
            snprintf(message_buffer, sizeof message_buffer, "Setting colour of components #%d to #%d to %s.\n", first,
                     last, label);
        else
            snprintf(message_buffer, sizeof message_buffer, "Setting colour of component #%d to %s.\n", first, label);
        print_message(message_buffer);
    }
    for (int i = first; i <= last; ++i) {
        Component &c = component_table[i];
        c.red = rgb[0];
        c.green = rgb[1];
        c.blue = rgb[2];
    }
    sv::dirty = 1;
}

// The colour of arguments a, a+1, a+2 (0 the first): three integers are
// 0..255 components, other numbers hue, saturation and value.  A word that
// is no finite number is refused.
static bool colour_from_three_words(CommandArgs &args, int a, double rgb[3], std::string &label)
{
    // All three words must read as numbers before either form is chosen, so a bad word leaves rgb
    // and label untouched.
    double v[3];
    for (int k = 0; k < 3; ++k)
        if (!arg_real(args, a + k, &v[k]))
            return false;
    char text[160];
    // One non-integer makes all three HSV. `120 1 1` is RGB, about (0.47, 0.004, 0.004), while
    // `120 1.0 1` is hue 120 at full saturation and value, which is green.
    if (args.kinds[a] == KIND_INTEGER && args.kinds[a + 1] == KIND_INTEGER && args.kinds[a + 2] == KIND_INTEGER) {
        for (int k = 0; k < 3; ++k)
            rgb[k] = args.ints[a + k] / 255.0;
        snprintf(text, sizeof text, "RGB of (%d, %d, %d)", args.ints[a], args.ints[a + 1], args.ints[a + 2]);
    } else {
        // Calls hsv_to_rgb directly, so a colour typed as HSV does not depend on `cmode`.
        hsv_to_rgb(&rgb[0], &rgb[1], &rgb[2], v[0], v[1], v[2]);
        snprintf(text, sizeof text, "HSV of (%f, %f, %f)", v[0], v[1], v[2]);
    }
    label = text;
    return true;
}

// colour [C] ...: with at most one word init, auto, off, on or the listing
// (of every component, or of C); then C|all SPEC, C1 C2 SPEC, C|all R G B
// and C1 C2 R G B.  C is a component number (of the component table),
// `last', `ntlast' or a component's name.
static void set_component_colours(CommandArgs &args)
{
    const char *word1 = args.words[1];
    const bool all = args.nargs >= 1 && match_prefix(word1, "all");
    int nargs = args.nargs;
    if (nargs <= 1) {
        int which = -1;
        if (nargs == 1 && match_prefix(word1, "init"))
            colour_reset_hues();
        else if (nargs == 1 && match_prefix(word1, "auto"))
            colour_automatic();
        else if (nargs == 1 && match_prefix(word1, "off"))
            colour_fancy(false);
        else if (nargs == 1 && match_prefix(word1, "on"))
            colour_fancy(true);
        else if (nargs == 0 || arg_component(args, 0, component_capacity, &which))
            colour_list(which);
        return;
    }
    if (nargs > 5) {
        colour_use_stored_colours();
        complain("!Bad parameters.");
        return;
    }

    // `all` covers the components of the current link, while a single number may go up to the
    // table's capacity.
    int first = 0, last = component_count - 1;
    if (!all && !arg_component(args, 0, component_capacity, &first))
        return;
    if (!all)
        last = first;
    // An odd count means two component arguments: 3 is C1 C2 SPEC and 5 is C1 C2 R G B. They may
    // come in either order, so `colour 4 1 red` colours 1 to 4. `all` is already a whole range and
    // takes no second end.
    if (nargs == 3 || nargs == 5) {
        int other;
        if (all) {
            complain("!Bad parameters.");
            return;
        }
        if (!arg_component(args, 1, component_capacity, &other))
            return;
        last = std::max(first, other);
        first = std::min(first, other);
    }

    // Every failure from here on returns before colour_components, so a bad colour changes neither
    // the table nor the mode.
    double rgb[3];
    std::string label;
    if (nargs <= 3) {
        // words counts the first argument as 1, so words[nargs] is the last one. The three-number
        // form counts from 0: `colour 0 3 255 0 0` has nargs 5, and its colour starts at argument
        // 2.
        const char *spec = args.words[nargs];
        if (!parse_spec(spec, rgb))
            return;
        label = std::string("`") + spec + "'";
    } else if (!colour_from_three_words(args, nargs - 3, rgb, label))
        return;
    colour_components(first, last, rgb, label.c_str());
}

int colour_action(CommandArgs &args)
{
    const char *word1 = args.words[1];
    if (strcmp(word1, "?") == 0) {
        char name[WORD_SLOT] = "?";
        int R, G, B;
        lookup_named_colour(name, &R, &G, &B);
    } else if (args.nargs >= 1 && match_prefix(word1, "-randomize")) {
        // colour -randomize SPEC SPEC ...
        if (args.nargs < 3)
            complain("!need at least two colour names");
        else
            colour_randomize(args.words + 2, args.nargs - 1);
    } else if (args.nargs >= 1 && match_prefix(word1, "-lookup"))
        colour_lookup(args.words[2]);
    else
        set_component_colours(args);
    return 1;
}

void mcyl_init_radii()
{
    // The fill must happen once and before any radius is set, since a later one would wipe out the
    // radii given by `mcyl`. Later changes of cfat therefore do not reach the table while the flag
    // is set.
    if (mcyl_radii_initialised)
        return;
    mcyl_radii_initialised = 1;
    for (int i = 0; i < component_capacity; ++i)
        component_table[i].radius = sv::cfat;
}

void mcyl_switch(bool on)
{
    mcyl_init_radii();
    // Only the switch changes. The radii stay in the table, so turning it off and on again brings
    // them back.
    per_component_radius = on ? 1 : 0;
    print_message(on ? "Multi-valued cylinders enabled.\n" : "Multi-valued cylinders disabled.\n");
    sv::dirty = 1;
}

void mcyl_set_radius(int first, int last, double radius)
{
    mcyl_init_radii();
    if (first > last || radius == 0) {
        complain("!Bad value for parameter.");
        return;
    }
    per_component_radius = 1;
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer, "Setting cyl-rad of components #%d to #%d to %f.\n", first, last,
                 radius);
        print_message(message_buffer);
    }
    // Unlike colours, radii are written only for components of the current link. With three
    // components, a range of 5 to 5 runs from 5 to 2 and writes nothing.
    for (int i = std::max(first, 0); i <= std::min(last, component_count - 1); ++i)
        component_table[i].radius = radius;
    sv::dirty = 1;
}

// mcyl on|off; mcyl all R; mcyl N|last R; mcyl N M R (the range between
// N and M, within the link).
int mcyl_action(CommandArgs &args)
{
    mcyl_init_radii();
    const char *word = args.words[1];
    int nargs = args.nargs, n = args.ints[0], m = args.ints[1];
    // `last` stands for the highest component number and can also be one end of a range. With four
    // components, `mcyl last 1 0.2` sets 1 to 3, because the three-argument form sorts its ends
    // and clips them to the link.
    int which = match_prefix(word, "last") ? component_count - 1 : n;
    if (nargs >= 1 && match_prefix(word, "off"))
        mcyl_switch(false);
    else if (nargs >= 1 && match_prefix(word, "on"))
        mcyl_switch(true);
    else if (nargs >= 1 && match_prefix(word, "all"))
        mcyl_set_radius(0, component_count - 1, args.reals[1]);
    else if (nargs == 2)
        mcyl_set_radius(which, which, args.reals[1]);
    else if (nargs == 3)
        mcyl_set_radius(std::max(std::min(which, m), 0), std::min(std::max(which, m), component_count - 1),
                        args.reals[2]);
    else
        complain("!Needs another parameter.");
    return 1;
}
