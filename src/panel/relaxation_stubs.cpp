// Stand-in for the control panel's display routine, until the panel
// window is in the tree.
#include "physics/neighbour_services.h"

void draw_control_panel() {}
