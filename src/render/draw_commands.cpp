// Handlers of the drawing commands.  Element i of ints, reals and kinds
// belongs to word i + 1.
#include "render/draw_commands.h"

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <string>

#include "export/export.h"
#include "model/colour.h"
#include "model/link.h"
#include "render/breakup.h"
#include "render/colour_function.h"
#include "render/draw_knot.h"
#include "render/drawing_functions.h"
#include "render/drawing_mode.h"
#include "render/fog.h"
#include "render/gl_state.h"
#include "render/materials.h"
#include "render/primitives.h"

int draw_action(CommandArgs &a)
{
    if (a.nargs <= 0) {
        complain("!needs at least one argument");
        return 1;
    }
    if (a.nargs == 1) {
        set_user_drawing_function(a.words[1]);
        return 1;
    }
    // draw SE [clamp linear quadratic ambient maxdist]: the clamp is the
    // fourth value, the reals the first, second, third and fifth.
    if (match_prefix(a.words[1], "SE")) {
        set_drawing_function("SE");
        int count = a.nargs - 1;
        SeRenderingParameters se;
        if (count >= 1)
            se.linear = a.reals[1];
        if (count >= 2)
            se.quadratic = a.reals[2];
        if (count >= 3)
            se.ambient = a.reals[3];
        se.clamp_given = count >= 4;
        se.clamp = a.ints[4];
        se.maxdist_given = count >= 5;
        se.maxdist = a.reals[5];
        set_se_rendering_parameters(se);
    }
    return 1;
}

// The drawing mode after the letters of a `mode` word, from the present
// one: a word replaces the set, '+' first adds to it, '~' before a letter
// flips it, and 'h' always clears the set first.  An unknown letter is
// complained about and adds nothing (but still clears a set it replaces).
static uint32_t drawing_mode_after_letters(const char *text, uint32_t mode)
{
    bool reset = true, toggle = false;
    for (const char *p = text; *p; ++p) {
        char c = *p;
        if (c == '+') {
            reset = false;
        } else if (c == '~') {
            toggle = true;
        } else {
            bool known;
            uint32_t bit = drawing_mode_letter_bit(c, &known);
            if (!known) {
                char complaint[64];
                snprintf(complaint, sizeof complaint, "!Unrecognized option %c", c);
                complain(complaint);
            } else if (c == 'h') {
                reset = true;
            }
            if (toggle) {
                mode ^= bit;
                toggle = false;
            } else {
                if (reset)
                    mode = 0;
                mode |= bit;
                reset = false;
            }
        }
        if (sv::Debug)
            print_message_d("mode = %d.\n", (int)mode);
    }
    return mode;
}

// mode [LETTERS|N|?]; mode LETTERS all|C|C1 C2 (a style for components).
int mode_action(CommandArgs &a)
{
    int nargs = a.nargs;
    const char *text = a.words[1];
    if (nargs <= 1) {
        if (sv::Debug) {
            snprintf(message_buffer, sizeof message_buffer, "---> value = %d, what = %s, type = %d, npar = %d\n",
                     a.ints[0], text, (int)a.kinds[0], nargs);
            print_message(message_buffer);
            print_message_d("strlen (what) = %d.\n", (int)strlen(text));
        }
        if (nargs <= 0 || strcmp(text, "?") == 0)
            print_knot_drawing_mode();
        else if (isalpha((unsigned char)text[0]) || !is_number_kind(a.kinds[0]))
            set_knot_drawing_mode(drawing_mode_after_letters(text, knot_drawing_mode));
        else
            set_knot_drawing_mode((uint32_t)a.ints[0]);
        return 1;
    }
    if (nargs > 3) {
        complain("!Improper usage of command!");
        return 1;
    }
    int first, last;
    if (nargs == 2 && strcmp(a.words[2], "all") == 0) {
        first = 0;
        last = component_count - 1;
    } else if (nargs == 2) {
        first = last = a.ints[1];
    } else {
        first = a.ints[1] < a.ints[2] ? a.ints[1] : a.ints[2];
        last = a.ints[1] < a.ints[2] ? a.ints[2] : a.ints[1];
    }
    if (first < 0 || last < 0 || first >= component_count || last >= component_count) {
        complain("!Improper component numbers!");
        return 1;
    }
    set_component_styles(first, last, text);
    return 1;
}

int dfunc_action(CommandArgs &a)
{
    const char *word = a.words[1];
    int n = a.ints[1], m = a.ints[2];
    if (match_prefix(word, "normal") || match_prefix(word, "reset")) {
        dfunc_normal();
    } else if (match_prefix(word, "glowing")) {
        dfunc_glowing(a.nargs >= 2 ? n : glow_exposures);
    } else if (match_prefix(word, "symmetry")) {
        if (a.nargs >= 2 && (n < 1 || n > MAX_SYMMETRY_COPIES)) {
            complain_d("!bad value (%d) for parameter", n);
            return 1;
        }
        dfunc_symmetry(a.nargs >= 2 ? n : symmetry_copies, a.nargs >= 3 ? m : symmetry_mirror);
    } else if (match_prefix(word, "flatten")) {
        dfunc_flatten();
    } else if (match_prefix(word, "new")) {
        dfunc_styles();
    } else {
        complain_s("!unknown option `%s'", word);
    }
    return 1;
}

int parsave_action(CommandArgs &)
{
    parsave_command(0);
    return 1;
}

int parrestore_action(CommandArgs &)
{
    parsave_command(1);
    return 1;
}

// `clrfun`: letters c or f colour, d or z depth, n neither, t trackball
// clears, A clear now; or a preset number.
int clrfun_action(CommandArgs &a)
{
    if (!graphics_enabled)
        return 1;
    if (a.nargs <= 0) {
        clrfun_report();
        return 1;
    }
    const char *word = a.words[1];
    if (!isalpha((unsigned char)word[0])) {
        clrfun_preset(a.ints[0]);
        return 1;
    }
    ClearLetters letters = {false, false, false, CLEAR_LETTERS_DONE};
    for (const char *p = word; *p && letters.end == CLEAR_LETTERS_DONE; ++p) {
        switch (*p) {
        case 'c':
        case 'f': letters.colour = true; break;
        case 'd':
        case 'z': letters.depth = true; break;
        case 'n': letters.colour = letters.depth = false; break;
        case 't': letters.trackball = true; break;
        case 'A': letters.end = CLEAR_LETTERS_NOW; break;
        default: letters.end = CLEAR_LETTERS_BAD; break;
        }
    }
    clrfun_letters(letters);
    if (letters.end == CLEAR_LETTERS_BAD)
        complain("!Unknown option.");
    return 1;
}

int dbuffer_action(CommandArgs &)
{
    dbuffer_command(1);
    return 1;
}

int sbuffer_action(CommandArgs &)
{
    dbuffer_command(0);
    return 1;
}

int nonprop_action(CommandArgs &a)
{
    if (a.nargs >= 1)
        nonprop_set(a.reals[0], a.reals[1], a.reals[2]);
    else
        nonprop_report();
    return 1;
}

// arrows; arrows base|height|offset FIXED PER-RADIUS; arrows slices N;
// arrows stacks N; arrows N BEADS; arrows cap ON; arrows reset|init.  An
// unknown option changes nothing but the view is redrawn.
int arrows_action(CommandArgs &a)
{
    if (a.nargs == 0) {
        arrows_report();
        return 1;
    }
    const char *option = a.words[1];
    int n = a.ints[1];
    double fixed = a.reals[1], per_radius = a.reals[2];
    if (match_prefix(option, "base"))
        arrows_set_length(ARROW_BASE, fixed, per_radius);
    else if (match_prefix(option, "height"))
        arrows_set_length(ARROW_HEIGHT, fixed, per_radius);
    else if (match_prefix(option, "offset"))
        arrows_set_length(ARROW_OFFSET, fixed, per_radius);
    else if (match_prefix(option, "slices"))
        arrows_set_slices(n);
    else if (match_prefix(option, "stacks"))
        arrows_set_stacks(n);
    else if (match_prefix(option, "N"))
        arrows_set_spacing(n);
    else if (match_prefix(option, "cap"))
        arrows_set_cap(n);
    else if (match_prefix(option, "reset") || match_prefix(option, "init"))
        arrows_restore();
    else
        sv::dirty = 1;
    return 1;
}

// head N; head init|off; head tset [TARGET [PERIOD [LINE ...]]] (target 0
// or none: the first component's bead count); head tdraw.
int head_action(CommandArgs &a)
{
    const char *word = a.words[1];
    if (match_prefix(word, "init") || match_prefix(word, "off")) {
        head_off();
    } else if (match_prefix(word, "tset")) {
        double target = a.ints[1] ? a.ints[1]
                                  : (component_count > 0 ? component_table[0].last - component_table[0].first + 1 : 0);
        std::string completion;
        if (a.nargs >= 4) {
            completion = a.words[4];
            for (int i = 5; i <= a.nargs; ++i)
                completion += std::string(" ") + a.words[i];
        }
        head_timed_start(target, a.reals[2], a.nargs >= 4 ? completion.c_str() : nullptr);
    } else if (match_prefix(word, "tdraw")) {
        head_timed_step();
    } else {
        head_limit(a.ints[0]);
    }
    return 1;
}

// `breakup`: by the first letter of the first word, f the deformation
// (by the next integer), r s t the matrix's rotation, scale and
// translation, o x y the grid's origin, xHat and yHat; other words and no
// words print the grid.
int breakup_action(CommandArgs &a)
{
    if (a.nargs == 1) {
        complain("!Command needs some parameters.");
        return 1;
    }
    if (a.nargs <= 0) {
        breakup_show_grid(false);
        return 1;
    }
    if (!args_real_from(a, 1))
        return 1;
    double x = a.reals[1], y = a.reals[2], z = a.reals[3];
    switch (a.words[1][0]) {
    case 'f': select_breakup_function(a.ints[1]); break;
    case 'r': breakup_set_vector(BREAKUP_ROTATION, x, y, z); break;
    case 's': breakup_set_vector(BREAKUP_SCALE, x, y, z); break;
    case 't': breakup_set_vector(BREAKUP_TRANSLATION, x, y, z); break;
    case 'o': breakup_set_vector(BREAKUP_GRID_ORIGIN, x, y, z); break;
    case 'x': breakup_set_vector(BREAKUP_GRID_X, x, y, z); break;
    case 'y': breakup_set_vector(BREAKUP_GRID_Y, x, y, z); break;
    default: breakup_show_grid(true); break;
    }
    return 1;
}

// material WHICH COLOUR [MATCOMP]
int material_action(CommandArgs &a)
{
    int count = a.nargs;
    if (count == 2 || count == 3) {
        double r, g, b;
        if (!parse_colour_spec(a.words[2], nullptr, nullptr, nullptr, nullptr, &r, &g, &b, nullptr, nullptr))
            return 1;
        int slot = material_slot_lookup(a.words[1]);
        MaterialPart part = MATERIAL_PART_DIFFUSE_AND_AMBIENT;
        if (slot < 0 || (count == 3 && !material_part_lookup(a.words[3][0], &part)))
            return 1;
        material_set_colour(slot, part, r, g, b);
        return 1;
    }
    for (const char *line :
         {"Usage: material WHICH COLOUR [MATCOMP]\n", "       where WHICH is one of: s b c a S C 4 q\n",
          "       and the optional MATCOMP is one of: d s a e\n", "Examples:\n", "       material b green\n",
          "       material c rgb:1.0/0.4/0.7\n"})
        print_message(line);
    return 1;
}

// The colour of `matrgb` and `mathsv` for the material named by word 1:
// with five words only the part named by the fifth word's letter,
// otherwise the diffuse and the ambient.
static void set_named_material(CommandArgs &a, int count, double r, double g, double b)
{
    int slot = material_slot_lookup(a.words[1]);
    MaterialPart part = MATERIAL_PART_DIFFUSE_AND_AMBIENT;
    if (slot < 0 || (count == 5 && !material_part_lookup(a.words[5][0], &part)))
        return;
    material_set_colour(slot, part, r, g, b);
}

// matrgb WHICH R G B [MATCOMP]; one value alone is red (green 0, blue
// the absent word's 0).
int matrgb_action(CommandArgs &a)
{
    int count = a.nargs;
    double r = a.reals[1], g = a.reals[2], b = a.reals[3];
    if (count == 2)
        g = 0;
    else if (count != 3 && count != 4 && count != 5) {
        complain("Incorrect number of arguments.");
        return 1;
    }
    set_named_material(a, count, r, g, b);
    return 1;
}

// mathsv WHICH H [S [V [MATCOMP]]]: saturation and value 1 when not given.
int mathsv_action(CommandArgs &a)
{
    int count = a.nargs;
    double h = a.reals[1], sat = a.reals[2], v = a.reals[3];
    if (count == 3)
        v = 1.0;
    else if (count == 2)
        sat = v = 1.0;
    else if (count != 4 && count != 5) {
        complain("incorrect number of arguments");
        return 1;
    }
    double r, g, b;
    colour_function(&r, &g, &b, h, sat, v);
    set_named_material(a, count, r, g, b);
    return 1;
}

// alpha WHICH VALUE: blending is switched on before the value and the
// name are checked.
int alpha_action(CommandArgs &a)
{
    material_enable_alpha_blending();
    double value = a.reals[1];
    if (value < 0 || value > 1) {
        complain_f("!bad value (%f) for alpha", value);
        return 1;
    }
    int slot = material_slot_lookup(a.words[1]);
    if (slot >= 0)
        material_set_alpha(slot, value);
    return 1;
}

// smat [WHICH]: the smooth-tube material when no name is given.
int smat_action(CommandArgs &a)
{
    int slot = material_slot_lookup(a.nargs > 0 ? a.words[1] : "s");
    if (slot >= 0)
        material_print(slot);
    return 1;
}

int lmcolour_action(CommandArgs &)
{
    lmcolour_command();
    return 1;
}

// cmode; cmode 0; cmode -1; cmode 1|2|3 [R [G [B]]] (phases, frequencies,
// amplitudes; values not given stay); cmode 102.
int cmode_action(CommandArgs &a)
{
    if (a.nargs <= 0 || !is_number_kind(a.kinds[0])) {
        cmode_report();
        return 1;
    }
    if (!args_real_from(a, 0))
        return 1;
    int choice = a.ints[0];
    switch (choice) {
    case -1: cmode_random(); break;
    case 0: cmode_plain(); break;
    case 1:
    case 2:
    case 3: {
        SinusoidalTriple which = choice == 1   ? SINUSOIDAL_PHASES
                                 : choice == 2 ? SINUSOIDAL_FREQUENCIES
                                               : SINUSOIDAL_AMPLITUDES;
        const double *now = which == SINUSOIDAL_PHASES        ? sinusoidal_phases
                            : which == SINUSOIDAL_FREQUENCIES ? sinusoidal_frequencies
                                                              : sinusoidal_amplitudes;
        int given = a.nargs - 1;
        cmode_set_sinusoidal(which, given >= 1 ? a.reals[1] : now[0], given >= 2 ? a.reals[2] : now[1],
                             given >= 3 ? a.reals[3] : now[2]);
        break;
    }
    case 102: cmode_shuffle(); break;
    default:
        complain("!Unknown option.");
        // As after every cmode choice.
        sv::dirty = 1;
        break;
    }
    return 1;
}

// zfunction [less|lequal|equal|greater|notequal|gequal|never|always]: by
// prefix in that order; no word means less.
int zfunction_action(CommandArgs &a)
{
    if (!graphics_enabled)
        return 1;
    static const struct {
        const char *name;
        DepthTest test;
    } tests[] = {{"less", DEPTH_LESS},         {"lequal", DEPTH_LEQUAL}, {"equal", DEPTH_EQUAL},
                 {"greater", DEPTH_GREATER},   {"notequal", DEPTH_NOTEQUAL}, {"gequal", DEPTH_GEQUAL},
                 {"never", DEPTH_NEVER},       {"always", DEPTH_ALWAYS}};
    if (a.nargs <= 0) {
        zfunction_set(DEPTH_LESS);
        return 1;
    }
    for (const auto &t : tests)
        if (match_prefix(a.words[1], t.name)) {
            zfunction_set(t.test);
            return 1;
        }
    complain("!Unknown option.");
    return 1;
}

// The factor named exactly by a word of `blendfunction`.
static bool blend_factor_of(const char *name, BlendFactor *factor)
{
    static const struct {
        const char *name;
        BlendFactor factor;
    } names[] = {
        {"zero", BLEND_ZERO},
        {"one", BLEND_ONE},
        {"dc", BLEND_DST_COLOR},
        {"mdc", BLEND_ONE_MINUS_DST_COLOR},
        {"sa", BLEND_SRC_ALPHA},
        {"msa", BLEND_ONE_MINUS_SRC_ALPHA},
        {"da", BLEND_DST_ALPHA},
        {"mda", BLEND_ONE_MINUS_DST_ALPHA},
        {"min-sa-mda", BLEND_SRC_ALPHA_SATURATE},
        {"min_sa_mda", BLEND_SRC_ALPHA_SATURATE},
        {"sc", BLEND_SRC_COLOR},
        {"msc", BLEND_ONE_MINUS_SRC_COLOR},
    };
    for (const auto &n : names)
        if (strcmp(name, n.name) == 0) {
            *factor = n.factor;
            return true;
        }
    return false;
}

// blendfunction off; blendfunction SOURCE DESTINATION
int blendfunction_action(CommandArgs &a)
{
    if (!graphics_enabled)
        return 1;
    if (a.nargs >= 1 && match_prefix(a.words[1], "off")) {
        blendfunction_off();
        return 1;
    }
    if (a.nargs != 2) {
        complain("!needs two parameters");
        return 1;
    }
    BlendFactor source, destination;
    bool known_source = blend_factor_of(a.words[1], &source);
    if (!blend_factor_of(a.words[2], &destination) || !known_source) {
        complain("!unknown blending functions");
        return 1;
    }
    blendfunction_set(source, destination);
    return 1;
}

// Without a value the switch means on.
int backface_action(CommandArgs &a)
{
    backface_command(a.nargs > 0 ? a.ints[0] : 1);
    return 1;
}

int zbuffer_action(CommandArgs &a)
{
    zbuffer_command(a.nargs > 0 ? a.ints[0] : 1);
    return 1;
}

// `fog`: the first word by prefix; the values are those of words 2 to 5.
int fog_action(CommandArgs &a)
{
    if (!fog_ready())
        return 1;
    if (a.nargs <= 0) {
        fog_report();
        return 1;
    }
    const char *first = a.words[1], *second = a.words[2];
    double v1 = a.reals[1], v2 = a.reals[2], v3 = a.reals[3], v4 = a.reals[4];
    if (match_prefix(first, "on")) {
        fog_switch(1);
    } else if (match_prefix(first, "off")) {
        fog_switch(0);
    } else if (match_prefix(first, "mode")) {
        if (match_prefix(second, "linear"))
            fog_set_mode(FOG_LINEAR);
        else if (match_prefix(second, "exp"))
            fog_set_mode(FOG_EXP);
        else if (match_prefix(second, "exp2"))
            fog_set_mode(FOG_EXP2);
        else
            complain("!Unknown for mode, choose from (linear, exp, exp2).");
    } else if (match_prefix(first, "range")) {
        fog_set_range(v1, v2);
    } else if (match_prefix(first, "density")) {
        fog_set_density(v1);
    } else if (match_prefix(first, "start")) {
        fog_set_start(v1);
    } else if (match_prefix(first, "end")) {
        fog_set_end(v1);
    } else if (match_prefix(first, "colour") || match_prefix(first, "color")) {
        if (a.nargs > 1)
            fog_set_colour(v1, v2, v3, v4);
        else
            fog_take_clear_colour();
    } else {
        complain("!Unknown option.");
    }
    return 1;
}
