// Blocks and the BLOK section of the native knot file.  Not built yet: no
// block exists; a BLOK section read from a file is skipped whole, and none
// is written.
#include "extras/extras.h"

#include "model/native_file.h"

int blocks_on = 0;

void draw_blocks() {}

int read_blok_section(FILE *stream)
{
    return skip_section_by_length(stream, 0);
}

int write_blok_sections(FILE *)
{
    return 0;
}

void reset_blocks() {}
