// The direct sum of two knots (`load sum`).  Not built yet: the command is
// refused.
#include "model/load.h"

void load_direct_sum(const char *, int, int, int)
{
    complain("!`load sum' is not available in this build");
}
