// What the knot drawing pass draws (see drawing_mode.h).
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

// Letters are compared case-sensitively: 'c' gives DRAW_CYLINDERS but 'C' gives DRAW_CLUSTERS.
// `known` is written on both paths, so a caller need not set it first.
uint32_t drawing_mode_letter_bit(char c, bool *known)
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
    // The letters come out in this fixed order, however they were set; a set with none of these
    // bits prints just "mode ".
    for (char c : {'s', 'c', 'b', 'B', 'p', 'l', 'C'}) {
        bool known;
        if (knot_drawing_mode & drawing_mode_letter_bit(c, &known))
            text += c;
    }
    text += "\n";
    print_message(text.c_str());
}

void set_knot_drawing_mode(uint32_t mode)
{
    knot_drawing_mode = mode;
    sv::dirty = 1;
    if (sv::Debug)
        print_message_d("knot_drawing_mode set to %d\n", (int)knot_drawing_mode);
}

// The per-component style string of a component keeps at most 7 letters.
static constexpr int STYLE_LETTERS = 7;

void set_component_styles(int first, int last, const char *letters)
{
    // Both ends are inclusive and count from 0, so with 3 components 0..2 is the widest range. A
    // range outside that is dropped whole, without a message.
    if (first < 0 || last < first || last >= component_count)
        return;
    snprintf(message_buffer, sizeof message_buffer, "%d %d\n", first, last);
    print_message(message_buffer);
    for (int c = first; c <= last; ++c) {
        char *style = component_table[c].style;
        // strncpy writes no terminator when the word has 7 letters or more, so the next line adds
        // it: "scbBplCa" is kept as "scbBplC".
        strncpy(style, letters, STYLE_LETTERS);
        style[STYLE_LETTERS] = 0;
    }
    // Called after the loop, when every style in the range has been written.
    dfunc_styles();
    sv::dirty = 1;
}
