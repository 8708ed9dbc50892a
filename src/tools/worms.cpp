// Worm chains and DNA bases: the WORM, TRIA and ATGC sections of the native
// knot file.  Not built yet: no worm, triad or base string is held, their
// sections are skipped on reading and none is written.
#include "tools/tools.h"

#include "model/native_file.h"

int worms_present = 0;
int dna_triad_count = 0;
int base_string_count = 0;

// A WORM length does not count the 12 bytes of the origin.
int read_worm_section(FILE *stream)
{
    return skip_section_by_length(stream, 12);
}

int read_tria_section(FILE *stream)
{
    return skip_section_by_length(stream, 0);
}

int read_atgc_section(FILE *stream)
{
    return skip_section_by_length(stream, 0);
}

void write_worm_sections(FILE *) {}

int write_tria_section(FILE *, int)
{
    return 0;
}

int write_atgc_section(FILE *, int)
{
    return 0;
}

void free_worms(int, int) {}

void draw_worm_frames() {}
