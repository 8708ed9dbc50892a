// Colour orbs and the orbit animation.  Every bead has an orb whose colour
// ramps from its low colour up to its high colour, holds, ramps back and
// holds low, each phase with its own length and each orb with its own age;
// `orb' sets them, fixed or at random.  `orbit' moves the first two beads
// on circles about the origin in the xy-plane.  Both need graphics.
//
// The Orb shader shows the orbs: the tube drawing hands it each bead's
// colour.  Shaders that sample the noise texture move through it by an
// offset that the display advances every frame.
#define GL_GLEXT_PROTOTYPES
#include "extras/extras.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glut.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/clocks.h"
#include "common/common.h"
#include "common/line_runner.h"
#include "common/random.h"
#include "common/settings_vars.h"
#include "model/colour.h"
#include "model/link.h"

std::vector<Orb> orbs;
double orb_time_origin = 0;
double orb_size[3] = {0, 0, 0};
OrbitState orbit_state;

void orb_animate_offset()
{
    ShaderState &s = shader_state;
    if (!s.animated)
        return;
    for (int i = 0; i < 3; ++i) {
        s.offset[i] += s.velocity[i];
        if (s.offset[i] < s.minimum[i] || s.offset[i] > s.maximum[i])
            s.velocity[i] = -s.velocity[i];
    }
    shader_set_offset_uniform(s.offset, false);
}

namespace {

bool orb_redraw_armed = false;

void orb_redraw(int)
{
    orb_redraw_armed = false;
    if (extras_upcalls.redisplay_view)
        extras_upcalls.redisplay_view();
}

}  // namespace

void orb_colour(int bead)
{
    // The colours cycle in time: while the Orb shader draws, the view is
    // drawn again every 40 ms, not only when something else redraws it.
    if (!orb_redraw_armed && graphics_enabled) {
        orb_redraw_armed = true;
        glutTimerFunc(40, orb_redraw, 0);
    }
    const int at = shader_uniform_location("OrbColour", true);
    if (at < 0 || bead < 0 || bead >= (int)orbs.size())
        return;
    double now = 0, colour[3];
    wall_seconds(&now);
    orb_colour_at(orbs[(size_t)bead], now - orb_time_origin, colour);
    glUniform3f(at, (float)colour[0], (float)colour[1], (float)colour[2]);
}

void ensure_orbs()
{
    if ((int)orbs.size() >= bead_capacity)
        return;
    orbs.assign((size_t)bead_capacity, Orb{});
    wall_seconds(&orb_time_origin);
    if (sv::verbose) {
        char text[100];
        snprintf(text, sizeof text, "allocated %d orbs at time %f\n", (int)orbs.size(), orb_time_origin);
        print_message(text);
    }
}

void orb_colour_at(const Orb &orb, double t, double colour[3])
{
    const double p = positive_mod(t + orb.age, orb.cycle);
    for (int k = 0; k < 3; ++k) {
        const double lo = orb.low_colour[k], hi = orb.high_colour[k];
        if (p < orb.rise)
            colour[k] = lo + p / orb.rise * (hi - lo);
        else if (p - orb.rise < orb.high_hold)
            colour[k] = hi;
        else if (p - orb.rise - orb.high_hold < orb.fall)
            colour[k] = hi + (p - orb.rise - orb.high_hold) / orb.fall * (lo - hi);
        else
            colour[k] = lo;
    }
}

int orb_keyword(const char *word)
{
    static const struct {
        const char *name;
        int code;
    } keys[] = {{"age", 5}, {"hi", 3}, {"lo", 4}, {"in", 1}, {"out", 2}, {"info", 6}, {"hcolour", 102}, {"lcolour", 108}};
    for (const auto &k : keys)
        if (match_prefix(word, k.name))
            return k.code;
    complain_s("!unknown keyword `%s'", word);
    return 0;
}

namespace {

void print_orb(int i)
{
    const Orb &o = orbs[(size_t)i];
    char text[300];
    snprintf(text, sizeof text, "%d: i %.1f h %.1f o %.1f l %.1f c %.1f a %.1f, hc %.1f %.1f %.1f lc %.1f %.1f %.1f\n",
             i, o.rise, o.high_hold, o.fall, o.low_hold, o.cycle, o.age, o.high_colour[0], o.high_colour[1],
             o.high_colour[2], o.low_colour[0], o.low_colour[1], o.low_colour[2]);
    print_message(text);
}

// Sets KEY to VALUE for orbs a .. b whose bead lies strictly between the
// two distances from the origin.
void set_orbs(int a, int b, const char *key_word, const char *value, double rmin, double rmax)
{
    const int key = orb_keyword(key_word);
    if (!key)
        return;
    if (a < 0 || a > b || b >= bead_count) {
        complain_dd("!ridiculous value for one or more parameters (%d and/or %d)", a, b);
        return;
    }
    double lo = 0, hi = 0, colour[3] = {0, 0, 0};
    bool is_colour = false;
    int32_t iv;
    double rv = 0;
    std::string own = value;
    if (value[0] == '(') {
        if (sscanf(value, "(%lf/%lf)", &lo, &hi) != 2) {
            complain("!inappropriate usage of this command");
            return;
        }
    } else if (is_number_kind(parse_value(own.data(), &iv, &rv)))
        lo = hi = rv;
    else if (key >= 1 && key <= 5) {
        // A word that is no number is a colour, which a time cannot take:
        // it would have set every orb's time to 0.
        complain_s("!`%s' is no number: give a number or a range (LOW/HIGH), e.g. (0/9.32)", value);
        return;
    } else {
        parse_colour_to_doubles(value, colour);
        is_colour = true;
    }
    if ((key == 102 || key == 108) && !is_colour) {
        // A number is no colour to copy.
        complain("!inappropriate usage of this command");
        return;
    }
    lo = std::max(lo, 0.000001);
    hi = std::max(hi, 0.000001);
    for (int i = a; i <= b; ++i) {
        const Vector &p = bead_positions[i];
        const double r = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (!(r > rmin && r < rmax))
            continue;
        Orb &o = orbs[(size_t)i];
        const double v = lo == hi ? lo : rand_real(lo, hi);
        switch (key) {
        case 1: o.rise = v; break;
        case 2: o.fall = v; break;
        case 3: o.high_hold = v; break;
        case 4: o.low_hold = v; break;
        case 5: o.age = v; break;
        case 102: std::copy(colour, colour + 3, o.high_colour); break;
        case 108: std::copy(colour, colour + 3, o.low_colour); break;
        default: break;
        }
        o.cycle = o.high_hold + o.low_hold + o.fall + o.rise;
        if (key == 6 || sv::verbose >= 2)
            print_orb(i);
    }
    // The new colours show at once.
    sv::dirty = 1;
    if (extras_upcalls.redisplay_view)
        extras_upcalls.redisplay_view();
}

bool is_number_word(const CommandArgs &args, int word) { return is_number_kind(args.kinds[word - 1]); }

}  // namespace

int orb_command(CommandArgs &args)
{
    if (!graphics_enabled)
        return 1;
    ensure_orbs();
    const int n = args.nargs;
    const char *w1 = n >= 1 ? args.words[1] : "";
    if (n >= 1 && match_prefix(w1, "init")) {
        orbs.clear();
        ensure_orbs();
    } else if (n >= 2 && is_number_word(args, 1) && !is_number_word(args, 2))
        set_orbs(args.ints[0], args.ints[0], args.words[2], args.words[3], -1, 1e19);
    else if (n >= 2 && strcmp(w1, "all") == 0 && !is_number_word(args, 2))
        set_orbs(0, bead_count - 1, args.words[2], args.words[3], -1, 1e19);
    else if (n >= 3 && !is_number_word(args, 3))
        set_orbs(args.ints[0], args.ints[1], args.words[3], args.words[4], -1, 1e19);
    else if (n >= 1 && match_prefix(w1, "size")) {
        for (int k = 0; k < 3; ++k)
            orb_size[k] = args.reals[k + 1];
    } else if (n >= 4 && match_prefix(w1, "radius")) {
        if (is_number_word(args, 4))
            complain("!inappropriate usage of this command");
        else
            set_orbs(0, bead_count - 1, args.words[4], args.words[5], args.reals[1], args.reals[2]);
    } else if (n == 1 && strcmp(w1, "info") == 0) {
        for (int i = 0; i < bead_count && i < (int)orbs.size(); ++i)
            print_orb(i);
    } else
        complain("!inappropriate usage of this command");
    return 1;
}

bool orbit_positions(double now, Vector *first, Vector *second)
{
    const OrbitState &o = orbit_state;
    if (o.st == 0 || o.tv == 0) {
        complain("!orbit: set a period (orbit set) and a time scale (orbit scale) first");
        return false;
    }
    const double a = (now - o.start) / o.st * 2 * M_PI;
    *first = {o.sr * o.rv * std::cos(a * o.te / o.tv), o.sr * o.rv * std::sin(a * o.te / o.tv), 0};
    *second = {o.sr * o.re * std::cos(a), o.sr * o.re * std::sin(a), 0};
    return true;
}

int orbit_command(CommandArgs &args)
{
    if (!graphics_enabled)
        return 1;
    const int n = args.nargs;
    const char *w = n >= 1 ? args.words[1] : "";
    char text[200];
    OrbitState &o = orbit_state;
    if (n >= 1 && match_prefix(w, "set")) {
        if (n != 5) {
            print_message("orbit set RV TV RE TE\n");
            return 1;
        }
        o.rv = args.reals[1], o.tv = args.reals[2], o.re = args.reals[3], o.te = args.reals[4];
        snprintf(text, sizeof text, "%f %f %f %f\n", o.rv, o.tv, o.re, o.te);
        print_message(text);
        execute_command_text("line numb 2");
        execute_command_text("line");
        o.start = elapsed_seconds();
    } else if (n >= 1 && match_prefix(w, "scale")) {
        if (n != 3) {
            print_message("orbit scale SR ST\n");
            return 1;
        }
        o.sr = args.reals[1], o.st = args.reals[2];
        snprintf(text, sizeof text, "%f %f\n", o.sr, o.st);
        print_message(text);
    } else if (n >= 1 && match_prefix(w, "update")) {
        Vector first, second;
        if (bead_count < 2 || !orbit_positions(elapsed_seconds(), &first, &second))
            return 1;
        sv::dirty = 1;
        sv::locdirty = 1;
        bead_positions[0] = first;
        bead_positions[1] = second;
    }
    return 1;
}
