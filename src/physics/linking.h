// Linking numbers and writhe: signed crossings of the current projection
// counted per pair of components.  The linking number of two components
// is half the sum of the signs of the crossings between them; the writhe
// of the projection is the sum of the signs of all crossings (sign
// convention in crossings.h).
#pragma once

#include <cstdint>

#include "common/common.h"

// 0 "old": every pair of non-adjacent edges; 1 "new": only edges of
// different components whose component boxes overlap (no writhe then).
extern uint8_t lnknumber_method;
// Unsigned total of the last full `lnknumber` run.
extern int32_t last_linking_total;
// Writhe found by the last `writhe`.
extern int32_t last_writhe;

// Component counts from which the matrix no longer reaches the console.
constexpr int LINKING_MATRIX_PRINT_LIMIT = 28;

// `lnknumber` (mode 0) and `writhe` (mode 1).  a and b are the integer
// values of the first two arguments.  Returns the writhe of the
// projection, or 0 when the command stops early.
int lnknumber_command(int print_flag, int mode, int a, int b, const char *word1, const char *word2, int nargs);

int lnknumber_action(CommandArgs &args);
int writhe_action(CommandArgs &args);
