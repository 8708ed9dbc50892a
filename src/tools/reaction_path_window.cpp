// The reaction-path graph's window (interaction mode 20).  Not built yet:
// its callbacks draw nothing and take and drop their events.
#include "tools/tools.h"

void rpath_reshape(int, int) {}
void rpath_display_function() {}
void rpath_mouse(int, int, int, int) {}
void rpath_motion(int, int) {}
void rpath_passive_motion(int, int) {}
