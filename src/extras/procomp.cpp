// ProComp channel mapping.  Not built yet: its display is off.
#include "extras/extras.h"

int procomp_display_on = 0;

void procomp_update() {}

void procomp_reset() {}
