// Deforming maps: swirl, skew, reflect, moebius and bend (see
// deforming_maps.h).
#include "edit/deforming_maps.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/random.h"
#include "edit/upcalls.h"
#include "model/extents.h"
#include "model/link.h"
#include "model/snapshot.h"

Vector swirl_axis = {0, 1, 0};

// The reference axis is chosen away from n, so the cross product cannot come near zero and
// normalising it is well conditioned. For n = (0, 1, 0) the reference is z, u is (1, 0, 0) and v
// is (0, 0, -1). A unit n makes v a unit vector without a second normalisation.
void perpendicular_frame(const Vector &n, Vector *u, Vector *v)
{
    Vector e = n.z * n.z > n.x * n.x + n.y * n.y ? Vector{1, 0, 0} : Vector{0, 0, 1};
    cross_vector(u, &n, &e);
    normalize_vector(u, u);
    cross_vector(v, &n, u);
}

// ---------------------------------------------------------------------------
// Swirl
// ---------------------------------------------------------------------------

void swirl_about_axis(char axis, double rate)
{
    Vector n;
    switch (axis) {
    case 'x': n = {1, 0, 0}; break;
    case 'y': n = {0, 1, 0}; break;
    case 'z': n = {0, 0, 1}; break;
    case 'r': random_unit_vector(&n); break;
    case 'a': n = swirl_axis; break;
    default:
        // An unknown letter returns before the stored axis, the undo point or a bead is touched.
        snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "!unknown axis `%c'", axis);
        complain(message_buffer);
        return;
    }
    // Storing the axis here lets the letter `a` repeat a random one.
    swirl_axis = n;
    Vector u, v;
    perpendicular_frame(n, &u, &v);
    if (sv::Debug) {
        snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                 "swirling about the %c-axis (%.1f, %.1f, %.1f) by angle of %f degrees\n", axis, n.x, n.y, n.z,
                 rate);
        print_message(message_buffer);
    }
    save_undo_point();
    for (int b = 0; b < bead_count; ++b) {
        Vector &p = bead_positions[b];
        // Height along n is kept and the angle is measured from v towards u. With a rate of 45, a
        // bead at height 2 turns by 90 degrees, one at height -2 by the same amount the other way,
        // and one at height 0 stays put.
        double h = dot_vector(&p, &n), x = dot_vector(&p, &v), y = dot_vector(&p, &u);
        double r = sqrt(x * x + y * y), phi = atan2(y, x) + rate * h * M_PI / 180.0;
        double c = r * cos(phi), s = r * sin(phi);
        p = {c * v.x + s * u.x + h * n.x, c * v.y + s * u.y + h * n.y, c * v.z + s * u.z + h * n.z};
    }
    sv::locdirty = sv::dirty = 1;
}

// The rate that turns the ends of the link (largest |y|) by the angle;
// false after a complaint.
static bool swirl_ends_rate(double angle, double *rate)
{
    if (component_count < 1) {
        complain("!nothing to swirl");
        return false;
    }
    Vector hi, lo;
    get_bounding_box(&hi, &lo);
    // Heights count from the origin, not from the middle of the link. With y from -5 to 3 and an
    // angle of 45 the rate is 9: the low end turns by 45 degrees in size, the high end by 27.
    double y = fmax(hi.y, -lo.y);
    if (y == 0) {
        complain("!extent is y-direction is zero, can't swirl");
        return false;
    }
    *rate = angle / y;
    return true;
}

// Missing arguments default to the y-axis and a rate of 1. The word `ends` is tested first, since
// otherwise its first letter would be taken for an axis. More than two arguments do nothing.
void swirl_command(const char *word1, const char *word2, int int1, int kind1, int kind2, int nargs,
                   double value1, double value2)
{
    (void)word2;
    (void)kind2;
    double rate;
    if (nargs == 0) {
        swirl_about_axis('y', 1.0);
    } else if (nargs == 1) {
        if (match_prefix(word1, "ends")) {
            if (swirl_ends_rate(45.0, &rate))
                swirl_about_axis('y', rate);
        } else if (!is_number_kind((uint8_t)kind1)) {
            swirl_about_axis(word1[0], 1.0);
        } else {
            swirl_about_axis('y', value1);
        }
    } else if (nargs == 2) {
        if (match_prefix(word1, "ends")) {
            if (swirl_ends_rate(value2, &rate))
                swirl_about_axis('y', rate);
        } else if (isdigit((unsigned char)word1[0]) || word1[0] == '\\') {
            // Axis numbers 0, 1, 2 are x, y, z; a number far from them
            // names no axis (and no character).
            long long code = 'x' + (long long)int1;
            // The wide sum cannot overflow for a large number. A code outside the printable range
            // becomes `?`, which swirl_about_axis refuses with a complaint: 7 gives 127 and so
            // `?`.
            swirl_about_axis(code > ' ' && code < 127 ? (char)code : '?', value2);
        } else {
            swirl_about_axis(word1[0], value2);
        }
    }
}

int swirl_action(CommandArgs &args)
{
    // words[1] belongs with ints[0], kinds[0] and reals[0]: the words are indexed one higher than
    // their values.
    swirl_command(args.words[1], args.words[2], args.ints[0], args.kinds[0], args.kinds[1], args.nargs,
                  args.reals[0], args.reals[1]);
    return 1;
}

// ---------------------------------------------------------------------------
// Skew
// ---------------------------------------------------------------------------

static double *coordinate(Vector &p, int k)
{
    // Returns a pointer into p, so callers can both read and overwrite the coordinate; an index
    // other than 0 or 1 means z.
    return k == 0 ? &p.x : k == 1 ? &p.y : &p.z;
}

// A lone axis letter uses the factor 2, and a lone number tapers along z. The cross-section is
// scaled about the coordinate axis through the origin, so a link lying off that axis also shifts
// sideways.
void skew_command(const char *axis_word, int nargs, double value1, double value2)
{
    if (component_count < 1)
        return;
    int letter = axis_word[0] - 'x';
    bool is_axis = letter >= 0 && letter <= 2;
    int k = is_axis ? letter : 2;
    double f = 2.0;
    if (nargs == 1) {
        f = is_axis ? 2.0 : value1;
    } else if (nargs == 2) {
        if (!(is_axis && axis_word[1] == 0)) {
            complain("!Bad value for parameter.");
            return;
        }
        f = value2;
    }
    if (sv::Debug) {
        printf("skewing by %f in %d direction\n", f, k);
        fflush(stdout);
    }
    double lo = *coordinate(bead_positions[0], k), hi = lo;
    for (int b = 1; b < bead_count; ++b) {
        double c = *coordinate(bead_positions[b], k);
        lo = fmin(lo, c);
        hi = fmax(hi, c);
    }
    // A link flat across the axis would divide by zero below; the refusal comes before the undo
    // point is taken.
    if (hi - lo == 0) {
        complain("!Range is zero, ignoring.");
        return;
    }
    save_undo_point();
    for (int b = 0; b < bead_count; ++b) {
        Vector &p = bead_positions[b];
        double keep = *coordinate(p, k);
        // All three coordinates are scaled, then the one along the axis is put back. With lo = -1,
        // hi = 3 and f = 2, a bead at 1 is scaled by 1 + 2 * 1 / 4 = 1.5.
        mult_vector(&p, &p, 1.0 + (keep - lo) * (f - 1.0) / (hi - lo));
        *coordinate(p, k) = keep;
    }
    sv::locdirty = sv::dirty = 1;
}

int skew_action(CommandArgs &args)
{
    // `skew F' or `skew AXES F [G]': the factors are finite numbers.
    const char *w = args.words[1];
    const bool axis = args.nargs >= 1 && w[0] >= 'x' && w[0] <= 'z' && w[1] == 0;
    if (args.nargs >= 1 && !axis && !is_number_kind(args.kinds[0])) {
        complain_s("!`%s' is no axis (x, y or z) nor a number", w);
        return 1;
    }
    // The check for numbers starts after the axis word when there is one.
    if (!args_real_from(args, axis ? 1 : 0))
        return 1;
    skew_command(args.words[1], args.nargs, args.reals[0], args.reals[1]);
    return 1;
}

// ---------------------------------------------------------------------------
// Reflect
// ---------------------------------------------------------------------------

static void for_beads(int first, int last, void (*f)(Vector &p, const void *data), const void *data)
{
    // The range includes last. The callback is a plain function pointer, so the lambdas passed
    // here cannot capture and get their values through data.
    for (int b = first; b <= last; ++b)
        f(bead_positions[b], data);
}

void reflect_command(const char *letters, int component, const char *word, int nargs)
{
    if (component_count < 1)
        return;
    if (nargs < 1) {
        complain("!needs more arguments");
        return;
    }
    int c0 = 0, c1 = component_count - 1;
    if (nargs == 2) {
        // A word that is neither `last', `ntlast' nor a number names no
        // component.
        bool named = match_prefix(word, "last") || match_prefix(word, "ntlast");
        if (!named && !(word[0] && is_all_digits(word)))
            return;
        int c = parse_component_word(word, component);
        // A component out of range is ignored without a message, before the undo point is taken.
        if (c < 0 || c >= component_count)
            return;
        c0 = c1 = c;
    }
    // The chosen components are treated as one run of beads, which relies on the table listing
    // them in bead order.
    int first = component_table[c0].first, last = component_table[c1].last;
    // One undo point covers the whole string of letters, which are applied from left to right.
    save_undo_point();
    // Kept across letters so that `G` can add back what `g` subtracted. With `gxG` and a centre at
    // x = 4, a bead at 5 goes to 1, then -1, then 3: a mirror through the link's own middle.
    Vector centre = {0, 0, 0};
    bool have_centre = false;
    for (const char *l = letters; *l; ++l) {
        switch (*l) {
        case 'x':
            for_beads(first, last, [](Vector &p, const void *) { p.x = -p.x; }, nullptr);
            break;
        case 'y':
            for_beads(first, last, [](Vector &p, const void *) { p.y = -p.y; }, nullptr);
            break;
        case 'z':
            for_beads(first, last, [](Vector &p, const void *) { p.z = -p.z; }, nullptr);
            break;
        case 'r': {
            Vector n;
            random_unit_vector(&n);
            if (sv::verbose > 3) {
                snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "reflection plane (%f, %f, %f)\n", n.x, n.y, n.z);
                print_message(message_buffer);
            }
            for_beads(first, last,
                      [](Vector &p, const void *d) {
                          const Vector &n = *(const Vector *)d;
                          // Taking away twice the part along n mirrors the bead in the plane
                          // through the origin; n must be a unit vector for this.
                          double t = 2 * dot_vector(&p, &n);
                          p = {p.x - t * n.x, p.y - t * n.y, p.z - t * n.z};
                      },
                      &n);
            break;
        }
        case 'Q': {
            // Each axis gets its own draw, so all eight sign patterns can occur, the unchanged one
            // included. An odd number of minus signs gives a mirror image, an even number a
            // rotation or no change.
            double sx = rand_uniform() < 0.5 ? -1 : 1;
            double sy = rand_uniform() < 0.5 ? -1 : 1;
            double sz = rand_uniform() < 0.5 ? -1 : 1;
            Vector s = {sx, sy, sz};
            for_beads(first, last,
                      [](Vector &p, const void *d) {
                          const Vector &s = *(const Vector *)d;
                          p = {p.x * s.x, p.y * s.y, p.z * s.z};
                      },
                      &s);
            break;
        }
        case 'g': {
            Vector hi, lo;
            // Starting from the first component's box avoids invented starting extents. The centre
            // is the middle of the joint box, not the mean of the beads.
            get_component_bounding_box(&hi, &lo, c0);
            for (int c = c0 + 1; c <= c1; ++c) {
                Vector h, l;
                get_component_bounding_box(&h, &l, c);
                hi = {fmax(hi.x, h.x), fmax(hi.y, h.y), fmax(hi.z, h.z)};
                lo = {fmin(lo.x, l.x), fmin(lo.y, l.y), fmin(lo.z, l.z)};
            }
            midpoint_vector(&centre, &hi, &lo);
            have_centre = true;
            for_beads(first, last, [](Vector &p, const void *d) { sub_vector(&p, &p, (const Vector *)d); },
                      &centre);
            break;
        }
        case 'G':
            // Without a `g` earlier in the string there is nothing to add back.
            if (have_centre)
                for_beads(first, last, [](Vector &p, const void *d) { add_vector(&p, &p, (const Vector *)d); },
                          &centre);
            break;
        case 'W':
            // A mirror image has the opposite writhe, so reflecting on a negative value turns its
            // sign.
            if (edit_upcalls.linking_writhe(false) < 0)
                for_beads(first, last, [](Vector &p, const void *) { p.z = -p.z; }, nullptr);
            break;
        default:
            complain("Unknown option, choose from: x y z r g G W");
            // Letters before the unknown one have already moved beads, so the flags are set on
            // this way out too.
            sv::locdirty = sv::dirty = 1;
            return;
        }
    }
    sv::locdirty = sv::dirty = 1;
}

int reflect_action(CommandArgs &args)
{
    reflect_command(args.words[1], args.ints[1], args.words[2], args.nargs);
    return 1;
}

// ---------------------------------------------------------------------------
// Moebius inversion and bend
// ---------------------------------------------------------------------------

void moebius_command(int)
{
    // Each bead stays on its ray from the sphere's centre and moves from distance l to r * r / l.
    // With r = 2, a bead at distance 4 goes to distance 1, and beads on the sphere stay. Inversion
    // reverses orientation, so a chiral knot becomes its mirror image.
    if (component_count < 1)
        return;
    const Vector c = *edit_upcalls.utility_sphere_centre;
    double r = *edit_upcalls.utility_sphere_radius;
    save_undo_point();
    for (int b = 0; b < bead_count; ++b) {
        Vector d;
        sub_vector(&d, &bead_positions[b], &c);
        double l = length_vector(&d);
        if (l == 0)
            l = 1e-9;
        double k = (r / l) * (r / l);
        bead_positions[b] = {c.x + k * d.x, c.y + k * d.y, c.z + k * d.z};
    }
    new_command();
}

int moebius_action(CommandArgs &args)
{
    moebius_command(args.nargs);
    return 1;
}

// Where the utility sphere goes when it sits on the origin.
constexpr double BEND_SPHERE_X = -15.0;
constexpr double BEND_DEFAULT_FACTOR = 1.1;

// Each bead keeps its distance from the sphere's centre and its azimuth about the ray; its polar
// angle alone is multiplied. With the factor 1.1 a bead 50 degrees off the ray ends at 55.
void bend_command(int nargs, double factor)
{
    // A reference, so moving the centre below moves the shared utility sphere itself and later
    // commands see the new place.
    Vector &c = *edit_upcalls.utility_sphere_centre;
    // A centre on the origin gives the ray no direction, and there would be nothing to normalise.
    if (fabs(c.x) <= 1e-5 && fabs(c.y) <= 1e-5 && fabs(c.z) <= 1e-5) {
        complain("!Utility sphere moved away from origin.");
        c = {BEND_SPHERE_X, 0, 0};
    }
    double f = nargs >= 1 ? factor : BEND_DEFAULT_FACTOR;
    Vector a, b, e;
    negate_vector(&a, &c);
    normalize_vector(&a, &a);
    perpendicular_frame(a, &b, &e);
    save_undo_point();
    for (int i = 0; i < bead_count; ++i) {
        Vector d;
        sub_vector(&d, &bead_positions[i], &c);
        // Coordinates in the frame with the ray as its pole, so the polar angle can be read from
        // q.z.
        Vector q = {dot_vector(&d, &b), dot_vector(&d, &e), dot_vector(&d, &a)};
        double rho = length_vector(&q);
        // Rounding can push the quotient just past 1 or -1, where acos gives NaN; a bead at the
        // centre has no angle and takes 0.
        double theta = rho == 0 ? 0 : acos(fmax(-1.0, fmin(1.0, q.z / rho)));
        double phi = atan2(q.y, q.x);
        theta *= f;
        // Past the far pole the same point is described from the other side: 170 degrees times 1.1
        // is 187, which becomes 173 with the azimuth turned by 180.
        if (theta > M_PI) {
            theta = 2 * M_PI - theta;
            phi += M_PI;
        }
        Vector r = {rho * sin(theta) * cos(phi), rho * sin(theta) * sin(phi), rho * cos(theta)};
        // Goes back from the ray's frame to knot space, adding the centre that was subtracted
        // above.
        bead_positions[i] = {c.x + r.x * b.x + r.y * e.x + r.z * a.x, c.y + r.x * b.y + r.y * e.y + r.z * a.y,
                             c.z + r.x * b.z + r.y * e.z + r.z * a.z};
    }
    sv::locdirty = sv::dirty = 1;
}

int bend_action(CommandArgs &args)
{
    if (!args_real_from(args, 0))
        return 1;
    // Without an argument, bend_command ignores the value passed here and takes its default.
    bend_command(args.nargs, args.reals[0]);
    return 1;
}
