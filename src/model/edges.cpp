// The edge iterators through which measures, energies and the crossing
// code walk the link, and the longest-edge search.
//
// Components are visited in table order and beads in increasing order; an
// edge is (i, next[i]) for i = first .. end bead of its component.
#include <vector>

#include "common/common.h"
#include "model/link.h"
#include "model/extents.h"

// Results of the latest find_longest_edge. The start value lies below every length, so even an
// edge of length zero replaces it.
double longest_edge_length = -1;
int longest_edge_bead = -1;
// The bead that print_edge_pair_with_bead looks for; -1 matches no edge.
int pairs_cylinder = -1;

// The last bead that starts an edge. For beads 5 to 8, a closed component ends at 8, whose edge
// runs back to 5, and an open one at 7, whose edge reaches 8.
int component_end_bead(int component)
{
    const Component &c = component_table[component];
    return c.closed ? c.last : bead_prev[c.last];
}

// The edges i of component c, in order; an open one-bead component has none.
template <typename F> static void walk_edges(int c, F f)
{
    const Component &k = component_table[c];
    if (!k.closed && k.first == k.last)
        return;
    int end = component_end_bead(c);
    for (int i = k.first; i <= end; ++i)
        f(i);
}

void for_each_edge(EdgeCallback f)
{
    for (int c = 0; c < component_count; ++c)
        walk_edges(c, [&](int i) { f(i, c); });
}

void for_each_edge_ends(EdgePairCallback f)
{
    for (int c = 0; c < component_count; ++c)
        walk_edges(c, [&](int i) { f(i, c, bead_next[i], c); });
}

// Visits each unordered pair once and leaves out pairs of edges that share a bead.
void for_each_edge_pair(EdgePairCallback f)
{
    for (int c = 0; c < component_count; ++c) {
        const Component &k = component_table[c];
        int end = component_end_bead(c);
        walk_edges(c, [&](int i) {
            // With fewer than four beads, any two edges of a component touch.
            if (k.last - k.first >= 3) {
                // In a closed component the first edge also touches the last one, so its partners
                // stop one earlier. For beads 0 to 4, edge 0 meets 2 and 3, edge 1 meets 3 and 4,
                // and edge 2 meets 4. For edge 3 the start wraps round to 0 and j > i ends the
                // loop.
                int stop = bead_prev[i] == end ? bead_prev[end] : end;
                for (int j = bead_next[bead_next[i]]; j > i && j <= stop; ++j)
                    f(i, c, j, c);
            }
            for (int d = c + 1; d < component_count; ++d)
                walk_edges(d, [&](int j) { f(i, c, j, d); });
        });
    }
}

void for_each_edge_pair_last_component(EdgePairCallback f)
{
    if (component_count < 2)
        return;
    int L = component_count - 1;
    // The last component's edge is passed first, although its index is the higher one.
    walk_edges(L, [&](int i) {
        for (int d = 0; d < L; ++d)
            walk_edges(d, [&](int j) { f(i, L, j, d); });
    });
}

void for_each_edge_pair_between_components(EdgePairCallback f)
{
    for (int c = 0; c < component_count; ++c)
        walk_edges(c, [&](int i) {
            for (int d = c + 1; d < component_count; ++d)
                walk_edges(d, [&](int j) { f(i, c, j, d); });
        });
}

void for_each_edge_pair_boxed(EdgePairCallback f)
{
    if (component_count < 2)
        return;
    // Component pairs that fail the box test are skipped whole, so the callback must not count on
    // seeing every pair. Note that the box getter takes the high corner first and the overlap test
    // the low one.
    std::vector<Vector> lo((size_t)component_count), hi((size_t)component_count);
    for (int c = 0; c < component_count; ++c)
        get_component_bounding_box(&hi[(size_t)c], &lo[(size_t)c], c);
    for (int c = 0; c < component_count; ++c)
        for (int d = c + 1; d < component_count; ++d)
            if (boxes_overlap(&lo[(size_t)c], &hi[(size_t)c], &lo[(size_t)d], &hi[(size_t)d]))
                walk_edges(c, [&](int i) { walk_edges(d, [&](int j) { f(i, c, j, d); }); });
}

static void measure_edge(int i, int)
{
    double length = distance_vector(&bead_positions[i], &bead_positions[bead_next[i]]);
    // The strict comparison keeps the earliest of equally long edges.
    if (length > longest_edge_length) {
        longest_edge_length = length;
        longest_edge_bead = i;
    }
}

int find_longest_edge()
{
    // Cleared so that an earlier search can't outlast this one; a link without edges gives -1.
    longest_edge_length = -1;
    longest_edge_bead = -1;
    for_each_edge(measure_edge);
    return longest_edge_bead;
}

void print_edge_pair(int i, int c, int j, int d)
{
    snprintf(message_buffer, sizeof message_buffer, "%d (%d)  %d (%d)\n", i, c, j, d);
    print_message(message_buffer);
}

void print_edge_pair_with_bead(int i, int c, int j, int d)
{
    // Prints the partner of the chosen edge, and nothing when the pair does not contain it.
    if (i == pairs_cylinder)
        snprintf(message_buffer, sizeof message_buffer, "%d in comp %d\n", j, d);
    else if (j == pairs_cylinder)
        snprintf(message_buffer, sizeof message_buffer, "%d in comp %d\n", i, c);
    else
        return;
    print_message(message_buffer);
}
