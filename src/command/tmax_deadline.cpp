// The `tmax` deadline, owned by the timers.  A weak placeholder (no
// deadline set) that the timers' own definition replaces.
#include "command/timers.h"

[[gnu::weak]] double tmax_deadline = 0.0;
