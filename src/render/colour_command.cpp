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

int mcyl_radii_initialised = 0;

static constexpr int MODE_AUTOMATIC = 2;
static constexpr int MODE_STORED = 4;

static void recolour_by_hue_rule()
{
    for (int i = 0; i < component_count; ++i) {
        Component &c = component_table[i];
        colour_function(&c.red, &c.green, &c.blue, sv::hstart + i * sv::hincr, sv::saturation, sv::value);
    }
}

void auto_colour_components(int force)
{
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

void colour_randomize(CommandArgs &args)
{
    if (args.nargs < 3) {
        complain("!need at least two colour names");
        return;
    }
    int was = sv::silent;
    sv::silent = 1;
    double rgb[3];
    bool have = false;
    for (int i = 0; i < component_count; ++i) {
        int k = rand_integer(2, args.nargs + 1);
        Component &c = component_table[i];
        if (parse_spec(args.words[k], rgb))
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

// The colour of words a, a+1, a+2: integers are 0..255 components,
// otherwise hue, saturation and value.
static void colour_from_three_words(CommandArgs &args, int a, double rgb[3], std::string &label)
{
    char text[160];
    if (args.kinds[a - 1] == KIND_INTEGER && args.kinds[a] == KIND_INTEGER && args.kinds[a + 1] == KIND_INTEGER) {
        rgb[0] = args.ints[a - 1] / 255.0;
        rgb[1] = args.ints[a] / 255.0;
        rgb[2] = args.ints[a + 1] / 255.0;
        snprintf(text, sizeof text, "RGB of (%d, %d, %d)", args.ints[a - 1], args.ints[a], args.ints[a + 1]);
    } else {
        hsv_to_rgb(&rgb[0], &rgb[1], &rgb[2], args.reals[a - 1], args.reals[a], args.reals[a + 1]);
        snprintf(text, sizeof text, "HSV of (%f, %f, %f)", args.reals[a - 1], args.reals[a], args.reals[a + 1]);
    }
    label = text;
}

void set_component_colours(CommandArgs &args)
{
    int32_t *mode = mode_in_use();
    const char *word1 = args.words[1];
    int which = match_prefix(word1, "last") ? component_count - 1 : args.ints[0];
    bool all = match_prefix(word1, "all");
    int nargs = args.nargs;
    if (nargs <= 1) {
        if (nargs == 1 && match_prefix(word1, "init")) {
            recolour_by_hue_rule();
            if (*mode == MODE_STORED)
                sv::dirty = 1;
        } else if (nargs == 1 && match_prefix(word1, "auto")) {
            *mode = MODE_AUTOMATIC;
            spread_component_hues();
        } else if (nargs == 1 && match_prefix(word1, "off")) {
            *mode = MODE_AUTOMATIC;
            print_message("Fancy colouring disabled.\n");
            sv::dirty = 1;
        } else if (nargs == 1 && match_prefix(word1, "on")) {
            print_message("Fancy colouring enabled.\n");
            *mode = MODE_STORED;
            sv::dirty = 1;
        } else {
            auto_colour_components(0);
            for (int i = 0; i < component_count; ++i) {
                if (nargs == 1 && i != which)
                    continue;
                const Component &c = component_table[i];
                snprintf(message_buffer, sizeof message_buffer, "%d: %f %f %f\n", i, c.red, c.green, c.blue);
                print_message(message_buffer);
            }
        }
        return;
    }

    double rgb[3];
    std::string label;
    int first = which, last = which;
    switch (nargs) {
    case 2:
        if (!parse_spec(args.words[2], rgb))
            return;
        label = std::string("`") + args.words[2] + "'";
        *mode = MODE_STORED;
        if (all)
            first = 0, last = component_count - 1;
        break;
    case 3:
        if (!parse_spec(args.words[3], rgb))
            return;
        label = std::string("`") + args.words[3] + "'";
        *mode = MODE_STORED;
        first = std::min(which, args.ints[1]);
        last = std::max(which, args.ints[1]);
        break;
    case 4:
        *mode = MODE_STORED;
        if (all)
            first = 0, last = component_count - 1;
        colour_from_three_words(args, 2, rgb, label);
        break;
    case 5:
        *mode = MODE_STORED;
        first = std::min(which, args.ints[1]);
        last = std::max(which, args.ints[1]);
        colour_from_three_words(args, 3, rgb, label);
        break;
    default:
        *mode = MODE_STORED;
        complain("!Bad parameters.");
        return;
    }
    first = std::max(first, 0);
    last = std::min(last, component_capacity - 1);
    if (sv::verbose) {
        if (last > first)
            snprintf(message_buffer, sizeof message_buffer, "Setting colour of components #%d to #%d to %s.\n", first,
                     last, label.c_str());
        else
            snprintf(message_buffer, sizeof message_buffer, "Setting colour of component #%d to %s.\n", first,
                     label.c_str());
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

int colour_command(CommandArgs &args)
{
    const char *word1 = args.words[1];
    if (strcmp(word1, "?") == 0) {
        char name[WORD_SLOT] = "?";
        int R, G, B;
        lookup_named_colour(name, &R, &G, &B);
    } else if (args.nargs >= 1 && match_prefix(word1, "-randomize"))
        colour_randomize(args);
    else if (args.nargs >= 1 && match_prefix(word1, "-lookup")) {
        int R = 0, G = 0, B = 0;
        double rgb[3] = {0, 0, 0};
        int was = sv::silent;
        sv::silent = 1;
        int ok = parse_colour_spec(args.words[2], &R, &G, &B, nullptr, &rgb[0], &rgb[1], &rgb[2], nullptr, nullptr);
        sv::silent = was;
        if (ok) {
            snprintf(message_buffer, sizeof message_buffer, "%f %f %f %d %d %d\n", rgb[0], rgb[1], rgb[2], R, G, B);
            print_message(message_buffer);
        } else
            complain_s("!colour `%s' not found", args.words[2]);
    } else
        set_component_colours(args);
    return 1;
}

void mcyl_command(const char *word, int n, int m, int nargs, double r1, double r2)
{
    if (!mcyl_radii_initialised) {
        mcyl_radii_initialised = 1;
        for (int i = 0; i < component_capacity; ++i)
            component_table[i].radius = sv::cfat;
    }
    int which = match_prefix(word, "last") ? component_count - 1 : n;
    if (nargs >= 1 && match_prefix(word, "off")) {
        per_component_radius = 0;
        print_message("Multi-valued cylinders disabled.\n");
        sv::dirty = 1;
        return;
    }
    if (nargs >= 1 && match_prefix(word, "on")) {
        per_component_radius = 1;
        print_message("Multi-valued cylinders enabled.\n");
        sv::dirty = 1;
        return;
    }
    int first, last;
    double radius;
    if (nargs >= 1 && match_prefix(word, "all")) {
        first = 0;
        last = component_count - 1;
        radius = r1;
        if (component_count < 1) {
            complain("!Bad value for parameter.");
            return;
        }
    } else if (nargs == 2) {
        first = last = which;
        radius = r1;
    } else if (nargs == 3) {
        first = std::max(std::min(which, m), 0);
        last = std::min(std::max(which, m), component_count - 1);
        radius = r2;
        if (first > last) {
            complain("!Bad value for parameter.");
            return;
        }
    } else {
        complain("!Needs another parameter.");
        return;
    }
    if (radius == 0) {
        complain("!Bad value for parameter.");
        return;
    }
    per_component_radius = 1;
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer, "Setting cyl-rad of components #%d to #%d to %f.\n", first, last,
                 radius);
        print_message(message_buffer);
    }
    for (int i = std::max(first, 0); i <= std::min(last, component_count - 1); ++i)
        component_table[i].radius = radius;
    sv::dirty = 1;
}

int colour_action(CommandArgs &args)
{
    return colour_command(args);
}

int mcyl_action(CommandArgs &args)
{
    mcyl_command(args.words[1], args.ints[0], args.ints[1], args.nargs, args.reals[1], args.reals[2]);
    return 1;
}
