// Relaxation state and bead services that the link model uses, until the
// relaxation and measures are built.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include "physics/physics.h"

#include <algorithm>
#include <cmath>

#include "model/link.h"

[[gnu::weak]] int stuck_count = 0;
[[gnu::weak]] int anchors_set = 0;
[[gnu::weak]] int bead_masses_on = 0;

// Bead deletion arrives with the relaxation's self-avoidance tests; until
// then every deletion is refused and nothing changes.
[[gnu::weak]] int delete_bead_checked(int bead, int force)
{
    (void)bead, (void)force;
    return 0;
}

[[gnu::weak]] int delete_bead(int bead)
{
    return delete_bead_checked(bead, 0);
}

[[gnu::weak]] double get_bead_angle(int bead)
{
    Vector to_next, to_prev;
    sub_vector(&to_next, &bead_positions[bead_next[bead]], &bead_positions[bead]);
    sub_vector(&to_prev, &bead_positions[bead_prev[bead]], &bead_positions[bead]);
    normalize_vector_at(&to_next, &to_next, __LINE__, __FILE__);
    normalize_vector_at(&to_prev, &to_prev, __LINE__, __FILE__);
    return acos(std::clamp(dot_vector(&to_next, &to_prev), -1.0, 1.0)) * 180.0 / M_PI;
}
