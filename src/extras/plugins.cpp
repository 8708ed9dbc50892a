// Plug-in libraries.  Not built yet: no library is loaded.
#include "extras/extras.h"

void update_plugin_step() {}
