// The equation box (interaction mode 18).  Not built yet: its callbacks
// draw nothing and take and drop their events; its view stands at its start
// values.
#include "tools/tools.h"

double eqbox_view[3] = {0.35, 0, 0};

void eqbox_display_function() {}
void eqbox_mouse(int, int, int, int) {}
void eqbox_motion(int, int) {}
void eqbox_passive_motion(int, int) {}
