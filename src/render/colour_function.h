// The colour function: hue (degrees), saturation and value to a colour.
//
// Every automatic colour goes through `colour_function`, which is either
// the plain six-sector HSV conversion (`hsv_to_rgb`, the default) or the
// sinusoidal colour cycling of `cmode`.  Both fill whichever of r, g, b
// are given and return the packed colour 0xFFbbggrr.
#pragma once

using ColourFunction = int (*)(double *r, double *g, double *b, double hue, double saturation, double value);
extern ColourFunction colour_function;

// Each channel k: amplitude_k (v/2 + (s/2) sin((hue + phase_k) pi/180
// frequency_k)), clamped to 0..1; grey while anaglyph stereo is on.
int sinusoidal_colour(double *r, double *g, double *b, double hue, double saturation, double value);
// Phases (degrees), frequencies and amplitudes of red, green and blue.
extern double sinusoidal_phases[3];
extern double sinusoidal_frequencies[3];
extern double sinusoidal_amplitudes[3];

// The `cmode` command: kind and integer of the first argument, the
// argument count and the values of the second to fourth words.
void cmode_command(int kind, int integer, int nargs, double x, double y, double z);

