// Hover help and the edit overlay.  Not built yet: the overlay draws
// nothing.
#include "edit/edit.h"

void draw_edit_overlay() {}

void reset_edit_hover() {}
