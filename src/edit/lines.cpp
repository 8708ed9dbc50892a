// Lissajous knots and straight lines (formulas in lines.h).
#include <cmath>
#include <cstdio>

#include "edit/edit.h"
#include "model/info.h"
#include "model/link.h"
#include "model/primitives.h"
#include "model/snapshot.h"

// Builds open straight lines and closed cosine curves as new components of the link. The actions
// check their arguments; the constructors then check for room, save an undo point, empty the link
// when `new` is on, write positions directly past the last counted bead and hand the run to
// append_component. The step and bead count of a line live in two globals that outlast the
// command, and some forms of `line` overwrite the step.
Vector line_direction = LINE_DEFAULT_DIRECTION;
int line_bead_count = LINE_DEFAULT_BEADS;

void reset_line_settings()
{
    line_direction = LINE_DEFAULT_DIRECTION;
    line_bead_count = LINE_DEFAULT_BEADS;
}

// ---------------------------------------------------------------------------
// Lissajous knots
// ---------------------------------------------------------------------------

// Room for n beads, the link emptied when `new` is on, the description
// printed (while verbose) and made the link's name; 0 when refused.
static int start_construction(int n, const char *description)
{
    // Room is checked before anything changes, so a refused construction leaves the link and its
    // name as they were.
    if (!check_room_for_construction(n, 1, sv::new_))
        return 0;
    save_undo_point();
    if (sv::new_)
        delete_all_components();
    if (sv::verbose)
        print_message("Constructing ");
    set_link_name(description);
    if (sv::verbose) {
        print_message(description);
        print_message("\n");
    }
    return 1;
}

void make_lissajous_knot(int nx, int ny, int nz, double phi_x, double phi_y, int n)
{
    char description[MESSAGE_BUFFER_SIZE];
    snprintf(description, sizeof description, "Lissajous knot of type (%d, %d, %d) with \nphi_x = %.4f, phi_y = %.4f",
             nx, ny, nz, phi_x, phi_y);
    if (!start_construction(n, description))
        return;
    // Taken after start_construction, since emptying the link there changes bead_count.
    Vector *out = bead_positions + bead_count;
    double t = 0.0, step = 2.0 * M_PI / n;
    // The beads sit at t = 0, step, ... (n - 1) * step. The value 2 pi is left out because it
    // would repeat bead 0; the component is closed instead. With n = 10 the last bead is at 1.8
    // pi.
    for (int i = 0; i < n; ++i, t += step) {
        double r = sv::R_torus;
        out[i] = Vector{r * cos(nx * t + phi_x), r * cos(ny * t + phi_y), r * cos(nz * t)};
    }
    append_component(n, 1);
}

void make_two_lissajous_knot(int a, int b, int c, int d, double phi_x, double phi_y, double phi_z, int n)
{
    char description[MESSAGE_BUFFER_SIZE];
    snprintf(description, sizeof description,
             "2-mode Lissajous knot of type (%d, %d, %d, %d) with \nphi_x = %.4f, phi_y = %.4f, phi_z = %.4f", a, b, c,
             d, phi_x, phi_y, phi_z);
    if (!start_construction(n, description))
        return;
    Vector *out = bead_positions + bead_count;
    double t = 0.0, step = 2.0 * M_PI / n;
    for (int i = 0; i < n; ++i, t += step) {
        double r = sv::R_torus;
        // Halving the sum of the two cosines keeps z within R_torus, the same bound as x and y.
        out[i] = Vector{r * cos(a * t + phi_x), r * cos(b * t + phi_y), 0.5 * r * (cos(c * t + phi_z) + cos(d * t))};
    }
    append_component(n, 1);
}

// `lissajous NX NY NZ [PHI_X PHI_Y [N]]`
int lissajous_action(CommandArgs &args)
{
    if (args.nargs < 3) {
        complain("!needs at least 3 arguments");
        return 1;
    }
    if (!args_real_from(args, 0))
        return 1;
    // The count is read only when the five numbers before it are given; otherwise N_torus applies,
    // and it too must pass the minimum.
    int n = args.nargs >= 6 ? args.ints[5] : sv::N_torus;
    if (n < LISSAJOUS_MIN_BEADS) {
        complain("!too few beads");
        return 1;
    }
    make_lissajous_knot(args.ints[0], args.ints[1], args.ints[2], args.reals[3], args.reals[4], n);
    return 1;
}

// `2lissajous A B C D [PHI_X PHI_Y PHI_Z [N]]`
int two_lissajous_action(CommandArgs &args)
{
    if (args.nargs < 4) {
        complain("!needs at least 4 arguments");
        return 1;
    }
    if (!args_real_from(args, 0))
        return 1;
    int n = args.nargs >= 8 ? args.ints[7] : sv::N_torus;
    if (n < TWO_LISSAJOUS_MIN_BEADS) {
        complain("!too few beads");
        return 1;
    }
    make_two_lissajous_knot(args.ints[0], args.ints[1], args.ints[2], args.ints[3], args.reals[4], args.reals[5],
                            args.reals[6], n);
    return 1;
}

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------

void set_line_bead_count(int n)
{
    // make_line divides by the count less one when an end point is given, so 2 is the least that
    // works. A refused value leaves the old count in force.
    if (n <= 1) {
        complain_d("!number `%d' too small", n);
        return;
    }
    line_bead_count = n;
}

void set_line_direction(Vector direction)
{
    // Only an exact zero vector is refused: as a step it would put every bead of the line at one
    // place.
    if (direction.x == 0 && direction.y == 0 && direction.z == 0) {
        complain("!direction can't be null vector");
        return;
    }
    line_direction = direction;
}

// The point where the view ray through the window's centre meets the
// plane z = 0 (the ray's near point when it runs parallel to the plane).
static Vector point_under_window_centre()
{
    int width = 0, height = 0;
    edit_upcalls.view_window_size(&width, &height);
    Vector point, direction;
    mouse_to_world_ray(width / 2, height / 2, &point, &direction);
    // Solves point.z + t * direction.z = 0: from z = 10 with direction.z = -2, t is 5. The
    // threshold avoids dividing by a vanishing direction.z.
    if (fabs(direction.z) > 1e-12) {
        double t = -point.z / direction.z;
        point = Vector{point.x + t * direction.x, point.y + t * direction.y, 0.0};
    }
    return point;
}

void make_line(LineStart start, Vector point, double a, double b, const Vector *to)
{
    if (!check_room_for_construction(line_bead_count, 1, sv::new_))
        return;
    Vector s = point;
    switch (start) {
    case LINE_AT_POINT:
        break;
    case LINE_IN_GRID: {
        int g = round_to_int(a), k = round_to_int(b);
        // Cells run along x first, then y, and h centres the grid on the origin: g = 3, k = 5
        // gives h = 1 and the start (1, 0, 0).
        if (g != 0) {
            double h = (g - 1) * 0.5;
            s = Vector{(k % g) - h, (k / g) - h, 0.0};
        } else {
            complain("!can't have a grid size of 0");
            s = Vector{0.0, a, 0.0};
        }
        break;
    }
    case LINE_AT_CURSOR:
        if (!graphics_enabled)
            return;
        s = point_under_window_centre();
        break;
    case LINE_IN_WINDOW: {
        if (!graphics_enabled)
            return;
        edit_upcalls.mark_projection_stale();
        printf("finding line thru window coord %.0f, %.0f\n", a, b);
        Vector direction;
        mouse_to_world_ray(round_to_int(a), round_to_int(b), &s, &direction);
        // The ray's direction replaces the stored step, so its length becomes the spacing and
        // later lines reuse it.
        line_direction = direction;
        printf("%f %f %f     %f %f %f\n", s.x, s.y, s.z, direction.x, direction.y, direction.z);
        break;
    }
    }
    save_undo_point();
    if (sv::new_)
        delete_all_components();
    int n = line_bead_count;
    if (to) {
        // n beads leave n - 1 gaps, hence the divisor: from (0, 0, 0) to (0, 0, 28) with 15 beads
        // the step is (0, 0, 2). It stays in line_direction for later lines.
        sub_vector(&line_direction, to, &point);
        mult_vector(&line_direction, &line_direction, 1.0 / (n - 1));
    }
    Vector *out = bead_positions + bead_count;
    Vector p = s;
    for (int k = 0; k < n; ++k) {
        out[k] = p;
        add_vector(&p, &p, &line_direction);
    }
    append_component(n, 0);
}

// `line number N`, `line direction X Y Z`, `line grid G K`, `line cursor`,
// `line window X Y`, `line [X Y Z]`, `line X1 Y1 Z1 X2 Y2 Z2`.
int line_action(CommandArgs &args)
{
    const char *word = args.words[1];
    // After an option word (or from the first word on) every word is a
    // number.
    static const char *const options[] = {"number", "direction", "grid", "cursor", "window"};
    bool option = false;
    for (const char *o : options)
        option = option || (args.nargs >= 1 && match_prefix(word, o));
    if (!args_real_from(args, option ? 1 : 0))
        return 1;
    if (match_prefix(word, "number")) {
        // words[1] is argument 0, so the number that follows the option word is ints[1].
        set_line_bead_count(args.ints[1]);
        return 1;
    }
    if (match_prefix(word, "direction")) {
        set_line_direction(Vector{args.reals[1], args.reals[2], args.reals[3]});
        return 1;
    }
    Vector point = {args.reals[0], args.reals[1], args.reals[2]};
    Vector to = {args.reals[3], args.reals[4], args.reals[5]};
    const Vector *end = args.nargs == 6 ? &to : nullptr;
    LineStart start = LINE_AT_POINT;
    if (match_prefix(word, "grid"))
        start = LINE_IN_GRID;
    else if (match_prefix(word, "cursor"))
        start = LINE_AT_CURSOR;
    else if (match_prefix(word, "window"))
        start = LINE_IN_WINDOW;
    // The two numbers after the option word go in as a and b; the plain point form ignores them.
    make_line(start, point, args.reals[1], args.reals[2], end);
    return 1;
}
