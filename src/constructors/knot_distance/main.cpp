// QV-cons-KnotDistance: distances between rational knots (see
// knot_distance.h).
#include "constructors/knot_distance/knot_distance.h"

int main(int argc, char **argv)
{
    return knot_distance::knot_distance_main(argc, argv);
}
