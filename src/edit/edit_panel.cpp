// The Edit panel, the region drag and the movement constraints.  Not built
// yet: its choices are kept for the GUI preferences.
#include "edit/edit.h"

int edit_show_flags = 15;
int edit_beads_and_cyls = 1;
