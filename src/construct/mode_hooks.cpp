#include "construct/mode_hooks.h"

// The tangle calculator will draw every tangle of its stack.
[[gnu::weak]] void tangle_calc_display_function() {}
// The zoo will load knots into cells and let a click pick one.
[[gnu::weak]] void zoo_loading_mouse(int, int, int, int) {}
[[gnu::weak]] void zoo_loading_idle() {}
[[gnu::weak]] void zoo_pick_mouse(int, int, int, int) {}
[[gnu::weak]] void tholder_select_mouse(int, int, int, int) {}
// The catalogue will load a knot; without it nothing is loaded.
[[gnu::weak]] int load_catalogue_knot(const char *) { return 0; }
