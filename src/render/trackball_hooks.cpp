#include "render/trackball_hooks.h"

// The trackball will turn, scale and move the view with the mouse.
[[gnu::weak]] void trackball_set_target(double *, double *, double *) {}
[[gnu::weak]] void trackball_mouse_callback(int, int, int, int) {}
[[gnu::weak]] void trackball_motion_callback(int, int) {}
