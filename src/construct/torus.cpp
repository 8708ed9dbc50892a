// Circles, Hopf fibres and torus knots (conventions in torus.h).
#include "construct/torus.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "edit/motions.h"
#include "edit/primitives.h"
#include "model/link.h"
#include "model/random.h"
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
        delete_component(0, "all", 1);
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

void unknot_command(int n, const char *word3, int grid_size, int grid_index, const char *word6, int nargs,
                    const double *values)
{
    int N = sv::N_torus;
    double R = sv::R_torus;
    Vector centre = {0, 0, 0}, e1 = {1, 0, 0}, e2 = {0, 1, 0}, axis = {0, 0, 1};
    bool has_axis = false, has_centre = false;
    if (nargs >= 1)
        N = n;
    if (nargs >= 2)
        R = values[0];
    if (nargs == 5) {
        set_vector(&axis, values[1], values[2], values[3]);
        has_axis = true;
    } else if (nargs == 6 && match_prefix(word6, "random")) {
        set_vector(&centre, values[1], values[2], values[3]);
        random_unit_vector(&axis);
        has_axis = has_centre = true;
    } else if (nargs == 8) {
        set_vector(&centre, values[1], values[2], values[3]);
        set_vector(&axis, values[4], values[5], values[6]);
        has_axis = has_centre = true;
    }
    if (has_centre && match_prefix(word3, "grid")) {
        if (grid_size == 0) {
            complain("!can't have a grid size of 0");
            zero_vector(&centre);
        } else {
            int half = (grid_size - 1) / 2;
            set_vector(&centre, grid_index % grid_size - half, grid_index / grid_size - half, 0.0);
        }
    }
    if (has_axis) {
        if (length_vector(&axis) == 0.0) {
            complain("!bad value for parameter");
            return;
        }
        normalize_vector(&axis, &axis);
        perpendicular_vector(&e1, &axis);
        normalize_vector(&e1, &e1);
        cross_vector(&e2, &axis, &e1);
    }
    if (N < 0) {
        negate_vector_in_place(&e2);
        N = N == INT_MIN ? INT_MAX : -N;
    }
    if (N < 3)
        N = sv::N_torus;
    if (R == 0.0)
        R = sv::R_torus;
    make_unknot(N, e1, e2, centre, R);
}

int unknot_action(CommandArgs &args)
{
    unknot_command(args.ints[0], args.words[3], args.ints[3], args.ints[4], args.words[6], args.nargs,
                   args.reals + 1);
    return 1;
}

// ---------------------------------------------------------------------------
// Hopf fibres
// ---------------------------------------------------------------------------

// Replaces every bead of the link by the fibre over its direction.
static void hopf_every_bead()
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
    delete_component(0, "all", 1);
    for (const Vector &p : points)
        hopf_command(3, p.x, p.y, p.z);
    sv::new_ = saved_new;
}

void hopf_command(int nargs, double a, double b, double c)
{
    if (nargs < 2) {
        hopf_every_bead();
        return;
    }
    save_undo_point();
    double theta, phi;
    if (nargs == 3) {
        double r = sqrt(a * a + b * b + c * c);
        theta = r == 0.0 ? 0.0 : acos(c / r);
        phi = atan2(b, a);
    } else {
        theta = a * RADIANS_PER_DEGREE;
        phi = b * RADIANS_PER_DEGREE;
    }
    int n = sv::N_torus;
    if (!check_room_for_construction(n, 1, sv::new_))
        return;
    if (sv::new_)
        delete_component(0, "all", 1);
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

int hopf_action(CommandArgs &args)
{
    hopf_command(args.nargs, args.reals[0], args.reals[1], args.reals[2]);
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

// The second number of a torus knot whose first is P, when none is given:
// from P up to 3P, the end kept within the int range.
static int random_torus_partner(int P)
{
    long long end = std::clamp(3LL * P + 1, (long long)INT_MIN, (long long)INT_MAX);
    return rand_integer(P, (int)end);
}

void torus_command(const char *word1, int P, int Q, int nbeads, int nargs, double R, double d, double phi,
                   double rot)
{
    if (match_prefix(word1, "function")) {
        set_torus_functions(Q);
        return;
    }
    if (nargs > 7) {
        complain("!incorrect number of arguments");
        return;
    }
    if (nargs < 1)
        P = rand_integer(2, 9);
    if (nargs < 2)
        Q = random_torus_partner(P);
    if (nargs < 3)
        nbeads = sv::N_torus;
    if (nargs < 4)
        R = sv::R_torus;
    if (nargs < 5)
        d = sv::d_torus;
    if (nargs < 6)
        phi = sv::phi_torus;
    if (nargs < 7)
        rot = sv::rot_torus;
    int armed = nargs <= 3 && nbeads <= 0 ? 1 - nbeads : 0;

    bool enumerated = false;
    if (nargs >= 2 && match_prefix(word1, "number")) {
        int index = Q;
        if (index <= 0) {
            P = rand_integer(2, 9);
            Q = rand_integer(P + 1, 3 * P + 1);
        } else {
            torus_pair_by_index(index, &P, &Q);
            enumerated = true;
        }
        if (P == 0) {
            complain("!bad value for parameter");
            return;
        }
    }
    int s = 1;
    if (!enumerated) {
        if (P == 0)
            P = rand_integer(2, 9);
        if (Q == 0)
            Q = random_torus_partner(P);
        s = (P < 0) != (Q < 0) ? -1 : 1;
    }
    int p = P == INT_MIN ? 0 : abs(P), q = Q == INT_MIN ? 0 : abs(Q);
    if (p <= 0 || q <= 0 || (R == 0.0 && d == 0.0)) {
        complain("!bad value for parameter");
        return;
    }
    int g = gcd(p, q);
    long long per_component = armed ? automatic_bead_count(p, q, armed) : nbeads / g;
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
        delete_component(0, "all", 1);

    char name[200];
    if (g == 1)
        snprintf(name, sizeof name, "torus knot (%d, %d)", P, Q);
    else
        snprintf(name, sizeof name, "%d-component torus link (%d, %d)", g, P, Q);
    set_link_name(name);
    if (nargs >= 4) {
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
        double a = 2.0 * M_PI * p * t + rot * M_PI / 180.0;
        double b = 2.0 * M_PI * q * t + phi * M_PI / 180.0;
        double rho = R + d * torus_cos_function(b);
        set_vector(&out[i], rho * cos(a), rho * sin(a), s * d * torus_sin_function(b));
    }
    int first_component = component_count;
    for (int k = 0; k < g; ++k)
        append_component(m, 1);
    for (int k = 1; k < g; ++k)
        rotate_component_axis(first_component + k, 'z', k * 360.0 / (q / g) / g);
}

int torus_action(CommandArgs &args)
{
    torus_command(args.words[1], args.ints[0], args.ints[1], args.ints[2], args.nargs, args.reals[3],
                  args.reals[4], args.reals[5], args.reals[6]);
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
    delete_component(0, "all", 1);
    torus_command(" ", a, b, 0, 3, 0.0, 0.0, 0.0, 0.0);
    if (p)
        *p = a;
    if (q)
        *q = b;
}
