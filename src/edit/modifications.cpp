// Random and local modifications.  Not built yet: no bead can flex.
#include "edit/edit.h"

int bead_can_flex(int)
{
    return 0;
}

void flex_bead(int) {}
