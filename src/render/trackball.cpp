// The mouse trackball: turning, scaling and moving the view with the mouse.
// Not built yet: mouse events of the viewing and relaxation modes are
// taken and dropped.
#include "render/render.h"

void trackball_set_target(double *, double *, double *) {}

void trackball_mouse_callback(int, int, int, int) {}

void trackball_motion_callback(int, int) {}
