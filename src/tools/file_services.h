// Services of the specialist tools (worms, DNA triads and bases, DNA
// looping results, the Celtic grid, height grids) that the link files use.
// Until their modules are built the section readers skip their sections,
// the writers write nothing, and no such data is held (weak definitions);
// a module that builds one takes its entry out of here.
#pragma once

#include <cstdio>

extern int worms_present;        // WORM sections are written while set
extern int dnal_present;         // a looping solution is held (DNAL)
extern int dna_triad_count;      // TRIA sections are written while > 0
extern int base_string_count;    // ATGC sections are written while > 0
extern int celtic_grid_present;  // the Celtic save flag (CELT)

// Section readers, after the tag: 0 fails the native read.
int read_worm_section(FILE *stream);
int read_tria_section(FILE *stream);
int read_atgc_section(FILE *stream);
int read_dnal_section(FILE *stream);
int read_celt_section(FILE *stream);

void write_worm_sections(FILE *stream);
void write_dnal_section(FILE *stream);
int write_tria_section(FILE *stream, int component);
int write_atgc_section(FILE *stream, int component);
void write_celt_section(FILE *stream);

// Frees every worm; the loader calls it before every file read.
void free_worms(int a, int b);
// Reads a height-grid file into one component.
int read_afm_file(const char *name, int a, int b, int c, double x, double y);
