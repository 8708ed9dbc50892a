// The help window.  Not built yet: the control panel's help button shows
// nothing.
#include "panel/panel.h"

void help_show_panel_help() {}
