// Rigid motions, centring and scaling (conventions in motions.h).
#include "edit/motions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "edit/upcalls.h"
#include "model/drawing_state.h"
#include "model/extents.h"
#include "model/link.h"
#include "model/snapshot.h"

// Moves, turns and resizes the link by rewriting bead_positions in place. The action handlers at
// the end of each section parse and check the command words, then call the programmatic forms,
// which can also be called directly with plain numbers. Rotation passes through rotate_component,
// while uniform and per-axis scaling pass through scale_components. Where an undo point is saved,
// it comes before the first coordinate changes, and movers other than centring finish by setting
// the dirty flags through mark_moved. The angle unit and the rotation senses below persist between
// commands and affect later turns.
double rotation_angle_unit = 1.0;
// Indexed by the result of axis_index. set_rotation_sense and the reset store nothing but 'R' or
// 'L' here, and rotate_component tests for 'L' alone.
char rotation_sense[3] = {'R', 'R', 'R'};

// Bits of the knot drawing mode that `scale keep` follows.
constexpr int KNOT_DRAW_TUBES = 1;
constexpr int KNOT_DRAW_CYLINDERS = 2;
constexpr int KNOT_DRAW_BEADS = 16;
constexpr int KNOT_DRAW_LARGE_BEADS = 32;

// Sets both dirty flags; called once the new coordinates are in place.
static void mark_moved()
{
    sv::locdirty = 1;
    sv::dirty = 1;
}

// Both ends of the range are included. A range with last below first moves nothing, so callers may
// pass 0 and bead_count - 1 for an empty link.
static void move_beads(int first, int last, const Vector *by)
{
    for (int b = first; b <= last; ++b)
        add_vector(&bead_positions[b], &bead_positions[b], by);
}

// ---------------------------------------------------------------------------
// Centring
// ---------------------------------------------------------------------------

void centre_command(CentreOption option, Vector *max_corner, Vector *min_corner)
{
    // The divisions by bead_count and the bounding box need at least one bead.
    if (bead_count < 1)
        return;
    Vector hi, lo, c;
    // The box is measured before the move even when another centre is chosen, because the returned
    // corners are derived from it.
    get_bounding_box(&hi, &lo);
    save_undo_point();
    if (option == CENTRE_MASS) {
        zero_vector(&c);
        for (int b = 0; b < bead_count; ++b)
            add_vector(&c, &c, &bead_positions[b]);
        mult_vector(&c, &c, 1.0 / bead_count);
    } else if (option == CENTRE_ENDS) {
        zero_vector(&c);
        for (int k = 0; k < component_count; ++k) {
            const Component &K = component_table[k];
            if (K.closed)
                complain("not valid for closed components");
            add_vector(&c, &c, &bead_positions[K.first]);
            add_vector(&c, &c, &bead_positions[K.last]);
        }
        // Each component contributes two end beads, hence twice the component count. Without
        // components c stays zero and the link is not shifted.
        if (component_count > 0)
            mult_vector(&c, &c, 1.0 / (2.0 * component_count));
    } else {
        // For the xy option the z of the centre is cleared, so the later shift leaves every height
        // as it was.
        midpoint_vector(&c, &hi, &lo);
        if (option == CENTRE_XY)
            c.z = 0.0;
    }
    Vector back;
    negate_vector(&back, &c);
    move_beads(0, bead_count - 1, &back);
    edit_upcalls.scenery_translate_movable(&c);
    // A translation does not change the size of the box, so the new corners are the old ones minus
    // the centre, with no second pass over the beads. For x from 2 to 6 and the box centre 4, they
    // become -2 and 2.
    if (max_corner)
        sub_vector(max_corner, &hi, &c);
    if (min_corner)
        sub_vector(min_corner, &lo, &c);
    sv::dirty = 1;
}

void centre_link()
{
    centre_command(CENTRE_BOX, nullptr, nullptr);
}

// `centre [mass | ends | xy]`; any other word, the box centre.
int centre_action(CommandArgs &args)
{
    // A missing word is replaced by an empty one, and whatever matches none of the options keeps
    // the box centre set below.
    const char *word = args.nargs >= 1 ? args.words[1] : "";
    CentreOption option = CENTRE_BOX;
    if (match_prefix(word, "mass"))
        option = CENTRE_MASS;
    else if (match_prefix(word, "ends"))
        option = CENTRE_ENDS;
    else if (match_prefix(word, "xy"))
        option = CENTRE_XY;
    centre_command(option, nullptr, nullptr);
    return 1;
}

// ---------------------------------------------------------------------------
// Translation
// ---------------------------------------------------------------------------

void translate_link(double dx, double dy, double dz)
{
    Vector by = {dx, dy, dz};
    move_beads(0, bead_count - 1, &by);
    mark_moved();
}

void translate_to_cubic_lattice()
{
    if (bead_count < 1)
        return;
    // Only bead 0 is rounded and the whole link follows it rigidly. With bead 0 at (1.3, 2.6, 0)
    // the shift is (-0.3, 0.4, 0); another bead reaches the lattice only if its offset from bead 0
    // is integral.
    const Vector &p = bead_positions[0];
    Vector by = {round(p.x) - p.x, round(p.y) - p.y, round(p.z) - p.z};
    // When bead 0 is already on the lattice, nothing is marked dirty and no message is printed.
    if (length_vector(&by) == 0.0)
        return;
    move_beads(0, bead_count - 1, &by);
    mark_moved();
    snprintf(message_buffer, sizeof message_buffer, "translated by (%f, %f, %f) to cubic lattice\n", by.x, by.y,
             by.z);
    print_message(message_buffer);
}

void translate_components(TranslateMode mode, int first, int last, Vector v)
{
    if (component_count < 1)
        return;
    save_undo_point();
    if (first < 0 || last >= component_count || first > last)
        return;
    Vector by = v;
    // The first bead of component first is the reference for the whole range, so the components
    // keep their places relative to each other. With that bead at (1, 0, 0) and the target (5, 0,
    // 0), everything in the range shifts by 4 in x.
    if (mode == TRANSLATE_TO)
        sub_vector(&by, &v, &bead_positions[component_table[first].first]);
    // Relies on the beads of consecutive components lying consecutively in bead_positions, so one
    // bead range covers the whole component range.
    move_beads(component_table[first].first, component_table[last].last, &by);
    mark_moved();
}

void translate_link_moving_bead_to(int bead, Vector target)
{
    if (bead < 0 || bead >= bead_count)
        return;
    Vector by;
    // The shift is computed before any bead moves, since the reference bead is itself among those
    // moved.
    sub_vector(&by, &target, &bead_positions[bead]);
    move_beads(0, bead_count - 1, &by);
    mark_moved();
}

void translate_to_plane(double z)
{
    if (bead_count < 1)
        return;
    double zmin = bead_positions[0].z;
    for (int b = 1; b < bead_count; ++b)
        zmin = fmin(zmin, bead_positions[b].z);
    // Bead positions lie on the axis of the tube, so the lowest bead must stay one tube radius
    // above the plane. With the lowest z at -2, the plane at 0 and a radius of 0.5, the shift is
    // 2.5 and that bead ends at 0.5.
    Vector by = {0.0, 0.0, z - zmin + sv::cyl_rad};
    move_beads(0, bead_count - 1, &by);
    mark_moved();
}

void translate_radially(double distance)
{
    // A bead at the origin has no outward direction and stays.
    for (int b = 0; b < bead_count; ++b) {
        Vector &p = bead_positions[b];
        // Scaling by (r + distance) / r changes the length from r to r + distance and keeps the
        // direction: r = 2 and distance 1 give the factor 1.5. A negative distance larger than r
        // makes the factor negative and carries the bead through the origin to the other side.
        double r = length_vector(&p);
        if (r > 0.0)
            mult_vector(&p, &p, (r + distance) / r);
    }
    mark_moved();
}

// `translate X Y Z [C]` and `translate to X Y Z [C]` (C a number or
// `last`): C alone, clamped into the table for `to` and nothing when
// outside it otherwise; all components without C.
static void read_translate_components(CommandArgs &args)
{
    // The word and number arrays are offset by one: words[i + 1] is the text of the argument whose
    // value is reals[i] or ints[i].
    int nargs = args.nargs, last = component_count - 1;
    const double *v = args.reals;
    // The coordinates are finite numbers, C a number or `last'.
    const bool to = match_prefix(args.words[1], "to");
    // The word `to` takes index 0, which moves the coordinates to 1..3 and C to 4. Everything is
    // checked before anything moves, and `last` is accepted only in the place of C.
    for (int i = to ? 1 : 0; i < nargs; ++i) {
        double x;
        if (!(i == (to ? 4 : 3) && match_prefix(args.words[i + 1], "last")) && !arg_real(args, i, &x))
            return;
    }
    if (to) {
        int first = 0, end = last;
        if (nargs == 5) {
            int c = match_prefix(args.words[5], "last") ? last : args.ints[4];
            // With three components, C = 7 selects component 2 and C = -1 selects component 0.
            first = end = c < 0 ? 0 : (c > last ? last : c);
        }
        translate_components(TRANSLATE_TO, first, end, {v[1], v[2], v[3]});
        return;
    }
    int first = 0, end = last;
    // C is not checked here; translate_components refuses an index outside the table.
    if (nargs == 4)
        first = end = match_prefix(args.words[4], "last") ? last : args.ints[3];
    translate_components(TRANSLATE_BY, first, end, {v[0], v[1], v[2]});
}

// `translate X Y Z [C]`, `translate to X Y Z [C]`, `translate bcomp|ecomp
// C X Y Z`, `translate bead B X Y Z`, `translate to lattice`, `translate
// to plane Z`, `translate radially D`.
int translate_action(CommandArgs &args)
{
    const char *word1 = args.words[1], *word2 = args.words[2];
    int nargs = args.nargs;
    const double *v = args.reals;
    // These forms have a keyword first and numbers from argument index 1 on, so the numbers are
    // validated together before any is read below.
    const bool from_second = ((match_prefix(word1, "bcomp") || match_prefix(word1, "ecomp") ||
                               match_prefix(word1, "bead")) && nargs >= 3) || match_prefix(word1, "radially");
    if (from_second && !args_real_from(args, 1))
        return 1;
    if (match_prefix(word1, "to") && match_prefix(word2, "plane") && nargs >= 2 && !args_real_from(args, 2))
        return 1;
    if ((match_prefix(word1, "bcomp") || match_prefix(word1, "ecomp")) && nargs >= 3) {
        int c = args.ints[1];
        if (c < 0 || c >= component_count) {
            complain_d("!No component with index number `%d'", c);
            return 1;
        }
        // Both words move the whole link, not just component c. The first letter alone decides
        // whether the first or the last bead of c lands on the target.
        int bead = word1[0] == 'b' ? component_table[c].first : component_table[c].last;
        translate_link_moving_bead_to(bead, {v[2], v[3], v[4]});
    } else if (match_prefix(word1, "to") && match_prefix(word2, "lattice") && nargs == 2)
        translate_to_cubic_lattice();
    else if (match_prefix(word1, "to") && match_prefix(word2, "plane") && nargs >= 2)
        translate_to_plane(v[2]);
    else if (match_prefix(word1, "bead") && nargs >= 3) {
        int b = args.ints[1];
        if (b < 0 || b >= bead_count) {
            complain_d("!No bead with index number `%d'", b);
            return 1;
        }
        translate_link_moving_bead_to(b, {v[2], v[3], v[4]});
    } else if (match_prefix(word1, "radially"))
        translate_radially(v[1]);
    else
        read_translate_components(args);
    return 1;
}

// ---------------------------------------------------------------------------
// Rotation
// ---------------------------------------------------------------------------

static int axis_index(char axis)
{
    switch (axis) {
    case 'x': case 'X': case '0': return 0;
    case 'y': case 'Y': case '1': return 1;
    case 'z': case 'Z': case '2': return 2;
    default: return -1;
    }
}

// Together with set_coordinate this lets the turning and stretching code pick an axis by number.
// Any k other than 0 or 1 means z, so callers must check the range first.
static double coordinate(const Vector &p, int k)
{
    return k == 0 ? p.x : (k == 1 ? p.y : p.z);
}

static void set_coordinate(Vector &p, int k, double value)
{
    (k == 0 ? p.x : (k == 1 ? p.y : p.z)) = value;
}

// Turns p in the plane of coordinates a and b: a to b is the positive turn.
static void turn_in_plane(Vector &p, int a, int b, double s, double k)
{
    // Both old values are read before either is written, because each new coordinate depends on
    // both. With s = 1 and k = 0, a quarter turn, (1, 0) becomes (0, 1).
    double pa = coordinate(p, a), pb = coordinate(p, b);
    set_coordinate(p, a, k * pa - s * pb);
    set_coordinate(p, b, k * pb + s * pa);
}

// The result reports on the axis alone: 0 means an unknown axis, while a component outside the
// table returns 1 with nothing turned. Callers that care about the component check it themselves.
int rotate_component(int component, char axis, int centre_mode, double degrees)
{
    // Planes of rotation per axis: right-handed (a, b), left-handed (b, a).
    static const int planes[3][2] = {{1, 2}, {2, 0}, {0, 1}};
    int k = axis_index(axis);
    if (k < 0)
        return 0;
    if (component < 0 || component >= component_count)
        return 1;
    double angle = degrees * M_PI / 180.0;
    double s = sin(angle), c = cos(angle);
    int a = planes[k][0], b = planes[k][1];
    // Swapping the two axes of the plane reverses the turn. For z, the right-handed quarter turn
    // takes +x to +y, and the left-handed one takes +x to -y.
    if (rotation_sense[k] == 'L') {
        a = planes[k][1];
        b = planes[k][0];
    }
    save_undo_point();
    const Component &K = component_table[component];
    Vector centre = {0, 0, 0};
    // The centre is copied out before the loop. In mode 1 it is the position of a bead that the
    // loop itself rewrites, so a reference to it would change during the turn.
    if (centre_mode == 1)
        centre = bead_positions[K.first];
    else if (centre_mode == 2)
        get_component_centroid(&centre, component);
    else if (centre_mode == 3) {
        Vector hi, lo;
        get_component_bounding_box(&hi, &lo, component);
        midpoint_vector(&centre, &hi, &lo);
    }
    for (int i = K.first; i <= K.last; ++i) {
        Vector &p = bead_positions[i];
        sub_vector(&p, &p, &centre);
        turn_in_plane(p, a, b, s, c);
        add_vector(&p, &p, &centre);
        // A velocity is a direction rather than a place, so it is turned without subtracting the
        // centre. Leaving it out would make the beads keep their old heading after the turn.
        turn_in_plane(bead_velocities[i], a, b, s, c);
    }
    mark_moved();
    return 1;
}

int rotate_component_axis(int component, char axis, double degrees)
{
    return rotate_component(component, axis, 0, degrees);
}

void about_all_components(char axis, int centre_mode, double degrees)
{
    // The axis is tested before anything is changed, so an unknown one stops at the first
    // component with none turned. With no components the loop does not run and nothing is
    // complained about.
    for (int c = 0; c < component_count; ++c)
        if (!rotate_component(c, axis, centre_mode, degrees)) {
            complain("!unknown axis of rotation");
            return;
        }
}

void about_component(int component, char axis, int centre_mode, double degrees)
{
    if (component < 0 || component >= component_count)
        return;
    if (!rotate_component(component, axis, centre_mode, degrees)) {
        complain("!unknown axis of rotation");
        return;
    }
    // Reached only after the axis has been accepted; both early returns skip it.
    new_command();
}

void print_angle_unit()
{
    // A unit of 90 degrees is reported as 90 degrees, 0.25 turns, 6 hours and about 1.5708
    // radians.
    double u = rotation_angle_unit;
    snprintf(message_buffer, sizeof message_buffer,
             "angle units are %f degrees / %f turns / %f hours / %f radians\n", u, u / DEGREES_PER_TURN,
             u / DEGREES_PER_HOUR, u * M_PI / 180.0);
    print_message(message_buffer);
}

void set_angle_unit(double degrees)
{
    rotation_angle_unit = degrees;
    print_angle_unit();
}

void read_inunits_words(CommandArgs &args)
{
    const char *word2 = args.words[2];
    if (args.nargs <= 1) {
        print_angle_unit();
        return;
    }
    size_t n = strlen(word2);
    if (n == 1) {
        print_message("example usages:\nrotate inunits 1d\nrotate inunits 1t\nrotate inunits 1h\nrotate inunits 1r\n");
        print_message("where `1' can be any number and can use `about' instead of `rotate'\n");
        return;
    }
    char letter = n > 0 ? word2[n - 1] : '\0';
    // Without a trailing letter the parsed number is taken as degrees. The cast is needed because
    // isalpha is undefined for negative char values.
    if (n == 0 || !isalpha((unsigned char)letter)) {
        set_angle_unit(args.reals[1]);
        return;
    }
    double per_unit;
    // The unit letters are lower case only; any other letter complains and leaves the current unit
    // unchanged.
    switch (letter) {
    case 'd': per_unit = 1.0; break;
    case 'h': per_unit = DEGREES_PER_HOUR; break;
    case 'r': per_unit = DEGREES_PER_RADIAN; break;
    case 't': per_unit = DEGREES_PER_TURN; break;
    default:
        snprintf(message_buffer, sizeof message_buffer, "!unknown unit `%c', use one of :d r h t", letter);
        complain(message_buffer);
        return;
    }
    char number[WORD_SLOT];
    // The precision n - 1 drops the unit letter before the number is parsed. For `1.5h` the text
    // is `1.5`, and the unit becomes 1.5 * 15 = 22.5 degrees.
    snprintf(number, sizeof number, "%.*s", (int)(n - 1), word2);
    set_angle_unit(strtod(number, nullptr) * per_unit);
}

// `about AXIS ANGLE [C]` (the angle in angle units; C a number or `last`)
// and `about inunits [VALUE]`.  The axis word's second letter chooses the
// centre of each turn: b the box, c the mean, f the first bead.
int about_action(CommandArgs &args)
{
    const char *word1 = args.words[1];
    if (match_prefix(word1, "inunits")) {
        read_inunits_words(args);
        return 1;
    }
    if (args.nargs < 2) {
        complain("needs more arguments");
        return 1;
    }
    char axis = word1[0];
    int mode = 0;
    // The second letter is read only if the first exists. `zb` turns about the box centre, while a
    // plain `z` or an unrecognised second letter turns about the origin.
    if (word1[0] && word1[1])
        mode = word1[1] == 'b' ? 3 : (word1[1] == 'c' ? 2 : (word1[1] == 'f' ? 1 : 0));
    double angle;
    if (!arg_real(args, 1, &angle))
        return 1;
    if (args.nargs >= 3 && !match_prefix(args.words[3], "last") && !is_number_kind(args.kinds[2])) {
        complain_s("!`%s' is not a number", args.words[3]);
        return 1;
    }
    // The conversion happens once, here, since the functions called below take degrees. With a
    // unit of 15 degrees, `about z 2` turns by 30.
    double degrees = angle * rotation_angle_unit;
    if (args.nargs <= 2) {
        about_all_components(axis, mode, degrees);
        return 1;
    }
    // With an empty table `last` gives -1, which the range test below catches.
    int c = match_prefix(args.words[3], "last") ? component_count - 1 : args.ints[2];
    if (c < 0 || c >= component_count) {
        if (sv::verbose)
            complain("!no component with that number");
        return 1;
    }
    about_component(c, axis, mode, degrees);
    return 1;
}

void print_rotation_senses()
{
    snprintf(message_buffer, sizeof message_buffer, "rotation senses set to %c %c %c\n", rotation_sense[0],
             rotation_sense[1], rotation_sense[2]);
    print_message(message_buffer);
}

void reset_rotation_senses()
{
    for (int k = 0; k < 3; ++k) {
        rotation_sense[k] = 'R';
        print_rotation_senses();
    }
}

void set_rotation_sense(int axis, char sense)
{
    if (axis < 0 || axis > 2)
        return;
    // Anything other than a capital 'L' is stored as 'R', so callers must translate their own
    // spelling first, as rotsense_action does.
    rotation_sense[axis] = sense == 'L' ? 'L' : 'R';
    print_rotation_senses();
}

// `rotsense`, `rotsense reset`, `rotsense AXIS L|R` (a sense word not
// beginning with r or R means L).
int rotsense_action(CommandArgs &args)
{
    const char *axis_word = args.words[1], *sense_word = args.words[2];
    if (match_prefix(axis_word, "reset")) {
        reset_rotation_senses();
        return 1;
    }
    // Any argument count other than two, apart from the reset, only reports the current senses.
    if (args.nargs != 2) {
        print_rotation_senses();
        return 1;
    }
    int k = axis_index(axis_word[0]);
    if (k < 0) {
        complain("!unknown option");
        return 1;
    }
    set_rotation_sense(k, (sense_word[0] == 'r' || sense_word[0] == 'R') ? 'R' : 'L');
    return 1;
}

// ---------------------------------------------------------------------------
// Scaling and stretching
// ---------------------------------------------------------------------------

void scale_components(int first, int last, Vector factors)
{
    // An empty table gives last = -1 and returns here, before an undo point is made.
    if (first < 0 || last >= component_count || first > last)
        return;
    save_undo_point();
    const Vector &f = factors;
    // Factors apply to coordinates measured from the origin, so a component away from it also
    // changes place. A factor of 0 flattens the range onto a plane, and a negative one mirrors it.
    for (int b = component_table[first].first; b <= component_table[last].last; ++b) {
        Vector &p = bead_positions[b];
        set_vector(&p, p.x * f.x, p.y * f.y, p.z * f.z);
    }
    mark_moved();
}

void scale_by_factors(double fx, double fy, double fz)
{
    scale_components(0, component_count - 1, {fx, fy, fz});
}

void scale_keeping_picture(double factor)
{
    // The negated comparison also rejects a NaN factor, which `factor <= 0.0` would let through.
    if (component_count < 1 || !(factor > 0.0))
        return;
    // For a factor of 2 the display scale is halved while the coordinates double, so their product
    // is unchanged. The radii are lengths in link units and must grow too, but each is changed
    // only when the drawing mode has one of its bits set.
    sv::scale /= factor;
    if (knot_drawing_mode & (KNOT_DRAW_TUBES | KNOT_DRAW_CYLINDERS))
        sv::cyl_rad *= factor;
    if (knot_drawing_mode & (KNOT_DRAW_BEADS | KNOT_DRAW_LARGE_BEADS))
        sv::bead_radius *= factor;
    scale_by_factors(factor, factor, factor);
}

// `scale F`, `scale keep F`, `scale FX FY FZ [C]` (C a number, `last` or
// `ntlast`; outside the table nothing happens).
int scale_action(CommandArgs &args)
{
    if (component_count < 1)
        return 1;
    int nargs = args.nargs;
    if (nargs < 1 || nargs > 4) {
        complain("!Wrong number of arguments.");
        return 1;
    }
    // The factors are finite numbers that keep every coordinate finite.
    double v[3];
    // The count of factors to read is 1, 1, 3 and 3 for one to four arguments. With two arguments
    // the first is the keyword, so the comparison with 2, used as 0 or 1, shifts the index past
    // it.
    const int factors = nargs == 2 ? 1 : std::min(nargs, 3);
    for (int k = 0; k < factors; ++k)
        if (!arg_real(args, k + (nargs == 2), &v[k]))
            return 1;
    // The single factor of the two-argument form was read into v[0] and is used from v[1] below.
    if (nargs == 2)
        v[1] = v[0];
    // The coordinate of largest size bounds the others, so testing its product with each factor is
    // enough. A coordinate of 1e200 with a factor of 1e200 overflows and is refused before
    // anything changes. All beads are examined, even when one component is to be scaled.
    double largest = 0.0;
    for (int b = 0; b < bead_count; ++b)
        largest = std::max({largest, std::fabs(bead_positions[b].x), std::fabs(bead_positions[b].y),
                            std::fabs(bead_positions[b].z)});
    for (int k = 0; k < factors; ++k)
        if (!std::isfinite(largest * v[k])) {
            complain_s("!scale factor `%s' makes coordinates too large", args.words[k + 1 + (nargs == 2)]);
            return 1;
        }
    if (nargs == 1) {
        scale_by_factors(v[0], v[0], v[0]);
    } else if (nargs == 2) {
        if (!match_prefix(args.words[1], "keep")) {
            complain("!Unknown option, choose from: keep");
            return 1;
        }
        if (!(v[1] > 0.0)) {
            complain("!Scale factor must be positive");
            return 1;
        }
        scale_keeping_picture(v[1]);
    } else if (nargs == 3) {
        scale_by_factors(v[0], v[1], v[2]);
    } else {
        int c;
        if (!arg_component(args, 3, component_count, &c))
            return 1;
        scale_components(c, c, {v[0], v[1], v[2]});
    }
    return 1;
}

// The stretch of one coordinate: below lo unchanged, lo..hi scaled by the
// factor from lo, beyond hi shifted by the growth of lo..hi.
static double stretch_coordinate(double t, double lo, double hi, double factor)
{
    // The three pieces meet at lo and hi, so the link does not tear there. With lo = 1, hi = 3 and
    // factor 2, 0 stays 0, 2 becomes 3, 3 becomes 5 and 4 becomes 6.
    if (t < lo)
        return t;
    if (t <= hi)
        return lo + (t - lo) * factor;
    return t + (hi - lo) * (factor - 1.0);
}

void stretch_link(int axis, double v1, double v2, double factor)
{
    if (axis < 0 || axis > 2)
        return;
    save_undo_point();
    // Negating the axis turns v1 > v2 into an ordinary lo < hi, and the result is negated back.
    // With v1 = 3, v2 = 1 and factor 2, 4 stays, 2 becomes 1 and 0 becomes -2: v1 is the fixed end
    // and the growth goes downwards.
    bool flipped = v1 > v2;
    double lo = flipped ? -v1 : v1, hi = flipped ? -v2 : v2;
    for (int b = 0; b < bead_count; ++b) {
        Vector &p = bead_positions[b];
        double t = coordinate(p, axis);
        if (flipped)
            set_coordinate(p, axis, -stretch_coordinate(-t, lo, hi, factor));
        else
            set_coordinate(p, axis, stretch_coordinate(t, lo, hi, factor));
    }
    mark_moved();
}

// `stretch AXIS V1 V2 FACTOR`: AXIS x, y, z or 0, 1, 2.
int stretch_action(CommandArgs &args)
{
    // A letter is converted by its distance from 'x', which gives 0, 1 and 2 for x, y and z. Upper
    // case letters give a negative number and end in the usage message.
    int axis = is_number_kind(args.kinds[0]) ? args.ints[0] : args.words[1][0] - 'x';
    if (args.nargs < 4 || axis < 0 || axis > 2) {
        complain("!Usage: stretch [x|y|z] v1 v2 factor");
        return 1;
    }
    if (!args_real_from(args, 1))
        return 1;
    stretch_link(axis, args.reals[1], args.reals[2], args.reals[3]);
    return 1;
}
