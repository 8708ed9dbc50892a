// Tangle holders (`tholder`): places in the link where a tangle can be
// inserted.  The records are kept with the link (model/link.h); their
// geometry, their picking and their upkeep are not built yet: no holder is
// in use to renumber, and picking takes and drops its clicks.
#include "construct/construct.h"

void update_tangle_holders(int) {}

int tangle_holders_use_bead(int)
{
    return 0;
}

void tangle_holders_bead_deleted(int) {}

void tholder_select_mouse(int, int, int, int) {}

void free_tangle_holder_texts() {}

int tangle_holder_current = 0;
