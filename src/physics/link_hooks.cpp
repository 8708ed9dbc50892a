// Relaxation state and bead services that the link model uses, until the
// relaxation and measures are built.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include "physics/physics.h"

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
