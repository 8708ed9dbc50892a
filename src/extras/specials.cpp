// Display specials: the special displays of `special_mode` and their master
// draw.  Not built yet: no special display is on, and the master draw draws
// nothing.
#include "extras/extras.h"

int special_mode = 0;

void draw_specials() {}
