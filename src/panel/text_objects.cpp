// Text objects drawn over the view window.  Not built yet: there are none
// to draw or to delete.
#include "panel/panel.h"

uint8_t txt_subwindows = 0;

void txt_render() {}

void txt_delete_knot_texts() {}
