#include "tools/view_hooks.h"

[[gnu::weak]] int ldna_draw_mode = 1;
[[gnu::weak]] void ldna_draw_empty() {}
[[gnu::weak]] void ldna_draw_geometry() {}
