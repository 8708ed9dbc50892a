// File-system helpers: opening files through the search lists, closing with
// a check, the scratch folder and temporary names.
#pragma once

#include <cstdio>

// Opens the name with the fopen mode (first letter r, w, a or x).  Returns
// 1 and the stream, or 0 after a complaint.
int open_file_searched(const char *name, const char *mode, FILE **stream);
int open_file_quietly(const char *name, const char *mode, FILE **stream);
int close_file_checked(FILE *stream);

extern int missing_file_quiet;

// One folder of a search list; lists are searched from the front.
struct SearchPathNode {
    char *folder;
    SearchPathNode *next;
};

extern SearchPathNode *x_search_list;

// When set, a successful search copies the full path it opened into
// message_buffer; every successful search clears it.
extern int report_found_path;
// The scratch folder of temporary files ("/tmp" or "."), none until found.
extern char *scratch_dir;

// Writes a fresh temporary name (scratch folder, "QV", process id, host
// name, two-digit counter) into the buffer of at least 1024 bytes.
void make_temp_file_name(char *name);
// Removes every file whose name begins with the prefix.
void remove_temporary_files(const char *prefix);
