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
// 1 when the linking numbers are reported as they are computed.
extern int linking_report_on;

// Component counts from which the matrix no longer reaches the console.
constexpr int LINKING_MATRIX_PRINT_LIMIT = 28;

// What `lnknumber` reports.
enum LinkingReport {
    LINKING_MATRIX,      // the matrix, the totals and records, the writhe
    LINKING_PAIR,        // the linking number of components first and second
    LINKING_PAIR_LIST,   // "%d, %d: %f" for every pair of components
};

struct LinkingOptions {
    LinkingReport report = LINKING_MATRIX;
    // first and second (in either order) must be components of the link;
    // checked after the validation.
    bool components_named = false;
    int first = 0, second = 0;
    // LINKING_MATRIX: the upper half of the matrix also goes to this file
    // (none when null).
    const char *file_name = nullptr;
};

// The linking numbers of the current projection as the options ask,
// then (old method) the writhe.  Returns the writhe, or 0 when the command
// stops early.
int linking_numbers(const LinkingOptions &options);
// The writhe of the projection (open components allowed), printed when
// print is set; kept in last_writhe.  Returns it, 0 when refused.
int linking_writhe(bool print);
// 0 "old", 1 "new"; then the method is reported.
void set_linking_method(int method);
// "using old method to compute linking number" (or new).
void print_linking_method();

int lnknumber_action(CommandArgs &args);
int writhe_action(CommandArgs &args);
