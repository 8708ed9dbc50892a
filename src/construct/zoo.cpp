// The zoo: knots loaded into cells of the view, picked with a click
// (interaction modes 8 and 11).  Not built yet: its callbacks take and drop
// their events; its display flags are kept for the GUI preferences.
#include "construct/construct.h"

int zoo_display_flags[2] = {0, 0};

void zoo_loading_mouse(int, int, int, int) {}

void zoo_loading_idle() {}

void zoo_pick_mouse(int, int, int, int) {}

int zoo_progressive = 0;

void zoo_start_catalogue(int, int, int, int) {}

void zoo_start_torus(int, int, int, int) {}
