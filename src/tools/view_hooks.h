// What the view display uses of the DNA-looping search.  Weak
// placeholders in view_hooks.cpp until the tool is built.
#pragma once

#include "tools/startup_services.h"

void ldna_draw_empty();
void ldna_draw_geometry();
