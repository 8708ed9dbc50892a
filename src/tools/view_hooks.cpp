/*
 * Empty weak definitions, which ordinary definitions elsewhere override at link time.
 */
#include "tools/view_hooks.h"

[[gnu::weak]] void ldna_draw_empty() {}
[[gnu::weak]] void ldna_draw_geometry() {}
