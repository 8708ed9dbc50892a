// The knot catalogue.  Not built yet: no knot is loaded from it.
#include "construct/construct.h"

int load_catalogue_knot(const char *)
{
    return 0;
}
