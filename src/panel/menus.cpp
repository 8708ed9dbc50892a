// The pop-up menus.  Not built yet: no menu is made, and the colour-scheme
// entries of `panel colmenu` are dropped.
#include "panel/panel.h"

void init_menus() {}

void menu_add_colour_scheme(const char *, const char *) {}
