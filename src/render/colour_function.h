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

// The `cmode` choices; each marks the view dirty.
// Prints the colour function as `cmode` lines.
void cmode_report();
// The plain HSV conversion.
void cmode_plain();
// Sinusoidal cycling with random phases, amplitudes and frequencies.
void cmode_random();
enum SinusoidalTriple { SINUSOIDAL_PHASES, SINUSOIDAL_FREQUENCIES, SINUSOIDAL_AMPLITUDES };
// Sinusoidal cycling with one triple set (red, green, blue).
void cmode_set_sinusoidal(SinusoidalTriple which, double red, double green, double blue);
// Each triple's three values in a random order.
void cmode_shuffle();

// The saturation factor of hsv_to_rgb (1, or lower in anaglyph stereo).
extern double hsv_saturation_factor;
