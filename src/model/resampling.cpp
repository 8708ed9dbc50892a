// Changing the number of beads without changing the shape much: removing
// beads where the chain runs straight (`delete collapse`), splitting edges
// (`split`), refinement by Bezier arcs (`refine`) and renumbering along the
// rings (`montonize`).
//
// Marks are one int per bead, kept apart from the bead arrays so that a
// growth of the storage during `split` does not lose them.  Angles are in
// degrees; 180 means the chain runs straight through a bead.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "common/common.h"
#include "model/geometry.h"
#include "model/link.h"
#include "model/primitives.h"
#include "model/segment.h"
#include "model/snapshot.h"


// Changes the number of beads of a link. Collapse marks beads to drop and packs the rest in place.
// Split marks edges with the number of beads to add, hangs the new beads behind the old ones and
// has montonize bring the arrays into ring order. Refinement builds new positions in bead_scratch
// and copies them back. An edge goes by the bead it starts from. Each path that succeeds rewrites
// the component ranges first, then relink_all_components rebuilds the rings from them.
static std::vector<int> marks;

static void clear_marks()
{
    marks.assign((size_t)bead_capacity + BEAD_ARRAY_SLACK, 0);
}

// For the last bead of a closed component this is the closing edge. For the last bead of an open
// one it measures the ring link back to the first bead, which is no edge.
static double edge_length(int i)
{
    return distance_vector(&bead_positions[i], &bead_positions[bead_next[i]]);
}

// ---------------------------------------------------------------------------
// Collapse
// ---------------------------------------------------------------------------

// Keeps the unmarked beads of every component (a closed component that
// would keep two beads or fewer keeps them all).  Nothing moves when an
// open component would fall below two beads.
static void remove_marked_beads()
{
    // This pass only counts, so a refusal comes before any position or range has changed.
    for (int c = 0; c < component_count; ++c) {
        const Component &r = component_table[c];
        int kept = 0;
        for (int i = r.first; i <= r.last; ++i)
            kept += marks[(size_t)i] == 0;
        if (!r.closed && kept < 2) {
            complain("!open component collapsed to less than 2 beads!!  this can't happen!!");
            return;
        }
    }
    // Packs the kept positions towards the front. w never passes i, so no position is overwritten
    // before it is read. With ranges 0..4 and 5..9 and beads 2 and 6 marked, the ranges become
    // 0..3 and 4..7.
    int w = 0;
    for (int c = 0; c < component_count; ++c) {
        Component &r = component_table[c];
        int kept = 0;
        for (int i = r.first; i <= r.last; ++i)
            kept += marks[(size_t)i] == 0;
        bool keep_all = r.closed && kept <= 2;
        int first = w;
        for (int i = r.first; i <= r.last; ++i)
            if (keep_all || marks[(size_t)i] == 0)
                bead_positions[w++] = bead_positions[i];
        r.first = first;
        r.last = w - 1;
    }
    bead_count = w;
    sv::locdirty = sv::dirty = 1;
    relink_all_components();
}

void collapse_straight_beads(double threshold)
{
    clear_marks();
    for (int c = 0; c < component_count; ++c) {
        int end = component_end_bead(c);
        const Component &r = component_table[c];
        if (!r.closed && r.first == r.last)
            continue;
        for (int i = r.first; i <= end; ++i) {
            int b = bead_next[i];
            if (get_bead_angle(b) > threshold)
                marks[(size_t)b] = 1;
        }
    }
    for (int c = 0; c < component_count; ++c)
        if (!component_table[c].closed)
            marks[(size_t)component_table[c].first] = marks[(size_t)component_table[c].last] = 0;
    int n = 0;
    // Beads with an odd number are kept, so a straight run is thinned and not emptied: of marked
    // beads 4..8, the beads 4, 6 and 8 go while 5 and 7 stay.
    for (int i = 0; i < bead_count; ++i) {
        if (i % 2 == 1)
            marks[(size_t)i] = 0;
        n += marks[(size_t)i];
    }
    if (n == 0) {
        print_message("no edges collapsed\n");
        return;
    }
    print_message_d("collapsing edges by removing %d bead", n);
    print_message(n >= 2 ? "s\n" : "\n");
    save_undo_point();
    remove_marked_beads();
}

// ---------------------------------------------------------------------------
// Split
// ---------------------------------------------------------------------------

void mark_stuck_pair(int i, int, int j, int)
{
    Vector pa, pb;
    if (seg_seg_distance(&bead_positions[i], &bead_positions[bead_next[i]], &bead_positions[j],
                         &bead_positions[bead_next[j]], &pa, &pb) <= sv::stuthresh)
        marks[(size_t)i] = marks[(size_t)j] = 1;
}

// The first bead with the largest force.
static int bead_of_largest_force()
{
    int best = 0;
    double most = length_vector(&bead_forces[0]);
    for (int i = 1; i < bead_count; ++i) {
        double f = length_vector(&bead_forces[i]);
        if (f > most) {
            most = f;
            best = i;
        }
    }
    return best;
}

// Marks the edges on both sides of the bead with the largest force. Zeroing that force makes the
// next round find another bead, so the stored forces of the chosen beads are lost.
static void mark_largest_forces(int times)
{
    for (int k = 0; k < times; ++k) {
        int b = bead_of_largest_force();
        marks[(size_t)b] = marks[(size_t)bead_prev[b]] = 1;
        bead_forces[b] = {0, 0, 0};
    }
}

// Spaces the new beads evenly: with count 3 the fractions t are 0.25, 0.5 and 0.75. The caller
// must have made room from first_new on, and raises bead_count itself once all edges are done.
void insert_beads_in_edge(int from, int to, int count, int first_new)
{
    if (bead_count > sv::maxsplit)
        return;
    bead_next[from] = first_new;
    for (int k = 0; k < count; ++k) {
        int b = first_new + k;
        bead_prev[b] = k == 0 ? from : b - 1;
        bead_next[b] = k == count - 1 ? to : b + 1;
        double t = (k + 1.0) / (count + 1.0);
        lerp_vector(&bead_positions[b], &bead_positions[from], &bead_positions[to], t);
        lerp_vector(&bead_velocities[b], &bead_velocities[from], &bead_velocities[to], t);
        bead_forces[b] = {0, 0, 0};
        bead_mass_factors[b] = lerp_scalar(bead_mass_factors[from], bead_mass_factors[to], t);
    }
    bead_prev[to] = first_new + count - 1;
}

// Marks for `split`; false when the split ends here.
static bool mark_edges_to_split(const SplitOptions &o)
{
    switch (o.mode) {
    case SPLIT_STUCK:
        if (stuck_count < 1)
            return false;
        if (sv::itstuck > 0)
            sv::ittarget = sv::itstuck + sv::iteration;
        for_each_edge_pair(mark_stuck_pair);
        break;
    case SPLIT_CYLINDER:
        if (o.edge < 0 || o.edge >= bead_count) {
            incorrect_usage("split cyl <<cylinder number>> [<<number new beads>>]");
            return false;
        }
        marks[(size_t)o.edge] = o.count;
        break;
    case SPLIT_SMAXACCEL:
        if (stuck_count < 1) {
            print_message("ignoring...\n");
            return false;
        }
        mark_largest_forces(o.count);
        break;
    case SPLIT_MAXACCEL:
        mark_largest_forces(o.count);
        break;
    // The negated comparison refuses NaN as well as zero and negative lengths.
    case SPLIT_BY_LENGTH:
        // Each edge gets as many beads as the length fits into it.
        if (!(o.length > 0) || !std::isfinite(o.length)) {
            complain("!bad value for parameter");
            return false;
        }
        // An edge of length 2.5 split by 1 gets 2 beads, one of length 0.9 none. The cap comes
        // before the cast, because a tiny length could give a quotient too large for int.
        for (int i = 0; i < bead_count; ++i)
            marks[(size_t)i] = (int)std::min(edge_length(i) / o.length, (double)sv::maxsplit);
        break;
    case SPLIT_EVERY_EDGE:
        for (int i = 0; i < bead_count; ++i)
            marks[(size_t)i] = 1;
        break;
    }
    return true;
}

// The order of steps matters: marks are set and thinned, the room is checked against their sum,
// the beads are linked into the rings, and only then does montonize renumber, so that each
// component is one range again.
void split_edges(const SplitOptions &options)
{
    if (bead_count < 1 || bead_count > sv::maxsplit)
        return;
    clear_marks();
    if (!mark_edges_to_split(options))
        return;
    for (int c = 0; c < component_count; ++c) {
        const Component &r = component_table[c];
        if (!r.closed)
            marks[(size_t)r.last] = 0;
        // One bead with a nonzero cluster keeps its whole component out of the split.
        if (cluster_count >= 1 && bead_clusters) {
            bool glued = false;
            for (int i = r.first; i <= r.last && !glued; ++i)
                glued = bead_clusters[i] != 0;
            if (glued)
                for (int i = r.first; i <= r.last; ++i)
                    marks[(size_t)i] = 0;
        }
    }
    // Summed in 64 bits because the counts together can exceed an int. A negative count adds
    // nothing. The sum is an upper limit, since edges too short to split are skipped below.
    long long total = 0;
    for (int i = 0; i < bead_count; ++i)
        total += std::max(marks[(size_t)i], 0);
    if (total <= 0 || total > 2147483647LL || !check_room_for_construction((int)total, 0, 0))
        return;
    save_undo_point();
    int old_count = bead_count;
    int f = bead_count;
    double h = sv::minsplitfactor * sv::close;
    // f is the number the next new bead gets: with 10 beads, 3 new ones in the first split edge
    // become 10..12 and the next edge starts at 13. An insertion leaves the lengths of the other
    // edges unchanged.
    for (int c = 0; c < component_count; ++c) {
        const Component &r = component_table[c];
        for (int i = r.first; i <= r.last; ++i) {
            int m = marks[(size_t)i];
            // An edge is split only when each of its m + 1 pieces stays longer than h: with h =
            // 0.5 and m = 3 it must be longer than 2.
            if (m > 0 && edge_length(i) / (m + 1) > h) {
                insert_beads_in_edge(i, bead_next[i], m, f);
                f += m;
            }
        }
    }
    bead_count = f;
    if (!montonize()) {
        // The new beads sit after the old ones and only the rings of the
        // old beads point at them: dropping them and rebuilding the rings
        // from the untouched component records gives back the link as the
        // undo point holds it.
        bead_count = old_count;
        relink_all_components();
        complain("!split failed: the beads could not be renumbered, the link is left as it was");
        return;
    }
    sv::dirty = 1;
}

// `split [LENGTH]`, `split stuck`, `split cyl EDGE [COUNT]`, `split
// maxaccel [TIMES]`, `split smaxaccel [TIMES]`.
int split_action(CommandArgs &args)
{
    const char *word = args.words[1];
    SplitOptions o;
    // Every word after the option (or the one length) is a number.
    const bool option = match_prefix(word, "stuck") || match_prefix(word, "cylinder") ||
                        match_prefix(word, "maxaccel") || match_prefix(word, "smaxaccel");
    // The words count from 1 and the numbers from 0, so the number after an option word is ints[1]
    // and a lone length is reals[0].
    if (!args_real_from(args, option ? 1 : 0))
        return 1;
    if (match_prefix(word, "stuck"))
        o.mode = SPLIT_STUCK;
    else if (match_prefix(word, "cylinder")) {
        o.mode = SPLIT_CYLINDER;
        o.edge = args.nargs >= 2 ? args.ints[1] : -1;
        o.count = args.nargs >= 3 ? args.ints[2] : 1;
    } else if (match_prefix(word, "maxaccel") || match_prefix(word, "smaxaccel")) {
        o.mode = match_prefix(word, "maxaccel") ? SPLIT_MAXACCEL : SPLIT_SMAXACCEL;
        o.count = args.nargs >= 2 ? args.ints[1] : 1;
    } else if (args.nargs == 1) {
        o.mode = SPLIT_BY_LENGTH;
        o.length = args.reals[0];
    }
    split_edges(o);
    return 1;
}

// ---------------------------------------------------------------------------
// Renumbering
// ---------------------------------------------------------------------------

// Writes array[order[w]] to the spare array at w for every bead, then the
// two trade places; the entries past the capacity (the drag target) are
// carried along.
static void permute_into_scratch(Vector *&array, const std::vector<int> &order)
{
    // The old array becomes the scratch array, so calls can follow one another, but pointers taken
    // into it earlier no longer reach the live data.
    for (size_t w = 0; w < order.size(); ++w)
        bead_scratch[w] = array[order[w]];
    for (int k = 0; k < BEAD_ARRAY_SLACK; ++k)
        bead_scratch[bead_capacity + k] = array[bead_capacity + k];
    std::swap(array, bead_scratch);
}

// Renumbers the beads in the order of the rings. order[w] is the old number of the bead that
// becomes w: for the ring 0, 3, 1, 2 bead 3 becomes 1 and bead 1 becomes 2. Returns 0, with the
// link unchanged, when the walk does not give exactly bead_count beads.
int montonize()
{
    std::vector<int> order;
    order.reserve((size_t)bead_count);
    std::vector<std::pair<int, int>> ranges((size_t)component_count);
    int new_drag_bead = drag_bead;
    bool ring_ok = true;
    for (int c = 0; c < component_count && ring_ok; ++c) {
        int start = component_table[c].first;
        ranges[(size_t)c].first = (int)order.size();
        int b = start;
        do {
            // Stops at a link outside the storage, and at a ring that never comes back to start,
            // which would otherwise loop forever.
            if (b < 0 || b >= bead_capacity || (int)order.size() > bead_count) {
                ring_ok = false;
                break;
            }
            if (b == drag_bead)
                new_drag_bead = (int)order.size();
            order.push_back(b);
            b = bead_next[b];
        } while (b != start);
        ranges[(size_t)c].second = (int)order.size() - 1;
    }
    if (!ring_ok || (int)order.size() != bead_count) {
        snprintf(message_buffer, sizeof message_buffer, "montonize(): index (%d) != number_of_beads (%d)\n",
                 (int)order.size(), bead_count);
        print_message(message_buffer);
        return 0;
    }
    for (int c = 0; c < component_count; ++c) {
        component_table[c].first = ranges[(size_t)c].first;
        component_table[c].last = ranges[(size_t)c].second;
    }
    drag_bead = new_drag_bead;
    permute_into_scratch(bead_positions, order);
    permute_into_scratch(bead_velocities, order);
    permute_into_scratch(bead_forces, order);
    std::vector<double> masses((size_t)bead_count);
    for (size_t w = 0; w < order.size(); ++w)
        masses[w] = bead_mass_factors[order[w]];
    std::copy(masses.begin(), masses.end(), bead_mass_factors);
    relink_all_components();
    return 1;
}

// ---------------------------------------------------------------------------
// Refinement
// ---------------------------------------------------------------------------

static long long refined_size(int c, int n)
{
    // Must agree with what refine_component writes, since the room check relies on it. An open
    // component of 5 beads with n = 4 gives 4 * 3 + 3 = 15: three inner beads with 4 each, both
    // ends and one midpoint. A single bead also counts as an inner one, hence n + 3.
    const Component &r = component_table[c];
    long long m = r.last - r.first + 1;
    if (r.closed)
        return n * m;
    return m == 1 ? n + 3LL : n * (m - 2) + 3;
}

static int refine_write;   // next entry of bead_scratch

// Replaces the corner at bead P by a cubic Bezier arc from the midpoint A of the edge before it to
// the midpoint B of the edge after it. With bezcpp 0 the arc is the straight line from A to B;
// with 1 both inner control points lie on P. Reading bead_positions and writing bead_scratch keeps
// the neighbours unrefined.
void refine_component(int c, int n)
{
    Component &r = component_table[c];
    double s = sv::bezcpp;
    int first = refine_write;
    int run_from = r.first, run_to = r.last;
    if (!r.closed) {
        bead_scratch[refine_write++] = bead_positions[r.first];
        run_from = bead_next[r.first];
        run_to = bead_prev[r.last];
    }
    for (int i = run_from; i <= run_to; ++i) {
        const Vector &P = bead_positions[i];
        Vector A, B, C1, C2;
        midpoint_vector(&A, &bead_positions[bead_prev[i]], &P);
        midpoint_vector(&B, &P, &bead_positions[bead_next[i]]);
        lerp_vector(&C1, &A, &P, s);
        lerp_vector(&C2, &B, &P, s);
        // t stops short of 1 because B is the starting point of the next bead's arc: n = 4 gives
        // 0, 0.25, 0.5 and 0.75.
        for (int k = 0; k < n; ++k) {
            double t = (double)k / n, u = 1 - t;
            double a = u * u * u, b = 3 * t * u * u, cc = 3 * t * t * u, d = t * t * t;
            bead_scratch[refine_write++] = {a * A.x + b * C1.x + cc * C2.x + d * B.x,
                                            a * A.y + b * C1.y + cc * C2.y + d * B.y,
                                            a * A.z + b * C1.z + cc * C2.z + d * B.z};
        }
    }
    if (!r.closed) {
        midpoint_vector(&bead_scratch[refine_write++], &bead_positions[bead_prev[r.last]], &bead_positions[r.last]);
        bead_scratch[refine_write++] = bead_positions[r.last];
    }
    r.first = first;
    r.last = refine_write - 1;
}

void refine_link(int n)
{
    if (component_count == 0)
        return;
    if (n < 2) {
        complain("!refinement must be greater than 1");
        return;
    }
    long long total = 0;
    for (int c = 0; c < component_count; ++c)
        total += refined_size(c, n);
    // Both sizes are tested because an open component can exceed n per bead: a single bead with n
    // = 2 becomes 5.
    if ((long long)bead_count * n >= bead_capacity || total > bead_capacity) {
        complain("!not enough space to make refinement");
        return;
    }
    refine_write = 0;
    for (int c = 0; c < component_count; ++c)
        refine_component(c, n);
    bead_count = refine_write;
    // Copying leaves the position entries past the capacity as they were, which exchanging the
    // pointers would not.
    std::copy(bead_scratch, bead_scratch + bead_count, bead_positions);
    relink_all_components();
    sv::locdirty = sv::dirty = 1;
}

// `refine [N]`
int refine_action(CommandArgs &args)
{
    refine_link(args.nargs == 0 ? REFINE_DEFAULT : args.ints[0]);
    return 1;
}
