// `moire`: a random moire picture of a knot, drawn as broken tubes with
// additive blending on black.  Every choice comes from the program's one
// generator, so a seeded run gives the same picture again; with the print
// flag standard output receives a script that rebuilds it (each setting
// on a line of its own, so that the script reads back).
#include <cstdio>

#include "common/common.h"
#include "common/random.h"
#include "construct/construct.h"
#include "extras/extras.h"
#include "model/link.h"
#include "model/load.h"
#include "render/colour_function.h"
#include "render/draw_knot.h"
#include "render/drawing_functions.h"
#include "render/gl_state.h"
#include "render/modes.h"

// True with probability p.
static bool chance(double p)
{
    return rand_uniform() < p;
}

// Hues, saturation and value of the components at random.
static void random_colours()
{
    if (chance(0.25)) {
        sv::hstart = rand_real(0, 360);
    } else if (sv::hstart > 102.2 && sv::hstart < 204.4) {
        if (chance(0.5))
            sv::hstart = rand_real(0, 360);
    }
    if (chance(0.04))
        sv::hstart = 250;
    if (chance(0.1)) {
        sv::saturation = rand_real(0, 1);
        if (chance(0.5))
            sv::saturation = 1.0;
    } else if (chance(0.5)) {
        sv::saturation = 1.0;
    }
    spread_component_hues();
    int k = rand_integer(0, 20);
    if (k == 0)
        sv::hincr = 0;
    else if (k == 1 || k == 2)
        sv::hincr = rand_real(0, 120);
    if (chance(0.5))
        sv::hincr = -sv::hincr;
    int m = rand_integer(0, 30);
    if (m == 0)
        sv::value = 0;
    else if ((m >= 1 && m <= 6) || m == 8)
        sv::value = rand_real(0.3, 1);
    else
        sv::value = rand_real(0.8, 1);
}

static void random_sinusoidal_colouring()
{
    cmode_random();
}

void moire_build_picture(const MoireOptions &options)
{
    int load = options.load, print = options.print, single_buffer = options.single_buffer, spin = options.spin;
    double factor = options.resolution_factor;
    if (print)
        printf("\n\n\nreset all\nsilent = t\nDraw = f\n");
    sv::auto_colour = 0;
    knot_drawing_mode = DRAW_SMOOTH;
    if (single_buffer)
        dbuffer_command(0);
    sv::background = 0;
    set_background_colour(0);
    blendfunction_set(BLEND_ONE, BLEND_ONE);
    if (print)
        printf("background = %d\nblendfunction one one\n", sv::background);
    if (chance(0.5))
        sv::value = rand_real(0.25, 0.75);
    backface_command(0);
    if (print)
        printf("backface f\n");
    if (chance(0.97)) {
        zbuffer_command(0);
        if (print)
            printf("zbuffer f\n");
    }
    sv::broff = chance(0.5) ? rand_real(1.02, 2.0) : rand_real(-2.0, -0.5);
    sv::cyl_rad = 1.02;
    cmode_plain();
    random_colours();
    random_emission_flash();
    if (chance(0.4)) {
        set_drawing_function("sbroken");
        if (print)
            printf("draw sbroken\n");
        if (chance(0.5))
            random_sinusoidal_colouring();
    } else {
        set_drawing_function("broken");
        if (print)
            printf("draw broken\n");
    }
    if (chance(0.07)) {
        set_drawing_function("newbroken");
        if (print)
            printf("draw newbroken\n");
        if (chance(0.5))
            random_sinusoidal_colouring();
    }
    if (load && load_catalogue_knot("") && print && last_loaded_file)
        printf("load %s\n", last_loaded_file);
    random_view_preset(spin);

    sv::twist = rand_real(-444, 444);
    sv::nsegments = (int)(rand_real(20, 40) * factor);
    if (sv::nsegments < 2)
        sv::nsegments = 2;
    sv::ncurve = (int)(rand_real(80, 160) * factor);
    if (sv::ncurve < 1)
        sv::ncurve = 1;
    sv::vcn = rand_integer(6, 15);
    sv::vcA = rand_real(-2, 2);
    if (print) {
        printf("twist = %f\nnseg = %d\nncur = %d\nvcyl-n = %d\nvcyl-A = %f\n", sv::twist, sv::nsegments, sv::ncurve,
               sv::vcn, sv::vcA);
        printf("broff = %f\nhstart = %f\nhincr = %f\n", sv::broff, sv::hstart, sv::hincr);
        printf("value = %f\nsaturation = %f\nscale = %f\ncyl = %f\nDraw = t\n\n", sv::value, sv::saturation,
               sv::scale, sv::cyl_rad);
        printf("silent = f\n");
        fflush(stdout);
    }

    sv::dirty = 1;
    snprintf(message_buffer, sizeof message_buffer, "nseg = %d, ncur = %d, vcyl-n = %d, vcyl-A = %.3f, ",
             sv::nsegments, sv::ncurve, sv::vcn, sv::vcA);
    print_message(message_buffer);
    snprintf(message_buffer, sizeof message_buffer, "twist = %.1f, broff = %.3f\nscale = %.2f, ", sv::twist,
             sv::broff, sv::scale);
    print_message(message_buffer);
    snprintf(message_buffer, sizeof message_buffer, "hstart = %.1f, hincr = %.1f, value = %.2f, saturation = %.2f\n",
             sv::hstart, sv::hincr, sv::value, sv::saturation);
    print_message(message_buffer);
}

// The largest resolution factor: 40 x 100 segments and 160 x 100 curve
// steps a bead are already more than a picture shows.
static constexpr double MOIRE_RESOLUTION_FACTOR_MAX = 100.0;

// moire [load [factor [print [single-buffer [spin]]]]]: the integers of
// words 1, 3, 4 and 5 and the real of word 2; missing words take the
// defaults of MoireOptions.
int moire_action(CommandArgs &a)
{
    MoireOptions options;
    if (!args_real_from(a, 0))
        return 1;
    if (a.nargs >= 1)
        options.load = a.ints[0];
    if (a.nargs >= 2)
        options.resolution_factor = a.reals[1];
    // The factor multiplies the segment and curve counts of the tubes.
    if (!(options.resolution_factor <= MOIRE_RESOLUTION_FACTOR_MAX)) {
        snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "!resolution factor (%g) of moire must be at most %g",
                 options.resolution_factor, MOIRE_RESOLUTION_FACTOR_MAX);
        complain(message_buffer);
        return 1;
    }
    if (a.nargs >= 3)
        options.print = a.ints[2];
    if (a.nargs >= 4)
        options.single_buffer = a.ints[3];
    if (a.nargs >= 5)
        options.spin = a.ints[4];
    moire_build_picture(options);
    return 1;
}
