// Bead services that the link model uses, until the measures are built.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include "physics/physics.h"

#include <algorithm>
#include <cmath>

#include "model/link.h"

[[gnu::weak]] double get_bead_angle(int bead)
{
    Vector to_next, to_prev;
    sub_vector(&to_next, &bead_positions[bead_next[bead]], &bead_positions[bead]);
    sub_vector(&to_prev, &bead_positions[bead_prev[bead]], &bead_positions[bead]);
    normalize_vector_at(&to_next, &to_next, __LINE__, __FILE__);
    normalize_vector_at(&to_prev, &to_prev, __LINE__, __FILE__);
    return acos(std::clamp(dot_vector(&to_next, &to_prev), -1.0, 1.0)) * 180.0 / M_PI;
}
