// Colour orbs and the orbit animation.  Not built yet: there is no
// animated offset to advance.
#include "extras/extras.h"

void orb_animate_offset() {}
