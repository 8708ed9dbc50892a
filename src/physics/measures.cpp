// Measures of the link: plain values (no thickness, no average crossing
// number, not knotted) until their own modules take over.  The
// minimum distance, the crossing count and the energy are in energy.cpp
// and crossings.cpp.
#include "physics/measures.h"

// Minimum distance between non-adjacent edges of the link.
double get_thickness()
{
    return 0.0;
}

// Minimum distance between the last component's edges and the others'.
double get_alt_thickness()
{
    return 0.0;
}

// Average crossing number by the midpoint Gauss-integral approximation.
double acn_gauss_approx()
{
    return 0.0;
}

// 1 unless |Alexander polynomial at -1| is 1.
int is_knotted()
{
    return 0;
}

