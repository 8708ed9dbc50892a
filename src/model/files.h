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
