// The engine's page of the control panel.  Not built yet: the first
// `bfacf` command builds no page.
#include "lattice/lattice.h"

void make_bfacf_panel() {}
