// The main page and the buttons the pages share.  Not built yet: there are
// no history buttons to switch, and no button to press.
#include "panel/panel.h"

void panel_set_history_buttons(int, int) {}

void main_panel_callback(int) {}
