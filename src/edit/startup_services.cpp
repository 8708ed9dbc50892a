/*
 * Defaults for editing preferences: flags 15 enable help, cylinder length, position and component
 * handles.
 */
#include "edit/startup_services.h"

int edit_show_flags = 15;
int edit_beads_and_cyls = 1;

void init_sketch_settings() {}
