// Hover help and the edit overlay.  Not built yet: the overlay draws
// nothing and the hover help of an action shows nothing.
#include "edit/edit.h"

void draw_edit_overlay() {}

void reset_edit_hover() {}

void set_edit_hover_drawer() {}
