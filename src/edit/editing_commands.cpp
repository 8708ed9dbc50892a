// Editing commands (conventions in editing_commands.h).
#include "edit/editing_commands.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "edit/upcalls.h"
#include "model/link.h"
#include "model/load.h"
#include "model/primitives.h"
#include "model/snapshot.h"
#include "model/upcalls.h"

// Exchanges the position array with another per-bead array; the drag
// target past the capacity stays with the positions.
static void exchange_positions(Vector **other)
{
    // Only the pointers trade places. A pointer to either array saved before the call therefore
    // names the other role afterwards.
    Vector *old = bead_positions;
    bead_positions = *other;
    *other = old;
    // These entries lie beyond the bead data, so they are copied back to whichever array now holds
    // the positions. At this point `old` still names the array that was just given up.
    std::copy(old + bead_capacity, old + bead_capacity + BEAD_ARRAY_SLACK, bead_positions + bead_capacity);
}

// Both ends of the range are inclusive, so first 4 and last 9 give 6 beads.
static int component_size(int c)
{
    return component_table[c].last - component_table[c].first + 1;
}

// The number of edges of the link; every cut removes at least one, which
// bounds the cutting loops even when a cut is refused.
static int edge_total()
{
    int n = 0;
    // A closed component of n beads has n edges, because its last bead connects back to its first;
    // an open one has n - 1. A closed component of 5 beads and an open one of 3 give 5 + 2 = 7.
    for (int c = 0; c < component_count; ++c)
        n += component_size(c) - (component_table[c].closed ? 0 : 1);
    return n;
}

// ---------------------------------------------------------------------------
// reap
// ---------------------------------------------------------------------------

void reap_small_components(int fewer_than)
{
    // A deletion may renumber the components, so the scan starts afresh from the new last one
    // instead of going on with an old index. With sizes 5, 2, 3 and a limit of 4, the 3 goes
    // first, then the 2, and a last pass finds nothing and ends the loop.
    bool found = true;
    while (found) {
        found = false;
        for (int c = component_count - 1; c >= 0; --c)
            if (component_size(c) < fewer_than) {
                delete_component(c);
                found = true;
                break;
            }
    }
}

// The first argument is words[1] as text but ints[0] as a number, because the words sit one place
// later than the value arrays. The other handlers here index the same way.
int reap_action(CommandArgs &args)
{
    const char *w = args.words[1];
    if (match_prefix(w, "open"))
        delete_open_components();
    else if (match_prefix(w, "dupbeads")) {
        sv::dirty = 1;
        complain("not implemented");
    } else {
        // Without an argument the limit is 4, so components of 3 beads or fewer go.
        int n = args.nargs >= 1 ? args.ints[0] : 4;
        if (n < 1)
            complain_d("!illegal value of %d for parameter", n);
        else
            reap_small_components(n);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// cut
// ---------------------------------------------------------------------------

void cut_longer_edges(double length)
{
    // The longest edge is looked up again after every cut, since a cut changes the edges and may
    // renumber the beads.
    for (;;) {
        int b = find_longest_edge();
        // The negated comparison also ends the loop when either value is NaN. An edge exactly as
        // long as the limit stays.
        if (b < 0 || !(longest_edge_length > length))
            return;
        int edges = edge_total();
        cut_at_bead(b, 1);
        if (edge_total() >= edges)
            return;
    }
}

// The first edge, from bead 0 on, whose beads lie strictly on opposite
// sides of the sphere; -1 when none does.
static int edge_through_sphere(double r2)
{
    for (int c = 0; c < component_count; ++c) {
        const Component &k = component_table[c];
        // An open component of a single bead has no edge to test.
        if (!k.closed && k.first == k.last)
            continue;
        int end = component_end_bead(c);
        for (int b = k.first; b <= end; ++b) {
            double d0 = length2_vector(&bead_positions[b]), d1 = length2_vector(&bead_positions[bead_next[b]]);
            // Both comparisons are strict, so a bead exactly on the sphere counts as neither
            // inside nor outside. With r2 = 4, squared distances 1 and 9 make a hit, while 4 and 9
            // do not.
            if ((d0 < r2 && d1 > r2) || (d0 > r2 && d1 < r2))
                return b;
        }
    }
    return -1;
}

void cut_at_sphere(double radius)
{
    // Only the square is used, so -2 acts like 2. A radius of 0 cuts nothing, as no squared length
    // is below 0.
    double r2 = radius * radius;
    while (bead_count > 0) {
        int b = edge_through_sphere(r2);
        if (b < 0)
            return;
        int edges = edge_total();
        cut_at_bead(b, 1);
        if (edge_total() >= edges)
            return;
    }
}

int cut_action(CommandArgs &args)
{
    const char *w = args.words[1];
    if (args.nargs == 2) {
        if (!args_real_from(args, 1))
            return 1;
        if (match_prefix(w, "longer"))
            cut_longer_edges(args.reals[1]);
        else if (match_prefix(w, "sphere"))
            cut_at_sphere(args.reals[1]);
        else
            complain("!unknown option");
    } else if (args.nargs == 1) {
        // The kind is tested before the word, so a plain integer is taken as a bead number and is
        // not compared with the option name.
        if (args.kinds[0] == KIND_INTEGER)
            cut_at_bead(args.ints[0], 1);
        else if (match_prefix(w, "random"))
            cut_at_bead(rand_integer(0, bead_count), 1);
        else
            complain("!unknown option");
    } else
        complain("!unknown option");
    return 1;
}

// ---------------------------------------------------------------------------
// join
// ---------------------------------------------------------------------------

// One mark per bead: a candidate end.  Rebuilt by every call of
// join_by_words.
static std::vector<char> join_marks;

// Collects the ends of the open components and marks each one that has another end nearer than
// jthresh. The two ends of one component count as a pair too, which is how a join can close it.
// The work grows with the square of the number of ends.
static void mark_join_candidates()
{
    join_marks.assign((size_t)bead_count, 0);
    std::vector<int> ends;
    for (int c = 0; c < component_count; ++c)
        if (!component_table[c].closed) {
            ends.push_back(component_table[c].first);
            if (component_table[c].last != component_table[c].first)
                ends.push_back(component_table[c].last);
        }
    // One near partner is enough to mark an end. With ends at x = 0, 1 and 5 and a threshold of 2,
    // the first two are marked and the third is not.
    for (int e : ends)
        for (int o : ends)
            if (o != e && distance_vector(&bead_positions[e], &bead_positions[o]) < sv::jthresh) {
                join_marks[(size_t)e] = 1;
                break;
            }
}

// The bound is the size of the marks, not bead_count, because the marks stay as the last
// join_by_words call left them while the link may have changed since.
static bool is_candidate(int b)
{
    return b >= 0 && b < (int)join_marks.size() && join_marks[(size_t)b];
}

// Goes by component order, the first bead of each before its last. Closed components need no test
// here, since only ends of open ones get marked. The answer is meaningful only while the marks
// match the present link.
int first_join_candidate()
{
    for (int c = 0; c < component_count; ++c)
        for (int b : {component_table[c].first, component_table[c].last})
            if (is_candidate(b))
                return b;
    return -1;
}

// Runs the search of first_join_candidate backwards, both over the components and over the two
// ends within each.
int last_join_candidate()
{
    for (int c = component_count - 1; c >= 0; --c)
        for (int b : {component_table[c].last, component_table[c].first})
            if (is_candidate(b))
                return b;
    return -1;
}

// Compares squared distances, which order the same way as distances. On a tie the earlier
// candidate in component order stays. The given bead need not be marked itself, and it is skipped
// so that it cannot be its own nearest end.
int closest_join_candidate(int bead)
{
    if (bead < 0 || bead >= bead_count)
        return -1;
    int best = -1;
    double best_d2 = 0;
    for (int c = 0; c < component_count; ++c)
        for (int b : {component_table[c].first, component_table[c].last}) {
            if (b == bead || !is_candidate(b))
                continue;
            double d2 = distance2_vector(&bead_positions[b], &bead_positions[bead]);
            if (best < 0 || d2 < best_d2)
                best = b, best_d2 = d2;
        }
    return best;
}

static void recolour_after_join()
{
    if (sv::auto_colour)
        spread_component_hues();
    else
        model_upcalls.auto_colour_components(0);
}

static int open_component_total()
{
    int n = 0;
    for (int c = 0; c < component_count; ++c)
        n += !component_table[c].closed;
    return n;
}

// Resolves one word per call, then recurses with that word blanked and its bead number filled in,
// until the last branch joins two bead references. For `closest` with `first`, the second word is
// resolved first and gives bead2, and the next level finds the candidate nearest to bead2.
void join_by_words(const char *word1, const char *word2, int bead1, int bead2)
{
    mark_join_candidates();
    save_undo_point();
    if (sv::verbose >= 5) {
        snprintf(message_buffer, sizeof message_buffer, ">%s<  >%s<   %d  %d\n", word1, word2, bead1, bead2);
        print_message(message_buffer);
        printf(">%s<  >%s<   %d  %d\n", word1, word2, bead1, bead2);
    }
    static const char *const repeat_words[][3] = {{"all", "first", "closest"},
                                                  {"lcall", "last", "closest"},
                                                  {"clall", "closest", "last"},
                                                  {"fcall", "first", "closest"},
                                                  {"cfall", "closest", "first"}};
    int b;
    // The order of these tests matters. `closest` is measured from the other bead, so `first` and
    // `last` in either position must be turned into bead numbers before it is tried.
    if (match_prefix(word1, "first")) {
        if ((b = first_join_candidate()) < 0)
            return;
        join_by_words("", word2, b, bead2);
    } else if (match_prefix(word2, "first")) {
        if ((b = first_join_candidate()) < 0)
            return;
        join_by_words(word1, "", bead1, b);
    } else if (match_prefix(word1, "last")) {
        if ((b = last_join_candidate()) < 0)
            return;
        join_by_words("", word2, b, bead2);
    } else if (match_prefix(word2, "last")) {
        if ((b = last_join_candidate()) < 0)
            return;
        join_by_words(word1, "", bead1, b);
    } else if (match_prefix(word1, "closest")) {
        if ((b = closest_join_candidate(bead2)) < 0)
            return;
        join_by_words("", word2, b, bead2);
    } else if (match_prefix(word2, "closest")) {
        if ((b = closest_join_candidate(bead1)) < 0)
            return;
        join_by_words(word1, "", bead1, b);
    } else {
        const char *const *repeat = nullptr;
        for (const auto &r : repeat_words)
            if (match_prefix(word1, r[0]))
                repeat = r;
        if (repeat) {
            // Each join closes a component or merges two open ones, so the
            // count of open components falls every round.
            while (component_count > 0 && first_join_candidate() >= 0) {
                int open_before = open_component_total();
                // The zeros are placeholders, because the words of the row name both ends. Each
                // round picks its pair anew from the current link.
                join_by_words(repeat[1], repeat[2], 0, 0);
                // The join has changed the ends, so the marks are rebuilt before the loop
                // condition asks for a candidate again.
                mark_join_candidates();
                // A round that joined nothing would find the same candidates without end, so an
                // open count that has not fallen stops the loop.
                if (open_component_total() >= open_before)
                    break;
            }
        } else {
            // The numbers are starting values that parse_bead_reference may replace from the
            // words. If either word fails to parse, nothing is joined.
            int a = bead1, z = bead2;
            if (!parse_bead_reference(&a, word1) || !parse_bead_reference(&z, word2))
                return;
            join_end_beads(a, z);
        }
    }
    recolour_after_join();
}

int join_action(CommandArgs &args)
{
    // Copies keep the words unchanged through the whole recursion, whatever happens to args
    // meanwhile.
    std::string w1 = args.words[1], w2 = args.words[2];
    join_by_words(w1.c_str(), w2.c_str(), args.ints[0], args.ints[1]);
    return 1;
}

// ---------------------------------------------------------------------------
// swap
// ---------------------------------------------------------------------------

static int swap_component_word(const char *word, int value)
{
    // Components count from 0, so `last` among 3 components is 2. Any other word leaves the number
    // that was parsed from the same argument.
    if (match_prefix(word, "last"))
        return component_count - 1;
    if (match_prefix(word, "random"))
        return rand_integer(0, component_count);
    return value;
}

int swap_action(CommandArgs &args)
{
    if (component_count < 2)
        return 1;
    int a = swap_component_word(args.words[1], args.ints[0]);
    int b = swap_component_word(args.words[2], args.ints[1]);
    // The argument count decides which picks hold: none leaves both to chance, one fixes the
    // first, two or more fix both.
    SwapPick pick = args.nargs == 0 ? SWAP_BOTH_AT_RANDOM : (args.nargs == 1 ? SWAP_SECOND_AT_RANDOM : SWAP_GIVEN);
    swap_components(a, b, pick);
    return 1;
}

// ---------------------------------------------------------------------------
// shift
// ---------------------------------------------------------------------------

// Each closed component (or component c alone) by its own share of its
// size; a share that rounds to 0 leaves it alone.
static void shift_by_fraction(int c, bool one, double fraction)
{
    for (int k = 0; k < component_count; ++k) {
        // With `one` set, component c is taken whether or not it is closed; otherwise open
        // components are passed over.
        if (one ? k != c : !component_table[k].closed)
            continue;
        // The amount is worked out per component: a fraction of 0.25 shifts a component of 12
        // beads by 3 and one of 20 by 5.
        int amount = round_to_int(component_size(k) * fraction);
        if (amount != 0)
            renumber_component(k, amount);
    }
    sv::dirty = 1;
}

int shift_action(CommandArgs &args)
{
    const char *w = args.words[1];
    int n = args.nargs, c = args.ints[1];
    if (n >= 2 && !is_number_kind(args.kinds[1])) {
        complain_s("!`%s' is not a number", args.words[2]);
        return 1;
    }
    if (match_prefix(w, "random")) {
        // Each closed component draws its own amount, bounded by its own size.
        for (int k = 0; k < component_count; ++k)
            if (component_table[k].closed)
                renumber_component(k, rand_integer(0, component_size(k)));
        sv::dirty = 1;
        return 1;
    }
    if (n == 2 && (c < 0 || c >= component_count)) {
        if (sv::verbose)
            complain("!no component with that number");
        return 1;
    }
    int axis = 0;
    bool least = true;
    // The result has three meanings: negative ends the command, positive says the word named an
    // extreme and that axis and least are set, and 0 leaves the word to be read as an amount.
    int extreme = read_shift_extreme(w, &axis, &least);
    if (extreme < 0)
        return 1;
    if (extreme > 0) {
        if (n >= 2)
            shift_extreme_bead_first(c, axis, least);
        else
            shift_closed_components_by_extreme(axis, least);
        return 1;
    }
    if (n >= 1 && !is_number_kind(args.kinds[0])) {
        complain_s("!unknown option `%s'", w);
        return 1;
    }
    // The kind of number selects the meaning: a real is a fraction of the component's size, an
    // integer a count of beads. So 0.5 shifts by half a component and 5 by five beads.
    if (args.kinds[0] == KIND_REAL) {
        shift_by_fraction(c, n >= 2, args.reals[0]);
        return 1;
    }
    if (args.ints[0] == 0)
        return 1;
    if (n >= 2)
        shift_component_beads(c, args.ints[0]);
    else
        shift_closed_components(args.ints[0]);
    return 1;
}

// ---------------------------------------------------------------------------
// nbeads
// ---------------------------------------------------------------------------

int resample_beads(const char *word, int target)
{
    // The code below rewrites component record 0 alone, which is right only for a link of one
    // component.
    if (component_count != 1) {
        complain("!command only works for proper knots");
        return 0;
    }
    save_undo_point();
    // A signed word overrides the target argument. With 100 beads, `-10` asks for 90 and a lone
    // `+` for 101.
    if (word && (word[0] == '-' || word[0] == '+')) {
        long long amount = word[1] ? strtoll(word + 1, nullptr, 10) : 1;
        // strtoll saturates on huge input, and this clamp then keeps the sum in the next line from
        // overflowing. The second clamp brings the sum back into int, so that an absurd request
        // reaches the range check below and is refused there.
        amount = std::clamp(amount, (long long)-INT_MAX, (long long)INT_MAX);
        long long t = (long long)bead_count + (word[0] == '-' ? -amount : amount);
        target = (int)std::clamp(t, (long long)INT_MIN, (long long)INT_MAX);
    }
    if (target == bead_count) {
        if (sv::verbose)
            complain("!knot already has that many beads");
        return 0;
    }
    // The upper bound protects the loop below, which writes `target` entries into the velocity
    // array.
    if (target < 2 || target > bead_capacity) {
        complain_d("!bad value (%d) for new number of beads", target);
        return 0;
    }
    int n = bead_count;
    for (int i = 0; i < target; ++i) {
        // New bead i falls at old index n * i / target: the whole part picks the edge, the
        // fraction the place along it. Going from 4 beads to 8, i = 3 gives 1.5, halfway between
        // beads 1 and 2, and i = 7 gives 3.5, halfway between beads 3 and 0 because k wraps round.
        double t = (double)n * i / target;
        int j = (int)t, k = (j + 1) % n;
        double u = t - j;
        // The results go to the velocity array because the old positions are still needed for
        // later beads. The pointer exchange after the loop then makes them the positions.
        lerp_vector(&bead_velocities[i], &bead_positions[j], &bead_positions[k], u);
    }
    exchange_positions(&bead_velocities);
    // The bead count and the component record are set before the relink, so that the links are
    // built for the new numbering.
    bead_count = target;
    component_table[0].first = 0;
    component_table[0].last = target - 1;
    relink_all_components();
    new_command();
    // The loop spaced beads along the edge from the last bead to the first as well, so the knot is
    // closed to match.
    set_components_closed(0, component_count - 1, 1);
    return 1;
}

int nbeads_action(CommandArgs &args)
{
    char word[WORD_SLOT];
    snprintf(word, sizeof word, "%s", args.words[1]);
    int target = args.ints[0];
    // A factor of 1.5 on 100 beads gives a target of 150. The word has no sign in front, so
    // resample_beads uses that target as it is.
    if (match_prefix(word, "mult"))
        target = round_to_int(bead_count * args.reals[1]);
    else if (strchr(word, ':')) {
        int a, b, c, d;
        char rest;
        // The extra %c catches trailing text: `7:3:1:5` converts 4 items, while `7:3:1:5x`
        // converts 5 and is refused.
        if (sscanf(word, "%d:%d:%d:%d%c", &a, &b, &c, &d, &rest) != 4) {
            complain("!bad usage of command");
            return 1;
        }
        // This also keeps the remainder below from dividing by zero.
        if (b < 1) {
            complain_d("!bad value (%d) for B!", b);
            return 1;
        }
        snprintf(message_buffer, sizeof message_buffer, "%d %d %d %d\n", a, b, c, d);
        print_message(message_buffer);
        // The bead count changes only when the remainder matches: `7:3:1:5` adds 5 beads because 7
        // % 3 is 1, while `8:3:1:5` leaves the link alone.
        if (a % b != c)
            return 1;
        target = bead_count + d;
        snprintf(word, sizeof word, "%d", target);
    }
    resample_beads(word, target);
    return 1;
}

// ---------------------------------------------------------------------------
// deform
// ---------------------------------------------------------------------------

int deform_stored_beads = 0;
// When nonzero, deform_fix_twist acts after each blend. The `twfix` option sets it.
int deform_twist_fixing = 0;
// The force array that holds the stored configuration: a growth of the
// storage (or any other change of the array) loses it.
static Vector *deform_store_array = nullptr;

static void exchange_arrays(Vector **a, Vector **b)
{
    Vector *t = *a;
    *a = *b;
    *b = t;
}

// Hands the shown positions to the force array by pointer and leaves an empty link, ready for a
// second configuration. The array pointer and bead count are recorded so that deform_prepare can
// tell whether the store still holds.
void deform_store()
{
    save_undo_point();
    exchange_positions(&bead_forces);
    deform_store_array = bead_forces;
    deform_stored_beads = bead_count;
    // Cleared so that starting a new link does not zero the force array, which now holds the
    // store.
    sv::zvareset = 0;
    component_count = 0;
    bead_count = 0;
    refresh_link_counts();
    sv::locdirty = sv::dirty = 1;
}

// Puts the stored configuration back as the link (a load for `to` or `by`
// failed): the component records were not touched by the failed load.
static void deform_unstore(int components)
{
    // Repeating the exchange of deform_store undoes it and brings the positions back. The store is
    // then marked empty, so that a later blend is refused instead of reading an array with no
    // configuration in it.
    exchange_positions(&bead_forces);
    bead_count = deform_stored_beads;
    component_count = components;
    deform_stored_beads = 0;
    deform_store_array = nullptr;
    relink_all_components();
    sv::locdirty = sv::dirty = 1;
}

// Brings the current knot to the stored bead count and puts the current
// configuration in the velocity array (and, reversed, swaps it with the
// stored one).  False after a complaint, with nothing changed.
static bool deform_prepare(bool reversed)
{
    // The count alone would still look valid after the force array was replaced; the pointer
    // comparison catches that case.
    if (deform_stored_beads < 1 || bead_forces != deform_store_array) {
        complain("!no configuration stored (deform store saves one)");
        return false;
    }
    if (bead_count != deform_stored_beads) {
        if (component_count != 1) {
            complain("!command only works for proper knots");
            return false;
        }
        // The resampling starts a new link; zeroing the forces then would
        // lose the store.
        int32_t zvareset = sv::zvareset;
        sv::zvareset = 0;
        int resampled = resample_beads(nullptr, deform_stored_beads);
        sv::zvareset = zvareset;
        if (!resampled)
            return false;
    }
    // From here on bead_positions is only the output of a blend, with both inputs in the other two
    // arrays. The caller must blend at least once before the link is shown.
    exchange_positions(&bead_velocities);
    if (reversed)
        exchange_arrays(&bead_velocities, &bead_forces);
    return true;
}

static void deform_fix_twist(double p)
{
    if (!deform_twist_fixing)
        return;
    sv::atw = 1;
    sv::twist = 0;
    model_upcalls.twfix_command(0, 0.0);
    snprintf(message_buffer, sizeof message_buffer, "p = %.3f,  twist = %f\n", p, sv::twist);
    print_message(message_buffer);
}

// t = 0 gives the configuration in the velocity array and t = 1 the one in the force array.
static void blend_configurations(double t)
{
    for (int i = 0; i < bead_count; ++i)
        lerp_vector(&bead_positions[i], &bead_velocities[i], &bead_forces[i], t);
}

void deform_interpolate(double p)
{
    if (!deform_prepare(false))
        return;
    // p weighs the current configuration, while the blend counts away from it. p = 0.25 becomes t
    // = 0.75, three quarters of the way to the stored one.
    blend_configurations(1.0 - p);
    deform_fix_twist(1.0 - p);
    sv::locdirty = sv::dirty = 1;
}

void deform_animate(int steps, bool reversed)
{
    // No frame at all would leave the velocity array's contents as the
    // link: a negative count is refused before anything moves.
    if (steps < 0) {
        complain_d("!bad value (%d) for number of steps", steps);
        return;
    }
    if (!deform_prepare(reversed))
        return;
    if (steps == 0)
        steps = 1;
    // Both ends are drawn, so 4 steps give 5 frames, at t = 0, 0.25, 0.5, 0.75 and 1.
    for (int i = 0; i <= steps; ++i) {
        double t = (double)i / steps;
        blend_configurations(t);
        deform_fix_twist(t);
        sv::locdirty = sv::dirty = 1;
        edit_upcalls.display_view_window();
    }
    // The link now equals the force configuration, so this exchange makes the starting one the
    // store. After a forward run that is the former link; after a reversed run it is the old store
    // again. The recorded pointer has to follow, or the next deform_prepare would refuse.
    exchange_arrays(&bead_velocities, &bead_forces);
    deform_store_array = bead_forces;
    sv::locdirty = sv::dirty = 1;
}

// Stores the link, loads the file as the second configuration; false
// (with the link put back) when the file gives no link.
static bool deform_store_and_load(const char *file)
{
    // Taken before deform_store sets the count to zero, since deform_unstore needs it.
    int components = component_count;
    deform_store();
    if (load_knot_file(file, LOAD_REPLACE) && component_count > 0)
        return true;
    // The old link is put back only when the load left nothing. If components did arrive, they
    // stay and the old link remains in the store.
    if (component_count == 0)
        deform_unstore(components);
    return false;
}

int deform_action(CommandArgs &args)
{
    std::string w1 = args.words[1], w2 = args.words[2];
    int i2 = args.ints[1], n3 = args.ints[2], n = args.nargs;
    double p = args.reals[2];
    if (sv::sformat) {
        print_message("Changing sformat to 0.\n");
        sv::sformat = 0;
    }
    if (match_prefix(w1.c_str(), "twfix")) {
        deform_twist_fixing = i2;
        print_message("Twist fixing while deforming set to ");
        print_message(deform_twist_fixing ? "on.\n" : "off.\n");
        return 1;
    }
    if (sv::Debug) {
        snprintf(message_buffer, sizeof message_buffer, "deform %s %s %d %d %d\nncomp = %d, nbead = %d\n", w1.c_str(),
                 w2.c_str(), i2, n3, n, component_count, bead_count);
        print_message(message_buffer);
    }
    // The step count of go and rgo from the step word and the word count.
    auto steps = [](int value, int words) { return words >= 2 || value >= 2 ? value : 10; };
    const char *word = w1.c_str();
    if (match_prefix(word, "store"))
        deform_store();
    else if (match_prefix(word, "to")) {
        // The loaded file is the goal, so the animation runs reversed, from the stored old link to
        // the new one. The file name is not counted as a step word, hence n - 1: `to f 5` has n =
        // 3 and runs 5 steps.
        save_undo_point();
        if (deform_store_and_load(w2.c_str()))
            deform_animate(steps(n3, n - 1), true);
    } else if (match_prefix(word, "by")) {
        if (deform_store_and_load(w2.c_str()))
            deform_interpolate(p);
    } else if (match_prefix(word, "interp"))
        deform_interpolate(p);
    else if (match_prefix(word, "go"))
        deform_animate(steps(i2, n), false);
    else if (match_prefix(word, "rgo"))
        deform_animate(steps(i2, n), true);
    else
        complain_s("!unknown option `%s'", word);
    return 1;
}

// ---------------------------------------------------------------------------
// tsp
// ---------------------------------------------------------------------------

void reorder_beads_by_tour()
{
    // The old order moves to the scratch array and the position array is refilled from it, so no
    // bead is overwritten before it has been read.
    exchange_positions(&bead_scratch);
    const Vector *old = bead_scratch;
    std::vector<char> used((size_t)bead_count, 0);
    bead_positions[0] = old[0];
    used[0] = 1;
    for (int k = 1; k < bead_count; ++k) {
        int best = -1;
        double best_d2 = 0;
        // Bead 0 is already placed, so the search starts at 1. At step k just k beads are used, so
        // one is always left and best is a valid index after the loop. Ties go to the lowest
        // index. Beads at x = 0, 5, 1, 4 come out as 0, 1, 4, 5.
        for (int i = 1; i < bead_count; ++i) {
            if (used[(size_t)i])
                continue;
            double d2 = distance2_vector(&old[i], &bead_positions[k - 1]);
            if (best < 0 || d2 < best_d2)
                best = i, best_d2 = d2;
        }
        used[(size_t)best] = 1;
        bead_positions[k] = old[best];
    }
    sv::locdirty = sv::dirty = 1;
}

int tsp_action(CommandArgs &)
{
    if (bead_count < 3) {
        complain("!need more beads");
        return 1;
    }
    reorder_beads_by_tour();
    return 1;
}
