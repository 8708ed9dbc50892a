// The surface page and the callbacks the panel pages share.  Not built yet:
// there is no component page to refill.
#include "panel/panel.h"

void refresh_component_panel() {}
