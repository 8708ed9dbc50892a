// What `moire` uses of the extras: the random emission flash of the knot
// material and the random view presets.  Weak placeholders in
// mode_hooks.cpp until they are built.
#pragma once

void random_emission_flash();
// Random axis flips and rotations of the view (about y only with spin).
void random_view_preset(int spin);
