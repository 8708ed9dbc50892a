// Services of interactive editing that start-up and the GUI preferences
// use.  Until their modules are built the routines are silent no-ops; a
// module that builds one takes its entry out of here.
#pragma once

// The Edit panel's "Show:" choices (1 help text, 2 cylinder length,
// 4 position, 8 component handles, 16 edge angle, 32 turning angle).
extern int edit_show_flags;
// Entering the Edit panel switches the drawing style to beads and cylinders.
extern int edit_beads_and_cyls;

// Sets the sketch defaults (flatten factor, bead placement, spacing).
void init_sketch_settings();
