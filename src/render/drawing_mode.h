// The `mode` command: what the knot drawing pass draws.
//
// Letters set bits of `knot_drawing_mode` (draw_knot.h): a word of letters
// replaces the set, '+' first adds to it, '~' before a letter flips it, and
// 'h' always clears the set before adding its own bit.  A number sets the
// bits directly.  With component numbers after it the word is a
// per-component style string instead.
#pragma once

#include <cstdint>

void set_knot_drawing_mode(int n, const char *text, int kind, int nargs);
// words, ints, reals and kinds as in CommandArgs.
void mode_command(const char (*words)[260], const int32_t *ints, const double *reals, const uint8_t *kinds,
                  int nargs);
// The letters of the set bits among s, c, b, B, p, l, C.
void print_knot_drawing_mode();
