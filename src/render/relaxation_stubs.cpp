// View and window services that the relaxation calls, until the window
// modules are built.  Without windows there is nothing to draw.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include "physics/neighbour_services.h"

[[gnu::weak]] int interaction_mode = 0;

[[gnu::weak]] void redisplay_window(int) {}
[[gnu::weak]] void post_redisplay() {}
[[gnu::weak]] void make_window_current(int) {}
[[gnu::weak]] void display_view_window() {}

static void no_display() {}
[[gnu::weak]] void (*display_function)() = no_display;

[[gnu::weak]] int rotors_on = 0;
[[gnu::weak]] void step_rotors() {}
