// Services of relaxation and measures that start-up calls.  Until their
// modules are built each is a silent no-op; a module that builds one takes
// its entry out of here.
#pragma once

#include "physics/integrators.h"

// The energy readout format ("E = %f" from start-up) lives with the
// energies.
#include "physics/energy.h"

