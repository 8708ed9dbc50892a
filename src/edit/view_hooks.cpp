#include "edit/view_hooks.h"

[[gnu::weak]] void edit_mode_keyboard(int, int, int, int) {}
[[gnu::weak]] void draw_edit_overlay() {}
[[gnu::weak]] WarpPath warp_path = {nullptr, nullptr, 0};
[[gnu::weak]] double rotation_angle_unit = 1.0;
[[gnu::weak]] void about_command(const char *, const char *, int, double, const char *, int) {}
