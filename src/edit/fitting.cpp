// Fitting the link to a size and aligning it (see fitting.h).
#include "edit/fitting.h"

#include <cmath>
#include <cstring>

#include "edit/deforming_maps.h"
#include "edit/motions.h"
#include "edit/upcalls.h"
#include "model/drawing_state.h"
#include "model/extents.h"
#include "model/link.h"
#include "model/snapshot.h"

static void mark_moved()
{
    sv::locdirty = 1;
    sv::dirty = 1;
}

static void multiply_all_beads(double f)
{
    for (int b = 0; b < bead_count; ++b)
        mult_vector(&bead_positions[b], &bead_positions[b], f);
}

static double axis_value(const Vector &v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// ---------------------------------------------------------------------------
// Fitting to a size
// ---------------------------------------------------------------------------

void fit_to_size(int proportional, int a0, int a1, int a2, double size)
{
    if (component_count < 1)
        return;
    // A size of 0 would collapse the scaled coordinates to the origin, and no later scaling could
    // bring them back.
    if (size == 0) {
        complain("value should be non-zero");
        return;
    }
    Vector half;
    centre_command(CENTRE_BOX, &half, nullptr);
    // The largest of the three named half-extents sets the factor, and a caller that wants a
    // single axis passes it three times. With half-extents 2, 4, 1 and size 8, all axes give m = 4
    // and a factor of 2, while x alone gives m = 2 and a factor of 4.
    double m = fmax(axis_value(half, a0), fmax(axis_value(half, a1), axis_value(half, a2)));
    // A link with no extent along the named axes cannot be scaled to a size, and the division
    // below would fail.
    if (m <= 0)
        return;
    double f = size / m;
    save_undo_point();
    for (int b = 0; b < bead_count; ++b) {
        Vector &p = bead_positions[b];
        // The proportional form scales all three coordinates and keeps the shape. The other form
        // stretches only axis a0, so a1 and a2 matter for the factor alone.
        if (proportional) {
            mult_vector(&p, &p, f);
        } else {
            double *c = a0 == 0 ? &p.x : a0 == 1 ? &p.y : &p.z;
            *c *= f;
        }
    }
    mark_moved();
}

void fit_to_radius(int size_given, double size)
{
    // Without a given size the argument is ignored and the default is used.
    fit_to_size(1, 0, 1, 2, size_given ? size : FIT_DEFAULT_SIZE);
}

// Scales about the origin so that the measure becomes the target.
static void fit_measure(double target, double measure)
{
    save_undo_point();
    // This works for measures that grow in step with the coordinates: a length of 50 and a target
    // of 100 give a factor of 2. The caller must rule out a measure of zero.
    multiply_all_beads(target / measure);
    mark_moved();
}

void fit_to_measure(FitMeasure measure, double size)
{
    if (component_count < 1)
        return;
    // Handled ahead of the check for a positive size, because here a size of 0 is meaningful and
    // selects the default target.
    if (measure == FIT_MINDIST) {
        // The default lies 2 percent above sv::close, so a close of 0.5 gives a target of 0.51.
        double target = size != 0 ? size : 1.02 * sv::close;
        double shortest = edit_upcalls.get_min_distance();
        if (shortest == 0) {
            complain("!can't fit because shortest distance is zero!");
            return;
        }
        fit_measure(target, shortest);
        return;
    }
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(size > 0)) {
        complain("!Needs a positive argument.");
        return;
    }
    double value = 0;
    if (measure == FIT_LENGTH) {
        value = edit_upcalls.get_total_length();
    } else if (measure == FIT_AVLENGTH) {
        int edges = 0;
        // Counts n edges for a closed component of n beads and n - 1 for an open one.
        for (int c = 0; c < component_count; ++c)
            edges += component_table[c].last - component_table[c].first + 1 - (component_table[c].closed ? 0 : 1);
        // With no edges the value stays 0 and is refused below, which avoids dividing by zero in
        // edge_length_mean.
        value = edges > 0 ? edge_length_mean(edges) : 0;
    } else {
        value = edit_upcalls.get_thickness();
    }
    // A measure of zero (no edges, all beads on one point) has no scale
    // that fits it.
    if (!(value > 0) || !std::isfinite(value)) {
        complain("!can't fit because the measure is zero!");
        return;
    }
    fit_measure(size, value);
}

// The caller counts the edges and must not pass 0.
double edge_length_mean(int edges)
{
    return edit_upcalls.get_total_length() / edges;
}

// ---------------------------------------------------------------------------
// The natural size
// ---------------------------------------------------------------------------

// sqrt of the summed squared moves of every bead in one relaxation step.
static double one_step_displacement()
{
    // The relaxation really moves the link, so the positions are copied first and compared
    // afterwards. The beads stay moved on return, and the caller has to restore them. The sum is
    // right only if relax_iterations leaves bead_scratch alone.
    for (int b = 0; b < bead_count; ++b)
        bead_scratch[b] = bead_positions[b];
    edit_upcalls.relax_iterations(1);
    double sum = 0;
    for (int b = 0; b < bead_count; ++b)
        sum += distance2_vector(&bead_positions[b], &bead_scratch[b]);
    return sqrt(sum);
}

// Tries a range of scales, measures how far one relaxation step moves the beads at each, and keeps
// the scale with the smallest movement. The unscaled link is measured first as the mark to beat.
// Each trial spoils the positions, so the link is restored from a snapshot before every trial and
// again before the final scaling.
void find_natural_size(const char *option, int steps, int values, double lo, double hi)
{
    // The values arrive in the order lo, hi, steps, and those not given fall back to defaults.
    // With two values, lo and hi are kept and only steps is replaced.
    if (values < 1)
        lo = NATSIZE_DEFAULT_LO;
    if (values < 2)
        hi = NATSIZE_DEFAULT_HI;
    if (values < 3)
        steps = NATSIZE_DEFAULT_STEPS;
    // The scales are spaced by their logarithms, which exist only for positive numbers.
    if (lo <= 0 || hi <= 0) {
        complain("!Scales must be positive numbers");
        return;
    }
    // Two is the least because the spacing below divides by steps - 1.
    if (steps < 2 || steps > NATSIZE_MAX_STEPS) {
        complain_d("!Bad value of `%d' for number of steps", steps);
        return;
    }
    if (bead_count < 1)
        return;
    bool spread_display = match_prefix(option, "snatsize");
    if (sv::verbose) {
        print_message("Looking for natural size of link with current dynamics settings,\n");
        snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "scaling from %.2f to %.2f in %d steps.\n", lo, hi, steps);
        print_message(message_buffer);
    }
    // Drawing is off during the trials and gets its old value back once they are over. The
    // refusals above return before this point, so they leave it untouched.
    int saved_drawing = sv::Drawing;
    sv::Drawing = 0;
    save_undo_point();
    snapshot_save(".natsize");
    double e = one_step_displacement();
    if (sv::verbose) {
        snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%.2f:%.2f (current)  ", 1.0, e);
        print_message(message_buffer);
    }
    // Scale 1.0 stands for the link as it is, with its own displacement as the first minimum.
    double best = 1.0, e_min = e;
    double llo = log10(lo), lhi = log10(hi);
    for (int i = 0; i < steps; ++i) {
        // The scales form a geometric series with both ends included: lo = 0.1, hi = 10 and 5
        // steps give 0.1, 0.316, 1, 3.16 and 10.
        double s = pow(10.0, llo + (double)i / (steps - 1) * (lhi - llo));
        // Reloading before each trial keeps the factors from multiplying up and removes the
        // movement of the previous relaxation.
        snapshot_load(".natsize", SNAPSHOT_REPLACE);
        multiply_all_beads(s);
        e = one_step_displacement();
        // The strict comparison keeps the earlier scale on a tie, so the current size wins over a
        // trial that is merely as good. It has to run before e_min is lowered, or it could not
        // succeed.
        if (e < e_min)
            best = s;
        if (sv::verbose) {
            snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%.2f:%.2f \t", s, e);
            print_message(message_buffer);
        }
        e_min = fmin(e_min, e);
    }
    sv::Drawing = saved_drawing;
    // The last trial left the link scaled and relaxed, so the original positions come back before
    // the chosen factor is applied.
    snapshot_load(".natsize", SNAPSHOT_REPLACE);
    // The exact comparison works because best keeps the very value 1.0 it was given unless a trial
    // at another scale did better.
    if (best == 1.0) {
        if (sv::verbose)
            print_message("\nLink is close to natural size, not scaling.\n");
        return;
    }
    if (sv::verbose) {
        snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "\nScaling link by %f", best);
        print_message(message_buffer);
        if (!spread_display)
            print_message("\n");
    }
    if (spread_display) {
        if (sv::verbose) {
            snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                     " and changing cyl-rad from %f to %f and scale from %f to %f\n", sv::cyl_rad,
                     sv::cyl_rad * best, sv::scale, sv::scale / best);
            print_message(message_buffer);
        }
        // The two change in opposite directions, so their product stays the same: a best of 2
        // doubles cyl_rad and halves scale.
        sv::cyl_rad *= best;
        sv::scale /= best;
    }
    multiply_all_beads(best);
    mark_moved();
}

// `fitto`, its forms in the order they are recognised.
int fitto_action(CommandArgs &args)
{
    const char *w1 = args.words[1];
    // Tested first because these options take a varying number of values, while the forms below
    // are told apart by their argument count. The option word itself is not a value, hence nargs -
    // 1.
    if (args.nargs >= 1 && (match_prefix(w1, "natsize") || match_prefix(w1, "snatsize"))) {
        if (!args_real_from(args, 1))
            return 1;
        find_natural_size(w1, args.ints[3], args.nargs - 1, args.reals[1], args.reals[2]);
        return 1;
    }
    static const char *unknown =
        "!Unknown option (choose from: x y z npx npy npz radius mindist length avlength thickness)";
    if (args.nargs == 0) {
        fit_to_radius(0, 0);
        return 1;
    }
    // A single argument must be a number and is taken as the radius.
    if (args.nargs == 1) {
        double r;
        if (!is_number_kind(args.kinds[0]))
            complain(unknown);
        else if (arg_real(args, 0, &r))
            fit_to_radius(1, r);
        return 1;
    }
    if (args.nargs != 2)
        return 1;
    double s;
    if (!arg_real(args, 1, &s))
        return 1;
    static const char *axes[3] = {"x", "y", "z"};
    static const char *np_axes[3] = {"npx", "npy", "npz"};
    for (int k = 0; k < 3; ++k) {
        // Axis names are compared in full, not as prefixes. Passing the axis three times makes its
        // half-extent alone set the factor, and the whole link is scaled by it.
        if (!strcmp(w1, axes[k])) {
            fit_to_size(1, k, k, k, s);
            return 1;
        }
    }
    if (match_prefix(w1, "radius")) {
        if (component_count > 0)
            edit_upcalls.fit_knot_radius(s);
    } else if (match_prefix(w1, "sphere")) {
        edit_upcalls.fit_knot_to_sphere(s);
    } else if (match_prefix(w1, "mindist")) {
        fit_to_measure(FIT_MINDIST, s);
    } else if (match_prefix(w1, "length")) {
        fit_to_measure(FIT_LENGTH, s);
    } else if (match_prefix(w1, "avlength")) {
        fit_to_measure(FIT_AVLENGTH, s);
    } else if (match_prefix(w1, "thickness")) {
        fit_to_measure(FIT_THICKNESS, s);
    } else {
        for (int k = 0; k < 3; ++k) {
            if (!strcmp(w1, np_axes[k])) {
                // The leading 0 asks for the stretch that is not proportional, so only coordinate
                // k changes.
                fit_to_size(0, k, k, k, s);
                return 1;
            }
        }
        complain(unknown);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Alignment
// ---------------------------------------------------------------------------

// Every bead p becomes (p.u, p.v, p.n).
static void rotate_into_frame(const Vector &u, const Vector &v, const Vector &n)
{
    // This is a pure rotation only if the three vectors are unit length, at right angles and
    // right-handed. A bead lying along n then ends on the positive z axis.
    for (int b = 0; b < bead_count; ++b) {
        Vector p = bead_positions[b];
        bead_positions[b] = {dot_vector(&p, &u), dot_vector(&p, &v), dot_vector(&p, &n)};
    }
}

// Moves the centroid of the three beads to the origin and turns the link so that they lie in the
// plane z = 0, with bead i on the positive x axis. Seen from positive z, the order i, j, k runs
// counterclockwise. The parameters are checked before anything moves.
void align_triangle(int i, int j, int k)
{
    if (i < 0 || j < 0 || k < 0 || i >= bead_count || j >= bead_count || k >= bead_count || i == j ||
        j == k || i == k) {
        complain("!bad values for parameters");
        return;
    }
    Vector centroid = bead_positions[i];
    add_vector(&centroid, &centroid, &bead_positions[j]);
    add_vector(&centroid, &centroid, &bead_positions[k]);
    mult_vector(&centroid, &centroid, 1.0 / 3.0);
    Vector a, b, n, pi;
    sub_vector(&a, &bead_positions[j], &bead_positions[i]);
    sub_vector(&b, &bead_positions[k], &bead_positions[i]);
    // The cross product of two sides is normal to the triangle and has zero length when the beads
    // are collinear.
    cross_vector(&n, &a, &b);
    sub_vector(&pi, &bead_positions[i], &centroid);
    // Three beads on one line, or bead I on the centroid, give no frame.
    if (length_vector(&n) == 0 || length_vector(&pi) == 0) {
        complain("!bad values for parameters");
        return;
    }
    Vector back;
    negate_vector(&back, &centroid);
    translate_components(TRANSLATE_BY, 0, component_count - 1, back);
    normalize_vector(&n, &n);
    // Read after the translation, so the bead's position is already its offset from the centroid.
    // That offset lies in the triangle's plane, hence at right angles to n, and v completes a
    // right-handed frame.
    Vector u = bead_positions[i], v;
    normalize_vector(&u, &u);
    cross_vector(&v, &n, &u);
    rotate_into_frame(u, v, n);
    sv::dirty = 1;
}

void align_principal_axes(const char *option)
{
    if (bead_count <= 2) {
        complain("!too few beads");
        return;
    }
    Vector a = {0, 0, 0}, b = {0, 0, 0}, origin = {0, 0, 0};
    double ratio = edit_upcalls.get_principal_axes(&a, &b, 0, bead_count - 1, &origin);
    // A failed decomposition leaves the axes zero: the link keeps its turn.
    if (length_vector(&a) == 0 || length_vector(&b) == 0)
        return;
    // This option only adds the message; the rotation below still takes place.
    if (match_prefix(option, "ratio")) {
        snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "ratio of maximum to minimum moment is %.7g\n", ratio);
        print_message(message_buffer);
    }
    Vector c;
    // With c = a x b, the order b, c, a is right-handed, so the link is turned and not mirrored.
    // Axis a ends up along z and axis b along x.
    cross_vector(&c, &a, &b);
    if (match_prefix(option, "view")) {
        if (graphics_enabled) {
            print_message("rotating the view only\n");
            const Vector rows[3] = {b, c, a};
            // Writes the frame as the rows of a matrix stored by columns, four entries apart, so
            // row r takes the places r, 4 + r and 8 + r. The beads themselves do not move.
            for (int r = 0; r < 3; ++r) {
                view_rotation[r] = rows[r].x;
                view_rotation[4 + r] = rows[r].y;
                view_rotation[8 + r] = rows[r].z;
            }
        }
    } else {
        rotate_into_frame(b, c, a);
    }
    sv::dirty = 1;
}

// Turns the link so that the edge from the bead to its successor points along z, or along (x, y,
// z) when count is at least 2. The count includes the bead number, so 1 means that no direction
// was given.
void align_cylinder(int bead, int keep_bead, int count, double x, double y, double z)
{
    if (bead < 0 || bead >= bead_count) {
        complain("!Bad value for cylinder number.");
        return;
    }
    Vector d;
    sub_vector(&d, &bead_positions[bead_next[bead]], &bead_positions[bead]);
    Vector w = {x, y, z};
    // A zero-length edge or a zero direction gives no frame.
    if (length_vector(&d) == 0 || (count >= 2 && length_vector(&w) == 0)) {
        complain("!Bad value for cylinder number.");
        return;
    }
    // Saved before the link moves, since it is needed at the end to bring the bead back to its
    // place.
    Vector p = bead_positions[bead];
    // Rotations here are about the origin, so moving the bead there first makes it the fixed
    // point. The edge direction is a difference of positions and does not change with the shift.
    if (keep_bead) {
        Vector back;
        negate_vector(&back, &p);
        translate_components(TRANSLATE_BY, 0, component_count - 1, back);
    }
    normalize_vector(&d, &d);
    Vector u, v;
    perpendicular_frame(d, &u, &v);
    rotate_into_frame(u, v, d);
    if (count >= 2) {
        normalize_vector(&w, &w);
        Vector u2, v2;
        perpendicular_frame(w, &u2, &v2);
        // Applies the inverse of rotate_into_frame for the frame u2, v2, w, which carries the z
        // axis onto w. The edge already lies along z, so it ends up along the wanted direction.
        for (int b = 0; b < bead_count; ++b) {
            Vector q = bead_positions[b];
            bead_positions[b] = {q.x * u2.x + q.y * v2.x + q.z * w.x, q.x * u2.y + q.y * v2.y + q.z * w.y,
                                 q.x * u2.z + q.y * v2.z + q.z * w.z};
        }
    }
    if (keep_bead)
        translate_components(TRANSLATE_BY, 0, component_count - 1, p);
    sv::dirty = 1;
}

// Turns every component about z so that the plane point lands on the
// positive y axis.
static void turn_onto_y_axis(double x, double y)
{
    // The turn is what is missing from the point's own angle to 90 degrees. The point (1, 0) has
    // angle 0 and needs 90, (0, 2) needs 0, and (-1, 0) has angle 180 and needs -90.
    double degrees = 90.0 - atan2(y, x) * 180.0 / M_PI;
    for (int c = 0; c < component_count; ++c)
        rotate_component(c, 'z', 0, degrees);
}

int align_action(CommandArgs &args)
{
    if (bead_count <= 2) {
        if (sv::verbose)
            complain("nothing to align");
        return 1;
    }
    const char *w1 = args.words[1];
    if (args.nargs < 1) {
        complain("!unknown option (choose from: triangle axes ncaxes stick xing bead cyl)");
        return 1;
    }
    // Every word after the option is a number (bead, crossing or
    // component numbers, coordinates).
    const bool turns_to_axes = match_prefix(w1, "axes") || match_prefix(w1, "axis") || match_prefix(w1, "ncaxes") ||
                               match_prefix(w1, "ncaxis");
    // The axes forms are exempt because their second word may be text, such as `ratio` or `view`.
    if (!turns_to_axes && !args_real_from(args, 1))
        return 1;
    if (match_prefix(w1, "triangle")) {
        align_triangle(args.ints[1], args.ints[2], args.ints[3]);
    } else if (match_prefix(w1, "axes") || match_prefix(w1, "axis")) {
        // The `axes` form moves the centre of mass first; the `ncaxes` form below skips that step
        // and is otherwise the same.
        centre_command(CENTRE_MASS, nullptr, nullptr);
        align_principal_axes(args.words[2]);
    } else if (match_prefix(w1, "ncaxes") || match_prefix(w1, "ncaxis")) {
        align_principal_axes(args.words[2]);
    } else if (match_prefix(w1, "stick")) {
        // `stick` passes 1 so that the bead keeps its place, while `cyl` below passes 0 and lets
        // it move with the rotation about the origin.
        align_cylinder(args.ints[1], 1, args.nargs - 1, args.reals[2], args.reals[3], args.reals[4]);
    } else if (match_prefix(w1, "crossing") || match_prefix(w1, "xing")) {
        double x = 0, y = 0;
        // The link is turned only if the position of the crossing could be found.
        if (edit_upcalls.crossing_position(args.ints[1], &x, &y))
            turn_onto_y_axis(x, y);
    } else if (match_prefix(w1, "bead")) {
        int n = args.ints[1];
        // Checked here because the position is read directly from the array below.
        if (n < 0 || n >= bead_count) {
            complain_d("!bad value (%d) for bead number", n);
            return 1;
        }
        turn_onto_y_axis(bead_positions[n].x, bead_positions[n].y);
    } else if (match_prefix(w1, "cyl")) {
        align_cylinder(args.ints[1], 0, args.nargs - 1, args.reals[2], args.reals[3], args.reals[4]);
    } else {
        complain("!unknown option (choose from: triangle axes ncaxes stick xing bead cyl)");
    }
    return 1;
}
