// Circles, Hopf fibres and torus knots (conventions in torus.h).
#include "construct/torus.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/random.h"
#include "edit/motions.h"
#include "model/info.h"
#include "model/link.h"
#include "model/primitives.h"
#include "model/segment.h"
#include "model/snapshot.h"

static const double TWO_OVER_PI = 0.6366197723675814;
static const double RADIANS_PER_DEGREE = 0.017453292519943295;

// ---------------------------------------------------------------------------
// Periodic functions
// ---------------------------------------------------------------------------

double triangle_cos(double x)
{
    return asin(sin(x + M_PI / 2.0)) * TWO_OVER_PI;
}

double triangle_sin(double x)
{
    return asin(sin(x)) * TWO_OVER_PI;
}

double square_cos(double x)
{
    return triangle_cos(x) > 0.0 ? 1.0 : -1.0;
}

double square_sin(double x)
{
    return triangle_sin(x) > 0.0 ? 1.0 : -1.0;
}

double chirp_triangle_cos(double x)
{
    return asin(sin(x * x + M_PI / 2.0)) * TWO_OVER_PI;
}

double chirp_triangle_sin(double x)
{
    return asin(sin(x * x)) * TWO_OVER_PI;
}

static double plain_cos(double x)
{
    return cos(x);
}

static double plain_sin(double x)
{
    return sin(x);
}

PeriodicFunction torus_cos_function = plain_cos;
PeriodicFunction torus_sin_function = plain_sin;

void set_torus_functions(int n)
{
    static const PeriodicFunction pairs[TORUS_FUNCTION_PAIRS][2] = {
        {plain_cos, plain_sin},
        {triangle_cos, triangle_sin},
        {square_cos, square_sin},
        {chirp_triangle_cos, chirp_triangle_sin},
    };
    if (n < 0 || n >= TORUS_FUNCTION_PAIRS) {
        complain_d("!unknown option `%d'", n);
        return;
    }
    torus_cos_function = pairs[n][0];
    torus_sin_function = pairs[n][1];
}

// ---------------------------------------------------------------------------
// Circles
// ---------------------------------------------------------------------------

void make_unknot(int n, Vector e1, Vector e2, Vector centre, double radius)
{
    if (!check_room_for_construction(n, 1, sv::new_))
        return;
    save_undo_point();
    if (sv::new_)
        delete_all_components();
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer, "constructing unknot with %d beads and radius %f\n", n,
                 radius);
        print_message(message_buffer);
    }
    Vector *out = bead_positions + bead_count;
    double t = 0.0, step = 2.0 * M_PI / n;
    for (int i = 0; i < n; ++i, t += step) {
        double c = radius * cos(t), s = radius * sin(t);
        set_vector(&out[i], centre.x + c * e1.x + s * e2.x, centre.y + c * e1.y + s * e2.y,
                   centre.z + c * e1.z + s * e2.z);
    }
    append_component(n, 1);
}

void make_circle(int n, double radius, Vector centre, const Vector *axis)
{
    Vector e1 = {1, 0, 0}, e2 = {0, 1, 0};
    if (axis) {
        Vector a = *axis;
        if (length_vector(&a) == 0.0) {
            complain("!bad value for parameter");
            return;
        }
        normalize_vector(&a, &a);
        perpendicular_vector(&e1, &a);
        normalize_vector(&e1, &e1);
        cross_vector(&e2, &a, &e1);
    }
    if (n < 0) {
        negate_vector_in_place(&e2);
        n = n == INT_MIN ? INT_MAX : -n;
    }
    if (n < 3)
        n = sv::N_torus;
    if (radius == 0.0)
        radius = sv::R_torus;
    make_unknot(n, e1, e2, centre, radius);
}

// `unknot [N [R [AX AY AZ | X Y Z random | X Y Z AX AY AZ]]]`; in the
// forms with a centre, X a prefix of `grid` puts the centre on cell K of a
// G x G grid (`unknot N R grid G K random`).  Other counts ignore the
// words after R.
int unknot_action(CommandArgs &args)
{
    int nargs = args.nargs;
    const double *v = args.reals;
    // Every word is a number but the `grid' of the grid forms and the
    // closing `random'.
    for (int i = 0; i < nargs; ++i) {
        double x;
        const bool keyword = (i == 2 && match_prefix(args.words[3], "grid")) ||
                             (i == 5 && nargs == 6 && match_prefix(args.words[6], "random"));
        if (!keyword && !arg_real(args, i, &x))
            return 1;
    }
    int n = nargs >= 1 ? args.ints[0] : sv::N_torus;
    double radius = nargs >= 2 ? v[1] : sv::R_torus;
    Vector centre = {0, 0, 0}, axis = {0, 0, 1};
    bool has_axis = false, has_centre = false;
    if (nargs == 5) {
        set_vector(&axis, v[2], v[3], v[4]);
        has_axis = true;
    } else if (nargs == 6 && match_prefix(args.words[6], "random")) {
        set_vector(&centre, v[2], v[3], v[4]);
        random_unit_vector(&axis);
        has_axis = has_centre = true;
    } else if (nargs == 8) {
        set_vector(&centre, v[2], v[3], v[4]);
        set_vector(&axis, v[5], v[6], v[7]);
        has_axis = has_centre = true;
    }
    if (has_centre && match_prefix(args.words[3], "grid")) {
        int grid_size = args.ints[3], grid_index = args.ints[4];
        if (grid_size == 0) {
            complain("!can't have a grid size of 0");
            zero_vector(&centre);
        } else {
            int half = (grid_size - 1) / 2;
            set_vector(&centre, grid_index % grid_size - half, grid_index / grid_size - half, 0.0);
        }
    }
    make_circle(n, radius, centre, has_axis ? &axis : nullptr);
    return 1;
}

// ---------------------------------------------------------------------------
// Hopf fibres
// ---------------------------------------------------------------------------

void make_hopf_fibres_over_beads()
{
    int nb = bead_count;
    if (nb < 1)
        return;
    long long total = (long long)sv::N_torus * nb;
    if (!check_room_for_construction(total > INT_MAX ? INT_MAX : (int)total, nb, 1))
        return;
    int saved_new = sv::new_;
    sv::new_ = 0;
    std::vector<Vector> points(bead_positions, bead_positions + nb);
    delete_all_components();
    for (const Vector &p : points)
        make_hopf_fibre_over_point(p);
    sv::new_ = saved_new;
}

// The fibre with the angles in radians.
static void hopf_fibre(double theta, double phi)
{
    save_undo_point();
    int n = sv::N_torus;
    if (!check_room_for_construction(n, 1, sv::new_))
        return;
    if (sv::new_)
        delete_all_components();
    double ch = cos(theta / 2.0), sh = sin(theta / 2.0);
    Vector *out = bead_positions + bead_count;
    int written = 0;
    double t = 0.0, step = 2.0 * M_PI / n;
    for (int i = 0; i < n; ++i, t += step) {
        // The bead at the projection pole (only over theta = 0) lies at
        // infinity and is left out.
        double den = 1.0 - ch * sin(t);
        if (fabs(den) < 1e-12)
            continue;
        double k = 2.0 / den;
        set_vector(&out[written++], k * sh * cos(phi + t), k * sh * sin(phi + t), k * ch * cos(t));
    }
    append_component(written, 1);
}

void make_hopf_fibre(double theta, double phi)
{
    hopf_fibre(theta * RADIANS_PER_DEGREE, phi * RADIANS_PER_DEGREE);
}

void make_hopf_fibre_over_point(Vector point)
{
    double r = sqrt(point.x * point.x + point.y * point.y + point.z * point.z);
    hopf_fibre(r == 0.0 ? 0.0 : acos(point.z / r), atan2(point.y, point.x));
}

// `hopf [THETA PHI | X Y Z]`; without a point every bead of the link.
int hopf_action(CommandArgs &args)
{
    const double *v = args.reals;
    if (!args_real_from(args, 0))
        return 1;
    if (args.nargs < 2)
        make_hopf_fibres_over_beads();
    else if (args.nargs == 3)
        make_hopf_fibre_over_point({v[0], v[1], v[2]});
    else
        make_hopf_fibre(v[0], v[1]);
    return 1;
}

// ---------------------------------------------------------------------------
// Torus knots
// ---------------------------------------------------------------------------

void torus_pair_by_index(int index, int *p, int *q)
{
    *p = *q = 0;
    if (index < 1)
        return;
    if (index == 1) {
        *p = *q = 1;
        return;
    }
    if (index > TORUS_INDEX_MAX)
        return;
    // For a given p the smallest crossing count is p (p - 1) (at q = p), so
    // once that exceeds c no larger p has a pair of count c.
    int kept = 0;
    for (int c = 2;; ++c)
        for (int a = 2; a <= c + 1 && a * (a - 1) <= c; ++a)
            for (int b = a; b <= c + 1; ++b) {
                int x = a * (b - 1), y = b * (a - 1);
                int count = x < y ? x : y;
                if (count > c)
                    break;
                if (count == c && ++kept == index - 1) {
                    *p = a;
                    *q = b;
                    return;
                }
            }
}

// Beads per component with the automatic count armed (auto 1, or 2 for at
// least N-torus).
static long long automatic_bead_count(int p, int q, int armed)
{
    long long m = 3LL * (p > q ? p : q) + p + q + 10;
    if (armed >= 2 && sv::N_torus > m)
        m = sv::N_torus;
    return m;
}

// A bead count of 0 or less arms the automatic count: 1 - count (kept
// within the int range), so 0 gives 1 and a negative count 2 or more.
static int automatic_armed(int beads)
{
    return beads <= 0 ? (int)std::min(1LL - beads, (long long)INT_MAX) : 0;
}

// The second number of a torus knot whose first is P, when none is given:
// from P up to 3P, the end kept within the int range.
static int random_torus_partner(int P)
{
    long long end = std::clamp(3LL * P + 1, (long long)INT_MIN, (long long)INT_MAX);
    return rand_integer(P, (int)end);
}

TorusKnotOptions torus_knot_options(int p, int q, int beads)
{
    TorusKnotOptions o;
    o.p = p;
    o.q = q;
    o.beads = beads;
    o.automatic = automatic_armed(beads);
    o.R = sv::R_torus;
    o.d = sv::d_torus;
    o.phi = sv::phi_torus;
    o.rot = sv::rot_torus;
    o.size_in_message = false;
    return o;
}

void make_torus_knot(const TorusKnotOptions &o)
{
    int s = (o.p < 0) != (o.q < 0) ? -1 : 1;
    int p = o.p == INT_MIN ? 0 : abs(o.p), q = o.q == INT_MIN ? 0 : abs(o.q);
    double R = o.R, d = o.d;
    if (p <= 0 || q <= 0 || (R == 0.0 && d == 0.0)) {
        complain("!bad value for parameter");
        return;
    }
    int g = gcd(p, q);
    long long per_component = o.automatic ? automatic_bead_count(p, q, o.automatic) : o.beads / g;
    if (per_component < 3) {
        complain("!less than 3 beads per component");
        return;
    }
    if (per_component > INT_MAX / 2 || per_component * g > INT_MAX / 2) {
        complain_d("!too many beads (%d) to make construction", INT_MAX);
        return;
    }
    int m = (int)per_component;
    int n = m * g;
    if (!check_room_for_construction(n, g, sv::new_))
        return;
    if (sv::new_)
        delete_all_components();

    char name[200];
    if (g == 1)
        snprintf(name, sizeof name, "torus knot (%d, %d)", o.p, o.q);
    else
        snprintf(name, sizeof name, "%d-component torus link (%d, %d)", g, o.p, o.q);
    set_link_name(name);
    if (o.size_in_message) {
        size_t used = strlen(name);
        snprintf(name + used, sizeof name - used, " (%d beads, R = %f, d = %f)", n, R, d);
    }
    if (sv::verbose) {
        print_message("Constructing ");
        print_message(name);
        print_message("\n");
    }

    Vector *out = bead_positions + bead_count;
    double t = 0.0, step = 1.0 / n;
    for (int i = 0; i < n; ++i, t += step) {
        double a = 2.0 * M_PI * p * t + o.rot * M_PI / 180.0;
        double b = 2.0 * M_PI * q * t + o.phi * M_PI / 180.0;
        double rho = R + d * torus_cos_function(b);
        set_vector(&out[i], rho * cos(a), rho * sin(a), s * d * torus_sin_function(b));
    }
    int first_component = component_count;
    for (int k = 0; k < g; ++k)
        append_component(m, 1);
    for (int k = 1; k < g; ++k)
        rotate_component_axis(first_component + k, 'z', k * 360.0 / (q / g) / g);
}

// `torus [P [Q [NBEADS [R [d [PHI [ROT]]]]]]]`, `torus number INDEX
// [NBEADS ...]`, `torus function N`.  A missing value comes from the
// settings (P and Q at random); a P or Q of 0 is drawn at random too.
int torus_action(CommandArgs &args)
{
    int nargs = args.nargs;
    const char *word1 = args.words[1];
    const double *v = args.reals;
    if (match_prefix(word1, "function")) {
        int n;
        if (arg_int(args, 1, INT_MIN, INT_MAX, &n))
            set_torus_functions(n);
        return 1;
    }
    if (nargs > 7) {
        complain("!incorrect number of arguments");
        return 1;
    }
    // Every position but the `number' word is a number: P, Q and NBEADS
    // (or INDEX and NBEADS) whole, R, d, PHI and ROT finite.
    const bool by_number = nargs >= 2 && match_prefix(word1, "number");
    for (int i = by_number ? 1 : 0; i < nargs; ++i) {
        int whole;
        double real;
        if (i < 3 ? !arg_int(args, i, INT_MIN, INT_MAX, &whole) : !arg_real(args, i, &real))
            return 1;
    }
    TorusKnotOptions o;
    o.p = nargs >= 1 ? args.ints[0] : rand_integer(2, 9);
    o.q = nargs >= 2 ? args.ints[1] : random_torus_partner(o.p);
    o.beads = nargs >= 3 ? args.ints[2] : sv::N_torus;
    o.R = nargs >= 4 ? v[3] : sv::R_torus;
    o.d = nargs >= 5 ? v[4] : sv::d_torus;
    o.phi = nargs >= 6 ? v[5] : sv::phi_torus;
    o.rot = nargs >= 7 ? v[6] : sv::rot_torus;
    o.automatic = nargs <= 3 ? automatic_armed(o.beads) : 0;
    o.size_in_message = nargs >= 4;

    bool enumerated = false;
    if (by_number) {
        int index = o.q;
        if (index <= 0) {
            o.p = rand_integer(2, 9);
            o.q = rand_integer(o.p + 1, 3 * o.p + 1);
        } else {
            torus_pair_by_index(index, &o.p, &o.q);
            enumerated = true;
        }
        if (o.p == 0) {
            complain("!bad value for parameter");
            return 1;
        }
    }
    if (!enumerated) {
        if (o.p == 0)
            o.p = rand_integer(2, 9);
        if (o.q == 0)
            o.q = random_torus_partner(o.p);
    }
    make_torus_knot(o);
    return 1;
}

void make_torus_knot_by_index(int n, int *p, int *q)
{
    int a, b;
    if (n < 1) {
        a = rand_integer(2, 9);
        b = rand_integer(a + 1, 3 * a + 1);
    } else
        torus_pair_by_index(n, &a, &b);
    if (a == 0) {
        complain("!bad value for parameter");
        return;
    }
    delete_all_components();
    make_torus_knot(torus_knot_options(a, b, 0));
    if (p)
        *p = a;
    if (q)
        *q = b;
}
