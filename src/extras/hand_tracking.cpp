// Hand tracking: `leap` lines from an outside tracker drive the scene.
// Tracker points (millimetres, times 0.1) are mapped linearly from the box
// x -200..200, y 100..500, z -100..100 into -10..10 on every axis; the
// right hand's position moves the utility sphere and the gravity
// direction, its pinch sets the sphere's radius and switches gravity, and
// "pos" lines place every tenth bead within one frame.
#include "extras/extras.h"

#include <cstdio>

#include "common/common.h"
#include "common/line_runner.h"
#include "common/settings_vars.h"
#include "model/link.h"

int leap_initialised = 0;
int leap_frame_counter = 0;
Vector leap_scale = {0, 0, 0}, leap_offset = {0, 0, 0};

static void leap_init()
{
    const double in_min[3] = {-200, 100, -100}, in_max[3] = {200, 500, 100};
    double a[3], b[3];
    for (int k = 0; k < 3; ++k) {
        a[k] = (10.0 - -10.0) / (in_max[k] - in_min[k]);
        b[k] = -10.0 - in_min[k] * a[k];
    }
    set_vector(&leap_scale, a[0], a[1], a[2]);
    set_vector(&leap_offset, b[0], b[1], b[2]);
    leap_initialised = 1;
    // The hands move the utility sphere, so it is shown from the first line.
    execute_command_text("sphere on");
    utility_sphere.radius = 0.7;
}

Vector leap_map(double x, double y, double z)
{
    return {leap_scale.x * 0.1 * x + leap_offset.x, leap_scale.y * 0.1 * y + leap_offset.y,
            leap_scale.z * 0.1 * z + leap_offset.z};
}

int leap_command(CommandArgs &args)
{
    // The hand's position and pinch are numbers; a line with a word that
    // is none is refused before it initialises or moves anything.
    const char *w = args.nargs >= 1 ? args.words[1] : "";
    const bool takes_numbers = args.nargs >= 1 && !match_prefix(w, "bframe") && !match_prefix(w, "eframe") &&
                               !match_prefix(w, "right_pry") &&
                               (match_prefix(w, "right_pinch") || match_prefix(w, "right_spos") ||
                                match_prefix(w, "pos"));
    if (takes_numbers && !args_real_from(args, 1))
        return 1;
    if (!leap_initialised) {
        leap_init();
        return 1;
    }
    if (args.nargs >= 1 && match_prefix(w, "bframe")) {
        leap_frame_counter = 0;
    } else if (args.nargs >= 1 && match_prefix(w, "eframe")) {
        sv::dirty = 1;
    } else if (args.nargs >= 1 && match_prefix(w, "right_pry")) {
    } else if (args.nargs >= 1 && match_prefix(w, "right_pinch")) {
        double p = args.reals[1];
        utility_sphere.radius = (p + 0.5) / 2;
        sv::gravity = p > 0.96 ? 1 : 0;
    } else if (args.nargs >= 1 && match_prefix(w, "right_spos")) {
        Vector p = leap_map(args.reals[1], args.reals[2], args.reals[3]);
        utility_sphere.centre = p;
        gravity_direction = p;
        printf("pos %f %f %f\n", p.x, p.y, p.z);
        fflush(stdout);
    } else if (args.nargs >= 1 && match_prefix(w, "pos")) {
        Vector p = leap_map(args.reals[1], args.reals[2], args.reals[3]);
        if (leap_frame_counter < bead_capacity)
            bead_positions[leap_frame_counter] = p;
        leap_frame_counter += 10;
    } else {
        complain_s("!unknown option `%s'", w);
    }
    return 1;
}
