// The `line` construction.  Not built yet: there are no settings to reset.
#include "edit/edit.h"

void reset_line_settings() {}
