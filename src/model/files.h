// File-system helpers: opening files through the search lists, closing with
// a check, the scratch folder, temporary names and their removal, copying a
// text file to a stream, and the commands `cd`, `cwd` and `nop`.
//
// Every data file the program opens by name goes through
// open_file_searched.  The search, for a name and an fopen mode:
//
//   temporary location (when set, any mode)
//     -> the list chosen by the mode's first letter, front to back:
//          'r'      read list
//          'w', 'a' write list
//          'x'      "x" list (programs and plug-ins; opened for reading)
//        a name beginning with '/' is tried unchanged instead
//     -> resource_dir, once, when the fallback flag is armed
//     -> "!can't open file `NAME'" (silent once after open_file_quietly)
//
// The lists are built at start-up and by the `path` command
// (command/resources.h); a folder "." is the current folder.  A write or
// append asked for by a line from a loaded file is refused (the complaint
// names the running command: common/line_runner.h).
#pragma once

#include <cstdio>

#include "common/common.h"

// One folder of a search list; lists are searched from the front.
struct SearchPathNode {
    char *folder;
    SearchPathNode *next;
};

extern SearchPathNode *read_search_list;
extern SearchPathNode *write_search_list;
extern SearchPathNode *x_search_list;
// Tried before the lists whatever the mode; set by `path -temp FOLDER`.
extern char *temporary_location;

// While 0 a failed search stays silent; every search sets it back to 1.
extern int missing_file_quiet;
// When set, a successful search copies the path it opened into
// message_buffer; every successful search clears it.
extern int report_found_path;
// One-shot: a failed search then tries the name once in resource_dir.
extern int fallback_to_resource_dir;

// Longest path a search builds; longer paths are not tried.
constexpr int SEARCH_PATH_BUFFER = 1022;

// ---------------------------------------------------------------------------
// Opening and closing
// ---------------------------------------------------------------------------

// Opens the name with the fopen mode (first letter r, w, a or x).  Returns
// 1 and the stream, or 0 (and a null stream) after a complaint.  Reading
// never blocks on opening (a FIFO without a writer) and takes regular files
// of at most READ_FILE_SIZE_MAX bytes only: anything else is refused with a
// complaint that ends the search.
int open_file_searched(const char *name, const char *mode, FILE **stream);
// The largest file any reader takes (a text listing of millions of beads
// stays far below it).
constexpr long long READ_FILE_SIZE_MAX = 1LL << 30;
// The opening of one path for reading that open_file_searched makes, for
// readers of a path they were given: opened without blocking (a FIFO
// without a writer would wait for ever), a regular file of at most
// READ_FILE_SIZE_MAX bytes is the stream; anything else is refused with
// "!`PATH' is not a regular file, not read" or "!file `PATH' is larger than
// any file Quorvane reads, not read" (null, errno ELOOP: the caller
// complains no more).  A folder or a missing file: null without a
// complaint.
FILE *open_regular_file(const char *path, const char *mode);
// The bytes of a stream from its read position to its end, or -1 when the
// stream cannot tell (a pipe).  The position is kept.
long long stream_bytes_left(FILE *stream);
// Whether the path opens for reading, found without blocking (a FIFO
// without a writer counts, as it opens).
bool path_opens_for_reading(const char *path);
// The searched open for writing ("w", "wb", "a" or "ab") through an
// OutputFile (common/output_files.h): out.stream is written and
// output_close_checked puts the whole file in place.  1, or 0 after a
// complaint.  A fixed name (OUTPUT_FIXED_NAME) refused there ends the
// search.
int open_output_searched(const char *name, const char *mode, OutputFile &out, int flags = OUTPUT_FOLLOW_LINKS);
// The searched open of a log of a fixed name ("w" or "a"), written as the
// program runs: through output_open_log (never through a link).  1, or 0
// after a complaint.
int open_log_searched(const char *name, const char *mode, FILE **stream);
// The same without a complaint when the file is not found.
int open_file_quietly(const char *name, const char *mode, FILE **stream);
// Opens one path of a search: a stream, or null to go on to the next path.
using SearchOpener = FILE *(*)(const char *path, const char *mode, void *data);
// open_file_searched with every path tried by the opener instead of fopen
// (the same order, traces and complaint).
int open_file_searched_with(const char *name, const char *mode, SearchOpener opener, void *data, FILE **stream);
// In secure mode no script (a name ending in ".qvs", any case) may be
// written, since start-up runs scripts outside secure mode: complains and
// returns 1 when the name is refused for writing.
int script_writing_refused(const char *name);
// While one lives, the program writes temporary files of its own (named by
// make_temp_file_name, in its scratch folder) on behalf of a command that
// may run on a loaded file's line (`double` of a link keeps its components
// in such files): the searched open lets those writes through.
struct OwnTemporaryWrites {
    OwnTemporaryWrites() { ++depth; }
    ~OwnTemporaryWrites() { --depth; }
    OwnTemporaryWrites(const OwnTemporaryWrites &) = delete;
    OwnTemporaryWrites &operator=(const OwnTemporaryWrites &) = delete;
    static inline int depth = 0;
};
// Closes the stream; 1 on success, else "!Error closing file" and 0.
int close_file_checked(FILE *stream);

// ---------------------------------------------------------------------------
// Scratch folder and temporary files
// ---------------------------------------------------------------------------

// The folder temporary files go in: a private folder of this process made
// inside /tmp, else "." when /tmp cannot be used; null until found.
extern char *scratch_dir;
// Buffer size callers give make_temp_file_name (room for their endings).
constexpr int TEMP_NAME_SIZE = 256;

// Chooses scratch_dir; called once at start-up by the search-path set-up.
void find_scratch_directory();
// Writes a fresh temporary base name "SCRATCH/QV<pid><host><nn>" into the
// buffer (TEMP_NAME_SIZE bytes); nn runs 00 to 99 and round again.
void make_temp_file_name(char *name);
// Removes every file of the prefix's folder whose name begins with the
// prefix's last component.
void remove_temporary_files(const char *prefix);

// Copies a text file (folder/name, or name alone without a folder) to the
// stream, or through print_message when the stream is standard output.
void copy_file_to_stream(const char *folder, const char *name, FILE *stream);

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

void cd_command(const char *word);
void cwd_command();
// Does nothing; also the do-nothing entry of function tables.
void nop_command();

int cd_action(CommandArgs &args);
int cwd_action(CommandArgs &args);
int nop_action(CommandArgs &args);
