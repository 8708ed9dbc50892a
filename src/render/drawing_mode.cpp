// The `mode` command (see drawing_mode.h).
#include "render/drawing_mode.h"

#include <cctype>
#include <cstring>
#include <string>

#include "command/command.h"
#include "model/link.h"
#include "render/draw_knot.h"

// The letters of knot_drawing_mode; 'h' (the four-dimensional object)
// always clears the set before adding its bit.
static const struct {
    char letter;
    uint32_t bit;
} mode_letters[] = {
    {'s', DRAW_SMOOTH},     {'c', DRAW_CYLINDERS},  {'V', DRAW_MITRED},     {'l', DRAW_LINES},
    {'b', DRAW_BEADS},      {'B', DRAW_BEADS_ALT},  {'p', DRAW_POINTS},     {'f', DRAW_FORCES},
    {'t', DRAW_ALL_EDGES},  {'h', DRAW_FOURD},      {'C', DRAW_CLUSTERS},   {'a', DRAW_ANCHORS},
    {'L', DRAW_EMPTY_HOOK}, {'q', DRAW_BRUSHES},    {'E', DRAW_FACES},      {'A', DRAW_ARROWS},
    {'F', DRAW_FIELD},      {'w', DRAW_WAVEFRONTS}, {'k', DRAW_OPEN_ENDS},  {'T', DRAW_TRIADS},
    {'O', DRAW_ALL_BEADS},  {'u', DRAW_SLOPE_PROBE},
};

static uint32_t letter_bit(char c, bool *known)
{
    for (const auto &m : mode_letters)
        if (m.letter == c) {
            *known = true;
            return m.bit;
        }
    *known = false;
    return 0;
}

void print_knot_drawing_mode()
{
    std::string text = "mode ";
    for (char c : {'s', 'c', 'b', 'B', 'p', 'l', 'C'}) {
        bool known;
        if (knot_drawing_mode & letter_bit(c, &known))
            text += c;
    }
    text += "\n";
    print_message(text.c_str());
}

void set_knot_drawing_mode(int n, const char *text, int kind, int nargs)
{
    if (sv::Debug) {
        snprintf(message_buffer, sizeof message_buffer, "---> value = %d, what = %s, type = %d, npar = %d\n", n,
                 text, kind, nargs);
        print_message(message_buffer);
        print_message_d("strlen (what) = %d.\n", (int)strlen(text));
    }
    if (nargs <= 0 || strcmp(text, "?") == 0) {
        print_knot_drawing_mode();
        return;
    }
    if (isalpha((unsigned char)text[0]) || !is_number_kind((uint8_t)kind)) {
        bool reset = true, toggle = false;
        for (const char *p = text; *p; ++p) {
            char c = *p;
            if (c == '+') {
                reset = false;
            } else if (c == '~') {
                toggle = true;
            } else {
                bool known;
                uint32_t bit = letter_bit(c, &known);
                if (!known) {
                    char complaint[64];
                    snprintf(complaint, sizeof complaint, "!Unrecognized option %c", c);
                    complain(complaint);
                } else if (c == 'h') {
                    reset = true;
                }
                if (toggle) {
                    knot_drawing_mode ^= bit;
                    toggle = false;
                } else {
                    if (reset)
                        knot_drawing_mode = 0;
                    knot_drawing_mode |= bit;
                    reset = false;
                }
            }
            if (sv::Debug)
                print_message_d("mode = %d.\n", (int)knot_drawing_mode);
        }
    } else {
        knot_drawing_mode = (uint32_t)n;
    }
    sv::dirty = 1;
    if (sv::Debug)
        print_message_d("knot_drawing_mode set to %d\n", (int)knot_drawing_mode);
}

// The per-component style string of a component keeps at most 7 letters.
static constexpr int STYLE_LETTERS = 7;

void mode_command(const char (*words)[260], const int32_t *ints, const double *reals, const uint8_t *kinds,
                  int nargs)
{
    (void)reals;
    if (nargs <= 1) {
        set_knot_drawing_mode(ints[0], words[1], kinds[0], nargs);
        return;
    }
    if (nargs > 3) {
        complain("!Improper usage of command!");
        return;
    }
    int first, last;
    if (nargs == 2 && strcmp(words[2], "all") == 0) {
        first = 0;
        last = component_count - 1;
    } else if (nargs == 2) {
        first = last = ints[1];
    } else {
        first = ints[1] < ints[2] ? ints[1] : ints[2];
        last = ints[1] < ints[2] ? ints[2] : ints[1];
    }
    if (first < 0 || last < 0 || first >= component_count || last >= component_count) {
        complain("!Improper component numbers!");
        return;
    }
    snprintf(message_buffer, sizeof message_buffer, "%d %d\n", first, last);
    print_message(message_buffer);
    for (int c = first; c <= last; ++c) {
        char *style = component_table[c].style;
        strncpy(style, words[1], STYLE_LETTERS);
        style[STYLE_LETTERS] = 0;
    }
    dfunc_styles();
    sv::dirty = 1;
}
