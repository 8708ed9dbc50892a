// Saving links: `save` in every format, the special names and the save
// series, the in-memory temporary buffer, `osave` (a raw dump in host byte
// order), the energy guard, and the leftover `nload`.
//
// Format codes (`sformat`): 0 LOCF, 1 LOCS, 2 LOCC, 4 LOCI, 14 LOCD and 21
// CUBE are native files; 3, 5, 6, 10, 12, 13, 15, 16, 17, 19, 20, 22 and
// 100 text listings; 18 NEWSUD text; 11 the temporary buffer.  Any other
// code is refused before a file is opened.
//
// A save writes to a new temporary file beside the target (made with
// O_EXCL under a random name) and renames it over the target only when
// everything was written, so a failed save never leaves a half-written file
// in place of a good one.  An existing name that is not a regular file (a
// device, a FIFO) is written itself, and only once the whole link was
// written into memory; a write error there fails the save.
#pragma once

#include <cstdint>

#include "common/common.h"

// Longest `coordinate_format` kept (characters).
constexpr int COORDINATE_FORMAT_MAX = 11;

// The format of one coordinate in the text listings; always holds exactly
// one conversion of a real.
extern char coordinate_format[COORDINATE_FORMAT_MAX + 1];
// The name of the last file saved, or null.
extern char *last_saved_file;
// elapsed_seconds() when the last save opened its file; below 0 while
// nothing has been saved.
extern double last_save_time;
// Set by `save -a`: the next opened file is appended to.
extern int save_append_once;
extern char nload_letter;
// While set the PostScript output carries the knot-name label (`nload`
// and set_knot_label set it, every load clears it).
extern int ps_knot_label_on;

// 1 when the code names a format `save` can write.
bool is_known_save_format(int code);
// True when the text holds exactly one conversion of a real (flags, width
// and precision allowed, '%%' counted as text) and nothing else to convert.
bool is_single_real_format(const char *format);
// True when the text holds exactly one conversion of an integer.
bool is_single_integer_format(const char *format);

// Writes the link with the current `sformat` to the name, after the special
// names ("*", "*l", "*s", "*t") and the '?' and "\#" substitutions; 1 when
// written.  Without a name (null) only the temporary buffer (`sformat` 11)
// is written; anything else complains.
int write_knot_file(const char *name);
// Longest file name a save builds.
constexpr int SAVE_NAME_SIZE = 1022;

// The name rules of `save`, in the order the command applies them.
// save_copy_name copies the name into the buffer (SAVE_NAME_SIZE bytes),
// turning "&NAME" into the preferences folder's NAME; the save series may
// then replace it; a name beginning with '|' or '\' goes to the snapshot
// store; save_fill_bead_count replaces every '!' by the bead count.  Each
// false after a complaint.
bool save_copy_name(char *name, const char *given);
bool save_fill_bead_count(char *name);
// The format a name chooses: 3 for ".txt", 19 for ".vect" (any case), else
// `sformat`.
int save_format_for_name(const char *name);
// The code of a format word (case-insensitive abbreviations, tested in the
// table's order: float, LOCF, short, ...); -1 for none.
int parse_save_format_word(const char *word);
// write_knot_file with `sformat` set to the code for this save only.
int save_link_as(const char *name, int code);

// The save series: a pattern with one integer conversion ("%d.k" at
// start) and an index (0 at start).
void save_series_step(int delta);
// The pattern filled with the index into name (SAVE_NAME_SIZE bytes), then
// the index raised when advance is set; false after a complaint.
bool save_series_fill(char *name, bool advance);
// False, with a complaint, for a format without exactly one integer
// conversion.
bool save_series_set_format(const char *format);
void save_series_set_index(int index);
// "next save will be to file `NAME'".
void save_series_report();
// The energy guard of `savimprove`; 1 when the save may go on.
int save_if_improved();

// The raw dump (host byte order) to the name, whose one integer conversion
// when it has a '%' is filled with `iteration`; null complains.
int osave(const char *name);

// The PostScript knot label: the crossing number, the superscript (the
// components, 0 for a knot) and the subscript (the index in the table).
void set_knot_label(int crossings, int superscript, int subscript);
void clear_knot_label();
// How `nload` and `knot` read their numbers into the label: C K labels the
// knot C_K, C K N the link C^K_N, none clears the label; another count
// clears it with a warning.
void parse_knot_label_numbers(int c, int k, int n, int count);
// `nload`'s letters start again at 'a'.
void nload_restart();
// Writes the PostScript picture to the file named by the next letter.
void nload_write_picture();

int save_action(CommandArgs &args);
int osave_action(CommandArgs &args);
int nload_action(CommandArgs &args);
