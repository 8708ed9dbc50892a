// Random knots and Lorenz curves: `random` builds random test objects (a
// tangle-calculator expression on a cube, a braid word, a self-avoiding
// walk with Gaussian steps, uniform random polygons in a box or an
// ellipsoid, a freely jointed chain) and `nlorenz` samples the Lorenz
// attractor into a chain of beads.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/common.h"
#include "common/random.h"
#include "construct/families.h"
#include "construct/tangles.h"
#include "model/drawing_state.h"
#include "model/link.h"
#include "model/load.h"
#include "model/primitives.h"
#include "model/snapshot.h"
#include "construct/upcalls.h"

// Fills the bead arrays with random walks, polygons and Lorenz curves, or composes random tangle
// and braid texts for other routines to carry out. `random_action` and `nlorenz_action` read the
// arguments and call the builders. Uniform polygons, chains and Lorenz curves write their points
// behind the beads in use and then have `append_component` take them over, whereas the Gaussian
// walk grows component 0 bead by bead. The Lorenz settings below persist between commands, and the
// start point moves along with each curve, so a new curve carries on where the last one stopped.
LorenzParameters lorenz_par;
// Doubles as the current state of the orbit, since each curve writes its end point back here. The
// origin is a fixed point of the equations, so a start there would never move.
Vector lorenz_initial = {1.0, 0, 0};
// Integration steps from one bead to the next: 20 steps of 0.001 put beads 0.02 time units apart.
int lorenz_skip = 20;
double lorenz_dt = 0.001;
Vector lorenz_offset = {0, 0, 0};

namespace {

// Every bead's unshifted point, when a ring of them was asked for.
std::vector<Vector> lorenz_buffer;
// The slot written next. Once the ring has filled up, this is also the oldest point.
size_t lorenz_buffer_next = 0;

int uniform_hints = 0, chain_hints = 0;

const char *const INAPPROPRIATE = "!inappropriate use of this function, enter the command `help random'";

// The note that these knots look odd as smooth tubes, the first three
// times of each kind.
void tube_mode_hint(int *counter)
{
    if (!(knot_drawing_mode & 1) || !graphics_enabled || *counter >= 3)
        return;
    ++*counter;
    print_message("Note: You might want to click on `beads & cyls' on the Quorvane Main control panel.\n"
                  "      These kinds of knots look funny in this mode.\n");
}

// Component 0 as beads 0..last, open, its ring rebuilt.
void set_open_walk(int last)
{
    // Whatever components existed before are dropped from the count, so the walk becomes the whole
    // link.
    component_count = 1;
    bead_count = last + 1;
    Component &c = component_table[0];
    c.first = 0;
    c.last = last;
    c.closed = 0;
    relink_component(0);
}

}  // namespace

// ---------------------------------------------------------------------------
// random
// ---------------------------------------------------------------------------

void random_tangle()
{
    std::string text;
    for (int unit = 0; unit < 6; ++unit) {
        int tangles = rand_uniform() < 0.1 ? 2 : 1;
        for (int t = 0; t < tangles; ++t) {
            // The digit 2 stands twice in the string, so two values of k lead to it; values from 5
            // up give 1.
            int k = rand_integer(0, 8);
            text += k < 5 ? "0i322"[k] : '1';
        }
        // The operator follows both of its operands, as in `13*`, so it can be added only after
        // the second tangle.
        if (tangles == 2)
            text += rand_uniform() < 0.75 ? '*' : '#';
        if (rand_uniform() < 0.1) {
            text += 'r';
            if (rand_uniform() < 0.4)
                text += 'Z';
        } else if (rand_uniform() < 0.4)
            text += 'Z';
    }
    text += 'c';
    print_message_s("Constructing `tangle %s'.\n", text.c_str());
    tangle_calc_run_string(text.c_str());
    SplitOptions split;
    split.mode = SPLIT_BY_LENGTH;
    split.length = 2.0;
    split_edges(split);
}

// `count` says how many of the two numbers were given, and the missing ones are drawn at random.
// Too small values return silently, too large ones with a complaint.
void random_braid(int strings, int generators, int count)
{
    if (count < 1)
        strings = rand_integer(2, 15);
    if (count < 2)
        generators = rand_integer(5, 21);
    if (generators < 1 || strings < 2)
        return;
    if (generators > 260) {
        complain_d("!too many generators (%d)", generators);
        return;
    }
    // With at most 26 strings the letter offset stays within 0 to 25, so the sum below cannot run
    // past z.
    if (strings > 26) {
        complain_d("!too many strings (%d)", strings);
        return;
    }
    char head[32];
    snprintf(head, sizeof head, "braid -str %d ", strings);
    std::string line = head;
    char previous = 0;
    for (int i = 0; i < generators; ++i) {
        char letter;
        // Draws again when the letter is the previous one in the other case, for instance B after
        // b. Upper and lower case stand for opposite crossings in a braid word, so such a pair
        // would cancel. `previous` is 0 at the start, which lets any first letter through.
        do {
            letter = (char)('a' + rand_integer(0, strings - 1));
            if (rand_uniform() < 0.5)
                letter = (char)(letter - 'a' + 'A');
        } while (previous && letter == (char)(islower((unsigned char)previous) ? toupper(previous) : tolower(previous)));
        line += letter;
        previous = letter;
        // Breaks the word into groups of 50 with no blank at the end: 120 generators get blanks
        // after the 50th and 100th, and exactly 50 get none.
        if ((i + 1) % 50 == 0 && i + 1 < generators)
            line += ' ';
    }
    print_message(line.c_str());
    print_message("\n");
    run_command_line(line.data());
}

// Adds one bead a random step away from the last one, so at least one bead must exist. Returns 1
// once a proposal passes the self-avoidance test, or 0 after `attempts` refused proposals, with
// the walk back at its former length.
int add_gaussian_bead(int attempts, double mean, double sigma)
{
    int k = bead_count;
    // Bead k joins the component before it has a position, so that the test below sees the walk at
    // its new length. The failure path has to undo this.
    set_open_walk(k);
    for (int attempt = 1;; ++attempt) {
        if (attempt > attempts) {
            complain_d("!can't place bead after %d attempts", attempts);
            set_open_walk(k - 1);
            return 0;
        }
        Vector u;
        random_unit_vector(&u);
        // The draw may be negative, which reverses the direction; the step length is its absolute
        // value. With mean 3 and sigma 1, a Gaussian value of -4 gives s = -1, a step of length 1
        // against u.
        double s = rand_gaussian() * sigma + mean;
        Vector proposal = {bead_positions[k - 1].x + s * u.x, bead_positions[k - 1].y + s * u.y,
                           bead_positions[k - 1].z + s * u.z};
        // From level 2 of `animal` refused proposals are drawn too; level 1 shows accepted beads
        // only.
        if (sv::animal >= 2 && graphics_enabled) {
            bead_positions[k] = proposal;
            sv::dirty = 1;
            construct_upcalls.display_view_window();
        }
        if (construct_upcalls.is_move_self_avoiding(&proposal, k, k - 1, 0)) {
            bead_positions[k] = proposal;
            sv::dirty = 1;
            if (sv::animal && graphics_enabled)
                construct_upcalls.display_view_window();
            return 1;
        }
    }
}

// The command gives the numbers in the order beads, mean, sigma, attempts, and `count` tells from
// where on the defaults apply. A bead that cannot be placed ends the walk early, and the beads
// placed so far remain.
void random_gaussian_walk(int beads, int attempts, int count, double mean, double sigma)
{
    if (count < 1)
        beads = sv::N_torus;
    if (count < 2)
        mean = 3.0;
    if (count < 3)
        sigma = 1.0;
    if (count < 4)
        attempts = 2000;
    if (beads < 3) {
        complain("!too few beads");
        return;
    }
    if (!check_room_for_construction(beads, 1, 1))
        return;
    // The first step is fixed, with length `mean` along x, because `add_gaussian_bead` needs a
    // bead to start from and `set_open_walk` then has a whole edge to link.
    bead_positions[0] = Vector{0, 0, 0};
    bead_positions[1] = Vector{mean, 0, 0};
    set_open_walk(1);
    while (bead_count < beads && add_gaussian_bead(attempts, mean, sigma))
        ;
    new_command();
}

// `reals[0]` is the first number after the option word, the same one that arrives as `beads`, so
// the box values start at `reals[1]` unless six bounds are given without a bead count.
void random_uniform_knot(char kind, int beads, const double *reals, int count)
{
    double box[6] = {-10, 10, -10, 10, -10, 10};
    int n = sv::N_torus;
    switch (count) {
    case 0: break;
    case 1: n = beads; break;
    // One value is a half width about the origin: `uniform 50 8` uses -8 to 8 on each axis.
    case 2:
        n = beads;
        for (int i = 0; i < 3; ++i)
            box[2 * i] = -reals[1], box[2 * i + 1] = reals[1];
        break;
    // Two values are the lower and upper bound shared by all three axes.
    case 3:
        n = beads;
        for (int i = 0; i < 3; ++i)
            box[2 * i] = reals[1], box[2 * i + 1] = reals[2];
        break;
    // Six numbers are all bounds, so the bead count stays at its default; with seven the first is
    // the bead count.
    case 6:
        for (int i = 0; i < 6; ++i)
            box[i] = reals[i];
        break;
    case 7:
        n = beads;
        for (int i = 0; i < 6; ++i)
            box[i] = reals[i + 1];
        break;
    default: complain(INAPPROPRIATE); return;
    }
    if (n == 0)
        n = sv::N_torus;
    if (n < 3) {
        complain("!too few beads");
        return;
    }
    // Asked before anything is deleted, so a refusal leaves the present link in place.
    if (!check_room_for_construction(n, 1, sv::new_))
        return;
    if (sv::new_)
        delete_all_components();
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer,
                 "uniform random knot with %d beads and coords: x in (%.2f, %.2f), y in (%.2f, %.2f), z in "
                 "(%.2f, %.2f)\n",
                 n, box[0], box[1], box[2], box[3], box[4], box[5]);
        print_message(message_buffer);
    }
    Vector centre = {(box[0] + box[1]) / 2, (box[2] + box[3]) / 2, (box[4] + box[5]) / 2};
    double a[3] = {fabs(box[1] - box[0]) / 2, fabs(box[3] - box[2]) / 2, fabs(box[5] - box[4]) / 2};
    // Taken after the deletion, which can change `bead_count`. The points stay outside every
    // component until `append_component` below.
    Vector *out = bead_positions + bead_count;
    for (int i = 0; i < n; ++i) {
        Vector p;
        // For the ellipsoid, points are drawn in the box until one falls inside. It fills pi/6 of
        // the box, about 52 percent, so two draws per bead are usual. The cap on tries ends the
        // loop by keeping the last point.
        for (int tries = 0;; ++tries) {
            p = Vector{rand_real(box[0], box[1]), rand_real(box[2], box[3]), rand_real(box[4], box[5])};
            if (kind != 'e')
                break;
            double s = 0;
            const double d[3] = {p.x - centre.x, p.y - centre.y, p.z - centre.z};
            // An axis of zero width adds nothing to the sum, which avoids a division by zero and
            // leaves the test to the other axes.
            for (int j = 0; j < 3; ++j)
                s += a[j] > 0 ? (d[j] / a[j]) * (d[j] / a[j]) : 0;
            // A flat box has no inside to wait for.
            if (s <= 1 || tries > 100000)
                break;
        }
        out[i] = p;
    }
    append_component(n, 1);
    tube_mode_hint(&uniform_hints);
}

// Each bead lies `length` away from the one before in a fresh random direction. No self-avoidance
// test is made, so the chain may cross itself.
void random_chain(int beads, const double *reals, int count)
{
    if (count > 2) {
        complain(INAPPROPRIATE);
        return;
    }
    int n = count >= 1 ? beads : sv::N_torus;
    double length = count >= 2 ? reals[1] : 1.0;
    if (n == 0)
        n = sv::N_torus;
    if (n <= 2) {
        complain("!too few beads");
        return;
    }
    if (!check_room_for_construction(n, 1, sv::new_))
        return;
    if (sv::new_)
        delete_all_components();
    if (sv::verbose) {
        snprintf(message_buffer, sizeof message_buffer, "freely jointed chain with %d beads and segment length %.2f\n",
                 n, length);
        print_message(message_buffer);
    }
    Vector *out = bead_positions + bead_count;
    out[0] = Vector{0, 0, 0};
    for (int i = 1; i < n; ++i) {
        Vector u;
        random_unit_vector(&u);
        out[i] = Vector{out[i - 1].x + length * u.x, out[i - 1].y + length * u.y, out[i - 1].z + length * u.z};
    }
    append_component(n, 1);
    // A freely jointed chain has two loose ends, so the new component is marked open after it has
    // been appended.
    component_table[component_count - 1].closed = 0;
    tube_mode_hint(&chain_hints);
}

int random_action(CommandArgs &a)
{
    const char *w = a.words[1];
    int count = a.nargs - 1;
    // After the option word every word is a number.
    if (!args_real_from(a, 1))
        return 1;
    // Saved once the numbers have been accepted and before a builder touches the beads, so one
    // undo takes back the whole construction.
    save_undo_point();
    if (a.nargs >= 1 && match_prefix(w, "tangle"))
        random_tangle();
    else if (a.nargs >= 1 && match_prefix(w, "braid"))
        random_braid(a.ints[1], a.ints[2], count);
    else if (a.nargs >= 1 && match_prefix(w, "gaussian"))
        random_gaussian_walk(a.ints[1], a.ints[4], count, a.reals[2], a.reals[3]);
    else if (a.nargs >= 1 && match_prefix(w, "test"))
        random_direction_histogram(count >= 1 ? a.ints[1] : 1000);
    else if (a.nargs >= 1 && (match_prefix(w, "uniform") || match_prefix(w, "euniform")))
        random_uniform_knot(w[0], a.ints[1], a.reals + 1, count);
    else if (a.nargs >= 1 && match_prefix(w, "chain"))
        random_chain(a.ints[1], a.reals + 1, count);
    else
        complain_s("!unknown option `%s', choose from: tangle  braid  gaussian  uniform  chain", w);
    return 1;
}

// ---------------------------------------------------------------------------
// nlorenz
// ---------------------------------------------------------------------------

void lorenz_curve(int n, int skip, Vector *p, const LorenzParameters &par, double dt)
{
    // Writes n points behind the beads in use without changing `bead_count`; the caller must have
    // made room and must append the component. Each point is stored before the steps that follow
    // it, so bead 0 is the start point, and `*p` ends `skip` steps past the last bead. The next
    // curve therefore does not repeat a point.
    Vector *out = bead_positions + bead_count;
    double x = p->x, y = p->y, z = p->z;
    for (int i = 0; i < n; ++i) {
        out[i] = Vector{x - lorenz_offset.x, y - lorenz_offset.y, z - lorenz_offset.z};
        if (!lorenz_buffer.empty()) {
            // The ring keeps the point without the offset, so that `lorenz_setback` can use it as
            // a start point directly.
            lorenz_buffer[lorenz_buffer_next] = Vector{x, y, z};
            lorenz_buffer_next = (lorenz_buffer_next + 1) % lorenz_buffer.size();
        }
        for (int s = 0; s < skip; ++s) {
            // Explicit Euler step. All three new values are computed from the old ones before any
            // is replaced; updating x first would change the scheme. With sigma 10, r 28 and dt
            // 0.001, the point (1, 0, 0) moves to (0.99, 0.028, 0).
            double nx = x + dt * par.sigma * (y - x);
            double ny = y + dt * ((par.r - z) * x - y);
            double nz = z + dt * (x * y - par.b * z);
            x = nx, y = ny, z = nz;
        }
    }
    *p = Vector{x, y, z};
}

// Walks along one orbit in consecutive pieces of n beads and stops at the first piece whose two
// ends are closer than `tolerance`. The state in `*p` keeps advancing, also when nothing is found,
// so a repeated search continues with new pieces.
void lorenz_orbit_search(int trials, int n, int skip, Vector *p, double tolerance, const LorenzParameters &par,
                         double dt)
{
    // Read before the deletion below; without a bead count the search takes the size of the
    // present link.
    if (n < 1)
        n = bead_count;
    if (n < 1 || !check_room_for_construction(n, 1, 1))
        return;
    delete_all_components();
    snprintf(message_buffer, sizeof message_buffer, "ntrials = %d, nbeads = %d, tolerance = %f\n", trials, n,
             tolerance);
    print_message(message_buffer);
    bool found = false;
    for (int k = trials; k >= 0 && !found; --k) {
        // Makes every piece overwrite the same n beads, so room for a single piece is enough.
        bead_count = 0;
        lorenz_curve(n, skip, p, par, dt);
        found = distance_vector(&bead_positions[0], &bead_positions[n - 1]) < tolerance;
        // Counts down in thousands: k = 20000 prints 20, and 19000 to 11000 print a star each.
        if (k % 10000 == 0)
            print_message_d("%d", k / 1000);
        else if (k % 1000 == 0)
            print_message("*");
    }
    print_message("\n");
    if (!found) {
        snprintf(message_buffer, sizeof message_buffer,
                 "Can't find any closed orbit after %d trials with tolerance %f.\n", trials, tolerance);
        print_message(message_buffer);
        bead_count = 0;
        new_command();
        return;
    }
    // `bead_count` is still 0 here, so the component takes over the piece just found at the start
    // of the arrays.
    append_component(n, 0);
}

void lorenz_set_buffer(int n)
{
    if (n <= 1) {
        complain("buffer size too small");
        return;
    }
    try {
        // The new ring is allocated in full before the swap, and the old one is freed with the
        // temporary. Points recorded so far are lost, even when the size stays the same.
        std::vector<Vector>(n).swap(lorenz_buffer);
    } catch (const std::bad_alloc &) {
        complain("couldn't get memory for buffer");
        lorenz_buffer.clear();
    }
    lorenz_buffer_next = 0;
}

void lorenz_setback(int k)
{
    if (lorenz_buffer.empty()) {
        complain("!no buffer allocated");
        return;
    }
    size_t s = lorenz_buffer.size();
    if (k < 0 || (size_t)k >= s) {
        complain("!parameter too large");
        return;
    }
    // Counts k points back from the next slot to be written, so k = 1 is the latest point. With 5
    // slots and next slot 2, k = 1 gives (5 - 1 + 2) % 5 = 1 and k = 3 wraps round to 4. The check
    // above keeps s - k positive, as the unsigned arithmetic needs.
    lorenz_initial = lorenz_buffer[(s - k + lorenz_buffer_next) % s];
}

void print_lorenz_state()
{
    snprintf(message_buffer, sizeof message_buffer,
             "Lorenz attractor:\n             initial: (%f, %f, %f)\n             par: sigma = %f, b = %f, r = "
             "%f\n             iter: skip = %d, dt = %f\n             offset: (%f, %f, %f)\n",
             lorenz_initial.x, lorenz_initial.y, lorenz_initial.z, lorenz_par.sigma, lorenz_par.b, lorenz_par.r,
             lorenz_skip, lorenz_dt, lorenz_offset.x, lorenz_offset.y, lorenz_offset.z);
    print_message(message_buffer);
}

// The three values after the keyword; a value not given keeps the old one.
static void take_three(CommandArgs &a, double *x, double *y, double *z)
{
    double *to[3] = {x, y, z};
    for (int i = 0; i < 3; ++i)
        if (a.nargs >= i + 2)
            *to[i] = a.reals[i + 1];
}

int nlorenz_action(CommandArgs &a)
{
    const char *w = a.words[1];
    if (a.nargs == 0) {
        print_lorenz_state();
    } else if (match_prefix(w, "par")) {
        take_three(a, &lorenz_par.sigma, &lorenz_par.b, &lorenz_par.r);
    } else if (match_prefix(w, "initial")) {
        take_three(a, &lorenz_initial.x, &lorenz_initial.y, &lorenz_initial.z);
    } else if (match_prefix(w, "offset")) {
        take_three(a, &lorenz_offset.x, &lorenz_offset.y, &lorenz_offset.z);
    } else if (match_prefix(w, "iter")) {
        // Both values must be acceptable or neither is stored. A negative dt is allowed and
        // follows the orbit backwards in time.
        if (a.ints[1] > 0 && a.reals[2] != 0) {
            lorenz_skip = a.ints[1];
            lorenz_dt = a.reals[2];
        } else
            complain("!bad values for skip (must be > 0) or dt (must be != 0)");
    } else if (match_prefix(w, "search")) {
        if (!args_real_from(a, 1))
            return 1;
        // The numbers after `search` are the trials, the beads per piece and the tolerance.
        lorenz_orbit_search(a.ints[1], a.ints[2], lorenz_skip, &lorenz_initial, a.reals[3], lorenz_par, lorenz_dt);
    } else if (match_prefix(w, "buffer")) {
        lorenz_set_buffer(a.ints[1]);
    } else if (match_prefix(w, "setback")) {
        lorenz_setback(a.ints[1]);
    } else {
        // Without a keyword the first word itself is the bead count, hence index 0. Fewer than 5
        // beads are ignored without a message.
        int n = a.ints[0];
        if (n < 5)
            return 1;
        if (!begin_construction(n, 1))
            return 1;
        // Passing the address of `lorenz_initial` lets the curve move it on, so entering `nlorenz
        // 500` twice gives two successive stretches of one orbit.
        lorenz_curve(n, lorenz_skip, &lorenz_initial, lorenz_par, lorenz_dt);
        append_component(n, 0);
    }
    return 1;
}
