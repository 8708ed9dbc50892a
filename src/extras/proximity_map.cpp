// The proximity map, its window and the `map` command.  Not built yet: the
// map's window is never open, so there is nothing to recompute.
#include "extras/extras.h"

int map_open = 0;

void map_update() {}

void map_compute() {}

void map_clear_pick() {}
