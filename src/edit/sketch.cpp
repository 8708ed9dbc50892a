// Sketch mode (interaction mode 2): beads appended, cut and deleted from
// keys and clicks.  Not built yet: it never runs, its callbacks take and drop
// their events, and its settings have no defaults to set.
#include "edit/edit.h"

int sketching = 0;

void sketch_keyboard(unsigned char, int, int) {}
void sketch_special_key(int, int, int) {}
void sketch_mouse(int, int, int, int) {}
void sketch_motion(int, int) {}

void init_sketch_settings() {}

int sketch_centre_after = 1;
