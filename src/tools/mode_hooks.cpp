#include "tools/mode_hooks.h"

// The Celtic designer will draw and edit its grid.
[[gnu::weak]] void celtic_display_function() {}
[[gnu::weak]] void celtic_mouse(int, int, int, int) {}
[[gnu::weak]] void celtic_motion(int, int) {}
[[gnu::weak]] void celtic_passive_motion(int, int) {}
[[gnu::weak]] void celtic_reshape(int, int) {}
[[gnu::weak]] void celtic_keyboard_up(unsigned char, int, int) {}
[[gnu::weak]] void celtic_keyboard(unsigned char, int, int) {}

// The equation box will draw and edit its equations.
[[gnu::weak]] double eqbox_view[3] = {0.35, 0, 0};
[[gnu::weak]] void eqbox_display_function() {}
[[gnu::weak]] void eqbox_mouse(int, int, int, int) {}
[[gnu::weak]] void eqbox_motion(int, int) {}
[[gnu::weak]] void eqbox_passive_motion(int, int) {}

// The reaction-path graph will draw and pick its nodes.
[[gnu::weak]] void rpath_reshape(int, int) {}
[[gnu::weak]] void rpath_display_function() {}
[[gnu::weak]] void rpath_mouse(int, int, int, int) {}
[[gnu::weak]] void rpath_motion(int, int) {}
[[gnu::weak]] void rpath_passive_motion(int, int) {}
