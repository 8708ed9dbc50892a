// The Celtic grid's CELT section of the native knot file.  Not built yet:
// no grid exists, a CELT section is skipped on reading and none is written.
#include "tools/tools.h"

#include "model/native_file.h"

int celtic_grid_present = 0;

int read_celt_section(FILE *stream)
{
    return skip_section_by_length(stream, 0);
}

void write_celt_section(FILE *) {}
