/*
 * Derives a bead's angle from the dot product of its two normalized neighbour directions.
 */
#include "model/geometry.h"

#include <cmath>

#include "model/link.h"

double get_bead_angle(int bead)
{
    Vector u, w;
    sub_vector(&u, &bead_positions[bead_next[bead]], &bead_positions[bead]);
    sub_vector(&w, &bead_positions[bead_prev[bead]], &bead_positions[bead]);
    normalize_vector(&u, &u);
    normalize_vector(&w, &w);
    double c = dot_vector(&u, &w);
    // Rounding can carry c just past 1, where acos returns NaN.
    c = c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c);
    return acos(c) * 180.0 / M_PI;
}
