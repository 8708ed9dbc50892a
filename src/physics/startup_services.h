// Services of relaxation and measures that start-up calls.  Until their
// modules are built each is a silent no-op; a module that builds one takes
// its entry out of here.
#pragma once

// The printf format of the energy readout ("E = %f" from start-up).
extern char *energy_readout_format;

// Restores the force defaults, with `verbose` silenced.
void reset_force_parameters();
