// Graph mode: the graphs `penta` and `tree` build (bead and edge counts,
// trees that are trees), the graph files (size, round trip, damaged files
// refused with the link kept), the colouring and the planar limit of the
// relaxation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "construct/graph_mode.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "model/drawing_state.h"
#include "model/link.h"

namespace {

// Graph mode as -graphmode gives it: HVA on and the tables made for the
// bead arrays.  Back to knot mode and the matrix afterwards.
class GraphMode : public ::testing::Test {
  protected:
    void SetUp() override
    {
        fixture_empty_link();
        sv::HVA = 1;
        // The tables stay between tests, so they are made only the first time. They are sized by
        // the bead arrays' capacity with its slack, not by the beads in use.
        if (!graph_tables_ready()) {
            ASSERT_TRUE(graph_allocate_tables(bead_capacity + BEAD_ARRAY_SLACK));
        }
        // Each test starts from the matrix, whatever ran before; tests that need lists switch over
        // themselves.
        graph_representation = ADJACENCY_MATRIX;
    }
    // Runs even when an ASSERT has left the test early, so the global mode, representation and
    // limit cannot leak into the next test.
    void TearDown() override
    {
        sv::HVA = 0;
        graph_representation = ADJACENCY_MATRIX;
        // `penta ... constrain` sets this limit, and it would otherwise hold later graphs flat.
        graph_planar_limit = GRAPH_NO_PLANAR_LIMIT;
        fixture_empty_link();
    }
};

// Beads reachable from bead 0 along edges.
int connected_to_first()
{
    // A depth-first walk with its own stack. It needs at least one bead, since bead 0 is marked
    // without a check.
    std::vector<int> seen((size_t)bead_count, 0), stack = {0};
    seen[0] = 1;
    int count = 1;
    while (!stack.empty()) {
        int i = stack.back();
        stack.pop_back();
        for (int j = 0; j < bead_count; ++j)
            if (!seen[(size_t)j] && graph_edge(i, j)) {
                // Marked when pushed, not when popped, so a bead reachable by two ways is counted
                // once.
                seen[(size_t)j] = 1;
                ++count;
                stack.push_back(j);
            }
    }
    // Equal to bead_count exactly when the graph is in one piece.
    return count;
}

// A file that cannot be opened gives an empty vector, which the size check then catches.
std::vector<char> file_bytes(const char *name)
{
    std::ifstream in(name, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// Replaces any earlier content, and the stream closes on return, so a command run next reads the
// whole file.
void write_bytes(const char *name, const std::vector<char> &bytes)
{
    std::ofstream out(name, std::ios::binary);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

// Edges are kept as the numbers graph_edge gives, not as yes or no, so a lost tag shows up as a
// difference.
struct GraphSnapshot {
    std::vector<Vector> positions;
    std::vector<int> edges;  // graph_edge of every pair i < j
};

GraphSnapshot snapshot_graph()
{
    GraphSnapshot s;
    s.positions.assign(bead_positions, bead_positions + bead_count);
    // The pairs come in a fixed order, so two snapshots compare element by element; 15 beads give
    // 105 entries.
    for (int i = 0; i < bead_count; ++i)
        for (int j = i + 1; j < bead_count; ++j)
            s.edges.push_back(graph_edge(i, j));
    return s;
}

void expect_same_graph(const GraphSnapshot &a, const GraphSnapshot &b)
{
    // Stops this helper before it indexes past the shorter vector; the calling test carries on.
    ASSERT_EQ(a.positions.size(), b.positions.size());
    // Exact equality is meant: a saved or kept graph must come back with the same doubles.
    for (size_t i = 0; i < a.positions.size(); ++i) {
        EXPECT_EQ(a.positions[i].x, b.positions[i].x) << "bead " << i;
        EXPECT_EQ(a.positions[i].y, b.positions[i].y) << "bead " << i;
        EXPECT_EQ(a.positions[i].z, b.positions[i].z) << "bead " << i;
    }
    EXPECT_EQ(a.edges, b.edges);
}

} // namespace

// Levels hold 5, 10 and 20 beads and start at beads 0, 5 and 15. A bead at odd position p joins
// position (p - 1) / 2 one level in: bead 8 is position 3 of level 1, so its parent is bead 1.
TEST_F(GraphMode, PentaLevelsRingsAndChildren)
{
    for (int representation : {ADJACENCY_MATRIX, ADJACENCY_LIST}) {
        graph_representation = representation;
        EXPECT_EQ(run_command("penta 3"), "Number of beads is 35.\n");
        ASSERT_EQ(bead_count, 35);
        // 5 + 10 + 20 ring edges and 5 + 10 between levels.
        EXPECT_EQ(graph_edge_count(), 50) << representation;
        EXPECT_TRUE(graph_edge(0, 4));       // level 0 is a ring
        EXPECT_TRUE(graph_edge(5, 14));      // and so is level 1
        EXPECT_TRUE(graph_edge(6, 0));       // odd positions have a parent
        EXPECT_TRUE(graph_edge(8, 1));
        EXPECT_FALSE(graph_edge(5, 0));      // even ones do not
        EXPECT_TRUE(graph_edge(34, 14));     // position 19 of level 2 -> 9 of level 1
        EXPECT_EQ(connected_to_first(), 35);
    }
    EXPECT_EQ(run_command("penta"), "Number of beads is 35.\n");
}

TEST_F(GraphMode, PentaJoinAddsTaggedEdgesAcrossTheOuterRing)
{
    graph_representation = ADJACENCY_LIST;
    std::string out = run_command("penta 2 join");
    EXPECT_EQ(out, "Making adjacent: (5, 10).\nMaking adjacent: (6, 11).\nMaking adjacent: (7, 12).\n"
                   "Making adjacent: (8, 13).\nMaking adjacent: (9, 14).\nNumber of beads is 15.\n");
    // 5 + 10 ring edges, 5 between the levels and 5 added by `join`, which pairs opposite beads of
    // the outer ring: 5 + k with 10 + k.
    EXPECT_EQ(graph_edge_count(), 15 + 5 + 5);
    // For lists graph_edge gives the tag plus one, which leaves 0 free to mean no edge.
    EXPECT_EQ(graph_edge(5, 10), 2);  // tag 1
    EXPECT_EQ(graph_edge(10, 5), 2);  // entered in both lists
    EXPECT_EQ(graph_edge(5, 6), 1);   // tag 0
    // `join` belongs to the list representation only.
    graph_representation = ADJACENCY_MATRIX;
    run_command("penta 2 join");
    // The 15 ring edges and 5 between levels, with nothing added by the word.
    EXPECT_EQ(graph_edge_count(), 20);
}

TEST_F(GraphMode, PentaConstrainKeepsTheOuterLevelFlat)
{
    run_command("penta 3 constrain");
    // The last bead free to leave the plane: the outer level of three starts at bead 15.
    EXPECT_EQ(graph_planar_limit, 14);
    int before = sv::iteration;
    graph_relax_steps(3);
    EXPECT_EQ(sv::iteration, before + 3);
    for (int b = 15; b < bead_count; ++b)
        EXPECT_EQ(bead_positions[b].z, 0.0) << b;
    // One inner bead off the plane is enough. Without this check a relaxation that flattened
    // everything, or moved nothing, could pass.
    bool inner_off_plane = false;
    for (int b = 0; b < 15; ++b)
        inner_off_plane = inner_off_plane || bead_positions[b].z != 0;
    EXPECT_TRUE(inner_off_plane);
}

TEST_F(GraphMode, PentaRefusesWhatTheStorageCannotHold)
{
    run_command("penta 2");
    GraphSnapshot kept = snapshot_graph();
    // L levels need 5 x (2^L - 1) beads. Ten levels make 5115, more than the 4095 a list graph may
    // have; forty make about 5.5 million million, far past a 32-bit count.
    struct Case {
        const char *line;
        int representation;
    } cases[] = {{"penta 0", ADJACENCY_MATRIX}, {"penta -3", ADJACENCY_MATRIX},
                 {"penta 12", ADJACENCY_MATRIX}, {"penta 40", ADJACENCY_MATRIX},
                 {"penta 10", ADJACENCY_LIST}};
    for (const Case &c : cases) {
        graph_representation = c.representation;
        std::string out = run_command(c.line);
        // Tests that the output starts with the complaint mark; the wording is left open.
        EXPECT_EQ(out.rfind(" *** ", 0), 0u) << c.line << ": " << out;
        // The kept graph was built as a matrix, so it has to be read as one again before
        // comparing.
        graph_representation = ADJACENCY_MATRIX;
        expect_same_graph(kept, snapshot_graph());
    }
    sv::HVA = 0;
    EXPECT_EQ(run_command("penta 2"), " *** Must be in graph mode.\n");
}

TEST_F(GraphMode, TreesAreTrees)
{
    std::string out = run_command("tree 0 0 3");
    EXPECT_NE(out.find("Number of branches at root is 3.  Bead limit set to 102.\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Number of binary branches is 0.\nNumber of beads is 4.\n"), std::string::npos) << out;
    ASSERT_EQ(bead_count, 4);
    EXPECT_EQ(graph_edge_count(), 3);
    for (int b = 1; b < 4; ++b)
        EXPECT_TRUE(graph_edge(0, b));
    // Long branching chains: still one edge fewer than beads, all joined.
    for (int seed = 1; seed <= 5; ++seed) {
        // Each round has its own fixed seed, so a failure can be repeated from the number printed
        // with it.
        sRand(seed);
        run_command("tree 0.9 0.08 2 300");
        EXPECT_GT(bead_count, 4);
        EXPECT_LE(bead_count, 299);
        // Neither this nor the next check proves a tree alone: a triangle and a loose bead also
        // have 4 beads and 3 edges. Joined up with one edge fewer than beads leaves no room for a
        // cycle.
        EXPECT_EQ(graph_edge_count(), bead_count - 1) << seed;
        EXPECT_EQ(connected_to_first(), bead_count) << seed;
    }
    graph_representation = ADJACENCY_LIST;
    EXPECT_EQ(run_command("tree 0 0 3"), " *** This command only works for MATRIX repr.\n");
}

TEST_F(GraphMode, BallsAndSticksPictureHasARodPerEdge)
{
    // A star of three edges, drawn with beads and cylinders: psout paints four beads
    // and one rod (a first piece "cc" each) per edge of the adjacency table.
    ScratchFolder scratch("graph_balls");
    run_command("tree 0 0 3");
    ASSERT_EQ(graph_edge_count(), 3);
    // Saved here and put back right after the drawing, before an ASSERT can leave the test with
    // the settings changed.
    uint32_t saved_drawing = knot_drawing_mode;
    double saved_limit = sv::pssdl;
    knot_drawing_mode = DRAW_CYLINDERS | DRAW_BEADS;
    sv::pssdl = 1000;
    run_command("psout star");
    knot_drawing_mode = saved_drawing;
    sv::pssdl = saved_limit;
    std::ifstream in("star.eps");
    ASSERT_TRUE(in) << "no star.eps";
    int beads = 0, rods = 0;
    bool data = false;
    for (std::string line; std::getline(in, line);) {
        // Counting starts only after this marker, so the definitions at the head of the file are
        // not taken for beads or rods.
        data = data || line == "% Begin data";
        if (!data)
            continue;
        // The length is tested first because the subtraction is unsigned and would wrap on a short
        // line. The space in the ending makes sure a whole operator is matched.
        if (line.size() > 4 && line.compare(line.size() - 4, 4, " bd0") == 0)
            ++beads;
        if (line.size() > 3 && line.compare(line.size() - 3, 3, " cc") == 0)
            ++rods;
    }
    EXPECT_EQ(beads, 4);
    EXPECT_EQ(rods, 3);
    // Ghostscript runs the picture without drawing it; a zero exit status means the PostScript
    // executed. The test needs `gs` on the path.
    EXPECT_EQ(std::system("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage star.eps >/dev/null 2>&1"), 0);
}

TEST_F(GraphMode, ColouringStartsAtBeadZero)
{
    run_command("penta 1");
    run_command("cgraph 10 30");
    EXPECT_EQ(sv::hstart, 10);
    EXPECT_EQ(sv::hincr, 30);
    // While colouring, the x of a bead's velocity holds its hue. Bead 0 has the start hue, while
    // bead 3, two edges away round the ring of five, is not reached yet.
    EXPECT_EQ(bead_velocities[0].x, 10);
    EXPECT_EQ(bead_velocities[3].x, GRAPH_HUE_UNSET);
    EXPECT_EQ(graph_colouring, 1);
    graph_relax_steps(1);
    // One relaxation step ends the colouring.
    EXPECT_EQ(graph_colouring, 0);
}

TEST_F(GraphMode, GraphFilesRoundTrip)
{
    ScratchFolder folder("graph");
    for (int representation : {ADJACENCY_MATRIX, ADJACENCY_LIST}) {
        graph_representation = representation;
        // The list graph is built with `join` so that tagged edges go through the file as well.
        run_command(representation == ADJACENCY_LIST ? "penta 3 join" : "penta 3");
        GraphSnapshot saved = snapshot_graph();
        std::string out = run_command("osave g.gr");
        EXPECT_NE(out.find("Graph saved to file `g.gr'.\n"), std::string::npos) << out;
        long n = bead_count;
        if (representation == ADJACENCY_MATRIX) {
            // A 4-byte count, 2 bytes for each of the n x n entries and three doubles a bead: 35
            // beads give 4 + 2450 + 840 = 3294 bytes.
            EXPECT_EQ((long)file_bytes("g.gr").size(), 4 + 2 * n * n + 24 * n);
        }
        // A smaller graph takes its place first, so the comparison cannot pass on what was already
        // in memory.
        run_command("penta 1");
        EXPECT_EQ(run_command("test load g.gr"), "Graph loaded from `g.gr'.\n");
        expect_same_graph(saved, snapshot_graph());
    }
}

TEST_F(GraphMode, DamagedGraphFilesAreRefusedAndTheLinkKept)
{
    ScratchFolder folder("graph-damage");
    run_command("penta 2");
    run_command("osave matrix.gr");
    graph_representation = ADJACENCY_LIST;
    run_command("penta 2 join");
    run_command("osave list.gr");
    std::vector<char> matrix = file_bytes("matrix.gr"), list = file_bytes("list.gr");
    // Takes its bytes by value, as do the helpers below, so each case damages a fresh copy. The
    // bead count is the first four bytes.
    auto with_count = [](std::vector<char> bytes, int32_t n) {
        memcpy(bytes.data(), &n, sizeof n);
        return bytes;
    };
    // Drops n bytes from the end; n must not exceed the size.
    auto cut = [](std::vector<char> bytes, size_t n) {
        bytes.resize(bytes.size() - n);
        return bytes;
    };
    auto set_word = [](std::vector<char> bytes, size_t at, uint16_t w) {
        memcpy(bytes.data() + at, &w, sizeof w);
        return bytes;
    };
    // The last double of the file is the z of the last bead.
    auto nan_last = [](std::vector<char> bytes) {
        double x = NAN;
        memcpy(bytes.data() + bytes.size() - sizeof x, &x, sizeof x);
        return bytes;
    };
    std::vector<char> longer = matrix;
    longer.push_back(0);
    // The sizes are set against 15 beads. A count of 16 would need 4 + 512 + 384 = 900 bytes where
    // the matrix file has 814, and 15 is the first neighbour number past beads 0 to 14.
    struct Case {
        const char *what;
        int representation;
        std::vector<char> bytes;
    } cases[] = {
        {"empty", ADJACENCY_MATRIX, {}},
        {"count only part", ADJACENCY_MATRIX, {1, 0}},
        {"no beads", ADJACENCY_MATRIX, with_count(matrix, 0)},
        {"negative count", ADJACENCY_MATRIX, with_count(matrix, -15)},
        {"count past the limit", ADJACENCY_MATRIX, with_count(matrix, 2000000000)},
        {"count too large for its data", ADJACENCY_MATRIX, with_count(matrix, 16)},
        {"positions cut short", ADJACENCY_MATRIX, cut(matrix, 8)},
        {"bytes after the positions", ADJACENCY_MATRIX, longer},
        {"a position not finite", ADJACENCY_MATRIX, nan_last(matrix)},
        {"list count past 4095", ADJACENCY_LIST, with_count(list, 4096)},
        // Bead 0's list: its count, then its slots from byte 6.
        {"ten neighbours", ADJACENCY_LIST, set_word(list, 4, 10)},
        {"a neighbour past the beads", ADJACENCY_LIST, set_word(list, 6, 15)},
        {"a tagged neighbour past the beads", ADJACENCY_LIST, set_word(list, 6, 0x1000 | 40)},
        {"lists cut short", ADJACENCY_LIST, cut(list, list.size() - 40)},
        {"list positions cut short", ADJACENCY_LIST, cut(list, 1)},
    };
    for (const Case &c : cases) {
        graph_representation = c.representation;
        // Each case starts from a good graph in the representation its file is read in, so a
        // loader that wrote before checking would be seen.
        run_command(c.representation == ADJACENCY_LIST ? "penta 2 join" : "penta 2");
        GraphSnapshot kept = snapshot_graph();
        write_bytes("damaged.gr", c.bytes);
        std::string out = run_command("test load damaged.gr");
        // Only the opening is compared; the reason after it differs from case to case.
        EXPECT_EQ(out.rfind(" *** graph file `damaged.gr' refused: ", 0), 0u) << c.what << ": " << out;
        EXPECT_EQ(bead_count, 15) << c.what;
        expect_same_graph(kept, snapshot_graph());
    }
    // The undamaged files still load; a missing file is reported.
    graph_representation = ADJACENCY_LIST;
    // The representation is chosen before loading, since the file begins with a bare bead count
    // and does not say which kind it is.
    EXPECT_EQ(run_command("test load list.gr"), "Graph loaded from `list.gr'.\n");
    EXPECT_EQ(run_command("test load missing.gr"), " *** can't open file `missing.gr'\n");
    // The missing file leaves the graph just loaded in place.
    EXPECT_EQ(bead_count, 15);
}

TEST_F(GraphMode, RepresentationWords)
{
    // One letter is enough to choose. An unknown word is complained about, and the representation
    // reported after it is unchanged.
    EXPECT_EQ(run_command("graph l"), "Graph representation is ADJACENCY_LIST.\n");
    EXPECT_EQ(run_command("graph nonsense"),
              " *** Unknown parameter, use one of (matrix, list).\nGraph representation is ADJACENCY_LIST.\n");
    EXPECT_EQ(run_command("graph m"), "Graph representation is ADJACENCY_MATRIX.\n");
}

TEST_F(GraphMode, TaggedListEdgesPullScaledBySpstr)
{
    ScratchFolder folder("graph-tags");
    graph_representation = ADJACENCY_LIST;
    // These three are not restored by TearDown, so the test keeps them and puts them back itself.
    // Only EXPECTs stand in between, so a failed check does not skip that.
    double keep_max_dr = sv::max_dr, keep_spstr = sv::spstr, keep_cent = sv::cent_potential;
    // So large that it cannot cut the step short; a cut would hide the ratio between the two
    // pulls. With the central term at zero, the edge is what differs between the runs.
    sv::max_dr = 1e9;
    sv::cent_potential = 0;
    sv::spstr = 0.25;
    // Two beads 5 apart, joined by an edge of the tag.
    auto pull = [](int tag) {
        // Writes a list file by hand: the bead count, then for each bead its neighbour count and
        // slots, then the positions.
        std::vector<char> bytes;
        auto put = [&bytes](const void *p, size_t n) {
            bytes.insert(bytes.end(), (const char *)p, (const char *)p + n);
        };
        int32_t n = 2;
        put(&n, sizeof n);
        for (int b = 0; b < 2; ++b) {
            // The slot holds the other bead's number, 1 - b, with the tag in the bits above it.
            // The edge is entered for both beads, as `join` does.
            uint16_t count = 1, slot = (uint16_t)((1 - b) | tag << GRAPH_TAG_SHIFT);
            put(&count, sizeof count);
            put(&slot, sizeof slot);
        }
        double xyz[6] = {0, 0, 0, 5, 0, 0};
        put(xyz, sizeof xyz);
        write_bytes("two.gr", bytes);
        EXPECT_EQ(run_command("test load two.gr"), "Graph loaded from `two.gr'.\n");
        graph_relax_steps(1);
        // Bead 0 starts at x = 0, so its x after one step is the distance it was pulled.
        return bead_positions[0].x;
    };
    double plain = pull(0), tagged = pull(3);
    // If nothing moved, the ratio below would hold as 0 = 0.25 x 0.
    EXPECT_NE(plain, 0);
    EXPECT_NEAR(tagged, sv::spstr * plain, 1e-12);
    sv::max_dr = keep_max_dr;
    sv::spstr = keep_spstr;
    sv::cent_potential = keep_cent;
}
