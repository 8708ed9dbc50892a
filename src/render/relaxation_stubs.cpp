// View and window services that the relaxation calls, until the window
// modules are built.  Without windows there is nothing to draw.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include "render/render.h"

[[gnu::weak]] void make_window_current(int) {}

[[gnu::weak]] int flying_on = 0;
[[gnu::weak]] int rotors_on = 0;
[[gnu::weak]] void step_rotors() {}
