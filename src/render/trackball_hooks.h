// What the interaction modes use of the mouse trackball, until it is
// built: weak no-ops in trackball_hooks.cpp, so that mouse events in the
// viewing and relaxation modes are taken and dropped.
#pragma once

// Points the trackball's scale and x, y translation at three doubles.
void trackball_set_target(double *scale, double *x, double *y);
void trackball_mouse_callback(int button, int state, int x, int y);
void trackball_motion_callback(int x, int y);
