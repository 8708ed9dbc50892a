// Random and local modifications: crankshaft moves, jitter, snapping to a
// grid, moving, adding and flexing single beads, the alternating diagram,
// the embeddings and the diagram constructor.
//
// Crankshaft move: beads i and j of one component fix an axis; the beads
// strictly between them along one way round the ring (the next way for an
// open component, from the lower index up) turn about it by a random
// angle.  Rejected moves are undone from the scratch positions.
#include "edit/local_modifications.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "constructors/handshake.h"
#include "edit/motions.h"
#include "edit/upcalls.h"
#include "model/extents.h"
#include "model/link.h"
#include "model/primitives.h"
#include "model/segment.h"
#include "model/snapshot.h"

// Changes bead positions in place, at random or by simple rules, and turns `diagram` into a
// command line for the constructor. The actions check their words and numbers and pass them to
// workers that edit bead_positions and raise the dirty flags, so that the change is noticed. The
// crankshaft moves copy the positions to bead_scratch before a trial and bring them back when it
// is rejected; make_alternating uses the same array for its edge marks. Neither use may therefore
// run inside the other, and nothing kept in bead_scratch outlasts them.
void jitter_all_beads(double amount)
{
    for (int i = 0; i < bead_count; i++) {
        Vector w;
        random_unit_vector(&w);
        double s = rand_uniform() * amount;
        if (bead_masses_on)
            s *= bead_mass_factors[i];
        bead_positions[i].x += w.x * s;
        bead_positions[i].y += w.y * s;
        bead_positions[i].z += w.z * s;
    }
    sv::locdirty = sv::dirty = 1;
}

bool snap_link(double step)
{
    // Written as a negation so that a NaN step is refused along with zero and negative ones; the
    // step is a divisor below.
    if (!(step > 0)) {
        complain("!Bad parameter value.");
        return false;
    }
    save_undo_point();
    for (int i = 0; i < bead_count; i++) {
        Vector &p = bead_positions[i];
        // Each coordinate goes to the nearest multiple of step: with step 0.5, 1.3 / 0.5 = 2.6
        // rounds to 3 and gives 1.5.
        p.x = step * round_to_int(p.x / step);
        p.y = step * round_to_int(p.y / step);
        p.z = step * round_to_int(p.z / step);
    }
    sv::locdirty = sv::dirty = 1;
    return true;
}

int snap_action(CommandArgs &args)
{
    // Without an argument the grid is the whole numbers.
    snap_link(args.nargs >= 1 ? args.reals[0] : 1.0);
    return 1;
}

int embed_action(CommandArgs &args)
{
    if (bead_count < 1)
        return 1;
    const char *word = args.nargs >= 1 ? args.words[1] : "";
    // The test of word[0] keeps an empty word away from the prefix match, so `embed` alone ends at
    // the list of options.
    if (word[0] && match_prefix(word, "circle")) {
        if (!args_real_from(args, 1))
            return 1;
        embed_on_circle(args.nargs >= 2 ? args.reals[1] : 10.0);
        return 1;
    }
    if (word[0] && match_prefix_ci(word, "clk")) {
        if (edit_upcalls.convert_knot_to_clk)
            edit_upcalls.convert_knot_to_clk();
        sv::locdirty = sv::dirty = 1;
        return 1;
    }
    complain("!unknown option, choose from: circle [radius]    clk");
    return 1;
}

// ---------------------------------------------------------------------------
// Crankshaft moves (`mangle`)
// ---------------------------------------------------------------------------

MangleSpheres mangle_spheres = {0, 0.0, 0, 0.0};

void reset_mangle_spheres()
{
    // The radii may stay, since they are read only while their flag is on.
    mangle_spheres.inside = mangle_spheres.outside = 0;
}

void save_positions_to_scratch()
{
    for (int i = 0; i < bead_count; i++)
        bead_scratch[i] = bead_positions[i];
}

// Swaps the two array pointers instead of copying beads. Afterwards the scratch array holds the
// rejected move, so it must be saved afresh before the next trial, and a bead pointer taken
// earlier points into the wrong array.
static void exchange_positions_and_scratch()
{
    Vector *t = bead_positions;
    bead_positions = bead_scratch;
    bead_scratch = t;
}

// Turns one arc between beads i and j about the line through them. The arc moves rigidly and its
// two end beads lie on the axis, so every edge keeps its length; only the shape changes, and
// strands may pass through each other because nothing here tests for that.
void mangle_knot_once(double angle_range)
{
    if (bead_count < 1)
        return;
    int i = rand_integer(0, bead_count);
    int c = component_of_bead(i);
    const Component &k = component_table[c];
    // Fewer than four beads are left alone: in a closed ring of three, every bead is i or its
    // neighbour, and the search for j below would not end.
    if (k.last - k.first < 3)
        return;
    int j;
    do
        j = rand_integer(k.first, k.last + 1);
    while (j == i || j == bead_next[i] || j == bead_prev[i]);
    // Coinciding beads define no axis, and the division by len would fail.
    Vector pi = bead_positions[i], pj = bead_positions[j];
    if (pi.x == pj.x && pi.y == pj.y && pi.z == pj.z) {
        complain("!Beads too close to do mangling.");
        return;
    }
    Vector a = {pj.x - pi.x, pj.y - pi.y, pj.z - pi.z};
    double len = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    a = {a.x / len, a.y / len, a.z / len};
    Vector u;
    // The cross product is taken with whichever of x and z lies further from the axis, so u has a
    // squared length of at least 1/2 and can be normalised. For a = (0, 0, 1), u is (0, 1, 0) and
    // v becomes (1, 0, 0).
    if (a.z * a.z > a.x * a.x + a.y * a.y)
        u = {0, a.z, -a.y};   // a x (1, 0, 0)
    else
        u = {a.y, -a.x, 0};   // a x (0, 0, 1)
    double ul = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    u = {u.x / ul, u.y / ul, u.z / ul};
    Vector v = {u.y * a.z - u.z * a.y, u.z * a.x - u.x * a.z, u.x * a.y - u.y * a.x};
    bool backwards = false;
    int start = i, end = j;
    // A closed ring has two arcs between i and j, and a coin toss picks one. An open component has
    // only the stretch between them, walked upwards from the lower index, so its loose ends stay
    // put.
    if (k.closed) {
        backwards = rand_uniform() < 0.5;
    } else {
        start = std::min(i, j);
        end = std::max(i, j);
    }
    double theta = rand_real(-angle_range, angle_range);
    // One pass of the ring at most, so a broken ring cannot hold the walk.
    int steps = k.last - k.first + 1;
    // The walk starts beside `start` and stops at `end`, as beads on the axis would not move.
    int b = backwards ? bead_prev[start] : bead_next[start];
    for (int n = 0; n < steps && b != end && b >= k.first && b <= k.last; n++) {
        // Splits the bead's offset from bead i into x and y across the axis and h along it. Only
        // the angle of (x, y) changes; the radius r and the height h are kept.
        Vector d = {bead_positions[b].x - pi.x, bead_positions[b].y - pi.y, bead_positions[b].z - pi.z};
        double x = d.x * u.x + d.y * u.y + d.z * u.z;
        double y = d.x * v.x + d.y * v.y + d.z * v.z;
        double h = d.x * a.x + d.y * a.y + d.z * a.z;
        double r = std::sqrt(x * x + y * y);
        double phi = std::atan2(y, x) + theta;
        double cr = r * std::cos(phi), sr = r * std::sin(phi);
        bead_positions[b] = {pi.x + cr * u.x + sr * v.x + h * a.x, pi.y + cr * u.y + sr * v.y + h * a.y,
                             pi.z + cr * u.z + sr * v.z + h * a.z};
        b = backwards ? bead_prev[b] : bead_next[b];
    }
    sv::locdirty = sv::dirty = 1;
}

// Repeats small crankshaft moves and keeps only those that lower the energy, so the energy falls
// or stays as it was. nvalues says how many of n and degrees the user gave; the rest become 100
// moves and 1 degree.
void mangle_to_lower_energy(int n, int nvalues, double degrees)
{
    if (nvalues == 0)
        n = 100;
    if (nvalues < 2)
        degrees = 1.0;
    double (*energy)() = edit_upcalls.md_energy;
    // With no energy function both energies are 0, no move counts as lower, and each one is
    // undone.
    double e = energy ? energy() : 0.0;
    save_positions_to_scratch();
    for (int k = 0; k < n; k++) {
        if (k % 5000 == 4999)
            print_message("*");
        mangle_knot_once(degrees * M_PI / 180.0);
        double e2 = energy ? energy() : 0.0;
        // The comparison is strict: a move that leaves the energy equal is rejected too.
        if (e2 < e)
            e = e2;
        else
            exchange_positions_and_scratch();
        // Needed after either outcome. An accepted move becomes the new state to return to, and
        // after a swap the scratch array still holds the rejected positions.
        save_positions_to_scratch();
    }
    sv::locdirty = sv::dirty = 1;
}

static void print_mangle_spheres()
{
    if (!mangle_spheres.inside && !mangle_spheres.outside) {
        print_message("mangling freely\n");
        return;
    }
    std::string text = "mangling ";
    char buffer[128];
    if (mangle_spheres.inside) {
        snprintf(buffer, sizeof buffer, "inside a sphere of radius %f ", mangle_spheres.inside_radius);
        text += buffer;
        if (mangle_spheres.outside)
            text += "and ";
    }
    if (mangle_spheres.outside) {
        snprintf(buffer, sizeof buffer, "outside a sphere of radius %f ", mangle_spheres.outside_radius);
        text += buffer;
    }
    text += "\n";
    print_message(text.c_str());
}

// Makes n random crankshaft moves of up to `degrees` either way. Unlike mangle_to_lower_energy it
// has no goal: a move stays unless the position check (`safe`) or a sphere rules it out.
void mangle_link(int n, double degrees, int display, int centre, int safe)
{
    bool spheres = mangle_spheres.inside || mangle_spheres.outside;
    int successes = 0;
    for (int k = 0; k < n; k++) {
        if (spheres)
            save_positions_to_scratch();
        if (safe) {
            save_positions_to_scratch();
            mangle_knot_once(degrees * M_PI / 180.0);
            // Without the upcall no move passes, so in safe mode each one is undone and the count
            // of successes stays 0.
            if (edit_upcalls.is_position_safe && edit_upcalls.is_position_safe())
                successes++;
            else
                exchange_positions_and_scratch();
        } else {
            mangle_knot_once(degrees * M_PI / 180.0);
        }
        // A positive value is a period: 10 centres after moves 10, 20 and so on. A negative one
        // centres once, after the loop, and 0 not at all. This comes before the sphere test, which
        // thus measures the centred link.
        if (centre > 0 && k % centre == centre - 1)
            centre_command(CENTRE_BOX, nullptr, nullptr);
        if (spheres) {
            double rmax, rmin;
            get_distance_range(&rmax, &rmin);
            // The inside sphere is broken by the farthest distance and the outside sphere by the
            // nearest, so testing the two extremes covers all beads.
            if ((mangle_spheres.inside && rmax > mangle_spheres.inside_radius) ||
                (mangle_spheres.outside && mangle_spheres.outside_radius > rmin))
                for (int b = 0; b < bead_count; b++)
                    bead_positions[b] = bead_scratch[b];
        }
        if (display > 0 && k % display == display - 1 && edit_upcalls.display_view_window)
            edit_upcalls.display_view_window();
    }
    if (centre < 0)
        centre_command(CENTRE_BOX, nullptr, nullptr);
    if (safe && sv::verbose) {
        char buffer[64];
        snprintf(buffer, sizeof buffer, "%d of %d succeeded.\n", successes, n);
        print_message(buffer);
    }
    sv::locdirty = sv::dirty = 1;
}

// The most mangles one `mangle` makes (each moves every bead).
static constexpr int MANGLE_COUNT_MAX = 1000000;

int mangle_action(CommandArgs &args)
{
    int n = args.nargs;
    const char *word1 = n >= 1 ? args.words[1] : "";
    // These words take the first argument's place, so the check for numbers must start one later.
    const bool option = n >= 1 && (match_prefix(word1, "inside") || match_prefix(word1, "outside") ||
                                   match_prefix(word1, "minemd"));
    if (!args_real_from(args, option ? 1 : 0))
        return 1;
    // Handled before the test for an empty link, so the spheres can be set ahead of building
    // anything.
    if (n >= 1 && (match_prefix(word1, "inside") || match_prefix(word1, "outside"))) {
        bool inside = match_prefix(word1, "inside");
        double r = n >= 2 ? args.reals[1] : 0.0;
        uint8_t &on = inside ? mangle_spheres.inside : mangle_spheres.outside;
        double &radius = inside ? mangle_spheres.inside_radius : mangle_spheres.outside_radius;
        // A missing, zero or negative radius switches the sphere off and leaves the stored radius
        // alone.
        on = r > 0;
        if (r > 0)
            radius = r;
        print_mangle_spheres();
        return 1;
    }
    if (component_count < 1) {
        complain("!nothing to mangle");
        return 1;
    }
    // One undo point covers the whole run, however many moves it makes.
    save_undo_point();
    if (n >= 1 && match_prefix(word1, "minemd")) {
        // n - 1 is the number of values after the option word: `mangle minemd 500 2` has n = 3 and
        // passes two, for 500 moves of up to 2 degrees.
        mangle_to_lower_energy(n >= 2 ? args.ints[1] : 0, n - 1, n >= 3 ? args.reals[2] : 1.0);
        return 1;
    }
    if (n >= 1 && args.ints[0] > MANGLE_COUNT_MAX) {
        char text[100];
        snprintf(text, sizeof text, "!mangle count (%d) is more than the limit of %d", args.ints[0], MANGLE_COUNT_MAX);
        complain(text);
        return 1;
    }
    // Without arguments this is one move of up to 180 degrees either way. `mangle 50 30 10 -1 1`
    // makes 50 moves of up to 30 degrees, redraws after every tenth, centres at the end and checks
    // each position.
    mangle_link(n >= 1 ? args.ints[0] : 1, n >= 2 ? args.reals[1] : 180.0, n >= 3 ? args.ints[2] : 0,
                n >= 4 ? args.ints[3] : 0, n >= 5 ? args.ints[4] : 0);
    return 1;
}

// ---------------------------------------------------------------------------
// Jitter, single beads and flex
// ---------------------------------------------------------------------------

void jitter_link_default(int amount_given, double amount)
{
    // The default is tied to `close`, so the jitter scales with that setting.
    jitter_all_beads(amount_given ? amount : sv::close / 3);
}

bool jitter_bead(int b, double amount)
{
    if (b < 0 || b >= bead_count) {
        complain_d("!Bad value (%d) for bead number.", b);
        return false;
    }
    Vector w;
    random_unit_vector(&w);
    // The length is drawn apart from the direction, so the bead moves by at most `amount`, before
    // the mass factor is applied.
    double s = rand_uniform() * amount;
    if (bead_masses_on)
        s *= bead_mass_factors[b];
    bead_positions[b].x += w.x * s;
    bead_positions[b].y += w.y * s;
    bead_positions[b].z += w.z * s;
    sv::locdirty = sv::dirty = 1;
    return true;
}

int jitter_action(CommandArgs &args)
{
    int n = args.nargs;
    if (!args_real_from(args, 0))
        return 1;
    // jitter_bead makes the same test, but the check must come before the undo point so that a
    // refused command does not save one.
    if (n == 2 && (args.ints[0] < 0 || args.ints[0] >= bead_count)) {
        complain_d("!Bad value (%d) for bead number.", args.ints[0]);
        return 1;
    }
    save_undo_point();
    if (n == 2)
        jitter_bead(args.ints[0], args.reals[1]);
    else
        jitter_link_default(n >= 1, n >= 1 ? args.reals[0] : 0.0);
    return 1;
}

// Does not check the bead number; the caller must.
void move_bead_to(int b, Vector p)
{
    bead_positions[b] = p;
    sv::locdirty = sv::dirty = 1;
}

int mbead_action(CommandArgs &args)
{
    int n = args.nargs;
    if (n >= 1 && !is_number_kind(args.kinds[0])) {
        complain_s("!`%s' is not a number", args.words[1]);
        return 1;
    }
    int b = n >= 1 ? args.ints[0] : -1;
    if (n < 1 || b < 0 || b >= bead_count) {
        complain_d("!Bad value (%d) for bead number.", b);
        return 1;
    }
    Vector &p = bead_positions[b];
    if (n == 1) {
        char buffer[160];
        snprintf(buffer, sizeof buffer, "Bead #%d at (%.3f, %.3f, %.3f).\n", b, p.x, p.y, p.z);
        print_message(buffer);
        return 1;
    }
    const bool to = match_prefix(args.words[2], "to");
    // `mbead B to X Y Z` has five arguments and sets the position; `mbead B DX DY DZ` has four and
    // shifts the bead.
    if (n != (to ? 5 : 4)) {
        incorrect_usage("mbead");
        return 1;
    }
    // All three numbers are read before the undo point, so a bad one leaves the bead where it is.
    double v[3];
    for (int k = 0; k < 3; ++k)
        if (!arg_real(args, k + (to ? 2 : 1), &v[k]))
            return 1;
    save_undo_point();
    if (to)
        move_bead_to(b, {v[0], v[1], v[2]});
    else
        move_bead_to(b, {p.x + v[0], p.y + v[1], p.z + v[2]});
    return 1;
}

// Set by `addbead newcomp` and cleared by the next bead added, which then starts a component of
// its own.
static bool addbead_new_component = false;

void add_bead(Vector p)
{
    // Passes 0 where the line and Lissajous constructions pass `new`: adding a bead does not empty
    // the link.
    if (!check_room_for_construction(1, 1, 0))
        return;
    // The bead goes after the last one and joins the last component, so each component's beads
    // stay one unbroken index range.
    int b = bead_count;
    bead_positions[b] = p;
    // The slot may hold values of a bead that was there before, so velocity, force and mass factor
    // are set afresh.
    bead_velocities[b] = {0, 0, 0};
    bead_forces[b] = {0, 0, 0};
    bead_mass_factors[b] = 1.0;
    if (addbead_new_component || component_count == 0) {
        addbead_new_component = false;
        append_component(1, 1);
        return;
    }
    // The component's last index and the bead count must both include the new bead before the
    // links and the counts are rebuilt from them.
    component_table[component_count - 1].last = b;
    bead_count++;
    relink_component(component_count - 1);
    refresh_link_counts();
    sv::locdirty = sv::dirty = 1;
}

int addbead_action(CommandArgs &args)
{
    int n = args.nargs;
    if (n < 3) {
        if (n >= 1 && match_prefix(args.words[1], "newcomp"))
            addbead_new_component = true;
        else
            complain("!Unknown option, try: newcomp | x y z");
        return 1;
    }
    if (n > 3) {
        complain("!Expecting three numeric arguments");
        return 1;
    }
    double v[3];
    for (int k = 0; k < 3; ++k)
        if (!arg_real(args, k, &v[k]))
            return 1;
    add_bead({v[0], v[1], v[2]});
    return 1;
}

// Flexing needs a neighbour on both sides, which the two ends of an open component lack. Returns 0
// for a number out of range, so it can be asked about any value.
int bead_can_flex(int b)
{
    if (b < 0 || b >= bead_count)
        return 0;
    const Component &k = component_table[component_of_bead(b)];
    return k.closed || (b != k.first && b != k.last);
}

// Reflects the bead through the midpoint of its two neighbours: between (0, 0, 0) and (2, 0, 0), a
// bead at (1, 1, 0) goes to (1, -1, 0). The two edge lengths change places, and a second flex
// brings the bead back. Call it only where bead_can_flex holds.
void flex_bead(int b)
{
    Vector &p = bead_positions[b];
    const Vector &a = bead_positions[bead_prev[b]], &c = bead_positions[bead_next[b]];
    p = {a.x + c.x - p.x, a.y + c.y - p.y, a.z + c.z - p.z};
    sv::locdirty = sv::dirty = 1;
}

int flex_action(CommandArgs &args)
{
    if (args.nargs < 1) {
        complain("!Needs an argument (bead number or command).");
        return 1;
    }
    if (!is_number_kind(args.kinds[0])) {
        complain_s("!`%s' is not a number", args.words[1]);
        return 1;
    }
    int b = args.ints[0];
    if (b < 0 || b >= bead_count) {
        complain("!Bad bead number.");
        return 1;
    }
    if (!bead_can_flex(b)) {
        complain("!That bead cannot be flexed.");
        return 1;
    }
    flex_bead(b);
    return 1;
}

// ---------------------------------------------------------------------------
// Alternating diagram, circle embedding, the diagram constructor
// ---------------------------------------------------------------------------

// While alternate runs: the per-bead marks, kept in the scratch array's x.
static void mark_crossing_pair(int i, int, int j, int)
{
    Vector point;
    double ta, tb;
    // An edge is named by its first bead, so a crossing marks beads i and j; an edge with several
    // crossings still has a single mark.
    if (seg_intersect_xy(&bead_positions[i], &bead_positions[bead_next[i]], &bead_positions[j],
                         &bead_positions[bead_next[j]], &point, &ta, &tb)) {
        bead_scratch[i].x = 1;
        bead_scratch[j].x = 1;
    }
}

void make_alternating(const char *sequence)
{
    save_undo_point();
    // Marks from an earlier use of the scratch array must be gone before the pairs are visited,
    // because mark_crossing_pair only sets them.
    for (int b = 0; b < bead_count; b++) {
        bead_positions[b].z = 0;
        bead_scratch[b].x = 0;
    }
    for_each_edge_pair(mark_crossing_pair);
    int length = static_cast<int>(strlen(sequence));
    print_message_d("Sequence length is %d.\n", length);
    int m = 0;
    double level = 1;
    for (int c = 0; c < component_count; c++) {
        const Component &k = component_table[c];
        // The last bead of an open component starts no edge.
        int last = k.closed ? k.last : k.last - 1;
        for (int b = k.first; b <= last; b++) {
            if (bead_scratch[b].x == 0)
                continue;
            // Letters set the first levels, 'o' for 1 and anything else for -1; after them the
            // levels alternate, starting opposite to the last letter. With "ou" and five marked
            // edges the levels are 1, -1, 1, -1, 1. An empty sequence starts at 1. The count m
            // runs on from one component to the next.
            if (m < length) {
                level = sequence[m] == 'o' ? 1 : -1;
            } else if (m == length && length > 0) {
                level = sequence[length - 1] == 'o' ? -1 : 1;
            } else if (m > 0) {
                level = -level;
            }
            m++;
            // Both ends are raised or lowered, so that the whole edge, and not just one bead,
            // leaves the plane.
            bead_positions[b].z = level;
            bead_positions[bead_next[b]].z = level;
        }
    }
    sv::dirty = 1;
}

int alternate_action(CommandArgs &args)
{
    if (component_count < 1) {
        complain("!Nothing to make alternating!");
        return 1;
    }
    make_alternating(args.nargs >= 1 ? args.words[1] : "");
    return 1;
}

void embed_on_circle(double radius)
{
    for (int i = 0; i < bead_count; i++) {
        // All components share the one circle in index order: with 4 beads and radius 10, bead 1
        // goes to (0, 10, 0).
        double t = 2 * M_PI * i / bead_count;
        bead_positions[i] = {radius * std::cos(t), radius * std::sin(t), 0};
    }
    sv::locdirty = sv::dirty = 1;
}

DiagramSettings diagram_settings = {2, 1, 0, 0};

void run_diagram_constructor(const std::vector<std::string> &words)
{
    // Packs three choices into one number: 1 for relax, 2 for align, 4 during the first five runs.
    // With relax on and align off, the first run sends 1 + 0 + 4 = 5 and the sixth sends 1.
    int flags = (diagram_settings.relax ? 1 : 0) + (diagram_settings.align ? 2 : 0) +
                (diagram_settings.run_counter < 5 ? 4 : 0);
    diagram_settings.run_counter++;
    std::string line = "construct diagram " + std::to_string(DIAGRAM_HANDSHAKE_BASE + DIAGRAM_VERSION) + " " +
                       std::to_string(flags) + " " + std::to_string(diagram_settings.refine_level);
    for (const std::string &w : words)
        line += " " + w;
    if (sv::Debug)
        print_message((line + "\n").c_str());
    // The swap returns the mode it replaces, which is put back once the command has run, so the
    // user's setting survives.
    int was = edit_upcalls.swap_dt_code_mode ? edit_upcalls.swap_dt_code_mode(1) : 0;
    execute_command_text(line.c_str());
    if (edit_upcalls.swap_dt_code_mode)
        edit_upcalls.swap_dt_code_mode(was);
}

int diagram_action(CommandArgs &args)
{
    int n = args.nargs;
    const char *word1 = n >= 1 ? args.words[1] : "";
    if (n >= 1 && match_prefix(word1, "refine")) {
        // Only the form with a value changes the level; a refused value or none at all just
        // reports the level in force.
        if (n == 2) {
            if (args.ints[1] < 2)
                complain("!Absurd value for refinement, ignoring request...");
            else
                diagram_settings.refine_level = args.ints[1];
        }
        print_message_d("refine level set to %d\n", diagram_settings.refine_level);
        return 1;
    }
    if (n >= 1 && (match_prefix(word1, "relax") || match_prefix(word1, "align"))) {
        bool relax = match_prefix(word1, "relax");
        uint8_t &flag = relax ? diagram_settings.relax : diagram_settings.align;
        if (n == 2)
            flag = args.ints[1] != 0;
        print_message(relax ? (flag ? "relaxing on\n" : "relaxing off\n") : (flag ? "aligning on\n" : "aligning off\n"));
        return 1;
    }
    // A lone "." needs a link of exactly one closed component, so this is settled before the
    // constructor is started.
    if (n == 1 && strcmp(word1, ".") == 0) {
        if (component_count != 1) {
            complain("!Must be a proper knot");
            return 1;
        }
        if (!component_table[0].closed) {
            complain("!Open strings are forbidden in this context!");
            return 1;
        }
    }
    std::vector<std::string> words;
    for (int i = 1; i <= n; i++)
        words.push_back(args.words[i]);
    run_diagram_constructor(words);
    return 1;
}
