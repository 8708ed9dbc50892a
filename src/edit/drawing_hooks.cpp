/*
 * Supplies weak definitions that yield to ordinary ones at link time; by themselves they leave
 * sketching at 0 and capture nothing.
 */
#include "edit/drawing_hooks.h"

[[gnu::weak]] int sketching = 0;
[[gnu::weak]] void capture_satellite_vertex() {}
