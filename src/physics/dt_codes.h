// Crossing codes of the current projection: Dowker-Thistlethwaite (DT)
// codes, extended Gauss codes, and the near/far labelling that splits the
// linking of two strands into twist and writhe (Lk = Tw + Wr).
//
// Conventions
//   - Passages: the components are walked in table order, each from its
//     first edge to its last, and along each edge its crossings in the
//     order of the edge's sorted list (physics/crossings.h).  Every
//     passage gets the next label 1, 2, 3, ... of one count over the whole
//     link.  The passage along the over edge stores its label in
//     over_label, the one along the under edge minus its label in
//     under_label; a crossing met for the first time gets the next
//     `number` 1, 2, 3, ...
//   - The value of a passage is its partner's label: the crossing's
//     under_label (negative) when the passage goes over, its over_label
//     (positive) when it goes under.  A DT code lists the values of the odd
//     passages times dt_convention; a Gauss code lists every passage as
//     "a<number><sign>" (over) or "b<number><sign>" (under).
//   - "|" separates the components' codes.
//   - The bridge number counts the changes from an over passage to an
//     under passage along the whole walk, cyclically.
//
// The crossing file (`dowker -pinfo FILE`, DT mode), one passage a line:
//
//   BEADS COMPONENTS
//   PASSWORD or "a"
//   found N crossings using `NAME' projection
//   VALUE  SIGN  UNDER OVER  T_UNDER T_OVER  X Y MEAN_Z  ANGLE      (2N lines,
//   |VALUE ...   (the first line of each component after the first)  in walk order)
//
// `-info FILE` writes the same without the password line.  A file holding a
// password is created readable by its owner only.
#pragma once

#include <cstdint>

#include "common/common.h"

// Size of the caller buffers of get_dt_code and get_dt_code_for_display.
constexpr int DT_CODE_BUFFER_SIZE = 16384;
// From this many crossings on a caller's buffer gets no code.
constexpr int DT_CODE_BUFFER_CROSSING_LIMIT = 989;
// The value of max_code_crossings that means no limit.
constexpr int32_t DT_NO_CROSSING_LIMIT = 1000111000;
// The window of positions around the over edge within which a crossing
// between components counts as near (Lk = Tw + Wr labelling).
constexpr int LKTWWR_NEAR_HALF_WINDOW = 7;

// 1 DT codes, 0 extended Gauss codes (the reset sets 1).
extern uint8_t dt_code_mode;
// Lk = Tw + Wr labelling, only in Gauss mode (the reset clears it).
extern uint8_t lktwwr_mode;
// +1 or -1: the sign factor of DT values.
extern int32_t dt_convention;
// Larger crossing counts give no code.
extern int32_t max_code_crossings;
// In Gauss mode a crossingless knot goes to the code file as "a1+b1+"
// instead of an empty line.
extern int32_t write_unknot_code;
// No console output at all (the display entry point).
extern uint8_t code_quiet;
// No data-file field 'd' (the projection survey).
extern uint8_t code_record_suppressed;
// Since the code files were opened: computations run, codes produced,
// computations refused by the parity check; the bridge count of the last
// computation.
extern int codes_computed;
extern int codes_written;
extern int codes_bad_parity;
extern int bridge_count;

// What a computation writes besides the console.
enum CodeListing {
    CODE_LISTING_NONE,       // the console, the code files, the data file
    CODE_LISTING_FILE,       // also the code to the named file
    CODE_LISTING_CONSOLE,    // every passage with its crossing, on the console
    CODE_LISTING_INFO,       // the same to the named file
    CODE_LISTING_CROSSINGS,  // the crossing file: the same with the password
};

// ---------------------------------------------------------------------------
// Computing
// ---------------------------------------------------------------------------

// Validates, computes the crossings, numbers the passages and writes the
// code; the buffers (DT_CODE_BUFFER_SIZE bytes, or null) get the code text
// and the summary "N crossings   writhe W".  Returns 1 when a code was
// produced.
int compute_crossing_code(CodeListing listing, const char *file, char *code_buffer, char *summary_buffer);
// The code into the buffer (emptied first), with the console output.
void get_dt_code(char *buffer);
// The same without any output, and the summary: the code shown in the view.
void get_dt_code_for_display(char *main_text, char *extra_text);
// A computation that leaves the data file's field 'd' alone.
void get_dt_code_unrecorded();

// ---------------------------------------------------------------------------
// Code files and settings
// ---------------------------------------------------------------------------

// Closes open code files (with their summary), zeroes the counters and
// opens "dowker_NAME", "crossings_NAME" and "orient_NAME" (".txt" added),
// or with names2 and name3 the three names as they stand; in Gauss mode
// the one file NAME (".egc" added unless it ends in ".txt").  A null or
// empty name gives "knot" (DT) or "gauss".
void open_code_files(const char *name, const char *name2, const char *name3);
// With complain_if_none the complaint "!no data file(s) opened" when no
// code files are open.
void close_code_files(bool complain_if_none);
bool code_files_open();
// '+' or '-' (0 only reports).
void set_dt_convention(char sign);
void print_dt_convention();
void set_write_unknot_code(int value);
void print_write_unknot_code();
void set_max_code_crossings(int value);
void print_max_code_crossings();
// Which codes are computed: DT, Gauss, or Gauss with the Lk = Tw + Wr
// labelling; refused while code files are open.
enum CodeKind { CODE_DT, CODE_GAUSS, CODE_LKTWWR };
void set_code_kind(CodeKind kind);

int dowker_action(CommandArgs &args);
int gauss_action(CommandArgs &args);
