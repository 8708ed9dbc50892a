// Services of the extras that the link model calls, until the proximity
// map and the knot music are built.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include "extras/extras.h"

[[gnu::weak]] int map_open = 0;

[[gnu::weak]] void map_update()
{
}

[[gnu::weak]] void play_walker_restart(int bead)
{
    (void)bead;
}
