// What the camera and the view display use of the measures of the link.
// Weak placeholders in view_hooks.cpp until the measures are built.
#pragma once

#include "model/extents.h"

// Writes the knot's code text for on-screen display into the two buffers.
void get_dt_code_for_display(char *main_text, char *extra_text);
