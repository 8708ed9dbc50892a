// The cubic lattice walk (layout in cubic_walk.h).
#include "construct/cubic_walk.h"

#include <cstdlib>
#include <cstring>

#include "edit/motions.h"
#include "model/link.h"
#include "model/primitives.h"

CubicWalk cubic_walk;

// Candidates drawn before a step gives up, and the failures in a row that
// are still reported.
constexpr int CUBIC_STEP_TRIES = 103;
constexpr int CUBIC_REPORTED_FAILURES = 5;

// x varies fastest: the centre (54, 54, 54) is cell 54 + 5832 + 629856 = 635742. The coordinates
// must be in 0..107, as nothing is checked here.
static long cell_index(const int p[3])
{
    return p[0] + (long)CUBIC_SIDE * p[1] + (long)CUBIC_SIDE * CUBIC_SIDE * p[2];
}

// The lattice is kept between commands. It starts out zeroed, but the walker then stands at (0, 0,
// 0) on the border, where cubic_step fails until an init or a moveto places it inside.
int cubic_allocate()
{
    if (cubic_walk.lattice)
        return 1;
    cubic_walk.lattice = (uint8_t *)calloc((size_t)CUBIC_CELLS, 1);
    if (!cubic_walk.lattice) {
        complain("!can't get memory for cubic lattice");
        return 0;
    }
    if (sv::verbose) {
        char size[64];
        format_memory_size(size, CUBIC_CELLS);
        snprintf(message_buffer, sizeof message_buffer, "%s (%d bytes) allocated for cubic lattice\n", size,
                 (int)CUBIC_CELLS);
        print_message(message_buffer);
    }
    return 1;
}

void cubic_init()
{
    memset(cubic_walk.lattice, 0, (size_t)CUBIC_CELLS);
    for (int k = 0; k < 3; ++k)
        cubic_walk.walker[k] = cubic_walk.start[k] = CUBIC_CENTRE;
    cubic_walk.failures = 0;
}

// Only the walker moves; start stays where cubic_init put it, and the copy still begins there. The
// range is left to cubic_step to check.
void cubic_moveto(int x, int y, int z)
{
    cubic_walk.walker[0] = x;
    cubic_walk.walker[1] = y;
    cubic_walk.walker[2] = z;
}

// Accepts 1..106, so the six neighbours have coordinates in 0..107 and can be looked up without a
// further check. The walk can enter the border layer but not leave it.
static bool strictly_inside(const int p[3])
{
    for (int k = 0; k < 3; ++k)
        if (p[k] < 1 || p[k] > CUBIC_SIDE - 2)
            return false;
    return true;
}

static bool all_neighbours_occupied(const int p[3])
{
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            int q[3] = {p[0], p[1], p[2]};
            q[axis] += sign;
            if (!cubic_walk.lattice[cell_index(q)])
                return false;
        }
    return true;
}

int cubic_step()
{
    int *p = cubic_walk.walker;
    // The order matters: the neighbours may be read only once the walker is known to be strictly
    // inside.
    bool ok = strictly_inside(p) && !all_neighbours_occupied(p);
    int q[3] = {0, 0, 0}, code = 0;
    if (ok) {
        ok = false;
        // At least one neighbour is empty here. With six equally likely directions, 103 draws all
        // miss it with a chance of at most (5/6)^103, about 7e-9.
        for (int t = 0; t < CUBIC_STEP_TRIES && !ok; ++t) {
            int sign = rand_uniform() < 0.5 ? 1 : -1;
            int axis = rand_integer(0, 3);
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
            q[axis] += sign;
            // Axis 1 with sign -1 gives 2 + 4 - 1 = 5. The smallest code is 1, so a coded cell
            // cannot be taken for an empty one.
            code = 2 + 4 * axis + sign;
            ok = cubic_walk.lattice[cell_index(q)] == 0;
        }
    }
    if (!ok) {
        ++cubic_walk.failures;
        return 0;
    }
    // The cell being left is written only after a free target is found, so a failed step changes
    // neither the lattice nor the walker.
    cubic_walk.lattice[cell_index(p)] = (uint8_t)code;
    if (sv::Debug) {
        printf("setting %d %d %d to %d\n", p[0], p[1], p[2], code);
        fflush(stdout);
    }
    p[0] = q[0];
    p[1] = q[1];
    p[2] = q[2];
    cubic_walk.failures = 0;
    return 1;
}

void cubic_steps(int n)
{
    for (int done = 0; done < n;) {
        if (cubic_step()) {
            ++done;
            continue;
        }
        // failures outlives the call and is cleared by a successful step or an init, so repeated
        // commands on a stuck walker complain five times and then stay silent.
        if (cubic_walk.failures <= CUBIC_REPORTED_FAILURES)
            complain("!can't place lattice site");
        break;
    }
    cubic_copy();
}

// Follows the codes from the start; calls visit for every coded cell and
// returns their number.  The codes never loop: each points to a cell that
// was empty when it was written, and cells are written in time order.
template <typename Visit> static long follow_walk(Visit visit)
{
    int p[3] = {cubic_walk.start[0], cubic_walk.start[1], cubic_walk.start[2]};
    long count = 0;
    while (true) {
        for (int k = 0; k < 3; ++k)
            if (p[k] < 0 || p[k] >= CUBIC_SIDE)
                return count;
        int code = cubic_walk.lattice[cell_index(p)];
        if (!code)
            return count;
        visit(p, code, count);
        ++count;
        // Undoes the coding: 7 / 4 = 1 is the y axis, and 7 - 2 - 4 = 1 is the sign.
        int axis = code / 4;
        p[axis] += code - 2 - 4 * axis;
    }
}

void cubic_copy()
{
    // Counts in a first pass, so that the capacity is checked before any position is written. The
    // walker's own cell has no code, so a walk of N steps gives N beads.
    long n = follow_walk([](const int *, int, long) {});
    delete_all_components();  // saves the undo point
    if (n > bead_capacity) {
        complain("!too many beads");
        relink_all_components();
        refresh_link_counts();
        sv::dirty = 1;
        return;
    }
    follow_walk([](const int *p, int code, long k) {
        if (sv::Debug) {
            printf("found %d at %d %d %d\n", code, p[0], p[1], p[2]);
            fflush(stdout);
        }
        // The link is empty by now, so the walk fills the positions from bead 0 on.
        bead_positions[k] = {(double)p[0], (double)p[1], (double)p[2]};
    });
    if (n > 0) {
        append_component((int)n, 0);
        // Moves the start cell (54, 54, 54) to the origin.
        translate_components(TRANSLATE_BY, 0, component_count - 1,
                             {-(double)CUBIC_CENTRE, -(double)CUBIC_CENTRE, -(double)CUBIC_CENTRE});
    } else {
        relink_all_components();
        refresh_link_counts();
    }
    sv::dirty = 1;
}

// `cubic init|moveto X Y Z|steps N|copy`
int cubic_action(CommandArgs &args)
{
    if (!cubic_allocate())
        return 1;
    const char *word = args.words[1];
    // Only these two words take numbers, so the others skip the conversion.
    if ((match_prefix(word, "moveto") || match_prefix(word, "steps")) && !args_real_from(args, 1))
        return 1;
    if (match_prefix(word, "init"))
        cubic_init();
    else if (match_prefix(word, "moveto")) {
        // nargs includes the word itself, so three coordinates make four.
        if (args.nargs < 4) {
            incorrect_usage("cubic");
            return 1;
        }
        cubic_moveto(args.ints[1], args.ints[2], args.ints[3]);
    } else if (match_prefix(word, "steps"))
        cubic_steps(args.ints[1]);
    else if (match_prefix(word, "copy"))
        cubic_copy();
    else
        complain_s("!unknown option `%s", word);
    return 1;
}
