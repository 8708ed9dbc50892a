// The main page and the buttons the pages share.  Not built yet: there are
// no history buttons to switch.
#include "panel/panel.h"

void panel_set_history_buttons(int, int) {}
