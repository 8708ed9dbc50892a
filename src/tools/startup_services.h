// Services of the specialist tools that start-up and the GUI preferences
// use.  Until their modules are built the routines are silent no-ops; a
// module that builds one takes its entry out of here.
#pragma once

#include <cstdio>

// Bit set of the DNA-looping search display (1 at start).
extern int ldna_draw_mode;

// The `4doptions` command: "axes" with a count of 5 stores four axis labels.
void fourd_options_command(const char *option, const char *w1, const char *w2, const char *w3, const char *w4,
                           int count);
// Selects the 4-D to 3-D projection by abbreviation of the word.
void fourd_to_3d_command(int fallback_mode, const char *word, int word_given);
// Writes "dna draw N" when the DNA draw mode is not 1.
void ldna_write_guipref(FILE *stream);
// Writes the Nexalon tool's preference lines that differ from the defaults.
void tsolver_write_guipref(FILE *stream);
// Reads one Nexalon preference: zoo (two integers), tube (two reals), 3drpath.
void tsolver_read_guipref(const char *keyword, int i1, int i2, double r1, double r2);
