// Random and local modifications: small commands that change bead
// positions directly.  Built so far: the random displacement of every bead
// (`jitter_all_beads`), rounding to a grid (`snap`) and the lattice form
// of `embed` (`embed clk`, which hands the link to the lattice engine
// through edit/upcalls.h).
#pragma once

#include "common/common.h"

// Moves every bead by w U amount: w a random unit vector, U uniform, drawn
// in that order per bead; with bead masses on, times the bead's factor.
void jitter_all_beads(double amount);
// Every coordinate to the nearest multiple of step (halves away from
// zero), with an undo point; false for a step that is not positive.
bool snap_link(double step);
// `snap [STEP]`
int snap_action(CommandArgs &args);
// `embed clk` (the other forms are not built yet)
int embed_action(CommandArgs &args);
