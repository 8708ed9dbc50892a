// What the interaction modes use of the construction subsystem: the
// callbacks of the tangle calculator (mode 4), zoo loading (8), zoo
// picking (11) and tangle-holder picking (12), and the catalogue loader
// of `moire`.  Weak placeholders in mode_hooks.cpp until they are built.
#pragma once

void tangle_calc_display_function();
void zoo_loading_mouse(int button, int state, int x, int y);
void zoo_loading_idle();
void zoo_pick_mouse(int button, int state, int x, int y);
void tholder_select_mouse(int button, int state, int x, int y);
// Loads a knot from the catalogue (the `knot` command's default choice
// for an empty name); 1 when a knot was loaded.
int load_catalogue_knot(const char *name);
