// DNA looping results: knots, records, files and the DNAL section of the
// native knot file.  Not built yet: no solution is held, a DNAL section is
// skipped on reading and none is written.
#include "tools/tools.h"

#include "model/native_file.h"

int dnal_present = 0;

int read_dnal_section(FILE *stream)
{
    return skip_section_by_length(stream, 0);
}

void write_dnal_section(FILE *) {}
