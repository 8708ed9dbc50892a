// The edge iterators against brute-force oracles: every edge once, and
// exactly the pairs of edges that share no bead.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "fixtures/capture.h"
#include "fixtures/links.h"

namespace {

using Pair = std::tuple<int, int, int, int>;
// The iterators' callbacks take no context argument, so the results have to go through a global.
// Clear it before each run, as pairs_of() does.
std::vector<Pair> visited;

// An edge is named by its first bead: i and j are the first beads of the two edges, c and d their
// components.
void record_pair(int i, int c, int j, int d)
{
    visited.push_back({i, c, j, d});
}

// A vector, not a set, so that a repeated edge or a different order fails the comparison with
// all_edges().
std::vector<std::pair<int, int>> edges_seen;
void record_edge(int i, int c)
{
    edges_seen.push_back({i, c});
}

// Every edge of the link by invariant 3, as (first bead, component).
std::vector<std::pair<int, int>> all_edges()
{
    std::vector<std::pair<int, int>> e;
    for (int c = 0; c < component_count; ++c) {
        const Component &k = component_table[c];
        // A closed component has an edge starting at its last bead too, an open one does not.
        // Beads 0 to 2 give edges 0, 1, 2 when closed and 0, 1 when open; an open single bead
        // gives none.
        int end = k.closed ? k.last : k.last - 1;
        for (int i = k.first; i <= end; ++i)
            e.push_back({i, c});
    }
    return e;
}

// Edge i runs from bead i to bead_next[i], so two edges meet if either end of one equals either
// end of the other. The four comparisons cover those cases, including very short rings.
bool share_a_bead(int i, int j)
{
    return i == j || i == bead_next[j] || bead_next[i] == j || bead_next[i] == bead_next[j];
}

std::set<Pair> non_adjacent_pairs()
{
    std::set<Pair> s;
    std::vector<std::pair<int, int>> e = all_edges();
    // Each pair is stored with the earlier edge first. An iterator that hands over the same two
    // edges the other way round does not match this set.
    for (size_t a = 0; a < e.size(); ++a)
        for (size_t b = a + 1; b < e.size(); ++b)
            if (!share_a_bead(e[a].first, e[b].first))
                s.insert({e[a].first, e[a].second, e[b].first, e[b].second});
    return s;
}

std::set<Pair> pairs_of(void (*iterator)(EdgePairCallback))
{
    visited.clear();
    iterator(record_pair);
    std::set<Pair> s(visited.begin(), visited.end());
    // The set drops repeats, so equal sizes prove that no pair came twice. A pair repeated with
    // its edges swapped would pass here and only show up against an oracle.
    EXPECT_EQ(s.size(), visited.size()) << "a pair was visited twice";
    return s;
}

} // namespace

TEST(EdgeIterators, EveryEdgeOnceAndNonAdjacentPairsOfSingleComponents)
{
    // Starting at 1 brings in the degenerate links: rings of one and two beads, and a chain
    // without edges.
    for (int n = 1; n <= 9; ++n)
        for (bool closed : {true, false}) {
            fixture_empty_link();
            if (closed)
                fixture_ring(n);
            else
                fixture_open_chain(n);
            edges_seen.clear();
            for_each_edge(record_edge);
            EXPECT_EQ(edges_seen, all_edges()) << n << (closed ? " closed" : " open");
            EXPECT_EQ(pairs_of(for_each_edge_pair), non_adjacent_pairs()) << n << (closed ? " closed" : " open");
            // The counts of a ring and of a chain, as an independent check.
            size_t expected = closed ? (n >= 4 ? n * (n - 3) / 2 : 0) : (n >= 4 ? (n - 2) * (n - 3) / 2 : 0);
            // For n = 6 the ring has 15 pairs of edges less 6 adjacent ones, which is 9. The chain
            // has 5 edges, so 10 pairs less 4, which is 6.
            EXPECT_EQ(pairs_of(for_each_edge_pair).size(), expected) << n;
        }
}

TEST(EdgeIterators, PairsAcrossComponents)
{
    fixture_empty_link();
    fixture_linked_squares();
    fixture_open_chain(5, 1.0, {10, 10, 10});
    EXPECT_EQ(pairs_of(for_each_edge_pair), non_adjacent_pairs());

    std::set<Pair> between = pairs_of(for_each_edge_pair_between_components);
    // Each of the three components has 4 edges, the chain of 5 beads included, and each of the
    // three pairings of components gives 16 pairs.
    EXPECT_EQ(between.size(), 4u * 4 + 4 * 4 + 4 * 4);
    for (const Pair &p : between)
        EXPECT_LT(std::get<1>(p), std::get<3>(p));

    std::set<Pair> last = pairs_of(for_each_edge_pair_last_component);
    EXPECT_EQ(last.size(), 4u * 8);
    for (const Pair &p : last) {
        // This iterator names the last component's edge first, so the component numbers fall here,
        // whereas they rise in the test above. A callback must not rely on one order for both.
        EXPECT_EQ(std::get<1>(p), 2);
        EXPECT_LT(std::get<3>(p), 2);
    }

    // The far chain's box meets neither square; the squares' boxes meet.
    std::set<Pair> boxed = pairs_of(for_each_edge_pair_boxed);
    EXPECT_EQ(boxed.size(), 16u);
    for (const Pair &p : boxed) {
        EXPECT_EQ(std::get<1>(p), 0);
        EXPECT_EQ(std::get<3>(p), 1);
    }

    visited.clear();
    // Here the callback receives the two ends of one edge instead of two edges, so j is the bead
    // after i. The 12 calls are the 4 edges of each component.
    for_each_edge_ends(record_pair);
    ASSERT_EQ(visited.size(), 12u);
    for (const Pair &p : visited)
        EXPECT_EQ(std::get<2>(p), bead_next[std::get<0>(p)]);

    fixture_empty_link();
    fixture_square();
    // With a single component both iterators have nothing to pair, as neither visits pairs within
    // a component.
    EXPECT_TRUE(pairs_of(for_each_edge_pair_last_component).empty());
    EXPECT_TRUE(pairs_of(for_each_edge_pair_boxed).empty());
}

TEST(EdgeIterators, BoxesThatOnlyTouchStillMeet)
{
    fixture_empty_link();
    fixture_square(2.0, {0, 0, 0});
    // The boxes are 0.000001 apart and still count as meeting; the gap of 0.001 below does not.
    // The tolerance lies between the two.
    fixture_square(2.0, {2.000001, 0, 0});
    EXPECT_EQ(pairs_of(for_each_edge_pair_boxed).size(), 16u);
    fixture_empty_link();
    fixture_square(2.0, {0, 0, 0});
    fixture_square(2.0, {2.001, 0, 0});
    EXPECT_TRUE(pairs_of(for_each_edge_pair_boxed).empty());
}

TEST(EdgeIterators, LongestEdgeKeepsTheFirstOfEqualsAndThePairsPrinters)
{
    fixture_empty_link();
    EXPECT_EQ(find_longest_edge(), -1);
    EXPECT_EQ(longest_edge_length, -1);
    fixture_add_component({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {5, 0, 0}, {5, 1, 0}}, false);
    // The edges measure 1, 2, 2 and 1. Edges 1 and 2 tie, and the earlier one is kept.
    EXPECT_EQ(find_longest_edge(), 1);
    EXPECT_DOUBLE_EQ(longest_edge_length, 2.0);
    component_table[0].closed = 1;  // the closing edge (4 -> 0) is the longest now
    EXPECT_EQ(find_longest_edge(), 4);

    fixture_empty_link();
    fixture_linked_squares();
    OutputCapture out;
    print_edge_pair(1, 0, 6, 1);
    // Limits the printing to partners of edge 2. In its own square only edge 0 shares no bead with
    // it; in the other square all four qualify.
    pairs_cylinder = 2;
    for_each_edge_pair(print_edge_pair_with_bead);
    pairs_cylinder = -1;
    EXPECT_EQ(out.take(), "1 (0)  6 (1)\n0 in comp 0\n4 in comp 1\n5 in comp 1\n6 in comp 1\n7 in comp 1\n");
}
