// Average crossing number and writhe integrals.  Not built yet: the
// placeholder answers no average crossing number.
#include "physics/measures.h"

double acn_gauss_approx()
{
    return 0.0;
}
