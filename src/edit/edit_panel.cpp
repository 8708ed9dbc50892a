// The Edit panel, the region drag and the movement constraints.  Not built
// yet: its choices are kept for the GUI preferences.
#include "edit/edit.h"

int edit_show_flags = 15;
int edit_beads_and_cyls = 1;

int region_drag_active = 0;
Vector region_drag_grab_point = {0, 0, 0};

void draw_constraint_axes(const Vector *) {}
