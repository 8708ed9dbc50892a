// The colour function and the sinusoidal colour cycling of `cmode`.
#include "render/colour_function.h"

#include <cmath>

#include "command/command.h"
#include "model/random.h"
#include "render/pending_hooks.h"
#include "render/render.h"

// Converts hue, saturation and value to a colour through one replaceable function pointer, which
// starts as plain HSV. The cmode functions point it at hsv_to_rgb or at sinusoidal_colour, which
// reads three shared triples of phases, frequencies and amplitudes in red, green, blue order. The
// triples keep their values while the plain conversion is in use. Functions that change this state
// mark the view dirty, while cmode_report only prints it.
ColourFunction colour_function = hsv_to_rgb;

double sinusoidal_phases[3] = {0, 60, 120};
double sinusoidal_frequencies[3] = {1, 1, 1};
double sinusoidal_amplitudes[3] = {1, 1, 1};

int sinusoidal_colour(double *r, double *g, double *b, double hue, double saturation, double value)
{
    // 7200 is twenty full turns, so with a whole-number frequency the sine is unchanged.
    double h = hue < 0 ? hue + 7200 : hue;
    double c[3];
    for (int k = 0; k < 3; ++k) {
        // With the default triples and saturation and value 1, hue 30 gives sines of 30, 90 and
        // 150 degrees, so red, green and blue are 0.75, 1 and 0.75.
        double x = (h + sinusoidal_phases[k]) * M_PI / 180 * sinusoidal_frequencies[k];
        double v = sinusoidal_amplitudes[k] * (value / 2 + (saturation / 2) * sin(x));
        // The sum goes negative when saturation exceeds value and the sine is low, and a large
        // amplitude can push it past 1. The packing below needs 0..1 so that no channel spills
        // into the next byte.
        c[k] = v < 0 ? 0 : v > 1 ? 1 : v;
    }
    if (anaglyph_on)
        c[0] = c[1] = c[2] = (c[0] + c[1] + c[2]) / 3;
    if (r)
        *r = c[0];
    if (g)
        *g = c[1];
    if (b)
        *b = c[2];
    // Red is the lowest byte: (1, 0.5, 0) packs to 0xFF007FFF, as 127.5 is cut to 127.
    return (int)(0xFF000000u + (unsigned)(int)(c[0] * 255) + (unsigned)(int)(c[1] * 255) * 256u +
                 (unsigned)(int)(c[2] * 255) * 65536u);
}

static void shuffle_triple(double *t)
{
    for (int i = 0; i < 20; ++i) {
        int a = rand_integer(0, 3), b = rand_integer(0, 3);
        double x = t[a];
        t[a] = t[b];
        t[b] = x;
    }
}

static void print_triple(const char *format, const double *t)
{
    // The format must hold exactly three conversions for doubles.
    snprintf(message_buffer, sizeof message_buffer, format, t[0], t[1], t[2]);
    print_message(message_buffer);
}

void cmode_report()
{
    if (colour_function == hsv_to_rgb) {
        print_message("cmode 0\n");
    } else {
        const double *p = sinusoidal_phases, *f = sinusoidal_frequencies, *a = sinusoidal_amplitudes;
        snprintf(message_buffer, sizeof message_buffer, "cmode 1 %f %f %f\ncmode 2 %f %f %f\ncmode 3 %f %f %f\n", p[0],
                 p[1], p[2], f[0], f[1], f[2], a[0], a[1], a[2]);
        print_message(message_buffer);
    }
}

void cmode_plain()
{
    colour_function = hsv_to_rgb;
    sv::dirty = 1;
}

void cmode_random()
{
    colour_function = sinusoidal_colour;
    for (double &p : sinusoidal_phases)
        p = rand_real(0, 360);
    for (double &a : sinusoidal_amplitudes)
        a = rand_real(0, 1);
    // Whole frequencies make hue 0 and hue 360 give the same colour.
    for (double &f : sinusoidal_frequencies)
        f = rand_integer(2, 6);
    sv::dirty = 1;
}

void cmode_set_sinusoidal(SinusoidalTriple which, double red, double green, double blue)
{
    // Setting one triple also switches the sinusoidal function on, with the other two triples as
    // they were last left.
    colour_function = sinusoidal_colour;
    double *triple = which == SINUSOIDAL_PHASES        ? sinusoidal_phases
                     : which == SINUSOIDAL_FREQUENCIES ? sinusoidal_frequencies
                                                       : sinusoidal_amplitudes;
    triple[0] = red, triple[1] = green, triple[2] = blue;
    if (sv::verbose)
        print_triple(which == SINUSOIDAL_PHASES        ? "phases = (%.3f, %.3f, %.3f).\n"
                     : which == SINUSOIDAL_FREQUENCIES ? "frequencies = (%.3f, %.3f, %.3f).\n"
                                                       : "amplitudes = (%.3f, %.3f, %.3f).\n",
                     triple);
    sv::dirty = 1;
}

void cmode_shuffle()
{
    // colour_function is not touched, so under plain HSV the new order shows only once sinusoidal
    // colouring is turned on.
    shuffle_triple(sinusoidal_phases);
    shuffle_triple(sinusoidal_amplitudes);
    shuffle_triple(sinusoidal_frequencies);
    sv::dirty = 1;
}
