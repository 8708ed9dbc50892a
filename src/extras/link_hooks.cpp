// Services of the extras that the link model calls, until the proximity
// map and the knot music are built.
#include "extras/extras.h"

int map_open = 0;

void map_update()
{
}

void play_bead_step(int bead, int nargs, double dt)
{
    (void)bead, (void)nargs, (void)dt;
}
