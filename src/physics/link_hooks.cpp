// Relaxation state and bead services that the link model uses, until the
// relaxation and measures are built.
#include "physics/physics.h"

int stuck_count = 0;
int anchors_set = 0;
int bead_masses_on = 0;

// Bead deletion arrives with the relaxation's self-avoidance tests; until
// then every deletion is refused and nothing changes.
int delete_bead_checked(int bead, int force)
{
    (void)bead, (void)force;
    return 0;
}

int delete_bead(int bead)
{
    return delete_bead_checked(bead, 0);
}
