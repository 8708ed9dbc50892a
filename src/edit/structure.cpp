// Structural primitives on the component table and the bead arrays.
//
// swap_components reorders bead blocks through bead_velocities as the
// spare array (exchanging the pointers afterwards), so velocities are not
// preserved across a swap; mass factors move with their beads.
#include "edit/edit.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "command/command.h"
#include "model/link.h"
#include "model/random.h"
#include "model/snapshot.h"

static int component_size(int c)
{
    return component_table[c].last - component_table[c].first + 1;
}

static int random_component()
{
    return rand_integer(0, component_count);
}

void swap_components(int a, int b, int mode)
{
    // With a single component the redraw loop below could never find a b different from a.
    if (component_count < 2)
        return;
    // A mode of 0 or less draws both components at random, 1 draws only b, and a higher mode takes
    // both as given.
    if (mode <= 0)
        a = random_component();
    if (mode <= 1)
        do
            b = random_component();
        while (b == a);
    int lo = std::min(a, b), hi = std::max(a, b);
    if (a == b || lo < 0 || hi >= component_count)
        return;

    Component &L = component_table[lo], &H = component_table[hi];
    int size_lo = component_size(lo), size_hi = component_size(hi);
    if (size_lo == size_hi) {
        std::swap(L, H);
        // The records have just traded places whole; trading the ranges back leaves each slot its
        // own bead block while the other fields move.
        std::swap(L.first, H.first);
        std::swap(L.last, H.last);
        size_t n = (size_t)size_lo;
        memcpy(bead_velocities, bead_positions + L.first, n * sizeof(Vector));
        memcpy(bead_positions + L.first, bead_positions + H.first, n * sizeof(Vector));
        memcpy(bead_positions + H.first, bead_velocities, n * sizeof(Vector));
        std::swap_ranges(bead_mass_factors + L.first, bead_mass_factors + L.first + n, bead_mass_factors + H.first);
        sv::dirty = 1;
        return;
    }

    // New bead order: 0..lo-1, hi, lo+1..hi-1, lo, hi+1..end.
    std::vector<double> masses((size_t)bead_count);
    // w is the next free place in the new order. An empty range, such as the gap between
    // neighbours, copies nothing.
    int w = 0;
    auto take = [&](int from, int to) {
        for (int i = from; i <= to; ++i, ++w) {
            bead_velocities[w] = bead_positions[i];
            masses[(size_t)w] = bead_mass_factors[i];
        }
    };
    take(0, L.first - 1);
    take(H.first, H.last);
    take(L.last + 1, H.first - 1);
    take(L.first, L.last);
    take(H.last + 1, bead_count - 1);

    // Sizes 3, 2 and 5 with the outer two swapped give a shift of 2: the middle one moves from
    // beads 3..4 to 5..6, the low slot gets 0..4 and the high slot 7..9.
    int shift = size_hi - size_lo;
    for (int c = lo + 1; c < hi; ++c) {
        component_table[c].first += shift;
        component_table[c].last += shift;
    }
    int lo_first = L.first;
    std::swap(L, H);
    L.first = lo_first;
    L.last = lo_first + size_hi - 1;
    // Reads the end of the slot before, so the shifts and L.last must be set already; for
    // neighbours that slot is L itself.
    H.first = component_table[hi - 1].last + 1;
    H.last = H.first + size_lo - 1;

    std::swap(bead_positions, bead_velocities);
    // The entries past the capacity (the drag target) stay with the positions.
    std::copy(bead_velocities + bead_capacity, bead_velocities + bead_capacity + BEAD_ARRAY_SLACK,
              bead_positions + bead_capacity);
    std::copy(masses.begin(), masses.end(), bead_mass_factors);
    relink_all_components();
    sv::dirty = 1;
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
    // Taken after the room check, which may reallocate the tables. With 10 beads present, a copy
    // of beads 3..5 becomes 10..12.
    Component copy = component_table[c];
    int from = copy.first;
    copy.first = bead_count;
    copy.last = bead_count + n - 1;
    for (int k = 0; k < n; ++k) {
        Vector p = bead_positions[from + k];
        bead_positions[bead_count + k] = {p.x + sv::dofx, p.y + sv::dofy, p.z + sv::dofz};
    }
    bead_count += n;
    component_table[component_count] = copy;
    relink_component(component_count++);
    // The copies of the counts follow, so scripts reading them see the copy.
    sv::nbeads = bead_count;
    sv::ncomps = component_count;
    sv::dirty = 1;
}

void duplicate_components(const char *word, int c, int nargs)
{
    (void)nargs;
    if (match_prefix(word, "all")) {
        // Fixed before the loop, since each copy raises component_count and would otherwise be
        // copied in turn.
        int present = component_count;
        for (int k = 0; k < present; ++k)
            duplicate_component(k);
    } else if (match_prefix(word, "last"))
        duplicate_component(component_count - 1);
    else
        duplicate_component(c);
    if (sv::auto_colour)
        spread_component_hues();
}

void delete_open_components()
{
    // Goes down so that entries closing up after a deletion are not skipped; the bound is tested
    // again in case the count fell further.
    for (int c = component_count - 1; c >= 0; --c)
        if (c < component_count && !component_table[c].closed)
            delete_component(c, "", 1);
}

// Runs one growth and puts the parked link back, so the caller's link is
// the same afterwards.
template <typename Grow> static void grow_keeping_link(Grow grow)
{
    int was_parked = alloc_link_parked;
    // Cleared first, so that a set flag after the growth means this growth parked the link.
    alloc_link_parked = 0;
    grow();
    if (alloc_link_parked)
        snapshot_load(".alloc", SNAPSHOT_REPLACE);
    alloc_link_parked = was_parked;
}

// Returns 1 once the arrays can hold the addition, growing them if needed. When replacing, the
// present link does not count.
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
        // At a capacity of 1000, 1001 to 1999 beads grow the arrays and 2000 is refused.
        if (beads >= 2LL * bead_capacity) {
            complain_d("!too many beads (%d) to make construction", (int)std::min(beads, 2147483647LL));
            return 0;
        }
        grow_keeping_link([&] { allocate_beads((int)beads + 1022, 1); });
        if (beads > bead_capacity)
            return 0;
    }
    long long comps = (long long)(replacing ? 0 : component_count) + new_components;
    // Strict, unlike the bead test: a count equal to the capacity already grows the table.
    if (comps < component_capacity)
        return 1;
    if (comps >= 2LL * component_capacity) {
        complain_d("!too many components (%d) to make construction", (int)std::min(comps, 2147483647LL));
        return 0;
    }
    grow_keeping_link([&] { allocate_components((int)comps + 102, 1); });
    return comps < component_capacity;
}
