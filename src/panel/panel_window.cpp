// The control-panel window and its pages.  Not built yet: the window never
// opens, so no page is shown or drawn.
#include "panel/panel.h"

uint32_t current_panel = 1;
uint32_t current_subpanel = 1;
int panel_window_exists = 0;
int panel_to_back = 0;

void install_panel_hooks() {}

void open_control_panel_window(int, int) {}

void panel_enter(unsigned) {}

void panel_set_page(uint32_t, uint32_t) {}

void draw_control_panel() {}
