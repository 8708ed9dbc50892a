// Polynomial invariants through outside programs.  Not built yet: the
// placeholder answers that the link is not knotted.
#include "physics/measures.h"

int is_knotted()
{
    return 0;
}
