// The pop-up menus.  Not built yet: no menu is made.
#include "panel/panel.h"

void init_menus() {}
