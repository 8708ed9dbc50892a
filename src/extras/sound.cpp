// Sound sources.  Not built yet: no listener is attached to the link.
#include "extras/extras.h"

int oal_attached = 0;

void oal_update() {}

void oal_close() {}
