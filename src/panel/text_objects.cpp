// Text objects drawn over the view window.  Not built yet: there are none
// to draw, to delete or to click.
#include "panel/panel.h"

uint8_t txt_subwindows = 0;

void txt_render() {}

bool txt_handle_click(int, int, int, int) { return false; }

void txt_subwindow_motion(int, int) {}

void txt_delete_knot_texts() {}

void txt_reset() {}

int txt_object_active = 0;

int crossing_labels_on = 0;

void txt_enter_xing_group(int) {}

void txt_label_crossing(int, int, double, double, double) {}

void txt_show_lk_tw_wr(int, int, int) {}
