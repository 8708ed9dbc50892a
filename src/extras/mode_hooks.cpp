#include "extras/mode_hooks.h"

// Will flash the knot material's emission now and then.
[[gnu::weak]] void random_emission_flash() {}
// Will flip and turn the view at random.
[[gnu::weak]] void random_view_preset(int) {}
