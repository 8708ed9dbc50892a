// The control panel's display routine, until the panel window is built.
// The definition is a weak placeholder that the owning module's
// definition replaces.
#include "panel/panel.h"

[[gnu::weak]] void draw_control_panel() {}
