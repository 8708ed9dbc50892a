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

#include "command/command.h"

// Longest `coordinate_format` kept (characters).
constexpr int COORDINATE_FORMAT_MAX = 11;

// The format of one coordinate in the text listings; always holds exactly
// one conversion of a real.
extern char coordinate_format[COORDINATE_FORMAT_MAX + 1];
// The name of the last file saved, or null.
extern char *last_saved_file;
// elapsed_seconds() when the last save opened its file.
extern double last_save_time;
// Set by `save -a`: the next opened file is appended to.
extern int save_append_once;
extern char nload_letter;

// 1 when the code names a format `save` can write.
bool is_known_save_format(int code);
// True when the text holds exactly one conversion of a real (flags, width
// and precision allowed, '%%' counted as text) and nothing else to convert.
bool is_single_real_format(const char *format);
// True when the text holds exactly one conversion of an integer.
bool is_single_integer_format(const char *format);

// The `save` command's work: the name and format rules, then
// write_knot_file; `sformat` is restored afterwards.
int save_options(const char *name, const char *word, int value, uint8_t kind, int nargs);
// Writes the link with the current `sformat` to the name, after the special
// names and the '?' and "\#" substitutions; 1 when written.
int write_knot_file(const char *name, int nargs);
// Longest file name a save builds.
constexpr int SAVE_NAME_SIZE = 1022;

// 1 when nothing is to be saved, 0 when the name was replaced by the next
// name of the save series.
int save_series_file_name(char *name, const char *word, int nargs);
// The energy guard of `savimprove`; 1 when the save may go on.
int save_if_improved();

int osave(const char *name, int nargs);
void nload_command(int c, int k, int n, const char *word, int nargs);
void set_knot_label(int c, int k, int n, int count);

int save_action(CommandArgs &args);
int osave_action(CommandArgs &args);
int nload_action(CommandArgs &args);
