// The Celtic designer's grids and tracer: the small designs whose strands
// are known by hand, the grid makers' shapes and refusals, a property test
// of random rectangular designs against an independent mirror-curve count,
// and the strands kept by rotating cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "command/output_capture.h"
#include "common/settings_vars.h"
#include "tools/celtic.h"
#include "tools/tools.h"

namespace {

class CelticTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_verbose = sv::verbose;
        sv::verbose = 0;
        celtic_auto_diagram = 0;
        celtic_ring_width = 2.0;
        celtic_replace_cells({});
    }
    void TearDown() override
    {
        sv::verbose = saved_verbose;
        celtic_auto_diagram = 1;
        celtic_replace_cells({});
    }
    int saved_verbose = 0;
};

// Blocks edge k of cell c (and the neighbour's facing side) with a
// primary (kind 'p') or secondary ('s') breakline.
void set_breakline(int c, int k, char kind)
{
    CelticCell &cell = celtic_cells[c];
    uint8_t *mine = kind == 'p' ? cell.p : cell.b;
    mine[k] = 1;
    if (cell.n[k] >= 0) {
        CelticCell &o = celtic_cells[cell.n[k]];
        (kind == 'p' ? o.p : o.b)[cell.s[k]] = 1;
    }
}

std::vector<int> strand_sizes()
{
    std::vector<int> sizes;
    for (const CelticPath &p : celtic_paths)
        sizes.push_back(p.count);
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// ---------------------------------------------------------------------------
// Small designs
// ---------------------------------------------------------------------------

struct SmallDesign {
    const char *name;
    int columns, rows;
    int breakline_cell, breakline_edge;  // -1 none
    char kind;                           // 'p', 's', or 'h' (cell 1 a hole)
    std::vector<int> sizes;
    int crossings, nugatories;
};

TEST_F(CelticTest, SmallDesignsTraceTheStrandsDrawnByHand)
{
    // In a row of two cells, edge 1 of cell 0 is the shared edge.
    const SmallDesign designs[] = {
        {"one cell", 1, 1, -1, 0, 0, {4}, 0, 0},
        {"two cells", 2, 1, -1, 0, 0, {8}, 1, 2},
        {"shared edge primary", 2, 1, 0, 1, 'p', {4, 4}, 0, 0},
        {"shared edge secondary", 2, 1, 0, 1, 's', {8}, 0, 0},
        {"second cell a hole", 2, 1, -1, 0, 'h', {4}, 0, 0},
        {"two by two", 2, 2, -1, 0, 0, {8, 8}, 4, 0},
        {"three by two", 3, 2, -1, 0, 0, {24}, 7, 0},
    };
    for (const SmallDesign &d : designs) {
        SCOPED_TRACE(d.name);
        ASSERT_TRUE(celtic_make_grid(d.columns, d.rows, CELTIC_KIND_RECT, 4, 0.0, -1));
        if (d.kind == 'h')
            celtic_cells[1].in_use = 0;
        if (d.breakline_cell >= 0)
            set_breakline(d.breakline_cell, d.breakline_edge, d.kind);
        int segments = -1, components = -1;
        ASSERT_TRUE(celtic_trace_paths(&segments, &components));
        EXPECT_EQ(strand_sizes(), d.sizes);
        EXPECT_EQ(components, (int)d.sizes.size());
        int points = 0;
        for (int s : d.sizes)
            points += s;
        EXPECT_EQ(segments, points);
        EXPECT_EQ(celtic_crossings, d.crossings);
        EXPECT_EQ(celtic_nugatories, d.nugatories);
        EXPECT_EQ(celtic_smallest, d.sizes.front());
    }
}

TEST_F(CelticTest, OneCellRunsRoundItsTertiaryPointsTurningRight)
{
    ASSERT_TRUE(celtic_make_grid(1, 1, CELTIC_KIND_RECT, 4, 0.0, -1));
    ASSERT_TRUE(celtic_trace_paths(nullptr, nullptr));
    ASSERT_EQ(celtic_paths.size(), 1u);
    const CelticPath &path = celtic_paths[0];
    EXPECT_TRUE(path.closed);
    std::vector<int> order;
    for (int i = 0; i < path.count; ++i) {
        order.push_back(celtic_nodes[path.first + i].tert);
        EXPECT_EQ(celtic_nodes[path.first + i].turn, -2) << "node " << i;
        EXPECT_EQ(celtic_nodes[path.first + i].over_under, 0);
    }
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 0}));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(celtic_cells[0].visits[k], 2);
}

TEST_F(CelticTest, TheTwoNodesOfACrossingPassOverAndUnder)
{
    ASSERT_TRUE(celtic_make_grid(2, 1, CELTIC_KIND_RECT, 4, 0.0, -1));
    ASSERT_TRUE(celtic_trace_paths(nullptr, nullptr));
    int partnered = 0;
    for (size_t i = 0; i < celtic_nodes.size(); ++i) {
        const CelticPathNode &node = celtic_nodes[i];
        if (node.partner < 0)
            continue;
        partnered++;
        EXPECT_EQ(celtic_nodes[node.partner].partner, (int)i);
        EXPECT_EQ(node.over_under, -celtic_nodes[node.partner].over_under);
        EXPECT_NE(node.over_under, 0);
    }
    EXPECT_EQ(partnered, 2);
}

TEST_F(CelticTest, TraceMessagesFollowVerboseAndFailures)
{
    OutputCapture capture;
    EXPECT_FALSE(celtic_trace_paths(nullptr, nullptr));
    EXPECT_NE(capture.take().find("No cells."), std::string::npos);

    ASSERT_TRUE(celtic_make_grid(2, 1, CELTIC_KIND_RECT, 4, 0.0, -1));
    ASSERT_TRUE(celtic_trace_paths(nullptr, nullptr));
    EXPECT_EQ(capture.take(), "");
    sv::verbose = 1;
    ASSERT_TRUE(celtic_trace_paths(nullptr, nullptr));
    EXPECT_EQ(capture.take(), "8 knot path segments in 1 component, 1 crossings, 2 nugatory crossings, smallest "
                              "component 8 points\n");

    // A secondary breakline on the border leaves no way on.
    celtic_cells[0].b[3] = 1;
    EXPECT_FALSE(celtic_trace_paths(nullptr, nullptr));
    std::string text = capture.take();
    EXPECT_NE(text.find("Couldn't find a valid move.  Probably due to bad breakline placement."), std::string::npos);
    EXPECT_NE(text.find("Bad path found."), std::string::npos);
}

// ---------------------------------------------------------------------------
// Grid makers
// ---------------------------------------------------------------------------

TEST_F(CelticTest, RectangularGridIsCentredWithRowZeroAtTheTop)
{
    ASSERT_TRUE(celtic_make_grid(4, 2, CELTIC_KIND_RECT, 4, 0.0, -1));
    ASSERT_EQ(celtic_cells.size(), 8u);
    EXPECT_EQ(celtic_grid_type, CELTIC_TYPE_RECT);
    double lo_x = 1e9, hi_x = -1e9, lo_y = 1e9, hi_y = -1e9;
    for (const CelticCell &cell : celtic_cells)
        for (const Vector &c : cell.c) {
            lo_x = std::min(lo_x, c.x);
            hi_x = std::max(hi_x, c.x);
            lo_y = std::min(lo_y, c.y);
            hi_y = std::max(hi_y, c.y);
        }
    EXPECT_EQ(lo_x, -4);
    EXPECT_EQ(hi_x, 4);
    EXPECT_EQ(lo_y, -2);
    EXPECT_EQ(hi_y, 2);
    EXPECT_EQ(celtic_cells[0].c[0].x, -4);
    EXPECT_EQ(celtic_cells[0].c[0].y, 0);
    EXPECT_EQ(celtic_cells[0].normal.z, 1);
    // Edge 0 is the lower edge: cell 0's neighbour below is cell 4.
    EXPECT_EQ(celtic_cells[0].n[0], 4);
    EXPECT_EQ(celtic_cells[0].n[2], -1);
    EXPECT_EQ(celtic_cells[0].n[3], -1);
    EXPECT_EQ(celtic_cells[0].n[1], 1);
    // Corner neighbours: cell 0's lower right corner touches cell 5.
    EXPECT_EQ(celtic_cells[0].d[1], 5);
}

TEST_F(CelticTest, GridCountsAndKinds)
{
    OutputCapture capture;
    ASSERT_TRUE(celtic_make_grid(4, 2, CELTIC_KIND_RECT, 4, 0.0, -1));
    EXPECT_FALSE(celtic_make_grid(2, 3, CELTIC_KIND_CIRC, 4, 1.0, -1));
    EXPECT_NE(capture.take().find("bad value for parameter"), std::string::npos);
    EXPECT_EQ(celtic_cells.size(), 8u) << "a refused grid leaves the old one";
    EXPECT_FALSE(celtic_make_grid(0, 3, CELTIC_KIND_RECT, 4, 1.0, -1));
    EXPECT_FALSE(celtic_make_grid(1001, 1000, CELTIC_KIND_RECT, 4, 1.0, -1));
    EXPECT_EQ(celtic_cells.size(), 8u);

    ASSERT_TRUE(celtic_make_grid(3, 2, CELTIC_KIND_CIRC, 4, 1.5, -1));
    EXPECT_EQ(celtic_cells.size(), 6u);
    EXPECT_EQ(celtic_grid_type, CELTIC_TYPE_CIRC);
    EXPECT_EQ(celtic_cells[0].n[3], 2) << "columns wrap round";
    EXPECT_DOUBLE_EQ(celtic_parameter, 1.5);
    // Innermost ring: inner radius p, outer p + ring width.
    const CelticCell &inner = celtic_cells[3];
    EXPECT_NEAR(std::hypot(inner.c[0].x, inner.c[0].y), 1.5, 1e-12);
    EXPECT_NEAR(std::hypot(inner.c[3].x, inner.c[3].y), 3.5, 1e-12);
    EXPECT_GT(inner.normal.z, 0.999) << "counterclockwise corners";

    // Fewer than three parameters: square; fewer than four: the recorded
    // parameter stays.
    ASSERT_TRUE(celtic_make_grid(5, 99, CELTIC_KIND_RECT, 2, 7.0, -1));
    EXPECT_EQ(celtic_cells.size(), 25u);
    EXPECT_DOUBLE_EQ(celtic_parameter, 1.5);
    ASSERT_TRUE(celtic_make_grid(4, 1, CELTIC_KIND_CIRC, 5, 2.0, 3.0));
    EXPECT_DOUBLE_EQ(celtic_ring_width, 3.0);
}

TEST_F(CelticTest, BorderGridKeepsAFrame)
{
    celtic_border_grid(0, nullptr);
    ASSERT_EQ(celtic_cells.size(), 144u);
    int in_use = 0;
    for (const CelticCell &cell : celtic_cells)
        in_use += cell.in_use;
    EXPECT_EQ(in_use, 80);
    ASSERT_TRUE(celtic_trace_paths(nullptr, nullptr));
    int points = 0;
    for (const CelticPath &p : celtic_paths)
        points += p.count;
    EXPECT_EQ(points, 4 * 80);
    for (const CelticCell &cell : celtic_cells)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(cell.visits[k], cell.in_use ? 2 : 0);
}

TEST_F(CelticTest, ANewGridDropsThePathsAndTheCursor)
{
    ASSERT_TRUE(celtic_make_grid(3, 3, CELTIC_KIND_RECT, 4, 0.0, -1));
    ASSERT_TRUE(celtic_trace_paths(nullptr, nullptr));
    ASSERT_TRUE(celtic_start_path(0) == 0);
    ASSERT_TRUE(celtic_make_grid(1, 1, CELTIC_KIND_RECT, 4, 0.0, -1));
    EXPECT_TRUE(celtic_paths.empty());
    EXPECT_EQ(celtic_current_cell, -1);
    OutputCapture capture;
    EXPECT_EQ(celtic_step(), 0);
    EXPECT_NE(capture.take().find("no current_cell"), std::string::npos);
    // Stepping by hand after a new start.
    ASSERT_EQ(celtic_start_path(0), 1);
    int steps = 0;
    while (celtic_step())
        steps++;
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(celtic_paths.back().closed);
}

TEST_F(CelticTest, ClearingAndRandomChoicesKeepBreaklinesPaired)
{
    ASSERT_TRUE(celtic_make_grid(6, 5, CELTIC_KIND_RECT, 4, 0.0, -1));
    celtic_random("secondary", 2, 0.5);
    celtic_random("primary", 2, 0.3);
    int primaries = 0;
    for (const CelticCell &cell : celtic_cells)
        for (int k = 0; k < 4; ++k) {
            EXPECT_FALSE(cell.p[k] && cell.b[k]) << "one kind per edge";
            if (cell.n[k] >= 0) {
                const CelticCell &o = celtic_cells[cell.n[k]];
                EXPECT_EQ(cell.p[k], o.p[cell.s[k]]);
                EXPECT_EQ(cell.b[k], o.b[cell.s[k]]);
            }
            primaries += cell.p[k];
        }
    EXPECT_GT(primaries, 0);
    EXPECT_TRUE(celtic_trace_paths(nullptr, nullptr));
    celtic_clear("primary");
    for (const CelticCell &cell : celtic_cells)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(cell.p[k], 0);
    celtic_random("active", 2, 0.5);
    celtic_clear("");
    for (const CelticCell &cell : celtic_cells) {
        EXPECT_EQ(cell.in_use, 1);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(cell.b[k], 0);
    }
}

TEST_F(CelticTest, InsideAndOutsideChooseCellsByDistance)
{
    ASSERT_TRUE(celtic_make_grid(4, 4, CELTIC_KIND_RECT, 4, 0.0, -1));
    // Centres at (+-1, +-1) are sqrt(2) from the origin, the others further.
    celtic_inside_outside('o', 0, 2, 0, 0, 0);
    int in_use = 0;
    for (const CelticCell &cell : celtic_cells)
        in_use += cell.in_use;
    EXPECT_EQ(in_use, 4);
    celtic_inside_outside('i', 0, 2, 0, 0, 0);
    in_use = 0;
    for (const CelticCell &cell : celtic_cells)
        in_use += cell.in_use;
    EXPECT_EQ(in_use, 0);
}

TEST_F(CelticTest, TransformsMakeAMeshAndMirroringKeepsTheType)
{
    ASSERT_TRUE(celtic_make_grid(2, 1, CELTIC_KIND_RECT, 4, 0.0, -1));
    celtic_mirror_grid('x');
    EXPECT_EQ(celtic_grid_type, CELTIC_TYPE_RECT);
    EXPECT_EQ(celtic_cells[0].c[0].x, 2);
    EXPECT_LT(celtic_cells[0].normal.z, 0) << "mirrored corners run clockwise";
    celtic_rotate_grid(90);
    EXPECT_EQ(celtic_grid_type, CELTIC_TYPE_MESH);
    // A positive angle turns clockwise: (2, -1) goes to (-1, -2).
    EXPECT_NEAR(celtic_cells[0].c[0].x, -1, 1e-12);
    EXPECT_NEAR(celtic_cells[0].c[0].y, -2, 1e-12);
    celtic_sproject(10.0);
    EXPECT_NEAR(std::sqrt(celtic_cells[0].c[1].x * celtic_cells[0].c[1].x +
                          celtic_cells[0].c[1].y * celtic_cells[0].c[1].y),
                10.0, 1e-9);
    // Rotated and projected grids trace as before.
    ASSERT_TRUE(celtic_trace_paths(nullptr, nullptr));
    EXPECT_EQ(celtic_crossings, 1);
    EXPECT_EQ(celtic_nugatories, 2);
}

// ---------------------------------------------------------------------------
// Random rectangular designs against the mirror-curve count
// ---------------------------------------------------------------------------

// An independent count of a rectangular design.  Cells (row, column),
// row 0 at the top; corners by place: 0 lower left, 1 lower right, 2 upper
// right, 3 upper left.  Every tertiary point (cell, corner) has one end at
// the cell's horizontal edge next to it and one at its vertical edge.  An
// end at a free inner edge crosses it diagonally (to the point opposite
// across the edge midpoint, where two strands cross), an end at a blocked
// edge (border, hole, primary breakline) turns back along it to the
// cell's other point on that edge, and an end at a secondary breakline
// passes straight across.
struct Design {
    int rows, columns;
    std::vector<bool> hole;
    // Edge kinds: 'f' free, 'p' primary, 's' secondary; horizontal edges
    // below each cell and vertical edges right of each cell.
    std::map<std::pair<int, int>, char> below, right;
};

struct MirrorCount {
    int strands = 0, crossings = 0, nugatories = 0, points = 0;
};

MirrorCount mirror_count(const Design &d)
{
    auto cell_of = [&](int r, int c) { return r * d.columns + c; };
    auto usable = [&](int r, int c) {
        return r >= 0 && r < d.rows && c >= 0 && c < d.columns && !d.hole[cell_of(r, c)];
    };
    // The kind of the edge on side (0 below, 1 right, 2 above, 3 left) of
    // cell (r, c), and the cell across it.
    auto side_kind = [&](int r, int c, int side, int *r2, int *c2) -> char {
        int dr = side == 0 ? 1 : side == 2 ? -1 : 0, dc = side == 1 ? 1 : side == 3 ? -1 : 0;
        *r2 = r + dr;
        *c2 = c + dc;
        if (!usable(*r2, *c2))
            return 'b';
        std::pair<int, int> key = side == 0 ? std::make_pair(r, c) : side == 2 ? std::make_pair(r - 1, c)
                                : side == 1                         ? std::make_pair(r, c)
                                                                    : std::make_pair(r, c - 1);
        const auto &table = (side == 0 || side == 2) ? d.below : d.right;
        auto it = table.find(key);
        return it == table.end() ? 'f' : it->second;
    };
    // Ends: end 0 at the horizontal edge, end 1 at the vertical edge.
    struct End {
        int cell, corner, end;
    };
    auto horizontal_side = [](int corner) { return corner <= 1 ? 0 : 2; };
    auto vertical_side = [](int corner) { return corner == 1 || corner == 2 ? 1 : 3; };
    // Where an end leads: the point reached and the end it arrives by, and
    // the crossing edge id (or -1).
    auto follow = [&](End at, End *to, int *crossing) {
        int r = at.cell / d.columns, c = at.cell % d.columns, r2, c2;
        int side = at.end == 0 ? horizontal_side(at.corner) : vertical_side(at.corner);
        char kind = side_kind(r, c, side, &r2, &c2);
        *crossing = -1;
        if (kind == 'b' || kind == 'p') {
            // Along the edge: the other corner on it, arriving by the same
            // kind of end.
            static const int along_h[4] = {1, 0, 3, 2}, along_v[4] = {3, 2, 1, 0};
            *to = {at.cell, at.end == 0 ? along_h[at.corner] : along_v[at.corner], at.end};
        } else if (kind == 's') {
            static const int across_h[4] = {3, 2, 1, 0}, across_v[4] = {1, 0, 3, 2};
            *to = {cell_of(r2, c2), at.end == 0 ? across_h[at.corner] : across_v[at.corner], at.end};
        } else {
            // Diagonally through the midpoint: the opposite corner of the
            // neighbour, arriving by the same kind of end.
            *to = {cell_of(r2, c2), (at.corner + 2) % 4, at.end};
            int a = std::min(at.cell, cell_of(r2, c2)), b = std::max(at.cell, cell_of(r2, c2));
            *crossing = a * 4 * d.rows * d.columns + b;
        }
    };
    MirrorCount out;
    std::set<std::pair<int, int>> seen;
    for (int cell = 0; cell < d.rows * d.columns; ++cell) {
        if (d.hole[cell])
            continue;
        for (int corner = 0; corner < 4; ++corner) {
            if (seen.count({cell, corner}))
                continue;
            out.strands++;
            std::vector<int> crossings;
            End at = {cell, corner, 0};
            while (!seen.count({at.cell, at.corner})) {
                seen.insert({at.cell, at.corner});
                out.points++;
                End leave = {at.cell, at.corner, 1 - at.end};
                End to;
                int crossing;
                follow(leave, &to, &crossing);
                if (crossing >= 0)
                    crossings.push_back(crossing);
                at = to;
            }
            for (size_t i = 0; i < crossings.size(); ++i)
                if (crossings[i] == crossings[(i + 1) % crossings.size()])
                    out.nugatories++;
        }
    }
    std::set<int> distinct;
    for (int cell = 0; cell < d.rows * d.columns; ++cell) {
        if (d.hole[cell])
            continue;
        int r = cell / d.columns, c = cell % d.columns, r2, c2;
        for (int side : {0, 1})
            if (side_kind(r, c, side, &r2, &c2) == 'f')
                out.crossings++;
    }
    return out;
}

// Lays the design into the designer's grid.
void apply_design(const Design &d)
{
    ASSERT_TRUE(celtic_make_grid(d.columns, d.rows, CELTIC_KIND_RECT, 4, 0.0, -1));
    for (int i = 0; i < d.rows * d.columns; ++i)
        celtic_cells[i].in_use = d.hole[i] ? 0 : 1;
    for (const auto &[key, kind] : d.below)
        if (kind != 'f')
            set_breakline(key.first * d.columns + key.second, 0, kind);
    for (const auto &[key, kind] : d.right)
        if (kind != 'f')
            set_breakline(key.first * d.columns + key.second, 1, kind);
}

Design random_design(std::mt19937 &rng)
{
    std::uniform_int_distribution<int> side(1, 7);
    std::uniform_real_distribution<double> u(0, 1);
    Design d;
    d.rows = side(rng);
    d.columns = side(rng);
    d.hole.resize(d.rows * d.columns);
    for (size_t i = 0; i < d.hole.size(); ++i)
        d.hole[i] = u(rng) < 0.15;
    auto in_use = [&](int r, int c) { return !d.hole[r * d.columns + c]; };
    auto choose = [&](bool both_in_use) {
        double x = u(rng);
        if (x < 0.2)
            return 'p';
        // A secondary breakline needs cells on both sides.
        if (x < 0.4 && both_in_use)
            return 's';
        return 'f';
    };
    for (int r = 0; r < d.rows; ++r)
        for (int c = 0; c < d.columns; ++c) {
            if (r + 1 < d.rows)
                d.below[{r, c}] = choose(in_use(r, c) && in_use(r + 1, c));
            if (c + 1 < d.columns)
                d.right[{r, c}] = choose(in_use(r, c) && in_use(r, c + 1));
        }
    return d;
}

TEST_F(CelticTest, RandomDesignsMatchTheMirrorCurveCount)
{
    std::mt19937 rng(20261227);
    for (int trial = 0; trial < 300; ++trial) {
        Design d = random_design(rng);
        SCOPED_TRACE("trial " + std::to_string(trial) + ": " + std::to_string(d.rows) + " x " +
                     std::to_string(d.columns));
        apply_design(d);
        int in_use = 0;
        for (bool h : d.hole)
            in_use += !h;
        if (in_use == 0)
            continue;
        MirrorCount expected = mirror_count(d);
        int segments = 0, components = 0;
        ASSERT_TRUE(celtic_trace_paths(&segments, &components));
        EXPECT_EQ(segments, 4 * in_use);
        EXPECT_EQ(expected.points, 4 * in_use);
        EXPECT_EQ(components, expected.strands);
        EXPECT_EQ(celtic_crossings, expected.crossings);
        EXPECT_EQ(celtic_nugatories, expected.nugatories);
        for (const CelticCell &cell : celtic_cells)
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(cell.visits[k], cell.in_use ? 2 : 0);
    }
}

// ---------------------------------------------------------------------------
// Rotating cells
// ---------------------------------------------------------------------------

// Each strand as its cyclic sequence of points, written from the least
// point in the lesser direction, so that strands compare whatever their
// start and direction.
std::multiset<std::vector<std::pair<long, long>>> strand_shapes()
{
    std::multiset<std::vector<std::pair<long, long>>> shapes;
    for (const CelticPath &p : celtic_paths) {
        std::vector<std::pair<long, long>> pts;
        for (int i = 0; i < p.count; ++i) {
            const Vector &v = celtic_nodes[p.first + i].position;
            pts.push_back({std::lround(v.x * 1000), std::lround(v.y * 1000)});
        }
        std::vector<std::pair<long, long>> best;
        for (int dir = 0; dir < 2; ++dir) {
            for (size_t s = 0; s < pts.size(); ++s) {
                std::vector<std::pair<long, long>> seq;
                for (size_t i = 0; i < pts.size(); ++i)
                    seq.push_back(dir == 0 ? pts[(s + i) % pts.size()] : pts[(s + pts.size() - i) % pts.size()]);
                if (best.empty() || seq < best)
                    best = seq;
            }
        }
        shapes.insert(best);
    }
    return shapes;
}

TEST_F(CelticTest, RotatingCellsKeepsEveryStrand)
{
    std::mt19937 rng(7);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        Design d = random_design(rng);
        apply_design(d);
        if (!celtic_trace_paths(nullptr, nullptr))
            continue;
        auto before = strand_shapes();
        int crossings = celtic_crossings, nugatories = celtic_nugatories;
        std::uniform_int_distribution<int> pick(0, (int)celtic_cells.size() - 1);
        for (int r = 0; r < 5; ++r)
            celtic_rotate_cell(pick(rng));
        EXPECT_TRUE(celtic_paths.empty()) << "rotating a cell clears the paths";
        ASSERT_TRUE(celtic_trace_paths(nullptr, nullptr));
        EXPECT_EQ(strand_shapes(), before);
        EXPECT_EQ(celtic_crossings, crossings);
        EXPECT_EQ(celtic_nugatories, nugatories);
    }
}

}  // namespace
