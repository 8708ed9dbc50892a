// Component and bead editing primitives (conventions in primitives.h).
#include "model/primitives.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "model/link.h"
#include "model/load.h"
#include "common/random.h"
#include "model/snapshot.h"
#include "model/upcalls.h"

// ---------------------------------------------------------------------------
// Appending and making room
// ---------------------------------------------------------------------------

int begin_construction(int new_beads, int new_components)
{
    // Room is checked before anything changes, so a refused construction leaves the link and the
    // undo history as they were. With sv::new_ set the present beads and components count as
    // nothing, since they are about to go.
    if (!check_room_for_construction(new_beads, new_components, sv::new_))
        return 0;
    save_undo_point();
    // The undo point comes first, because after the deletion there would be no old link left to
    // save.
    if (sv::new_)
        delete_all_components();
    return 1;
}

// Claims the n bead slots after the present last bead as one component. With 10 beads and n = 5 it
// covers beads 10 to 14 and bead_count becomes 15. It writes no coordinates and does not test the
// capacity, so room must have been secured beforehand, as begin_construction does.
void append_component(int n, int closed)
{
    if (n < 1)
        return;
    int c = component_count++;
    Component &k = component_table[c];
    k.first = bead_count;
    k.last = bead_count + n - 1;
    bead_count += n;
    k.closed = closed;
    // The table slot may still hold the record of an earlier component, so the old name is
    // cleared.
    k.name[0] = '\0';
    relink_component(c);
    sv::locdirty = sv::dirty = 1;
    if (sv::auto_colour)
        spread_component_hues();
    new_command();
    // Every construction ends here: a tool's own picture of the view gives
    // way to the link.
    model_upcalls.link_replaced();
}

// The allocators start the arrays afresh; these put the link back.
bool grow_beads_keeping_link(int capacity)
{
    // Both counts are kept as well as the arrays, because allocate_beads starts from an empty
    // link.
    int nb = bead_count, nc = component_count;
    std::vector<Vector> positions(bead_positions, bead_positions + nb);
    std::vector<Vector> velocities(bead_velocities, bead_velocities + nb);
    std::vector<Vector> forces(bead_forces, bead_forces + nb);
    std::vector<double> masses(bead_mass_factors, bead_mass_factors + nb);
    // Every cluster byte: a load sets those of beads it has not read yet.
    std::vector<int8_t> clusters;
    // The smaller of the two capacities bounds the copy, so it neither reads past the old array
    // nor later writes past the new one.
    if (bead_clusters)
        clusters.assign(bead_clusters, bead_clusters + std::min(bead_capacity, capacity));
    allocate_beads(capacity);
    // A capacity still below the request is the sign that the allocation failed.
    if (bead_capacity < capacity)
        return false;
    std::copy(positions.begin(), positions.end(), bead_positions);
    std::copy(velocities.begin(), velocities.end(), bead_velocities);
    std::copy(forces.begin(), forces.end(), bead_forces);
    std::copy(masses.begin(), masses.end(), bead_mass_factors);
    if (bead_clusters && !clusters.empty())
        std::copy(clusters.begin(), clusters.end(), bead_clusters);
    bead_count = nb;
    component_count = nc;
    // The links between beads were not saved; they follow from the component ranges and are
    // rebuilt from them.
    relink_all_components();
    return true;
}

// Asks for the need plus a spare, or one and a half times the present capacity if that is more, so
// that a run of small additions does not reallocate at each step. From a capacity of 1000 the
// second term gives 1500. The sum is done in long long and cut to BEAD_COUNT_LIMIT before it is
// narrowed to int.
int grown_bead_capacity(long long needed)
{
    long long grown = std::max(needed + CONSTRUCTION_BEAD_SPARE, bead_capacity + bead_capacity / 2LL);
    return (int)std::min(grown, BEAD_COUNT_LIMIT);
}

// Grows like the bead capacity, but stops at twice the present capacity less one, the largest
// count check_room_for_construction lets through. From a capacity of 100 the result is at most
// 199.
int grown_component_capacity(long long needed)
{
    long long grown = std::max(needed + CONSTRUCTION_COMPONENT_SPARE, component_capacity + component_capacity / 2LL);
    return (int)std::min(grown, 2LL * component_capacity - 1);
}

bool grow_beads_to_hold(long long beads)
{
    return beads <= bead_capacity || grow_beads_keeping_link(grown_bead_capacity(beads));
}

bool grow_components_keeping_link(int n)
{
    int nc = component_count;
    std::vector<Component> records(component_table, component_table + nc);
    allocate_components(n);
    // Success means at least two entries beyond n, so a table grown for n components also passes
    // the strict comparison in check_room_for_construction.
    if (component_capacity < n + 2)
        return false;
    std::copy(records.begin(), records.end(), component_table);
    component_count = nc;
    return true;
}

// Returns 1 when the additions fit, growing the arrays if needed, and 0 otherwise. Growing refills
// the tables from copies, so callers should take pointers or references into them only after this
// call. Beads are handled first, so the bead arrays may have grown even when the components are
// then refused.
int check_room_for_construction(int new_beads, int new_components, int replacing)
{
    if (new_beads < 0) {
        complain("!too few new beads");
        return 0;
    }
    if (new_components < 0) {
        complain("!too few new components");
        return 0;
    }
    long long beads = (long long)(replacing ? 0 : bead_count) + new_beads;
    if (beads > bead_capacity) {
        // One request may not reach double the capacity. With a capacity of 1000 and 800 beads
        // present, 1199 more make 1999 and the arrays grow, while 1200 more make 2000 and are
        // refused.
        if (beads >= 2LL * bead_capacity) {
            complain_d("!too many beads (%d) to make construction", (int)beads);
            return 0;
        }
        if (!grow_beads_to_hold(beads))
            return 0;
    }
    long long components = (long long)(replacing ? 0 : component_count) + new_components;
    // Unlike the bead test this one is strict: a table with a capacity of 100 takes 99 components
    // before it has to grow.
    if (components < component_capacity)
        return 1;
    if (components >= 2LL * component_capacity) {
        complain_d("!too many components (%d) to make construction", (int)components);
        return 0;
    }
    return grow_components_keeping_link(grown_component_capacity(components)) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Renumbering and reversing
// ---------------------------------------------------------------------------

// The reordered copy becomes the positions; the entries past the capacity
// (the drag target) stay with the positions.
static void exchange_positions_with(Vector **array)
{
    // Only the pointers change places, so a pointer taken from bead_positions earlier now
    // addresses the array handed back to the caller.
    Vector *t = bead_positions;
    bead_positions = *array;
    *array = t;
    // swap_components fills its array only as far as the linked beads, so without this copy the
    // slack entries would hold leftovers of that array's former use.
    std::copy(t + bead_capacity, t + bead_capacity + BEAD_ARRAY_SLACK, bead_positions + bead_capacity);
}

// Turns a closed component by amount places: the bead at relative index j moves to j + amount,
// wrapped round. First, last and the links stay, since the ring keeps its order. An open component
// has no free starting point and keeps its positions.
void renumber_component(int c, int amount)
{
    if (c < 0 || c >= component_count || amount == 0)
        return;
    const Component &k = component_table[c];
    int n = k.last - k.first + 1;
    // The whole array is copied, not just this component, because the scratch array becomes the
    // positions of all beads.
    memcpy(bead_scratch, bead_positions, sizeof(Vector) * (bead_capacity + BEAD_ARRAY_SLACK));
    if (k.closed) {
        // The remainder of a negative number is negative in C++, hence the second step. For n = 5
        // and amount = -2 the shift is 3, and relative bead 2 lands on 0.
        int shift = ((amount % n) + n) % n;
        for (int j = 0; j < n; ++j)
            bead_scratch[k.first + (j + shift) % n] = bead_positions[k.first + j];
    }
    exchange_positions_with(&bead_scratch);
    sv::dirty = 1;
}

// The relative index of the extreme bead of first..last along the axis;
// the first bead wins ties, otherwise the highest-numbered one.
static int extreme_bead(int first, int last, int axis, bool least)
{
    int best = first;
    auto coordinate = [axis](int b) {
        const Vector &p = bead_positions[b];
        return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
    };
    // Going down with a strict comparison settles the ties. Seeking the greatest, the values 1, 3,
    // 3 give index 2, while 3, 1, 3 give index 0 because the first bead is the starting candidate.
    for (int b = last; b > first; --b) {
        double v = coordinate(b), w = coordinate(best);
        if (least ? v < w : v > w)
            best = b;
    }
    return best - first;
}

void shift_component_beads(int c, int amount)
{
    if (c < 0 || c >= component_count) {
        if (sv::verbose)
            complain("!no component with that number");
        return;
    }
    if (amount == 0)
        return;
    renumber_component(c, amount);
    sv::dirty = 1;
}

void shift_closed_components(int amount)
{
    if (amount == 0)
        return;
    // The wrap is by the length of the component being turned: an amount of 7 moves a ring of 5
    // beads by 2 places and a ring of 10 by 7.
    for (int k = 0; k < component_count; ++k)
        if (component_table[k].closed)
            renumber_component(k, amount);
    sv::dirty = 1;
}

void shift_extreme_bead_first(int c, int axis, bool least)
{
    if (c < 0 || c >= component_count) {
        if (sv::verbose)
            complain("!no component with that number");
        return;
    }
    if (bead_count < 1)
        return;
    // The negated index brings the extreme bead to the front. At relative index 3 of 8 the amount
    // is -3, the shift 5, and (3 + 5) % 8 is 0.
    shift_component_beads(c, -extreme_bead(component_table[c].first, component_table[c].last, axis, least));
}

void shift_closed_components_by_extreme(int axis, bool least)
{
    if (bead_count < 1)
        return;
    shift_closed_components(-extreme_bead(0, bead_count - 1, axis, least));
}

// Returns 1 with both outputs set, 0 when the word is none of the six names, and -1 after a
// complaint about its length. In the last two cases the outputs are untouched.
int read_shift_extreme(const char *word, int *axis, bool *least)
{
    static const char *const extremes[] = {"minx", "miny", "minz", "maxx", "maxy", "maxz"};
    for (const char *name : extremes) {
        if (!match_prefix(word, name))
            continue;
        // The letters are then read by position, which needs exactly four of them. For maxz the
        // last letter gives axis 2, and the second, an a, makes least false.
        if (strlen(word) != 4) {
            complain_s("!bad parameter (%s) with wrong length", word);
            return -1;
        }
        *axis = word[3] == 'y' ? 1 : (word[3] == 'z' ? 2 : 0);
        *least = word[1] == 'i';
        return 1;
    }
    return 0;
}

static void reverse_component_positions(int c)
{
    const Component &k = component_table[c];
    int n = k.last - k.first + 1;
    // Half the length is enough, since one exchange places two beads. With 5 beads the pairs 0-4
    // and 1-3 change places and the middle one stays. The range of the component is unchanged.
    for (int i = 0; i < n / 2; ++i) {
        Vector t = bead_positions[k.first + i];
        bead_positions[k.first + i] = bead_positions[k.last - i];
        bead_positions[k.last - i] = t;
    }
}

void reverse_bead_order(int first, int last, bool at_random)
{
    if (component_count < 1) {
        sv::dirty = 1;
        return;
    }
    // A threshold above 1 lets through a draw from 0 to 1, so one loop serves both the random and
    // the certain case.
    double p = at_random ? 0.5 : 1.02;
    for (int k = first < 0 ? 0 : first; k <= last && k < component_count; ++k) {
        // The number is drawn even when the outcome is certain, so a plain reversal also advances
        // the random sequence.
        double r = rand_uniform();
        if (r <= p && component_table[k].last - component_table[k].first >= 1)
            reverse_component_positions(k);
    }
    sv::dirty = 1;
}

// `revbeads` every component, `revbeads N` component N, `revbeads random`
// each component with probability 1/2.
int revbeads_action(CommandArgs &args)
{
    bool at_random = args.nargs >= 1 && match_prefix(args.words[1], "random");
    if (args.nargs < 1 || at_random)
        reverse_bead_order(0, component_count - 1, at_random);
    else {
        int c;
        if (!arg_component(args, 0, component_count, &c))
            return 1;
        reverse_bead_order(c, c, false);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Swapping
// ---------------------------------------------------------------------------

static int component_size(int c)
{
    return component_table[c].last - component_table[c].first + 1;
}

// Exchanges the places of two components in the numbering, moving beads, masses and records. For
// SWAP_GIVEN both numbers are used as passed; otherwise b is drawn, and for SWAP_BOTH_AT_RANDOM a
// as well. bead_velocities serves as the work array, so its former contents are lost.
void swap_components(int a, int b, SwapPick pick)
{
    if (component_count < 2)
        return;
    if (pick == SWAP_BOTH_AT_RANDOM)
        a = rand_integer(0, component_count);
    // At least two components exist here, so a number different from a can be found.
    if (pick != SWAP_GIVEN)
        do
            b = rand_integer(0, component_count);
        while (b == a);
    int lo = a < b ? a : b, hi = a < b ? b : a;
    if (a == b || lo < 0 || hi >= component_count)
        return;
    Component *T = component_table;
    int sl = component_size(lo), sh = component_size(hi);
    if (sl == sh) {
        Component t = T[lo];
        T[lo] = T[hi];
        T[hi] = t;
        // The records changed places whole, but with equal sizes the slots keep their bead ranges,
        // so first and last are swapped back and no other component has to move.
        std::swap(T[lo].first, T[hi].first);
        std::swap(T[lo].last, T[hi].last);
        memcpy(bead_velocities, bead_positions + T[lo].first, sizeof(Vector) * sl);
        memcpy(bead_positions + T[lo].first, bead_positions + T[hi].first, sizeof(Vector) * sl);
        memcpy(bead_positions + T[hi].first, bead_velocities, sizeof(Vector) * sl);
        std::swap_ranges(bead_mass_factors + T[lo].first, bead_mass_factors + T[lo].first + sl,
                         bead_mass_factors + T[hi].first);
    } else {
        // With unequal sizes the beads between the two also move, so the complete order is built
        // anew: those before lo, then hi, those between, lo, and the rest. The blocks are found
        // through the old ranges, so this copying must precede the changes to the table.
        Vector *out = bead_velocities;
        std::vector<double> masses((size_t)bead_count);
        int at = 0;
        auto copy_block = [&](int c) {
            memcpy(out + at, bead_positions + T[c].first, sizeof(Vector) * component_size(c));
            std::copy(bead_mass_factors + T[c].first, bead_mass_factors + T[c].last + 1, masses.begin() + at);
            at += component_size(c);
        };
        for (int c = 0; c < lo; ++c)
            copy_block(c);
        copy_block(hi);
        for (int c = lo + 1; c < hi; ++c)
            copy_block(c);
        copy_block(lo);
        for (int c = hi + 1; c < component_count; ++c)
            copy_block(c);
        int first_lo = T[lo].first;
        // Sizes 3, 4 and 5, with the outer two swapped, move the middle component from 3..6 to
        // 5..8. Components after hi keep their ranges, because the total before them is the same.
        for (int c = lo + 1; c < hi; ++c) {
            T[c].first += sh - sl;
            T[c].last += sh - sl;
        }
        Component t = T[lo];
        T[lo] = T[hi];
        T[hi] = t;
        T[lo].first = first_lo;
        T[lo].last = first_lo + sh - 1;
        // This relies on the ranges set just above: when the two are neighbours, T[hi - 1] is
        // T[lo] itself.
        T[hi].first = T[hi - 1].last + 1;
        T[hi].last = T[hi].first + sl - 1;
        exchange_positions_with(&bead_velocities);
        std::copy(masses.begin(), masses.end(), bead_mass_factors);
        relink_all_components();
    }
    sv::dirty = 1;
}

// ---------------------------------------------------------------------------
// Joining, duplicating, cutting, deleting
// ---------------------------------------------------------------------------

// Merges open component c + 1 into open component c: the last bead of c
// is followed by the first bead of c + 1.
static void merge_with_next(int c)
{
    Component *T = component_table;
    // The beads of c + 1 already follow those of c in the array, so extending the range joins them
    // without moving a coordinate.
    T[c].last = T[c + 1].last;
    relink_component(c);
    for (int k = c + 1; k + 1 < component_count; ++k) {
        T[k].first = T[k + 1].first;
        T[k].last = T[k + 1].last;
        T[k].closed = T[k + 1].closed;
    }
    --component_count;
    sv::ncomps = component_count;
    sv::dirty = 1;
}

// Two ends of the same open component close it. Ends of different components are brought to the
// form "last bead of one, first bead of the next" by swapping and reversing, then merged. The
// order of the arguments does not matter.
void join_end_beads(int a, int b)
{
    // Each pass either finishes or brings the two ends one step nearer to
    // the merge form; four passes always suffice.
    for (int pass = 0; pass < 8; ++pass) {
        int lo = a < b ? a : b, hi = a < b ? b : a;
        if (lo == hi || lo < 0 || hi >= bead_count) {
            complain_dd("!one or more bad values for bead numbers (%d and %d)", lo, hi);
            return;
        }
        int ca = component_of_bead(lo), cb = component_of_bead(hi);
        const Component &A = component_table[ca], &B = component_table[cb];
        if ((lo != A.first && lo != A.last) || (hi != B.first && hi != B.last)) {
            complain("!inappropriate selection of beads");
            return;
        }
        if (A.closed || B.closed) {
            complain("!can only join open components");
            return;
        }
        if (ca == cb) {
            component_table[ca].closed = 1;
            sv::dirty = 1;
            return;
        }
        if (cb == ca + 1) {
            bool lo_last = lo == A.last, hi_first = hi == B.first;
            if (lo_last && hi_first) {
                merge_with_next(ca);
                return;
            }
            // Reversing keeps the ranges and moves only the coordinates, so the chosen end is
            // afterwards found at the opposite end of its component.
            if (lo_last) {
                reverse_bead_order(cb, cb, false);
                a = lo, b = component_table[cb].first;
            } else if (hi_first) {
                reverse_bead_order(ca, ca, false);
                a = component_table[ca].last, b = hi;
            } else {
                reverse_bead_order(ca, ca, false);
                reverse_bead_order(cb, cb, false);
                a = component_table[ca].last, b = component_table[cb].first;
            }
            continue;
        }
        // The swap puts the component of hi right behind A, so its new bead number follows from
        // A.last. With A at 0..4 and hi the last bead of 12..15, it becomes 5 + 3 = 8. This must
        // be worked out before the swap, as A and B refer to the live table.
        int moved = hi == B.first ? A.last + 1 : A.last + 1 + (B.last - B.first);
        swap_components(ca + 1, cb, SWAP_GIVEN);
        a = lo, b = moved;
    }
}

void duplicate_component(int c)
{
    if (c < 0 || c >= component_count) {
        complain_d("!illegal value (%d) for parameter", c);
        return;
    }
    int n = component_size(c);
    if (!check_room_for_construction(n, 1, 0))
        return;
    int from = component_table[c].first;
    int first = bead_count;
    bead_count += n;
    int k = component_count++;
    // The whole record is copied, so the duplicate takes over the name, colour and closed flag;
    // only its bead range is then replaced.
    component_table[k] = component_table[c];
    component_table[k].first = first;
    component_table[k].last = bead_count - 1;
    for (int i = 0; i < n; ++i) {
        const Vector &p = bead_positions[from + i];
        set_vector(&bead_positions[first + i], p.x + sv::dofx, p.y + sv::dofy, p.z + sv::dofz);
    }
    relink_component(k);
    // The copies of the counts follow, so scripts reading them see the copy.
    sv::nbeads = bead_count;
    sv::ncomps = component_count;
    sv::dirty = 1;
}

void duplicate_components(int first, int last)
{
    // The components present when it starts; the copies are not copied again.
    last = std::min(last, component_count - 1);
    for (int k = first; k <= last; ++k)
        duplicate_component(k);
    // The hues are spread once, after the last copy, when the final number of components is known.
    if (sv::auto_colour)
        spread_component_hues();
}

// Deletes every component of fewer than two beads, from the last down.
static void delete_single_bead_components()
{
    bool again = true;
    while (again) {
        again = false;
        // The search starts again from the top after a deletion, because the component count and
        // the bead ranges it was using may have changed.
        for (int c = component_count - 1; c >= 0; --c)
            if (component_size(c) < 2) {
                delete_component(c);
                again = true;
                break;
            }
    }
}

// Cuts between bead b and the one after it. A closed component becomes open and stays one
// component; an open one is split in two.
void cut_at_bead(int b, int flag)
{
    if (flag <= 0) {
        complain("!needs an argument");
        return;
    }
    if (b < 0 || b >= bead_count) {
        complain_d("!bad bead number (%d)", b);
        return;
    }
    if (!check_room_for_construction(0, 1, 0))
        return;
    save_undo_point();
    int c = component_of_bead(b);
    Component *T = component_table;
    if (T[c].closed) {
        // Turns the ring so that the bead after b comes first and b last, which puts the opening
        // at the cut. In 10..14 with b = 12 the amount is 10 - 13 = -3. If b is already last the
        // amount is 0 and nothing moves.
        renumber_component(c, T[c].first - bead_next[b]);
        T[c].closed = 0;
        sv::dirty = 1;
        return;
    }
    if (b == T[c].last) {
        complain("!component already open at that point");
        return;
    }
    // Working down from the end copies a record before it is overwritten. The slot at
    // component_count exists because room for one more component was checked above.
    for (int k = component_count; k > c + 1; --k) {
        T[k].first = T[k - 1].first;
        T[k].last = T[k - 1].last;
        T[k].closed = T[k - 1].closed;
    }
    ++component_count;
    T[c + 1].first = b + 1;
    // The old end must be taken before T[c].last is set to b. Cutting 0..9 at 3 gives 0..3 and
    // 4..9.
    T[c + 1].last = T[c].last;
    T[c + 1].closed = 0;
    T[c].last = b;
    relink_all_components();
    // A cut next to an end leaves a single bead, which is dropped: cutting 0..9 at 8 removes bead
    // 9. Single-bead components elsewhere in the link go too.
    delete_single_bead_components();
    sv::dirty = 1;
}

void delete_open_components()
{
    // Going down means that components moved to lower numbers by a deletion have already been
    // looked at. The test against component_count keeps the index valid if the count has dropped.
    for (int c = component_count - 1; c >= 0; --c)
        if (c < component_count && !component_table[c].closed)
            delete_component(c);
}
