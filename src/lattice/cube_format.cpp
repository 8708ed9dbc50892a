// The CUBE lattice-knot format: CUBE sections of the native knot file and
// the records of CUBE sequence files.  Not built yet: a CUBE section is
// skipped, writing one is refused and no record is read.
#include "lattice/lattice.h"

#include "common/common.h"
#include "model/native_file.h"

bool read_cube_section(FILE *stream)
{
    return skip_section_by_length(stream, 0) != 0;
}

bool write_cube_section(FILE *, int)
{
    complain("!cubic lattice records are not available in this build");
    return false;
}

int read_cube_record(int *, FILE *, Vector *, int)
{
    return 0;
}
