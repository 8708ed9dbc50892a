// Integrators, damping, walls and the sphere container; the integrator
// forms are listed in integrators.h.
#include "physics/integrators.h"

#include <cstdio>
#include <cstring>

#include "common/common.h"
#include "model/link.h"
#include "physics/collision.h"
#include "physics/forces.h"
#include "physics/masses.h"
#include "physics/relax.h"
#include "physics/upcalls.h"

// Turns the forces of a step into bead motion, keeps the beads within walls or a sphere, and
// serves the commands for the force type, velocities, largest force and rockets. choose_integrator
// picks a function from force_type and bead_masses_on and stores it in integrate_bead. Each
// integrator scales the force of one bead, and finish_step caps the step and writes the new
// position to the caller's vector. Since choose_integrator may also add drag to bead_forces, it
// has to run once per step, after the force terms are summed and before the first bead is
// integrated.
int force_type = FORCE_TYPE_FIRST_ORDER;
// A change of force_type reaches this pointer only at the next choose_integrator;
// reset_force_parameters sets both together.
Integrator integrate_bead = step_first_order;

RocketSettings pinwheel_rockets = {1.02, {1, 0, 0}, {0, 0, 0}};

// ---------------------------------------------------------------------------
// Integrators
// ---------------------------------------------------------------------------

// Caps the step s at `max-dr` and writes p + s.
static inline void finish_step(int bead, Vector *s, Vector *out, bool z_only)
{
    // Scaling the whole vector keeps its direction: with max_dr = 0.5, a step of (3,0,4) has
    // length 5 and becomes (0.3,0,0.4).
    double len = length_vector(s);
    if (len > sv::max_dr)
        mult_vector(s, s, sv::max_dr / len);
    // Done after the cap, so the sideways part still counts towards the length: the step above
    // ends as (0,0,0.4), not (0,0,0.5).
    if (z_only)
        s->x = s->y = 0.0;
    add_vector(out, &bead_positions[bead], s);
}

// The force moves the bead directly and no velocity is kept, so a bead stops as soon as its force
// is zero.
void step_first_order(int bead, Vector *out)
{
    Vector s;
    mult_vector(&s, &bead_forces[bead], time_step);
    finish_step(bead, &s, out, false);
}

// The mass factor multiplies the force, so a factor of 0 holds the bead where it is.
void step_first_order_mass(int bead, Vector *out)
{
    Vector s;
    mult_vector(&s, &bead_forces[bead], time_step * bead_mass_factors[bead]);
    finish_step(bead, &s, out, false);
}

// The velocity is updated first and the step uses the new value. From rest, a force of 2 with a
// gain and time step of 0.1 gives a velocity of 0.2 and a step of 0.02. The cap shortens the step
// but not the stored velocity. Each call advances that velocity, so call it once per bead and
// step.
static inline void velocity_form(int bead, Vector *out, double gain)
{
    Vector *v = &bead_velocities[bead];
    const Vector *f = &bead_forces[bead];
    v->x += gain * f->x;
    v->y += gain * f->y;
    v->z += gain * f->z;
    Vector s;
    mult_vector(&s, v, time_step);
    finish_step(bead, &s, out, false);
}

void step_velocity(int bead, Vector *out)
{
    velocity_form(bead, out, time_step);
}

// A factor of 0 only stops the force from changing the velocity; a velocity the bead already has
// still moves it.
void step_velocity_mass(int bead, Vector *out)
{
    velocity_form(bead, out, time_step * bead_mass_factors[bead]);
}

// Takes no account of the mass factors, even when masses are on.
void step_z_only(int bead, Vector *out)
{
    Vector s;
    mult_vector(&s, &bead_forces[bead], time_step);
    finish_step(bead, &s, out, true);
}

// Adds a drag against the motion, in proportion to the speed: with velmag = 0.1, a velocity of 3
// takes 0.3 off the force. It goes into bead_forces, so the gain and mass factor apply to it as to
// the other terms.
void apply_velocity_force()
{
    for (int i = 0; i < bead_count; ++i) {
        bead_forces[i].x -= sv::velmag * bead_velocities[i].x;
        bead_forces[i].y -= sv::velmag * bead_velocities[i].y;
        bead_forces[i].z -= sv::velmag * bead_velocities[i].z;
    }
}

void choose_integrator()
{
    switch (force_type) {
    case FORCE_TYPE_VELOCITY:
        if (sv::velforce)
            apply_velocity_force();
        integrate_bead = bead_masses_on ? step_velocity_mass : step_velocity;
        break;
    case FORCE_TYPE_FIRST_ORDER:
        integrate_bead = bead_masses_on ? step_first_order_mass : step_first_order;
        break;
    case FORCE_TYPE_Z_ONLY:
        integrate_bead = step_z_only;
        break;
    // An unknown type leaves the integrator chosen before in use.
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Walls and the sphere container
// ---------------------------------------------------------------------------

static double *axis_coordinate(Vector *v, int axis)
{
    return axis == 0 ? &v->x : axis == 1 ? &v->y : &v->z;
}

// Beads belong on the side of larger coordinates. One that has crossed is mirrored back: with the
// wall at 0, -0.3 becomes 0.3. Only the velocity component across the wall is reversed, so motion
// along it goes on.
static void apply_plane_wall(int axis)
{
    double wall = sv::walvalue;
    for (int i = 0; i < bead_count; ++i) {
        double *x = axis_coordinate(&bead_positions[i], axis);
        if (*x < wall) {
            *x = 2.0 * wall - *x;
            double *v = axis_coordinate(&bead_velocities[i], axis);
            *v = -*v;
        }
    }
}

void apply_walls()
{
    if (sv::walindex >= WALL_SPHERE_FIRST) {
        apply_sphere_container();
        return;
    }
    if (sv::walindex >= 0 && sv::walindex <= 2) {
        apply_plane_wall(sv::walindex);
        return;
    }
    // The remaining index values combine both kinds: the reversing sphere, then the wall across z.
    // The container reads its mode from sv::walindex, so that is changed for the call and put back
    // before the plane is applied.
    int kept = sv::walindex;
    sv::walindex = SPHERE_REVERSE;
    apply_sphere_container();
    sv::walindex = kept;
    apply_plane_wall(2);
}

// Moves the bead along its ray from the centre to distance r.  A bead at
// the centre has no ray and stays where it is.
static void put_at_distance(Vector *p, const Vector *c, const Vector *d, double r)
{
    // Without this test a bead at the centre would divide by zero.
    double len = length_vector(d);
    if (len == 0.0)
        return;
    double f = r / len;
    set_vector(p, c->x + d->x * f, c->y + d->y * f, c->z + d->z * f);
}

void apply_sphere_container()
{
    const Vector *c = &physics_upcalls.utility_sphere->centre;
    double R = physics_upcalls.utility_sphere->radius, R2 = R * R;
    int mode = sv::walindex;
    for (int i = 0; i < bead_count; ++i) {
        Vector *p = &bead_positions[i], d;
        sub_vector(&d, p, c);
        // Squared distances are compared with the squared radius, so a root is taken only for
        // beads that have to be moved.
        double d2 = length2_vector(&d);
        switch (mode) {
        case SPHERE_KEEP_INSIDE:
            // Beads with a mass factor of 0 are left where they are. The margin puts a moved bead
            // clear of the surface, where the test no longer holds; its velocity is not changed.
            if (bead_mass_factors[i] != 0.0 && d2 >= R2)
                put_at_distance(p, c, &d, R - SPHERE_MARGIN);
            break;
        case SPHERE_KEEP_OUTSIDE:
            if (bead_mass_factors[i] != 0.0 && d2 <= R2)
                put_at_distance(p, c, &d, R + SPHERE_MARGIN);
            break;
        case SPHERE_REVERSE:
            // The whole velocity is turned round and the position is left alone. Mass factors play
            // no part here.
            if (d2 >= R2)
                negate_vector_in_place(&bead_velocities[i]);
            break;
        case SPHERE_SEND_HOME:
            // Replaces the old velocity with one of speed par0 that points from the bead to the
            // origin.
            if (d2 > R2) {
                Vector u = {0, 0, 0};
                normalize_vector(&u, p);
                mult_vector(&bead_velocities[i], &u, -sv::par0);
            }
            break;
        // An unknown mode ends the call at the first bead, with nothing changed.
        default:
            return;
        }
    }
}

void bounce_off_scenery()
{
    for (int i = 0; i < bead_count; ++i)
        if (physics_upcalls.scenery_contains_point(&bead_positions[i]))
            negate_vector_in_place(&bead_velocities[i]);
}

void reset_force_parameters()
{
    // The loop variable is a reference, so the assignment reaches the switches themselves.
    for (int &s : selfavoid_switches)
        s = 1;
    pulled_bead = -1;
    // The step constants follow from these when they are next computed: power 5 gives an exponent
    // of (5 + 1) / 2 = 3, charge 15 gives 1.5, tinc 15 gives 0.75 and hooke 1 gives 0.05.
    sv::power = 5;
    sv::charge = 15;
    sv::tinc = 15;
    sv::hooke = 1;
    force_type = FORCE_TYPE_FIRST_ORDER;
    // Verbose is off only while the collision mode is changed, and the user's setting is then put
    // back.
    int verbose = sv::verbose;
    sv::verbose = 0;
    collision_set_mode(COLLISION_FAST);
    sv::verbose = verbose;
    integrate_bead = step_first_order;
    relax_bead_limit = RELAX_DEFAULT_BEAD_LIMIT;
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

void set_force_type(int type)
{
    force_type = type;
    print_force_type();
}

void print_force_type()
{
    if (sv::verbose)
        print_message_d("Force type is %d.\n", force_type);
}

// Checks the two outer limits only. A range with first above last can pass, but the loops that
// follow then do nothing.
static bool is_bead_range(int first, int last)
{
    return first >= 0 && last < bead_count;
}

// A range outside the beads is ignored without a message; velocity_action complains about it
// before calling.
void set_bead_velocities(int first, int last, Vector v)
{
    if (!is_bead_range(first, last))
        return;
    for (int i = first; i <= last; ++i)
        bead_velocities[i] = v;
}

// The direction is that from the origin to the bead, so a negative speed sends the beads inwards.
void set_radial_velocities(int first, int last, double speed)
{
    if (!is_bead_range(first, last))
        return;
    for (int i = first; i <= last; ++i) {
        Vector u = {0, 0, 0};
        normalize_vector(&u, &bead_positions[i]);
        mult_vector(&bead_velocities[i], &u, speed);
    }
}

void fmax_command(bool set)
{
    // Starting below zero lets a bead with zero force be chosen, so any bead with a comparable
    // force replaces -102.
    double largest = -1.0;
    int bead = -102;
    for (int i = 0; i < bead_count; ++i) {
        double f = length_vector(&bead_forces[i]);
        if (f > largest) {
            largest = f;
            bead = i;
        }
    }
    snprintf(message_buffer, sizeof message_buffer, "Maximum force of %f on bead %d", largest, bead);
    print_message(message_buffer);
    // Without beads there is no force to keep: a stored -1 would turn the
    // force arrows round once beads arrive.
    if (set && bead >= 0) {
        sv::fmax = largest;
        print_message(" (`fmax' set)");
    }
    print_message(".\n");
}

void set_rocket_strength(double strength)
{
    pinwheel_rockets.strength = strength;
}

void set_rocket_centre(Vector centre)
{
    pinwheel_rockets.centre = centre;
}

void set_rocket_orientation(Vector orientation)
{
    pinwheel_rockets.orientation = orientation;
}

void print_rockets()
{
    const RocketSettings &r = pinwheel_rockets;
    snprintf(message_buffer, sizeof message_buffer,
             "Pinwheel Rockets: strength %.2forientation (%.2f, %.2f, %.2f),  centre (%.2f, %.2f, %.2f)\n",
             r.strength, r.orientation.x, r.orientation.y, r.orientation.z, r.centre.x, r.centre.y, r.centre.z);
    print_message(message_buffer);
}

// ---------------------------------------------------------------------------
// Command handlers
// ---------------------------------------------------------------------------

int force_action(CommandArgs &args)
{
    if (args.nargs >= 1)
        set_force_type(args.ints[0]);
    else
        print_force_type();
    return 1;
}

// A range of beads, as the options of `velocity` give it.
struct BeadRange {
    int lo, hi;
};

// Reads the options of `velocity` from word `first` on into the range:
// `comp A [B]`, `comp last`, `bead A [B]`, the last one winning; 0 after
// a complaint.
static int read_velocity_options(CommandArgs &args, int first, BeadRange *range)
{
    int k = first;
    while (k <= args.nargs) {
        const char *word = args.words[k];
        bool comp = match_prefix(word, "comp"), bead = !comp && match_prefix(word, "bead");
        if (!comp && !bead) {
            complain_s("!Unknown option `%s'", word);
            return 0;
        }
        if (k + 1 > args.nargs) {
            complain("Missing a parameter");
            return 0;
        }
        const char *next = args.words[k + 1];
        // Kinds and ints are counted from 0 and words from 1, so index k belongs to word k + 1,
        // the one after the option.
        bool next_number = is_number_kind(args.kinds[k]);
        if (comp && !next_number && match_prefix(next, "last")) {
            int c = component_count - 1;
            if (c < 0) {
                complain_dd("!Component numbers %d to %d out of range", c, c);
                return 0;
            }
            range->lo = component_table[c].first;
            range->hi = component_table[c].last;
            k += 2;
            continue;
        }
        if (!next_number) {
            complain("Missing a parameter");
            return 0;
        }
        int a = args.ints[k], b = a;
        int used = 2;
        // The second number is optional. If the following word is not a number, the range is the
        // single value a, and that word is read as the next option.
        if (k + 2 <= args.nargs && is_number_kind(args.kinds[k + 1])) {
            b = args.ints[k + 1];
            used = 3;
        }
        // The numbers may come in either order: `comp 3 1` means components 1 to 3.
        int lo = a < b ? a : b, hi = a < b ? b : a;
        if (comp) {
            if (lo < 0 || hi >= component_count) {
                complain_dd("!Component numbers %d to %d out of range", lo, hi);
                return 0;
            }
            // Runs from the first bead of the lower component to the last of the higher one. If
            // component 1 has beads 10 to 19 and component 2 has 20 to 34, `comp 1 2` gives 10 to
            // 34.
            range->lo = component_table[lo].first;
            range->hi = component_table[hi].last;
        } else {
            // Bead numbers are not checked here; velocity_action does that once the last option
            // has been read.
            range->lo = lo;
            range->hi = hi;
        }
        k += used;
    }
    return 1;
}

// `velocity VX VY VZ [OPTIONS]`, `velocity radial S [OPTIONS]`.
int velocity_action(CommandArgs &args)
{
    bool radial = args.nargs >= 1 && !is_number_kind(args.kinds[0]) && match_prefix(args.words[1], "radial");
    int values = radial ? 1 : 3;
    if (args.nargs >= 1 && !radial && !is_number_kind(args.kinds[0])) {
        complain_s("!Unknown option `%s'", args.words[1]);
        return 1;
    }
    int first_value = radial ? 2 : 1;
    // The plain form needs 1 + 3 - 1 = 3 words, the radial form 2 + 1 - 1 = 2.
    if (args.nargs < first_value + values - 1) {
        complain("Missing a parameter");
        return 1;
    }
    for (int k = first_value; k < first_value + values; ++k)
        if (!is_number_kind(args.kinds[k - 1])) {
            complain_s("!Unknown option `%s'", args.words[k]);
            return 1;
        }
    // Without options the range covers all beads. Without beads it is 0 to -1, which the test
    // below ends quietly.
    BeadRange range = {0, bead_count - 1};
    if (!read_velocity_options(args, first_value + values, &range))
        return 1;
    if (range.lo > range.hi)
        return 1;
    if (range.lo < 0 || range.hi > bead_count - 1) {
        complain_dd("!Bead numbers %d to %d out of range", range.lo, range.hi);
        return 1;
    }
    if (radial)
        set_radial_velocities(range.lo, range.hi, args.reals[1]);
    else
        set_bead_velocities(range.lo, range.hi, {args.reals[0], args.reals[1], args.reals[2]});
    return 1;
}

// `fmax [set]`
int fmax_action(CommandArgs &args)
{
    fmax_command(match_prefix(args.words[1], "set"));
    return 1;
}

// `rocket [strength S | centre X Y Z | orientation X Y Z]`
int rocket_action(CommandArgs &args)
{
    const char *word = args.words[1];
    const double *v = args.reals;
    // The words after the keyword must be numbers; otherwise nothing is set or printed.
    if (args.nargs >= 1 && !args_real_from(args, 1))
        return 1;
    if (args.nargs >= 1) {
        if (match_prefix(word, "strength"))
            set_rocket_strength(v[1]);
        else if (match_prefix(word, "centre"))
            set_rocket_centre({v[1], v[2], v[3]});
        else if (match_prefix(word, "orientation"))
            set_rocket_orientation({v[1], v[2], v[3]});
    }
    // Reached with and without a keyword, so a change is confirmed by the same line that a plain
    // query prints.
    print_rockets();
    return 1;
}
