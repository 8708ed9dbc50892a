/*
 * Weak definitions that give way to strong ones when the program is linked.
 */
#include "edit/view_hooks.h"

[[gnu::weak]] void edit_mode_keyboard(int, int, int, int) {}
[[gnu::weak]] void draw_edit_overlay() {}
[[gnu::weak]] WarpPath warp_path = {nullptr, nullptr, 0};
