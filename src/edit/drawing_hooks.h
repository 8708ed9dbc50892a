// What the drawing pass needs of sketching and satellites, until they are
// built (weak placeholders in drawing_hooks.cpp).
#pragma once

// 1 while sketch mode is active: beads above z = 0 are drawn larger.
extern int sketching;
// The end-of-quad slot of the drawing mode "companion": records tube
// vertices for the satellite construction.
void capture_satellite_vertex();
