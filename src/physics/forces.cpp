// Force terms and force laws; conventions in forces.h.
#include "physics/forces.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/common.h"
#include "common/random.h"
#include "edit/edit.h"
#include "model/link.h"
#include "physics/electrostatic_kernel.h"
#include "physics/upcalls.h"

// Starting values of the step constants. compute_force_constants replaces all four from the user
// settings and must run again after any of those settings changes.
double spring_k = 0.05;
double charge_c = 1.5;
double time_step = 0.75;
double repulsion_power = 3.0;

// repulsion_power when it is an integer from 1 to 16, else 0.
static int repulsion_int_power = 3;
// The largest power that electrostatic_blocked accepts; above it the term goes through pow and the
// reference loop.
constexpr int MAX_INT_REPULSION_POWER = 16;

Vector *anchor_positions = nullptr;
int anchor_capacity = 0;
// True while anchor_positions borrows bead_scratch, which must not be freed through it.
static bool anchors_in_scratch = false;

int pulled_bead = -1;
Vector pull_vector = {0, 0, 0};
int pull_state = 0;

double drag_time = 0.0;
double drag_time_prev = 0.0;

// ---------------------------------------------------------------------------
// Step constants and pair laws
// ---------------------------------------------------------------------------

void compute_force_constants()
{
    spring_k = sv::hooke * 0.05;
    charge_c = sv::charge * 0.1;
    time_step = sv::tinc * 0.05;
    // The denominator is a power of the squared distance and the numerator is the offset itself,
    // hence the + 1 and the half: a power of 5 gives 3, and d / (d^2)^3 falls off as 1 / d^5.
    repulsion_power = (sv::power + 1.0) / 2.0;
    double p = repulsion_power;
    // A fractional exponent (a power of 2 gives 1.5) stores 0, which selects pow and rules out the
    // blocked kernels. The range test comes before the cast, so the cast cannot overflow.
    repulsion_int_power = (p >= 1.0 && p <= MAX_INT_REPULSION_POWER && p == std::floor(p)) ? (int)p : 0;
}

double repulsion_denominator(double m)
{
    if (repulsion_int_power == 0)
        return pow(m, repulsion_power);
    // Multiplies strictly left to right, (m * m) * m for 3. The blocked kernels promise the same
    // bits as the plain loop, so regrouping these products could break that agreement in the last
    // place.
    double den = m;
    for (int k = 1; k < repulsion_int_power; ++k)
        den *= m;
    return den;
}

// The unit vector of v, or zero for a zero vector.
static Vector unit_or_zero(const Vector *v)
{
    Vector u = {0, 0, 0};
    normalize_vector(&u, v);
    return u;
}

static inline void add_into(Vector *f, const Vector *s)
{
    f->x += s->x;
    f->y += s->y;
    f->z += s->z;
}

static inline void sub_from(Vector *f, const Vector *s)
{
    f->x -= s->x;
    f->y -= s->y;
    f->z -= s->z;
}

// Pulls p towards q with a size that grows as the cube of the distance, since the offset is scaled
// by its own squared length. At distance 2 and spring_k 0.05 the size is 0.05 x 4 x 2 = 0.4.
// Points closer than the cutoff get exactly zero.
void spring_force_between_points(const Vector *p, const Vector *q, Vector *out)
{
    Vector d;
    sub_vector(&d, q, p);
    double d2 = length2_vector(&d);
    if (d2 < SPRING_CUTOFF2) {
        zero_vector(out);
        return;
    }
    mult_vector(out, &d, spring_k * d2);
}

void spring_force_between_beads(int i, int j, Vector *out)
{
    spring_force_between_points(&bead_positions[i], &bead_positions[j], out);
}

void rest_length_force_between_beads(int i, int j, Vector *out)
{
    Vector d;
    sub_vector(&d, &bead_positions[j], &bead_positions[i]);
    double x = length_vector(&d) - sv::spring_length;
    // A stretched edge draws i towards j and a short one pushes it away. The offset is not
    // normalized, so the edge length also multiplies the force: with spring_k 0.05, amfpower 2,
    // rest length 1 and length 3, the size is 0.05 x 2 x 3 = 0.3.
    double s = x < 0.0 ? -1.0 : 1.0;
    mult_vector(out, &d, spring_k * s * pow(fabs(x), sv::amfpower - 1.0));
}

// The repulsion on a point at offset d from the source.
static inline void coulomb_law(const Vector *d, Vector *out)
{
    double d2 = length2_vector(d);
    // The clamp bounds the denominator, so close beads get a finite force. Coincident beads get
    // none, because the offset that is scaled is itself zero.
    double m = d2 < REPULSION_CLAMP2 ? REPULSION_CLAMP2 : d2;
    double f = charge_c / repulsion_denominator(m);
    mult_vector(out, d, f);
}

void coulomb_force_between_beads(int i, int j, Vector *out)
{
    Vector d;
    sub_vector(&d, &bead_positions[i], &bead_positions[j]);
    coulomb_law(&d, out);
}

void electric_field_at_point(Vector *out, const Vector *q)
{
    Vector sum = {0, 0, 0}, d, s;
    for (int b = 0; b < bead_count; ++b) {
        sub_vector(&d, &bead_positions[b], q);
        coulomb_law(&d, &s);
        add_into(&sum, &s);
    }
    *out = sum;
}

double coulomb_potential(const Vector *p, const Vector *q)
{
    double d2 = distance2_vector(p, q);
    // Falls off as 1 / distance whatever repulsion_power is; only the clamp is shared with the
    // force law.
    return charge_c / sqrt(d2 < REPULSION_CLAMP2 ? REPULSION_CLAMP2 : d2);
}

// ---------------------------------------------------------------------------
// Edge terms
// ---------------------------------------------------------------------------

// Calls f(i, next i) for every edge in component order.
template <typename F> static void for_each_edge_pair_of_beads(F f)
{
    for (int c = 0; c < component_count; ++c) {
        const Component &comp = component_table[c];
        // A closed component also has the edge from its last bead back to its first. In an open
        // one the loop stops a bead earlier, and with a single bead it makes no call.
        int end = comp.closed ? comp.last : comp.last - 1;
        for (int i = comp.first; i <= end; ++i)
            f(i, bead_next[i]);
    }
}

void apply_mechanical_force()
{
    for_each_edge_pair_of_beads([](int i, int j) {
        Vector s;
        spring_force_between_points(&bead_positions[i], &bead_positions[j], &s);
        // Equal and opposite shares, so the springs add no net force to the link.
        add_into(&bead_forces[i], &s);
        sub_from(&bead_forces[j], &s);
    });
}

void apply_rest_length_force()
{
    for_each_edge_pair_of_beads([](int i, int j) {
        Vector s;
        rest_length_force_between_beads(i, j, &s);
        add_into(&bead_forces[i], &s);
        sub_from(&bead_forces[j], &s);
    });
}

void apply_tangent_force()
{
    for_each_edge_pair_of_beads([](int i, int j) {
        Vector d, u;
        sub_vector(&d, &bead_positions[j], &bead_positions[i]);
        // An edge of zero length has no direction and adds nothing. Only bead i is pushed, so this
        // term, unlike the springs, can move the link as a whole.
        u = unit_or_zero(&d);
        bead_forces[i].x += sv::tanmag * u.x;
        bead_forces[i].y += sv::tanmag * u.y;
        bead_forces[i].z += sv::tanmag * u.z;
    });
}

// ---------------------------------------------------------------------------
// Bead terms
// ---------------------------------------------------------------------------

void apply_thermal_force()
{
    for (int i = 0; i < bead_count; ++i) {
        Vector u;
        // The order of the two draws is part of the result: swapping or skipping one changes the
        // whole run that follows from a given seed.
        random_unit_vector(&u);
        double r = rand_uniform();
        double a = r * sv::thfstrength;
        bead_forces[i].x += u.x * a;
        bead_forces[i].y += u.y * a;
        bead_forces[i].z += u.z * a;
    }
}

void apply_gravity()
{
    Vector g;
    mult_vector(&g, physics_upcalls.gravity_direction, sv::grastrength);
    for (int i = 0; i < bead_count; ++i)
        add_into(&bead_forces[i], &g);
}

void apply_bending_force()
{
    double gain = sv::bencon * spring_k;
    for (int i = 0; i < bead_count; ++i) {
        Vector m, d;
        midpoint_vector(&m, &bead_positions[bead_prev[i]], &bead_positions[bead_next[i]]);
        // The offset runs from the midpoint of the two neighbours to the bead, so a positive gain
        // pushes the bead away from that midpoint and a negative one draws it in. The neighbours
        // receive no counter-force.
        sub_vector(&d, &bead_positions[i], &m);
        double d2 = length2_vector(&d);
        if (d2 < SPRING_CUTOFF2)
            continue;
        double a = gain * d2;
        bead_forces[i].x += a * d.x;
        bead_forces[i].y += a * d.y;
        bead_forces[i].z += a * d.z;
    }
}

// The attraction of constant size par0 between two open ends, and the
// opposite of their electrostatic repulsion.
static void end_pair_force(int e, int f)
{
    Vector d;
    sub_vector(&d, &bead_positions[f], &bead_positions[e]);
    // Ends that nearly coincide give no usable direction, so the attraction is dropped; the part
    // below still applies.
    if (length2_vector(&d) >= SPRING_CUTOFF2) {
        Vector a = unit_or_zero(&d);
        mult_vector(&a, &a, sv::par0);
        add_into(&bead_forces[e], &a);
        sub_from(&bead_forces[f], &a);
    }
    Vector s;
    coulomb_force_between_beads(e, f, &s);
    // The signs are the reverse of those in the pair loops, where the first bead gains s and the
    // second loses it. Where the electrostatic term counts this pair, the two cancel up to
    // rounding.
    sub_from(&bead_forces[e], &s);
    add_into(&bead_forces[f], &s);
}

void apply_end_force()
{
    for (int a = 0; a < component_count; ++a) {
        if (component_table[a].closed)
            continue;
        int ends[2] = {component_table[a].last, component_table[a].first};
        for (int e : ends)
            for (int b = 0; b < component_count; ++b) {
                if (component_table[b].closed)
                    continue;
                int f = component_table[b].last;
                // Requiring f < e takes a pair from one side only and never an end with itself.
                // With open components 0..4 and 5..9 the pairs are (4,0), (9,4), (9,0), (9,5),
                // (5,4) and (5,0).
                if (f < e)
                    end_pair_force(e, f);
                f = component_table[b].first;
                if (f < e)
                    end_pair_force(e, f);
            }
    }
}

// ---------------------------------------------------------------------------
// Pair terms
// ---------------------------------------------------------------------------

static inline bool ring_neighbours(int i, int j)
{
    return i == bead_next[j] || i == bead_prev[j];
}

// The order of these additions is the contract that the blocked kernels reproduce bit for bit;
// reordering the loops would change results in the last place.
void apply_electrostatic_force_reference()
{
    for (int i = 0; i < bead_count; ++i)
        for (int j = i + 1; j < bead_count; ++j) {
            if (ring_neighbours(i, j))
                continue;
            Vector s;
            coulomb_force_between_beads(i, j, &s);
            add_into(&bead_forces[i], &s);
            sub_from(&bead_forces[j], &s);
        }
}

void apply_electrostatic_force()
{
    // The power is tested first because the kernels need one from 1 to 16. When
    // electrostatic_blocked returns false it has added nothing, so the reference loop can add the
    // whole term without counting any pair twice.
    if (repulsion_int_power == 0 || bead_count < 2 * ELECTROSTATIC_BLOCK ||
        !electrostatic_blocked(charge_c, repulsion_int_power))
        apply_electrostatic_force_reference();
}

void apply_short_range_electrostatic_force()
{
    double range2 = sv::aelmag * sv::aelmag;
    for (int i = 0; i < bead_count; ++i)
        for (int j = i + 1; j < bead_count; ++j) {
            // Compares squares and so needs no root: with aelmag 3, a pair at squared distance 9
            // still counts and one just beyond does not. The force is not tapered, so it drops to
            // zero abruptly there.
            if (ring_neighbours(i, j) || distance2_vector(&bead_positions[i], &bead_positions[j]) > range2)
                continue;
            Vector s;
            coulomb_force_between_beads(i, j, &s);
            add_into(&bead_forces[i], &s);
            sub_from(&bead_forces[j], &s);
        }
}

// ---------------------------------------------------------------------------
// Anchors
// ---------------------------------------------------------------------------

void ensure_anchor_array()
{
    if (bead_count <= anchor_capacity)
        return;
    if (sv::verbose)
        print_message("initializing anchors...\n");
    if (!anchors_in_scratch)
        free(anchor_positions);
    // calloc leaves every anchor at the origin until anchor_beads copies positions in.
    anchor_positions = (Vector *)calloc((size_t)bead_count, sizeof(Vector));
    anchors_in_scratch = anchor_positions == nullptr;
    if (anchors_in_scratch) {
        complain("!can't get memory for anchors (this is bad!)");
        anchor_positions = bead_scratch;
    }
    // Set even when the scratch array stands in, so the allocation is not tried again, nor the
    // complaint repeated, until the bead count grows further.
    anchor_capacity = bead_count;
}

void anchor_beads(int from, int to, int step)
{
    ensure_anchor_array();
    // Set even when the range turns out empty; anchor_action relies on this, and it keeps
    // apply_anchor_force from anchoring all the beads by itself.
    anchors_set = 1;
    if (sv::anchor)
        sv::dirty = 1;
    if (sv::verbose)
        print_message("setting anchors...\n");
    if (from < 0)
        from = 0;
    if (step < 1)
        step = 1;
    int end = to < bead_count ? to : bead_count;
    // The end is exclusive: from 2 to 10 in steps of 3 anchors beads 2, 5 and 8. The wide index
    // keeps i += step from overflowing when the step is huge.
    for (long long i = from; i < end; i += step)
        anchor_positions[i] = bead_positions[i];
}

void anchor_all_beads()
{
    anchor_beads(0, bead_count, 1);
}

void apply_anchor_force()
{
    ensure_anchor_array();
    // Automatic anchoring happens once, at the first use, because anchor_beads sets the flag.
    // Later steps then pull towards those positions.
    if (!anchors_set && sv::ancauto)
        anchor_all_beads();
    for (int i = 0; i < bead_count; ++i) {
        Vector s;
        spring_force_between_points(&bead_positions[i], &anchor_positions[i], &s);
        bead_forces[i].x += sv::ancmag * s.x;
        bead_forces[i].y += sv::ancmag * s.y;
        bead_forces[i].z += sv::ancmag * s.z;
    }
}

// `anchor [beads [FROM [TO [STEP]]]]`; any other word anchors no bead but
// still marks the anchors as set.
int anchor_action(CommandArgs &args)
{
    // Element k - 1 of ints belongs to word k: in `anchor beads 2 10 3` nargs is 4 and ints[1],
    // ints[2] and ints[3] hold 2, 10 and 3.
    int nargs = args.nargs;
    if (nargs == 0)
        anchor_all_beads();
    else if (!match_prefix(args.words[1], "beads"))
        anchor_beads(0, 0, 1);
    else
        anchor_beads(nargs >= 2 ? args.ints[1] : 0, nargs >= 3 ? args.ints[2] : bead_count,
                     nargs >= 4 ? args.ints[3] : 1);
    return 1;
}

// ---------------------------------------------------------------------------
// Mouse pull and drag
// ---------------------------------------------------------------------------

void set_mouse_pull(int x, int y)
{
    Vector point, direction;
    mouse_to_world_ray(x, y, &point, &direction);
    // In mode 1 the bead picked first is kept while the mouse moves; otherwise each call picks the
    // bead nearest to the ray again.
    if (!(sv::pupmode == 1 && pulled_bead >= 0))
        pulled_bead = nearest_bead_to_ray(&point, &direction);
    mult_vector(&pull_vector, &direction, pull_state == 1 ? sv::pmag : -sv::pmag);
}

void apply_mouse_pull()
{
    // Assigns instead of adding, so the pull replaces whatever the bead has gathered; terms
    // applied later would add to it. The upper bound matters because the bead count can shrink
    // after the pick.
    if (pulled_bead >= 0 && pulled_bead < bead_count)
        bead_forces[pulled_bead] = pull_vector;
}

void apply_drag_force()
{
    // The clock advances even when no bead is dragged, so the first push of a new drag covers one
    // step and not the whole idle time.
    drag_time_prev = drag_time;
    drag_time = elapsed_seconds();
    set_edit_mode(1);
    if (drag_bead < 0 || drag_bead >= bead_count)
        return;
    // The drag target lives in the slot just past the bead capacity, so bead_positions needs at
    // least one element more than bead_capacity.
    Vector *target = &bead_positions[bead_capacity];
    if (drag_push) {
        // Scaled by elapsed time, so the target moves at the same speed however fast the steps
        // run.
        double along = drag_push_sign * DRAG_PUSH_SPEED * (drag_time - drag_time_prev);
        target->x += along * drag_ray.x;
        target->y += along * drag_ray.y;
        target->z += along * drag_ray.z;
        // Must follow the move, so that the window position belongs to the new target.
        physics_upcalls.project_point(&drag_target_window, target);
    }
    double gain = sv::dragmag * DRAG_GAIN;
    Vector *p = &bead_positions[drag_bead];
    bead_forces[drag_bead].x += (target->x - p->x) * gain;
    bead_forces[drag_bead].y += (target->y - p->y) * gain;
    bead_forces[drag_bead].z += (target->z - p->z) * gain;
}
