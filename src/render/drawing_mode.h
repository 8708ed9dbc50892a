// What the knot drawing pass draws, as the `mode` command sets it.
//
// Letters set bits of `knot_drawing_mode` (draw_knot.h): a word of letters
// replaces the set, '+' first adds to it, '~' before a letter flips it, and
// 'h' always clears the set before adding its own bit.  A number sets the
// bits directly.  With component numbers after it the word is a
// per-component style string instead.
#pragma once

#include <cstdint>

// The bit of a mode letter; known false (and 0) for a letter that is none.
uint32_t drawing_mode_letter_bit(char c, bool *known);
// knot_drawing_mode becomes mode; the view is dirty.
void set_knot_drawing_mode(uint32_t mode);
// Components first..last draw in the style of the letters (at most 7),
// and the scene draws each component in its own style.
void set_component_styles(int first, int last, const char *letters);
// The letters of the set bits among s, c, b, B, p, l, C.
void print_knot_drawing_mode();
