// Knot sequence files: many knots in one file, shown one after another.
//
// `sequence open NAME` recognises the file's format from its first bytes
// and shows the first knot; `sequence next` (or `+`) replaces the link by
// the next one.  Formats:
//   "CUBE..."        binary cubic-lattice records
//   "Quorvane 1.0"   native knot files one after another
//   text with '.'    3-D text: a bead count, then that many "x y z"
//   "Vesk..."        lattice paths: start point, direction codes 1..6,
//                    -111 ends a knot, -999 the file
//   text with ':'    short paths: four strings of N E W S U D letters
//   other text       cubic-lattice text: one knot of integer points a line
#pragma once

#include <cstdio>

#include "common/common.h"

// The short-path format holds at most this many beads a line.
constexpr int SHORT_PATH_BEADS_MAX = 55;
// Numbers on one line of cubic-lattice text.
constexpr int LATTICE_LINE_VALUES_MAX = 60000;

struct KnotSequence {
    FILE *input;
    char *name;
    bool (*reader)();
    int ended;       // the reader met the end of the file or an error
    int counter;     // the number printed for the next knot
    int *line_values;
    FILE *output;    // the stream of `sequence write`
};
extern KnotSequence knot_sequence;

void sequence_open(const char *name);
void sequence_close();
// Puts the file of `sequence write` in place, when one is open ("write
// sequence closed", or the complaint of a failed write); also at the exit.
void sequence_close_output();
// Runs the reader of the open sequence and `new` (nothing when none is
// open or it has ended).
void sequence_next();
// 1 when the open sequence's reader met the end of its file or an error.
int sequence_is_ended();

// "Sequence `NAME' is open" when one is open, else nothing.
void sequence_report();
// Opens the file as the stream knots are written to (closing one open
// before); `sequence close` closes it first.
void sequence_write(const char *name);
int sequence_action(CommandArgs &args);
