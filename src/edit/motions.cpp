// Rigid motions, centring and scaling (conventions in motions.h).
#include "edit/motions.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "edit/upcalls.h"
#include "model/drawing_state.h"
#include "model/extents.h"
#include "model/link.h"
#include "model/snapshot.h"

double rotation_angle_unit = 1.0;
char rotation_sense[3] = {'R', 'R', 'R'};

// Bits of the knot drawing mode that `scale keep` follows.
constexpr int KNOT_DRAW_TUBES = 1;
constexpr int KNOT_DRAW_CYLINDERS = 2;
constexpr int KNOT_DRAW_BEADS = 16;
constexpr int KNOT_DRAW_LARGE_BEADS = 32;

static void mark_moved()
{
    sv::locdirty = 1;
    sv::dirty = 1;
}

static void move_beads(int first, int last, const Vector *by)
{
    for (int b = first; b <= last; ++b)
        add_vector(&bead_positions[b], &bead_positions[b], by);
}

// ---------------------------------------------------------------------------
// Centring
// ---------------------------------------------------------------------------

void centre_command(const char *word, Vector *max_corner, Vector *min_corner)
{
    if (bead_count < 1)
        return;
    if (!word)
        word = "";
    Vector hi, lo, c;
    get_bounding_box(&hi, &lo);
    save_undo_point();
    if (match_prefix(word, "mass")) {
        zero_vector(&c);
        for (int b = 0; b < bead_count; ++b)
            add_vector(&c, &c, &bead_positions[b]);
        mult_vector(&c, &c, 1.0 / bead_count);
    } else if (match_prefix(word, "ends")) {
        zero_vector(&c);
        for (int k = 0; k < component_count; ++k) {
            const Component &K = component_table[k];
            if (K.closed)
                complain("not valid for closed components");
            add_vector(&c, &c, &bead_positions[K.first]);
            add_vector(&c, &c, &bead_positions[K.last]);
        }
        if (component_count > 0)
            mult_vector(&c, &c, 1.0 / (2.0 * component_count));
    } else {
        midpoint_vector(&c, &hi, &lo);
        if (match_prefix(word, "xy"))
            c.z = 0.0;
    }
    Vector back;
    negate_vector(&back, &c);
    move_beads(0, bead_count - 1, &back);
    edit_upcalls.scenery_translate_movable(&c);
    if (max_corner)
        sub_vector(max_corner, &hi, &c);
    if (min_corner)
        sub_vector(min_corner, &lo, &c);
    sv::dirty = 1;
}

void centre_link()
{
    centre_command("", nullptr, nullptr);
}

int centre_action(CommandArgs &args)
{
    centre_command(args.nargs >= 1 ? args.words[1] : "", nullptr, nullptr);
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
    const Vector &p = bead_positions[0];
    Vector by = {round(p.x) - p.x, round(p.y) - p.y, round(p.z) - p.z};
    if (length_vector(&by) == 0.0)
        return;
    move_beads(0, bead_count - 1, &by);
    mark_moved();
    snprintf(message_buffer, sizeof message_buffer, "translated by (%f, %f, %f) to cubic lattice\n", by.x, by.y,
             by.z);
    print_message(message_buffer);
}

void translate_components(const char *mode_word, int component_a, const char *word_a, int component_b,
                          const char *word_b, int nargs, double X0, double X1, double X2, double X3)
{
    if (component_count < 1)
        return;
    save_undo_point();
    int last = component_count - 1;
    if ((nargs == 4 && match_prefix(word_a, "last")) || (nargs == 5 && match_prefix(word_b, "last")))
        component_a = component_b = last;
    int from = 0, to = last;
    Vector by;
    if (match_prefix(mode_word, "to")) {
        if (nargs == 5) {
            from = to = component_b < 0 ? 0 : (component_b > last ? last : component_b);
        }
        Vector target = {X1, X2, X3};
        sub_vector(&by, &target, &bead_positions[component_table[from].first]);
    } else {
        if (nargs == 4) {
            if (component_a < 0 || component_a > last)
                return;
            from = to = component_a;
        }
        set_vector(&by, X0, X1, X2);
    }
    move_beads(component_table[from].first, component_table[to].last, &by);
    mark_moved();
}

void translate_command(CommandArgs &args)
{
    const char *word1 = args.words[1], *word2 = args.words[2];
    int nargs = args.nargs;
    const double *v = args.reals;
    if ((match_prefix(word1, "bcomp") || match_prefix(word1, "ecomp")) && nargs >= 3) {
        int c = args.ints[1];
        if (c < 0 || c >= component_count) {
            complain_d("!No component with index number `%d'", c);
            return;
        }
        const Vector &ref = bead_positions[word1[0] == 'b' ? component_table[c].first : component_table[c].last];
        Vector target = {v[2], v[3], v[4]}, by;
        sub_vector(&by, &target, &ref);
        move_beads(0, bead_count - 1, &by);
        mark_moved();
    } else if (match_prefix(word1, "to") && match_prefix(word2, "lattice") && nargs == 2) {
        translate_to_cubic_lattice();
    } else if (match_prefix(word1, "to") && match_prefix(word2, "plane") && nargs >= 2) {
        if (bead_count < 1)
            return;
        double zmin = bead_positions[0].z;
        for (int b = 1; b < bead_count; ++b)
            zmin = fmin(zmin, bead_positions[b].z);
        Vector by = {0.0, 0.0, v[2] - zmin + sv::cyl_rad};
        move_beads(0, bead_count - 1, &by);
        mark_moved();
    } else if (match_prefix(word1, "bead") && nargs >= 3) {
        int b = args.ints[1];
        if (b < 0 || b >= bead_count) {
            complain_d("!No bead with index number `%d'", b);
            return;
        }
        Vector target = {v[2], v[3], v[4]}, by;
        sub_vector(&by, &target, &bead_positions[b]);
        move_beads(0, bead_count - 1, &by);
        mark_moved();
    } else if (match_prefix(word1, "radially")) {
        // A bead at the origin has no outward direction and stays.
        for (int b = 0; b < bead_count; ++b) {
            Vector &p = bead_positions[b];
            double r = length_vector(&p);
            if (r > 0.0)
                mult_vector(&p, &p, (r + v[1]) / r);
        }
        mark_moved();
    } else
        translate_components(word1, args.ints[3], args.words[4], args.ints[4], args.words[5], nargs, v[0], v[1],
                             v[2], v[3]);
}

int translate_action(CommandArgs &args)
{
    translate_command(args);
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
    double pa = coordinate(p, a), pb = coordinate(p, b);
    set_coordinate(p, a, k * pa - s * pb);
    set_coordinate(p, b, k * pb + s * pa);
}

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
    if (rotation_sense[k] == 'L') {
        a = planes[k][1];
        b = planes[k][0];
    }
    save_undo_point();
    const Component &K = component_table[component];
    Vector centre = {0, 0, 0};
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
        turn_in_plane(bead_velocities[i], a, b, s, c);
    }
    mark_moved();
    return 1;
}

int rotate_component_axis(int component, char axis, double degrees)
{
    return rotate_component(component, axis, 0, degrees);
}

// The turn of `about` once the angle is known in degrees.
static void about_rotate(const char *word1, int component, const char *word3, int nargs, double degrees)
{
    if (nargs < 2) {
        complain("needs more arguments");
        return;
    }
    char axis = word1[0];
    int mode = 0;
    if (word1[0] && word1[1])
        mode = word1[1] == 'b' ? 3 : (word1[1] == 'c' ? 2 : (word1[1] == 'f' ? 1 : 0));
    if (nargs <= 2) {
        for (int c = 0; c < component_count; ++c)
            if (!rotate_component(c, axis, mode, degrees)) {
                complain("!unknown axis of rotation");
                return;
            }
        return;
    }
    if (match_prefix(word3, "last"))
        component = component_count - 1;
    if (component < 0 || component >= component_count) {
        if (sv::verbose)
            complain("!no component with that number");
        return;
    }
    if (!rotate_component(component, axis, mode, degrees)) {
        complain("!unknown axis of rotation");
        return;
    }
    new_command();
}

static void report_angle_unit()
{
    double u = rotation_angle_unit;
    snprintf(message_buffer, sizeof message_buffer,
             "angle units are %f degrees / %f turns / %f hours / %f radians\n", u, u / DEGREES_PER_TURN,
             u / DEGREES_PER_HOUR, u * M_PI / 180.0);
    print_message(message_buffer);
}

// `about inunits [VALUE]`: a number with a unit letter, or a plain number
// of degrees per unit.
static void set_angle_unit(const char *word2, double value2, int nargs)
{
    if (nargs <= 1) {
        report_angle_unit();
        return;
    }
    size_t n = strlen(word2);
    if (n == 1) {
        print_message("example usages:\nrotate inunits 1d\nrotate inunits 1t\nrotate inunits 1h\nrotate inunits 1r\n");
        print_message("where `1' can be any number and can use `about' instead of `rotate'\n");
        return;
    }
    char letter = n > 0 ? word2[n - 1] : '\0';
    if (n > 0 && isalpha((unsigned char)letter)) {
        double per_unit;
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
        snprintf(number, sizeof number, "%.*s", (int)(n - 1), word2);
        rotation_angle_unit = strtod(number, nullptr) * per_unit;
    } else
        rotation_angle_unit = value2;
    report_angle_unit();
}

void about_command(const char *word1, const char *word2, int component, double value2, const char *word3, int nargs)
{
    if (match_prefix(word1, "inunits")) {
        set_angle_unit(word2, value2, nargs);
        return;
    }
    about_rotate(word1, component, word3, nargs, value2 * rotation_angle_unit);
}

void rotate_about_axis(const char *axis_word, int component, const char *component_word, int nargs, double degrees)
{
    about_rotate(axis_word, component, component_word, nargs, degrees);
}

int about_action(CommandArgs &args)
{
    about_command(args.words[1], args.words[2], args.ints[2], args.reals[1], args.words[3], args.nargs);
    return 1;
}

static void report_rotation_sense()
{
    snprintf(message_buffer, sizeof message_buffer, "rotation senses set to %c %c %c\n", rotation_sense[0],
             rotation_sense[1], rotation_sense[2]);
    print_message(message_buffer);
}

void rotsense_command(const char *axis_word, const char *sense_word, int nargs)
{
    if (match_prefix(axis_word, "reset")) {
        for (int k = 0; k < 3; ++k) {
            rotation_sense[k] = 'R';
            report_rotation_sense();
        }
        return;
    }
    if (nargs == 2) {
        int k = axis_index(axis_word[0]);
        if (k < 0) {
            complain("!unknown option");
            return;
        }
        rotation_sense[k] = (sense_word[0] == 'r' || sense_word[0] == 'R') ? 'R' : 'L';
    }
    report_rotation_sense();
}

int rotsense_action(CommandArgs &args)
{
    rotsense_command(args.words[1], args.words[2], args.nargs);
    return 1;
}

// ---------------------------------------------------------------------------
// Scaling and stretching
// ---------------------------------------------------------------------------

void scale_command(int component, const char *option_word, const char *component_word, int nargs, double F1,
                   double F2, double F3)
{
    if (component_count < 1)
        return;
    if (nargs < 1 || nargs > 4) {
        complain("!Wrong number of arguments.");
        return;
    }
    Vector f = {F1, F1, F1};
    int from = 0, to = component_count - 1;
    if (nargs == 2) {
        if (!match_prefix(option_word, "keep")) {
            complain("!Unknown option, choose from: keep");
            return;
        }
        if (!(F2 > 0.0)) {
            complain("!Scale factor must be positive");
            return;
        }
        sv::scale /= F2;
        if (knot_drawing_mode & (KNOT_DRAW_TUBES | KNOT_DRAW_CYLINDERS))
            sv::cyl_rad *= F2;
        if (knot_drawing_mode & (KNOT_DRAW_BEADS | KNOT_DRAW_LARGE_BEADS))
            sv::bead_radius *= F2;
        set_vector(&f, F2, F2, F2);
    } else if (nargs >= 3) {
        set_vector(&f, F1, F2, F3);
        if (nargs == 4) {
            int c = parse_component_word(component_word, component);
            if (c < 0 || c >= component_count)
                return;
            from = to = c;
        }
    }
    save_undo_point();
    for (int b = component_table[from].first; b <= component_table[to].last; ++b) {
        Vector &p = bead_positions[b];
        set_vector(&p, p.x * f.x, p.y * f.y, p.z * f.z);
    }
    mark_moved();
}

void scale_by_factors(int component, const char *component_word, int nargs, double F1, double F2, double F3)
{
    scale_command(component, "", component_word, nargs, F1, F2, F3);
}

int scale_action(CommandArgs &args)
{
    scale_command(args.ints[3], args.words[1], args.words[4], args.nargs, args.reals[0], args.reals[1],
                  args.reals[2]);
    return 1;
}

// The stretch of one coordinate: below lo unchanged, lo..hi scaled by the
// factor from lo, beyond hi shifted by the growth of lo..hi.
static double stretch_coordinate(double t, double lo, double hi, double factor)
{
    if (t < lo)
        return t;
    if (t <= hi)
        return lo + (t - lo) * factor;
    return t + (hi - lo) * (factor - 1.0);
}

void stretch_command(const char *axis_word, int axis_kind, int axis_number, int nargs, double V1, double V2,
                     double factor)
{
    int axis = is_number_kind((uint8_t)axis_kind) ? axis_number : axis_word[0] - 'x';
    if (nargs < 4 || axis < 0 || axis > 2) {
        complain("!Usage: stretch [x|y|z] v1 v2 factor");
        return;
    }
    save_undo_point();
    bool flipped = V1 > V2;
    double lo = flipped ? -V1 : V1, hi = flipped ? -V2 : V2;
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

int stretch_action(CommandArgs &args)
{
    stretch_command(args.words[1], args.kinds[0], args.ints[0], args.nargs, args.reals[1], args.reals[2],
                    args.reals[3]);
    return 1;
}
