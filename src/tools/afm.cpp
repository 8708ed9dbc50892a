// The height-grid (AFM) reader.  Not built yet: a height-grid file is
// refused.
#include "tools/tools.h"

#include "common/common.h"

int read_afm_file(const char *, int, int, int, double, double)
{
    complain("!height-grid files are not available in this build");
    return 0;
}
