// What the home ships for the Nexalon tool's distances: reaction-path
// trees grown from basic/tDistvalues3.dat.gz by the built knot-distance
// program, and the 63 example files of the Nexalon-X examples page, each a
// saved graph scene with one component for every edge of its graph (the
// graphs computed here from the distance file, as the scenes define them).
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/common.h"
#include "common/line_runner.h"
#include "constructors/knot_distance/rational_table.h"
#include "fixtures/capture.h"
#include "fixtures/tsolver_scratch.h"
#include "model/files.h"
#include "model/link.h"
#include "tools/nexalon.h"

namespace {

// Checks stored results against a bit matrix saying which pairs of knots are one change apart. The
// matrix is unpacked once per test by the fixture, and the tests first assert that it is not
// empty, since the lookups index it unchecked. One test grows trees with the tsolver command and
// checks their parent-child links against the matrix. The other counts graph edges from the
// matrix, loads the saved scene of the same graph and compares the count with the components
// loaded.
constexpr int SLOTS = knot_distance::TABLE_SLOTS;

// The home's matrix, unpacked.
std::vector<char> home_matrix()
{
    // Stays empty until the whole file has been read, so a missing or short file comes back as an
    // empty vector and never as a partly filled matrix.
    std::vector<char> m;
    gzFile g = gzopen((std::string(QV_FUZZ_HOME) + "/basic/tDistvalues3.dat.gz").c_str(), "rb");
    if (!g)
        return m;
    std::string bytes(SLOTS * SLOTS / 8, '\0');
    int n = gzread(g, bytes.data(), (unsigned)bytes.size());
    gzclose(g);
    if (n != (int)bytes.size())
        return m;
    m.resize((size_t)SLOTS * SLOTS);
    // Bits are taken lowest first within a byte: entry 10 is bit 2 of byte 1. Entries run row by
    // row, the order adjacent() relies on.
    for (size_t k = 0; k < m.size(); ++k)
        m[k] = (bytes[k / 8] >> (k % 8)) & 1;
    return m;
}

class NexalonHome : public TsolverScratch {
protected:
    std::vector<char> m;

    void SetUp() override
    {
        knot_distance::setup_rational_table();
        m = home_matrix();
        set_up_scratch("nexhome");
    }
    // Both slots must lie in 0 to SLOTS - 1, and the matrix must have loaded.
    bool adjacent(int i, int j) const { return m[(size_t)i * SLOTS + j] != 0; }
    int slot(int p, int q) const { return knot_distance::find_knot_slot(p, q); }

    // Edges of the reaction-path graph of the first n slots.
    int rpath_edges(int n) const
    {
        int e = 0;
        // Starting l above k counts an unordered pair once and leaves out the diagonal.
        for (int k = 0; k < n; ++k)
            for (int l = k + 1; l < n; ++l)
                e += adjacent(k, l);
        return e;
    }
    // Edges of the neighbourhood of slot a among the slots below a + b.
    int neighbourhood_edges(int a, int b) const
    {
        // Slot a itself is kept, so its own edges count along with those among its neighbours: two
        // neighbours that are adjacent to each other give 3 edges. The bound is capped because a +
        // b may pass the table's end.
        std::vector<int> knots;
        for (int k = 0; k < std::min(a + b, SLOTS); ++k)
            if (k == a || adjacent(a, k))
                knots.push_back(k);
        int e = 0;
        for (size_t x = 0; x < knots.size(); ++x)
            for (size_t y = x + 1; y < knots.size(); ++y)
                e += adjacent(knots[x], knots[y]);
        return e;
    }
    std::vector<int> distances_from(int a) const
    {
        // Breadth-first search from a. The -1 marks a slot not reached yet, so a slot is queued
        // once, and its first distance is the shortest.
        std::vector<int> d(SLOTS, -1);
        std::deque<int> queue{a};
        d[a] = 0;
        while (!queue.empty()) {
            int k = queue.front();
            queue.pop_front();
            for (int l = 0; l < SLOTS; ++l)
                if (d[l] < 0 && adjacent(k, l)) {
                    d[l] = d[k] + 1;
                    queue.push_back(l);
                }
        }
        return d;
    }
    // Edges on shortest paths between slots a and b: adjacent knots on
    // such paths one step apart.
    int shortest_path_edges(int a, int b) const
    {
        std::vector<int> da = distances_from(a), db = distances_from(b);
        int d = da[b], e = 0;
        for (int k = 0; k < SLOTS; ++k)
            for (int l = k + 1; l < SLOTS; ++l)
                if (da[k] >= 0 && da[l] >= 0 && da[k] + db[k] == d && da[l] + db[l] == d && adjacent(k, l) &&
                    std::abs(da[k] - da[l]) == 1)
                    ++e;
        return e;
    }
};

} // namespace

TEST_F(NexalonHome, ReactionPathTreesStepDownToTheUnknotAlongTheFile)
{
    ASSERT_FALSE(m.empty());
    struct Case {
        int p, q;
    } cases[] = {{5, 3}, {7, 1}, {13, 8}};
    for (const Case &c : cases) {
        std::string line = "tsolver rpath " + std::to_string(c.p) + " " + std::to_string(c.q);
        std::string out = run_command(line.c_str());
        EXPECT_EQ(out.find("Can't"), std::string::npos) << out;
        // Fatal, because the root is dereferenced next.
        ASSERT_NE(rpath_root, nullptr);
        int limit = rpath_root->crossings, nodes = 0;
        bool unknot = false;
        // The next links visit the nodes as a flat list, so no recursion is needed; the edges come
        // from children.
        for (const RpathNode *n = rpath_root; n; n = n->next) {
            ++nodes;
            unknot |= n->p == 1 && n->q == 1;
            for (const RpathNode *child : n->children) {
                EXPECT_TRUE(adjacent(slot(n->p, n->q), slot(child->p, child->q)))
                    << n->p << "/" << n->q << " -> " << child->p << "/" << child->q;
                // A child may equal its parent in crossings but not exceed it, nor the root.
                EXPECT_LE(knot_distance::Nxings(child->p, child->q), std::min(limit, n->crossings));
            }
        }
        EXPECT_TRUE(unknot) << line;
        EXPECT_GT(nodes, 1) << line;
    }
    // The figure eight is one change from the unknot and from nothing
    // else of at most 4 crossings.
    run_command("tsolver rpath 5 3");
    ASSERT_EQ(rpath_root->children.size(), 1u);
    EXPECT_EQ(rpath_root->children[0]->p, 1);
}

TEST_F(NexalonHome, EveryExampleFileHoldsOneComponentPerEdgeOfItsGraph)
{
    ASSERT_FALSE(m.empty());
    struct Example {
        std::string file;
        int edges;
    };
    std::vector<Example> examples;
    for (int n : {11, 22, 33, 44, 55, 66, 77, 88, 99, 126}) {
        char name[32];
        snprintf(name, sizeof name, "rpath%03d.k", n);
        examples.push_back({name, rpath_edges(n)});
    }
    // Pairs are {a, b}, where b counts on from a: {82, 43} looks at slots below 125.
    const int neigh[][2] = {{0, 7},  {0, 11}, {0, 20}, {0, 30},  {0, 70},  {1, 10},   {1, 25},   {1, 50},
                            {2, 10}, {2, 25}, {2, 50}, {3, 10},  {3, 25},  {3, 50},   {4, 25},   {4, 50},
                            {5, 25}, {6, 20}, {7, 20}, {7, 99},  {8, 99},  {9, 89},   {10, 77},  {16, 333},
                            {20, 200}, {20, 99}, {56, 251}, {82, 43}, {96, 268}, {102, 10}};
    for (const auto &ab : neigh) {
        char name[32];
        // The widths are minimums, so {0, 7} gives neigh000-07.k and {16, 333} gives
        // neigh016-333.k.
        snprintf(name, sizeof name, "neigh%03d-%02d.k", ab[0], ab[1]);
        examples.push_back({name, neighbourhood_edges(ab[0], ab[1])});
    }
    // The shortest-path examples and their knots A/B, Z/V.
    struct Shortest {
        const char *name;
        int a, b, z, v;
    } shortest[] = {
        {"1-1_3-1_D2", 1, 1, 3, 1},      {"1-1_3-2_D2", 1, 1, 3, 2},     {"1-1_5-3_D2", 1, 1, 5, 3},
        {"1-1_7-1_D3", 1, 1, 7, 1},      {"1-1_7-6_D3", 1, 1, 7, 6},     {"13-1_13-12_D12", 13, 1, 13, 12},
        {"2tref_D3", 3, 1, 3, 2},        {"3-1_5-1_D1+2", 3, 1, 5, 1},   {"5-1_5-4_D4", 5, 1, 5, 4},
        {"5-3_13-8_D2", 5, 3, 13, 8},    {"5-4_3-1_D3", 5, 4, 3, 1},     {"9-1_9-8_D8", 9, 1, 9, 8},
        {"A", 1, 1, 9, 1},   {"B", 1, 1, 11, 1}, {"C", 3, 1, 9, 1}, {"D8", 5, 1, 13, 12}, {"E", 5, 1, 7, 6},
        {"F", 7, 1, 7, 6},   {"J", 3, 1, 13, 1}, {"M", 5, 3, 9, 1}, {"N", 7, 5, 7, 4},   {"P", 9, 7, 9, 5},
        {"Q", 11, 4, 11, 7},
    };
    for (const Shortest &s : shortest)
        examples.push_back({std::string("spath") + s.name + ".k",
                            shortest_path_edges(slot(s.a, s.b), slot(s.z, s.v))});
    // 10 reaction-path, 30 neighbourhood and 23 shortest-path files.
    ASSERT_EQ(examples.size(), 63u);
    for (const Example &e : examples) {
        std::string line = "load " + std::string(QV_FUZZ_HOME) + "/basic/" + e.file;
        std::string out = run_command(line.c_str());
        EXPECT_NE(out.find("link loaded from"), std::string::npos) << e.file << ": " << out;
        // Without this, a graph computed as empty would agree with a scene that holds no
        // components.
        EXPECT_GT(e.edges, 0) << e.file;
        EXPECT_EQ(component_count, e.edges) << e.file;
    }
}
