// Display specials: the set of optional decorations of the view window
// (`special_mode`), the `special` and `show` commands that edit it, and the
// master drawing `draw_specials` that draws every shown one in a fixed
// order inside the view transform.
//
// Pairing with the readouts: when the set is non-empty and graphics are on,
// draw_specials pushes the GL lighting attribute group midway through
// and leaves it pushed; draw_monitor_readouts pops it at the end of the
// same pass.  draw_specials notes its push in specials_pushed, and the
// readouts pop only then, so a pass that calls the readouts alone (a zoo
// cell) leaves the attribute stack as it found it.
#include "extras/extras.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "common/common.h"
#include "construct/bspline.h"
#include "extras/upcalls.h"
#include "model/link.h"

int special_mode = 0;
uint32_t special_mode_previous = 0;
uint32_t saved_special_mode = 0;
bool specials_pushed = false;
int specials_drawing = 0;
double specials_scale = 1.0;

namespace {

// The keywords of `special` in the order they are tried; the first of
// which the typed keyword is a prefix wins ("s" is spin, "b" backdrop).
// Keywords with bit 0 act on their own (command, vwts) or name nothing.
struct SpecialKeyword {
    const char *name;
    uint32_t bit;
};
const SpecialKeyword special_keywords[] = {
    {"spin", SPECIAL_SPIN},         {"labels", SPECIAL_LABELS},     {"faxes", SPECIAL_FAXES},
    {"command", 0},                 {"attitude", SPECIAL_ATTITUDE}, {"monitor", SPECIAL_MONITOR},
    {"worms", SPECIAL_WORMS},       {"axes", SPECIAL_AXES},         {"backdrop", SPECIAL_BACKDROP},
    {"vwts", 0},                    {"splines", SPECIAL_SPLINES},   {"sphere", SPECIAL_SPHERE},
    {"grid", SPECIAL_GRID},         {"bgimage", SPECIAL_BGIMAGE},   {"rotors", SPECIAL_ROTORS},
    {"bfacf", SPECIAL_BFACF},       {"scenery", SPECIAL_SCENERY},   {"energy", SPECIAL_ENERGY},
    {"euler", SPECIAL_EULER},       {"lenrat", SPECIAL_LENRAT},     {"tholders", SPECIAL_THOLDERS},
    {"rog", SPECIAL_ROG},           {"cofmass", SPECIAL_COFMASS},   {"frames", SPECIAL_FPS},
    {"fps", SPECIAL_FPS},           {"iters", SPECIAL_IPS},         {"ips", SPECIAL_IPS},
    {"cpanel", SPECIAL_CPANEL},     {"orientation", SPECIAL_ORIENTATION}, {"swrithe", SPECIAL_ACN},
    {"acn", SPECIAL_ACN},           {"skybox", SPECIAL_SKYBOX},     {"clipplane", SPECIAL_CLIPPLANE},
};

// Shape values of the fixed axes' and the attitude arrows.
constexpr double ARROW_SHAFT = 7.0, ARROW_HEAD = 22.0, ARROW_HEAD_LENGTH = 42.0, ARROW_OVERLAP = 12.0;

void draw_fixed_axes()
{
    if (extras_upcalls.use_material)
        extras_upcalls.use_material(2);
    if (!extras_upcalls.draw_vector_arrow)
        return;
    const Vector origin = {0, 0, 0};
    const Vector axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const Vector &a : axes)
        extras_upcalls.draw_vector_arrow(&origin, &a, sv::fscale, ARROW_SHAFT, ARROW_HEAD, ARROW_HEAD_LENGTH,
                                         ARROW_OVERLAP);
}

void draw_panel_in_view()
{
    if (!extras_upcalls.panel_draw_widgets)
        return;
    double max_x = 0, max_y = 0;
    if (extras_upcalls.panel_extent)
        extras_upcalls.panel_extent(&max_x, &max_y);
    glPushMatrix();
    glScaled(0.05, 0.05, 0.05);
    glTranslated(-0.5 * max_x, -0.5 * max_y, 0);
    extras_upcalls.panel_draw_widgets();
    glPopMatrix();
}

}  // namespace

uint32_t special_keyword_bit(const char *keyword)
{
    for (const SpecialKeyword &k : special_keywords)
        if (match_prefix(keyword, k.name))
            return k.bit;
    return 0;
}

void special_command(const char *word)
{
    if (!word)
        word = "";
    uint32_t set = (uint32_t)special_mode;
    const char c = word[0];
    const bool prefixed = c == '!' || c == '+' || c == '-' || c == '~';
    if (c == '?') {
        print_message_d("Special mode is %d\n", special_mode);
        return;
    }
    const char *keyword = prefixed ? word + 1 : word;
    if (!prefixed)
        special_mode = 0;
    const SpecialKeyword *found = nullptr;
    for (const SpecialKeyword &k : special_keywords)
        if (match_prefix(keyword, k.name)) {
            found = &k;
            break;
        }
    uint32_t bit = found ? found->bit : 0;
    if (found && strcmp(found->name, "command") == 0) {
        complain("!Option `command' has been removed");
        fprintf(stderr, "\n\n *** Option `command' has been removed\n\n");
        return;
    }
    if (found && strcmp(found->name, "vwts") == 0 && program_line_depth == 0)
        complain("this option is deprecated, use `txt' command instead");
    // The faces are loaded only when the sky box is being turned on:
    // turning it off needs no files.
    const bool turning_on = c == '-' ? false : (c == '+' || !prefixed) ? true : !(set & bit);
    if (found && strcmp(found->name, "skybox") == 0 && turning_on && !load_skybox())
        return;
    if (c == '+')
        set |= bit;
    else if (c == '-')
        set &= ~bit;
    else if (prefixed)
        set ^= bit;
    else
        set = bit;
    special_mode = (int)set;
    if (sv::Debug) {
        snprintf(message_buffer, sizeof message_buffer, "special mode: 0x%x.\n", set);
        print_message(message_buffer);
    }
    if (set != special_mode_previous)
        sv::dirty = 1;
    special_mode_previous = set;
}

void show_command(const char *const *words, int n)
{
    if (n >= 1 && match_prefix(words[0], "toggle")) {
        if (special_mode != 0) {
            saved_special_mode = (uint32_t)special_mode;
            special_mode = 0;
        } else
            special_mode = (int)saved_special_mode;
        return;
    }
    char word[WORD_SLOT + 1];
    for (int i = 0; i < n; ++i) {
        const char *w = words[i];
        if (i > 0 && isalpha((unsigned char)w[0])) {
            snprintf(word, sizeof word, "+%s", w);
            special_command(word);
        } else
            special_command(w);
    }
}

int special_action(CommandArgs &args)
{
    special_command(args.nargs >= 1 ? args.words[1] : "");
    return 1;
}

int show_action(CommandArgs &args)
{
    const char *words[MAX_WORDS];
    for (int i = 0; i < args.nargs && i < MAX_ARGS; ++i)
        words[i] = args.words[i + 1];
    show_command(words, args.nargs);
    return 1;
}

void draw_specials()
{
    specials_pushed = false;
    const uint32_t set = (uint32_t)special_mode;
    if (set == 0 || !graphics_enabled)
        return;
    if ((set & SPECIAL_SPIN) && extras_upcalls.draw_spin_plane)
        extras_upcalls.draw_spin_plane();
    if (set & SPECIAL_SPHERE)
        draw_utility_sphere(false);
    if ((set & SPECIAL_COFMASS) && extras_upcalls.draw_centre_of_mass)
        extras_upcalls.draw_centre_of_mass();
    if (set & SPECIAL_FAXES)
        draw_fixed_axes();
    if (set & SPECIAL_ATTITUDE) {
        if (extras_upcalls.use_material)
            extras_upcalls.use_material(2);
        for (int c = 0; c < component_count; ++c)
            draw_attitude_arrow(c);
    }
    glPushAttrib(GL_LIGHTING_BIT);
    glDisable(GL_LIGHTING);
    specials_pushed = true;
    if (set & SPECIAL_BGIMAGE)
        draw_background_quad();
    if (set & SPECIAL_SPLINES)
        draw_bsplines();
    if (set & SPECIAL_LABELS)
        draw_bead_labels();
    if (set & SPECIAL_AXES)
        draw_axes();
    if ((set & SPECIAL_WORMS) && extras_upcalls.draw_worm_frames)
        extras_upcalls.draw_worm_frames(threed.colx, threed.coly, threed.colz);
    if (set & SPECIAL_SPHERE)
        draw_utility_sphere(true);
    if ((set & SPECIAL_GRID) && (sv::grmode & 1))
        draw_grid(threed.colG, threed.colg, sv::grmajor, sv::grminor, sv::grsize);
    if (set & SPECIAL_THOLDERS)
        draw_tholder_markers();
    if (set & SPECIAL_CLIPPLANE)
        draw_clip_plane_handle();
    if (set & SPECIAL_CPANEL)
        draw_panel_in_view();
    if (set & SPECIAL_ORIENTATION)
        draw_orientation_arrows();
    if ((set & SPECIAL_ROTORS) && extras_upcalls.draw_rotors)
        extras_upcalls.draw_rotors();
    if ((set & SPECIAL_BFACF) && extras_upcalls.bfacf_draw_lattice_sites)
        extras_upcalls.bfacf_draw_lattice_sites();
}

void specials_end_pass()
{
    if (specials_pushed)
        glPopAttrib();
    specials_pushed = false;
}
