// Services of the extras that the link files use: the BLOK section of
// blocks and the success note of the energy guard.  Until their modules
// are built the BLOK reader skips its section and the rest do nothing
// (weak definitions); a module that builds one takes its entry out of here.
#pragma once

#include <cstdio>

// After the tag "BLOK": reads one block; 0 fails the native read.
int read_blok_section(FILE *stream);
// One BLOK section per block; 1 when there was a block.
int write_blok_sections(FILE *stream);
// Frees every block; the loader calls it before every file read.
void reset_blocks();

// Set while the MIDI music device runs.
extern int midi_on;
void play_success_note();
