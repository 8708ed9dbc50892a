// Link geometry measures (thickness and its kin).  Not built yet: the
// placeholders answer no thickness.
#include "physics/measures.h"

double get_thickness()
{
    return 0.0;
}

double get_alt_thickness()
{
    return 0.0;
}
