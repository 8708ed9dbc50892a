// All shortest paths between two knots of the table: two breadth-first
// searches over the usable slots (neighbours in ascending slot order),
// one from each end; a knot lies on a shortest path exactly when its
// distances from the two ends add up to the distance between them.
#include <cstdio>

#include "constructors/knot_distance/knot_distance.h"

namespace knot_distance {

namespace {

// The largest graph that the relaxation shapes well.
constexpr int RELAXED_GRAPH_KNOTS_MAX = 126;

// Breadth-first search from start: every reached node gets its depth
// (unreached nodes keep 0) and its parent.
void search_from(std::vector<SearchNode> &nodes, int start, const char *loop_message, const char *queue_message)
{
    for (SearchNode &n : nodes) {
        n.depth = 0;
        n.queue_next = -1;
        n.parent = -1;
        n.visited = !n.usable;
    }
    cons_line("echo -f");
    fflush(stdout);
    int head = start, tail = start;
    nodes[start].visited = true;
    long long steps = 0;
    const long long step_limit = (long long)TABLE_SLOTS * TABLE_SLOTS + 1;
    while (head >= 0) {
        SearchNode &node = nodes[head];
        for (int k = 0; k < TABLE_SLOTS; ++k) {
            if (++steps > step_limit)
                kd_fail("%s", loop_message);
            if (nodes[k].visited || !adjacent(head, k))
                continue;
            nodes[k].visited = true;
            nodes[k].depth = node.depth + 1;
            nodes[k].parent = head;
            nodes[tail].queue_next = k;
            tail = k;
        }
        int next = node.queue_next;
        node.queue_next = -1;
        if (next < 0 && head != tail)
            kd_fail("%s", queue_message);
        head = next;
    }
}

} // namespace

void shortest_path_graph(int a, int b, bool relax, PathGraph &g)
{
    g.nodes.assign(TABLE_SLOTS, SearchNode{});
    for (int k = 0; k < TABLE_SLOTS; ++k) {
        SearchNode &n = g.nodes[k];
        n.slot = k;
        n.p = rational_table[k].p;
        n.q = rational_table[k].q;
        n.usable = slot_usable(k);
    }
    for (int end : {a, b})
        if (!g.nodes[end].usable)
            kd_fail("Knot %d/%d with index %d is non-rational!", g.nodes[end].p, g.nodes[end].q, end);
    search_from(g.nodes, a, "knotA: Infinite loop?", "A: last_node not NULL when it should be");
    for (SearchNode &n : g.nodes)
        n.dist_a = n.depth;
    search_from(g.nodes, b, "knotB: Infinite loop?", "B: last_node not NULL when it should be");
    for (SearchNode &n : g.nodes) {
        n.dist_b = n.depth;
        n.sum = n.dist_a + n.dist_b;
        n.visited = false;
    }
    if (kd_args.flags & KD_FLAG_VERBOSE) {
        const SearchNode &na = g.nodes[a], &nb = g.nodes[b];
        cons_line("echo \"distances are %d/%d: %d %d %d   %d/%d: %d %d %d\"", na.p, na.q, na.dist_a, na.dist_b, na.sum,
                  nb.p, nb.q, nb.dist_a, nb.dist_b, nb.sum);
    }
    cons_line("echo -f");
    g.distance = g.nodes[a].sum;
    if (g.nodes[b].sum != g.distance)
        kd_fail("Distances don't match!");
    int d = g.distance;
    g.path.assign((size_t)TABLE_SLOTS * TABLE_SLOTS, 0);
    for (int k = 0; k < TABLE_SLOTS; ++k) {
        SearchNode &nk = g.nodes[k];
        if (!nk.usable || nk.sum != d)
            continue;
        if (d == 0)
            kd_fail("non rat r found");
        for (int l = k + 1; l < TABLE_SLOTS; ++l) {
            SearchNode &nl = g.nodes[l];
            if (!nl.usable || nl.sum != d || !adjacent(k, l))
                continue;
            int step = nk.dist_a - nl.dist_a;
            if (step != 1 && step != -1)
                continue;
            g.path[(size_t)k * TABLE_SLOTS + l] = g.path[(size_t)l * TABLE_SLOTS + k] = 1;
            nk.marked = nl.marked = true;
        }
    }
    g.knots = 0;
    for (const SearchNode &n : g.nodes)
        g.knots += n.marked;
    if (g.knots > RELAXED_GRAPH_KNOTS_MAX && relax)
        kd_fail("Graph is excessively large with %d knots!", g.knots);
}

} // namespace knot_distance
