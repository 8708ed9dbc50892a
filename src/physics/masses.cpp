// Bead masses, identity-cluster moves and bead deletion.
#include "physics/masses.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/common.h"
#include "construct/construct.h"
#include "model/files.h"
#include "model/link.h"
#include "model/snapshot.h"
#include "physics/collision.h"
#include "physics/forces.h"
#include "physics/integrators.h"
#include "physics/upcalls.h"


// ---------------------------------------------------------------------------
// Setting factors
// ---------------------------------------------------------------------------

static void switch_masses_on()
{
    // The early return keeps the verbose message to the moment the flag really changes, so a run
    // of setters reports it once.
    if (bead_masses_on)
        return;
    bead_masses_on = 1;
    if (sv::verbose)
        print_message("Bead masses turned on.\n");
}

// The bounds may come in either order and are checked before anything is written, so a refusal
// changes no factor. For example, a = 7 and b = 3 set beads 3 to 7. With no beads, `mass all M`
// passes 0 and -1, and the complaint names -1.
void set_bead_mass_range(int a, int b, double value)
{
    int lo = a < b ? a : b, hi = a < b ? b : a;
    if (lo < 0 || hi >= bead_count) {
        complain_d("!Bad value (%d) for bead number.", lo < 0 ? lo : hi);
        return;
    }
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer, "Setting masses of beads #%d to #%d to value %f.\n", lo, hi,
                 value);
        print_message(message_buffer);
    }
    for (int i = lo; i <= hi; ++i)
        bead_mass_factors[i] = value;
    // This raises only the flag. The stepping function follows it in bead_masses_changed, which
    // mass_action calls afterwards and any other caller needs too.
    switch_masses_on();
}

// Unlike the bead range, c1 and c2 are not swapped, so c1 must not exceed c2 if anything is to be
// set.
void set_component_masses(double value, MassMode mode, int c1, int c2)
{
    if (c1 < 0 || c2 >= component_count) {
        complain("!Bad value for component number.");
        return;
    }
    // The table is indexed by mode, so its order has to follow the values of MassMode.
    static const char *const mode_names[] = {"all", "end", "first", "last", "inside"};
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer,
                 "Setting masses of %s beads in components #%d to #%d to value %f.\n", mode_names[mode], c1, c2,
                 value);
        print_message(message_buffer);
    }
    for (int c = c1; c <= c2; ++c) {
        const Component &comp = component_table[c];
        // A closed component has no ends: all its beads count as inside, and the modes that name
        // ends leave it untouched.
        if (comp.closed) {
            if (mode == MASS_COMP || mode == MASS_INSIDE)
                for (int i = comp.first; i <= comp.last; ++i)
                    bead_mass_factors[i] = value;
            continue;
        }
        switch (mode) {
        case MASS_COMP:
            for (int i = comp.first; i <= comp.last; ++i)
                bead_mass_factors[i] = value;
            break;
        case MASS_ENDS:
            bead_mass_factors[comp.first] = value;
            bead_mass_factors[comp.last] = value;
            break;
        case MASS_FIRST:
            bead_mass_factors[comp.first] = value;
            break;
        case MASS_LAST:
            bead_mass_factors[comp.last] = value;
            break;
        default:
            // Both ends are left out: beads 4 to 8 give 5, 6 and 7, and a component of one or two
            // beads gives none.
            for (int i = comp.first + 1; i < comp.last; ++i)
                bead_mass_factors[i] = value;
        }
    }
    switch_masses_on();
}

// New factors from each bead's own and its ring neighbours' (the open ends
// count their own in place of the missing neighbour).
void smooth_bead_masses(MassSmoothing how)
{
    // The results go to a separate array because each bead must see its neighbours' old factors.
    // An open chain 1, 4, 1 averages to 2, 2, 2; done in place, the middle bead would read the new
    // 2 and become 7/3.
    std::vector<double> smoothed((size_t)bead_count);
    for (int c = 0; c < component_count; ++c) {
        const Component &comp = component_table[c];
        for (int i = comp.first; i <= comp.last; ++i) {
            double own = bead_mass_factors[i];
            double prev = !comp.closed && i == comp.first ? own : bead_mass_factors[bead_prev[i]];
            double next = !comp.closed && i == comp.last ? own : bead_mass_factors[bead_next[i]];
            double v;
            if (how == MASS_AVERAGE)
                v = (prev + own + next) / 3.0;
            else if (how == MASS_MINIMUM)
                v = prev < own ? (prev < next ? prev : next) : (own < next ? own : next);
            else
                v = prev > own ? (prev > next ? prev : next) : (own > next ? own : next);
            smoothed[(size_t)i] = v;
        }
    }
    // Smoothing leaves bead_masses_on as it was.
    for (int i = 0; i < bead_count; ++i)
        bead_mass_factors[i] = smoothed[(size_t)i];
}

void write_bead_masses()
{
    OutputFile out;
    if (!open_output_searched(BEAD_MASS_FILE, "w", out))
        return;
    // Each line has the form of a `mass B M` command. Six decimals are kept, so a factor of
    // 0.0000001 is written as zero.
    for (int i = 0; i < bead_count; ++i)
        fprintf(out.stream, "mass %d %f\n", i, bead_mass_factors[i]);
    if (!output_close_checked(out, BEAD_MASS_FILE))
        return;
    print_message_s("Bead masses written to file `%s'.\n", BEAD_MASS_FILE);
}

void print_bead_masses_state()
{
    print_message(bead_masses_on ? "Bead masses enabled.\n" : "Bead masses disbled.\n");
}

void switch_bead_masses(bool on)
{
    // The factors stay as they are, so switching off and on again brings the same masses back.
    bead_masses_on = on;
    if (sv::verbose)
        print_message(on ? "Bead masses enabled.\n" : "Bead masses disabled.\n");
}

void set_sphere_masses(bool inside, double value)
{
    const Vector *c = &physics_upcalls.utility_sphere->centre;
    double R2 = physics_upcalls.utility_sphere->radius * physics_upcalls.utility_sphere->radius;
    for (int i = 0; i < bead_count; ++i) {
        double d2 = distance2_vector(&bead_positions[i], c);
        // A bead exactly on the surface counts as outside: with radius 2 and distance 2, 4 < 4
        // fails. Every bead thus belongs to exactly one of the two sides. Unlike the range and
        // component setters, this does not turn the masses on.
        if (inside ? d2 < R2 : d2 >= R2)
            bead_mass_factors[i] = value;
    }
    sv::dirty = 1;
    print_message("Bead masses ");
    print_message(inside ? "in" : "out");
    print_message_f("side utility sphere set to %f.\n", value);
}

// Must run after a change of bead_masses_on, since integrate_bead is what move_cluster_bead steps
// with and it would otherwise keep the previous choice.
void bead_masses_changed()
{
    integrate_bead = bead_masses_on ? step_first_order_mass : step_first_order;
    if ((*physics_upcalls.special_mode & SPECIAL_LABELS) && (sv::label_mode == 1 || sv::label_mode == 2))
        sv::dirty = 1;
}

// The mode word of `mass MODE C M` and `mass MODE C1 C2 M`; 0 for a word
// that is none of them.
static int read_mass_mode(const char *word, MassMode *mode)
{
    static const struct {
        const char *name;
        MassMode mode;
    } modes[] = {{"comp", MASS_COMP}, {"ends", MASS_ENDS}, {"first", MASS_FIRST}, {"last", MASS_LAST},
                 {"inside", MASS_INSIDE}};
    for (const auto &m : modes)
        if (match_prefix(word, m.name)) {
            *mode = m.mode;
            return 1;
        }
    return 0;
}

static void read_one_word_mass(const char *w1)
{
    if (match_prefix(w1, "on"))
        switch_bead_masses(true);
    else if (match_prefix(w1, "off"))
        switch_bead_masses(false);
    else if (match_prefix(w1, "write"))
        write_bead_masses();
    else if (match_prefix_ci(w1, "average"))
        smooth_bead_masses(MASS_AVERAGE);
    else if (match_prefix_ci(w1, "minimum"))
        smooth_bead_masses(MASS_MINIMUM);
    else if (match_prefix_ci(w1, "maximum"))
        smooth_bead_masses(MASS_MAXIMUM);
    else if (match_prefix(w1, "open")) {
        // The order matters: the first command sets every factor to 1 and turns masses on, then
        // the second zeroes the open ends. With all components closed there are no ends to zero,
        // so masses are simply switched off.
        execute_command_text("mass all 1");
        execute_command_text(all_components_closed() ? "mass off" : "mass end all 0");
    } else
        complain("!Unknown option for parameter.");
}

// `mass`, `mass WORD`, `mass all|insphere|outsphere M`, `mass B M`,
// `mass MODE C|all M`, `mass A B M`, `mass MODE C1 C2 M`.
int mass_action(CommandArgs &args)
{
    const char *w1 = args.words[1], *w2 = args.words[2];
    // Numbers are indexed one lower than words, because words[0] is not an argument: in `mass all
    // 2.5` the value is words[2] but r[1].
    const int32_t *n = args.ints;
    const double *r = args.reals;
    MassMode mode;
    // With two words or more, every word is a number but the leading
    // keyword (all, insphere, outsphere, a mode) and the `all' after a mode.
    if (args.nargs >= 2) {
        const bool moded = read_mass_mode(w1, &mode);
        const bool keyword = moded || match_prefix(w1, "all") || match_prefix(w1, "insphere") ||
                             match_prefix(w1, "outsphere");
        for (int i = keyword ? 1 : 0; i < args.nargs; ++i) {
            double x;
            // In `mass ends all 0` the loop starts at index 1, passes over `all' and reads only
            // the 0. An unreadable number ends the command before any factor changes.
            if (!(i == 1 && moded && match_prefix(w2, "all")) && !arg_real(args, i, &x))
                return 1;
        }
    }
    switch (args.nargs) {
    case 0:
        print_bead_masses_state();
        break;
    case 1:
        read_one_word_mass(w1);
        break;
    case 2:
        if (match_prefix(w1, "all"))
            set_bead_mass_range(0, bead_count - 1, r[1]);
        else if (match_prefix(w1, "insphere"))
            set_sphere_masses(true, r[1]);
        else if (match_prefix(w1, "outsphere"))
            set_sphere_masses(false, r[1]);
        else
            set_bead_mass_range(n[0], n[0], r[1]);
        break;
    case 3:
        if (read_mass_mode(w1, &mode)) {
            if (match_prefix(w2, "all"))
                set_component_masses(r[2], mode, 0, component_count - 1);
            else
                set_component_masses(r[2], mode, n[1], n[1]);
        } else
            set_bead_mass_range(n[0], n[1], r[2]);
        break;
    case 4:
        if (read_mass_mode(w1, &mode))
            set_component_masses(r[3], mode, n[1], n[2]);
        break;
    default:
        break;
    }
    // Reached by each form that passed the number check, so the stepping function matches the flag
    // whichever setter ran.
    bead_masses_changed();
    return 1;
}

// ---------------------------------------------------------------------------
// Identity clusters
// ---------------------------------------------------------------------------

void move_cluster_bead(int b)
{
    // The sign of the cluster number selects the force. For a bead in cluster 3, others in 3 are
    // skipped, those in -3 act by the spring force, and those in 0 or 5 by the Coulomb force.
    // Skipping equal numbers also keeps the bead from acting on itself.
    int k = bead_clusters[b];
    Vector sum = {0, 0, 0}, s;
    for (int j = 0; j < bead_count; ++j) {
        int byte = bead_clusters[j];
        if (byte == k)
            continue;
        if (byte == -k)
            spring_force_between_beads(b, j, &s);
        else
            coulomb_force_between_beads(b, j, &s);
        sum.x += s.x;
        sum.y += s.y;
        sum.z += s.z;
    }
    // The sum is stored only for this one step and zeroed afterwards, so that it does not linger
    // in bead_forces.
    bead_forces[b] = sum;
    integrate_bead(b, &bead_positions[b]);
    zero_vector(&bead_forces[b]);
}

// ---------------------------------------------------------------------------
// Deletion
// ---------------------------------------------------------------------------

int slide_bead_to_midpoint(int b, int c)
{
    // On refusal the bead returns to this saved position. On success it stays where the last step
    // left it, which need not be the midpoint.
    Vector saved = bead_positions[b], m, d, s = {0, 0, 0};
    int next = bead_next[b], prev = bead_prev[b];
    midpoint_vector(&m, &bead_positions[prev], &bead_positions[next]);
    sub_vector(&d, &m, &saved);
    double L = length_vector(&d), step = sv::max_dr;
    // When the bead already sits on the midpoint, s stays zero, which avoids a division by zero.
    if (L > 0.0)
        mult_vector(&s, &d, step / L);
    // A step that does not advance would never arrive: only the midpoint
    // is tested then.
    if (step > 0.0)
        for (double travelled = step; travelled <= L + step; travelled += step) {
            sv::locdirty = 1;
            sv::dirty = 1;
            add_vector(&bead_positions[b], &bead_positions[b], &s);
            // Moving the bead swings both edges that meet at it, so each step is tested against
            // the next and the previous neighbour.
            if (!is_move_self_avoiding(&bead_positions[b], b, next, c) ||
                !is_move_self_avoiding(&bead_positions[b], b, prev, c)) {
                bead_positions[b] = saved;
                return 0;
            }
            if (sv::animal)
                physics_upcalls.display_view_window();
        }
    // The steps can straddle the midpoint, so it is tested separately. There the two edges lie
    // along the straight edge that will replace them.
    if (!is_move_self_avoiding(&m, b, next, c) || !is_move_self_avoiding(&m, b, prev, c)) {
        bead_positions[b] = saved;
        return 0;
    }
    return 1;
}

// Closes the gap at b, where count is the number of elements before the deletion. With count 5 and
// b 2, elements 3 and 4 move to 2 and 3. Source and target overlap, hence memmove; a null array or
// a deleted last element needs no move.
template <typename T> static void shift_down(T *array, int b, int count)
{
    if (array && count > b + 1)
        memmove(array + b, array + b + 1, sizeof(T) * (size_t)(count - b - 1));
}

// Returns 1 when the bead is gone and 0 when refused. The force flag skips only the slide, not the
// minimum size or the holders' refusal.
int delete_bead_checked(int b, int force)
{
    if (b < 0 || b >= bead_count)
        return 0;
    // Saved before the slide, which already moves the bead.
    save_undo_point();
    int c = component_of_bead(b);
    if (sv::Debug)
        fprintf(stderr, "Trying to delete bead #%d.\n", b);
    // last - first is one less than the bead count, so with dbmin 3 a component of four beads may
    // lose one and a component of three may not.
    Component &comp = component_table[c];
    // A component keeps at least one bead whatever dbmin says.
    if (comp.last - comp.first < sv::dbmin || comp.last == comp.first)
        return 0;
    // Holders first, so that a refusal leaves the bead where it was.
    if (tangle_holders_use_bead(b))
        return 0;
    // An open end takes its single edge with it, so no new edge arises and there is no midpoint to
    // slide to.
    bool end = !comp.closed && (b == comp.first || b == comp.last);
    if (!force && !end && !slide_bead_to_midpoint(b, c))
        return 0;

    // The old count is kept for all the shifts, since bead_count drops only after them.
    int n = bead_count;
    shift_down(bead_positions, b, n);
    shift_down(bead_velocities, b, n);
    shift_down(bead_forces, b, n);
    shift_down(bead_scratch, b, n);
    shift_down(bead_mass_factors, b, n);
    if (bead_clusters)
        shift_down(bead_clusters, b, n);
    // The anchors may share storage with bead_scratch, already shifted above; a second shift would
    // lose another entry. The capacity test keeps the shift within the array.
    if (anchor_positions && anchor_positions != bead_scratch && anchor_capacity >= n)
        shift_down(anchor_positions, b, n);

    tangle_holders_bead_deleted(b);
    // Bead ranges stay contiguous: deleting bead 2 from components 0 to 4 and 5 to 9 leaves 0 to 3
    // and 4 to 8.
    comp.last -= 1;
    for (int k = c + 1; k < component_count; ++k) {
        component_table[k].first -= 1;
        component_table[k].last -= 1;
    }
    bead_count -= 1;
    // Neighbour links are bead indices, and those above b have changed, so relinking waits for the
    // new ranges and count.
    relink_all_components();
    sv::locdirty = 1;
    sv::dirty = 1;
    return 1;
}

int delete_bead(int b)
{
    return delete_bead_checked(b, 0);
}
