// `identify`, the `Fun` command and the random scene presets.  Not built
// yet: `moire` calls the presets, which change nothing.
#include "extras/extras.h"

void random_emission_flash() {}

void random_view_preset(int) {}
