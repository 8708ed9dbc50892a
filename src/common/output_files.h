// Writing a file whole or not at all: the one writer every save, export,
// image, log and preferences file goes through.
//
// A regular file, or a name not taken yet, is written into a new file
// beside it, made with O_CREAT|O_EXCL under the name, TEMP_SUFFIX and
// random letters (so nothing planted beside it is written through), and
// renamed over the name only when every write, the flush and the close
// succeeded; otherwise the new file is removed and the old one stays.
//
//   user-named files                 fixed names (OUTPUT_FIXED_NAME)
//   ----------------                 -------------------------------
//   link to a regular file: the      anything but a regular file (a link,
//   file it names is replaced and    a FIFO, a device, a folder) is
//   keeps its permissions            refused with a complaint
//   FIFO or device: written itself,
//   opened without blocking (a FIFO
//   without a reader is refused with
//   a complaint),
//   the bytes sent only once the
//   writer finished
//
// With append the present contents of a regular file are copied into the
// new file first.  While a new file exists its name is kept where the end
// signals' handler can remove it (process.h), so a killed process leaves
// no part of a file behind either.
#pragma once

#include <cstdio>
#include <string>

// How output_open treats what the name holds already.
enum OutputFlags {
    OUTPUT_FOLLOW_LINKS = 0,  // a name the user chose (see above)
    OUTPUT_FIXED_NAME = 1,    // a name of the program's own: regular files only
    OUTPUT_PRIVATE = 2,       // the file is for the owner only (0600), old or new
    OUTPUT_QUIET = 4,         // no complaint of its own (the panic file)
};

// One file being written.  The destructor abandons it unless it was
// committed, so an early return leaves nothing behind.
struct OutputFile {
    FILE *stream = nullptr;  // what the writer writes to
    std::string path;        // the file replaced, or the special file written
    std::string temp_path;   // the new file beside it (not in place)
    bool in_place = false;   // writing to a FIFO or device itself
    bool replacing = false;  // a file of the name was there (it stays on failure)
    FILE *file = nullptr;    // the new file, or the special file
    char *memory = nullptr;  // the bytes for a special file
    size_t memory_size = 0;
    int temp_slot = -1;      // where the end signals' handler sees temp_path

    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;
};

// The new files' names: the target's name, this suffix and random letters.
extern const char OUTPUT_TEMP_SUFFIX[];

// Opens the path for writing (append copies a regular file's contents in
// first).  The stream, or null with errno set and nothing created; a fixed
// name that is not a regular file complains "!`NAME' is not a regular file,
// not written", a FIFO without a reader "!no program reads the FIFO `NAME',
// not written" (errno ELOOP for both: the caller complains no more).
FILE *output_open(OutputFile &out, const char *path, bool append, int flags);
// Finishes the file: true when all of it is in place.  Otherwise nothing
// was written (the new file is removed, the old one stays); no complaint.
bool output_commit(OutputFile &out);
// Closes everything and removes the new file: nothing is written.
void output_abandon(OutputFile &out);
// output_commit, complaining "!error writing file `NAME'" when it fails
// (with ", the old file is kept" when one was there); 1 when written.
int output_close_checked(OutputFile &out, const char *name);
// Abandons the file (one of a set that failed elsewhere) with the
// complaint output_close_checked makes; 0.
int output_abandon_checked(OutputFile &out, const char *name);
// Copies the file's bytes to the stream (nothing for a missing file); false
// when a read or a write failed.
bool output_append_file(const char *path, FILE *to);
// Writes the whole text to the path through output_open; 1 when written,
// else 0 after a complaint (none with OUTPUT_QUIET).
int output_write_text(const char *path, const std::string &text, int flags);

// A file of a fixed name written as the program runs (a log, which must be
// readable while it grows): opened directly, never through a link, and
// refused, with a complaint, when the name holds anything but a regular
// file.  Emptied first unless append.  Null when refused (errno ELOOP) or
// when it cannot be opened (then without a complaint).
FILE *output_open_log(const char *path, bool append);
