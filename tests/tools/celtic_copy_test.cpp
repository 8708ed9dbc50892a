// Copying the Celtic strands into the link: the copy is a real link whose
// determinant, read from a generic projection of its beads, is the number
// of spanning trees of the graph of cells joined across free edges (the
// design is alternating and that graph is its checkerboard graph); the
// shape of the copy; and copies that are refused leave the link alone.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "command/output_capture.h"
#include "common/settings_vars.h"
#include "constructors/celtic_grid/celtic_grid.h"
#include "fixtures/determinant.h"
#include "fixtures/links.h"
#include "model/link.h"
#include "tools/celtic.h"
#include "tools/tools.h"

namespace {

class CelticCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture_empty_link();
        saved_verbose = sv::verbose;
        saved_auto_colour = sv::auto_colour;
        sv::verbose = 0;
        celtic_auto_diagram = 0;
        celtic_smallest_allowed = 0;
        celtic_no_nugatories = 0;
        celtic_replace_cells({});
    }
    void TearDown() override
    {
        sv::verbose = saved_verbose;
        sv::auto_colour = saved_auto_colour;
        celtic_auto_diagram = 1;
        celtic_smallest_allowed = 0;
        celtic_no_nugatories = 0;
        celtic_replace_cells({});
        fixture_empty_link();
    }
    int saved_verbose = 0, saved_auto_colour = 0;
};

// The cells of a constructor grid, read as the designer reads its file.
void load_constructor_grid(std::vector<celticgrid::GridCell> cells)
{
    celticgrid::link_neighbours(cells);
    std::vector<uint8_t> file = celticgrid::knot_file_bytes(cells);
    // Header line, "CELT", then length and body up to "endf".
    size_t body = 16 + 4 + 4;
    celtic_read_section_bytes(file.data() + body, file.size() - body - 6);
}

// Spanning trees of the graph of cells in use joined across edges that
// carry no breakline (Kirchhoff: any cofactor of the Laplacian).
long long spanning_trees()
{
    std::vector<int> vertex(celtic_cells.size(), -1);
    int n = 0;
    for (size_t i = 0; i < celtic_cells.size(); ++i)
        if (celtic_cells[i].in_use)
            vertex[i] = n++;
    if (n == 0)
        return 0;
    std::vector<std::vector<double>> L(n, std::vector<double>(n, 0));
    for (size_t i = 0; i < celtic_cells.size(); ++i) {
        const CelticCell &cell = celtic_cells[i];
        if (!cell.in_use)
            continue;
        for (int k = 0; k < 4; ++k) {
            int j = cell.n[k];
            if (j < 0 || !celtic_cells[j].in_use || cell.p[k] || cell.b[k])
                continue;
            L[vertex[i]][vertex[i]] += 1;
            L[vertex[i]][vertex[j]] -= 1;
        }
    }
    // Strike the last row and column; Gaussian elimination with pivoting.
    int m = n - 1;
    double det = 1;
    for (int c = 0; c < m; ++c) {
        int pivot = c;
        for (int r = c + 1; r < m; ++r)
            if (std::fabs(L[r][c]) > std::fabs(L[pivot][c]))
                pivot = r;
        if (std::fabs(L[pivot][c]) < 1e-12)
            return 0;
        if (pivot != c) {
            std::swap(L[pivot], L[c]);
            det = -det;
        }
        det *= L[c][c];
        for (int r = c + 1; r < m; ++r) {
            double f = L[r][c] / L[c][c];
            for (int k = c; k < m; ++k)
                L[r][k] -= f * L[c][k];
        }
    }
    return std::llround(std::fabs(det));
}

// The determinant of the link, from a projection turned until it is
// generic.
long long copied_determinant()
{
    static const double turns[][3] = {{17, 23, 5}, {31, 7, 11}, {3, 41, 13}, {53, 19, 29}};
    for (const auto &t : turns) {
        fixture_turn_link(t[0], t[1], t[2]);
        long long d = fixture_determinant();
        if (d >= 0)
            return d;
    }
    return -1;
}

TEST_F(CelticCopyTest, DeterminantOfTheCopyCountsSpanningTreesOfTheCells)
{
    struct Case {
        const char *name;
        void (*make)();
        long long trees;
    };
    const Case cases[] = {
        {"3 x 2 grid", [] { celtic_make_grid(3, 2, CELTIC_KIND_RECT, 4, 0.0, -1); }, 15},
        {"the box", [] {
             std::vector<celticgrid::GridCell> cells;
             celticgrid::box_grid(cells, 1, 1, 1, 63);
             load_constructor_grid(cells);
         }, 384},
        {"three-kite star", [] {
             std::vector<celticgrid::GridCell> cells;
             celticgrid::star_grid(cells, 3, 1, 0);
             load_constructor_grid(cells);
         }, 3},
        {"circular grid", [] { celtic_make_grid(5, 2, CELTIC_KIND_CIRC, 4, 3.0, -1); }, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        ASSERT_FALSE(celtic_cells.empty());
        long long trees = spanning_trees();
        if (c.trees >= 0) {
            EXPECT_EQ(trees, c.trees);
        }
        fixture_empty_link();
        celtic_copy_to_arena(6);
        ASSERT_GT(component_count, 0);
        EXPECT_EQ(fixture_check_invariants(), "");
        EXPECT_EQ(copied_determinant(), trees);
    }
}

TEST_F(CelticCopyTest, DesignsWithHolesAndPrimaryBreaklinesKeepTheOracle)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0, 1);
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_TRUE(celtic_make_grid(4, 3, CELTIC_KIND_RECT, 4, 0.0, -1));
        for (CelticCell &cell : celtic_cells)
            if (u(rng) < 0.1)
                cell.in_use = 0;
        for (CelticCell &cell : celtic_cells)
            for (int k = 0; k < 2; ++k)
                if (cell.n[k] >= 0 && u(rng) < 0.2)
                    cell.p[k] = celtic_cells[cell.n[k]].p[cell.s[k]] = 1;
        long long trees = spanning_trees();
        fixture_empty_link();
        celtic_copy_to_arena(6);
        if (component_count == 0)
            continue;
        EXPECT_EQ(copied_determinant(), trees);
    }
}

TEST_F(CelticCopyTest, OneCellCopiesAsOneRingOfEightBeads)
{
    ASSERT_TRUE(celtic_make_grid(1, 1, CELTIC_KIND_RECT, 4, 0.0, -1));
    sv::verbose = 1;
    OutputCapture capture;
    celtic_copy_to_arena(6);
    std::string text = capture.take();
    EXPECT_NE(text.find("Celtic knot copied to Quorvane arena, 8 beads, 1 component, 0 crossings.\n"),
              std::string::npos)
        << text;
    ASSERT_EQ(component_count, 1);
    EXPECT_EQ(bead_count, 8);
    EXPECT_TRUE(component_table[0].closed);
    for (int b = 0; b < 8; ++b)
        EXPECT_EQ(bead_positions[b].z, 0);
}

TEST_F(CelticCopyTest, CrossingStepsRiseAndDipAlongTheNormal)
{
    ASSERT_TRUE(celtic_make_grid(2, 1, CELTIC_KIND_RECT, 4, 0.0, -1));
    celtic_copy_to_arena(6);
    ASSERT_EQ(bead_count, 16);
    std::vector<double> heights;
    for (int b = 0; b < bead_count; ++b)
        if (bead_positions[b].z != 0)
            heights.push_back(bead_positions[b].z);
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_DOUBLE_EQ(heights[0] + heights[1], 0);
    EXPECT_DOUBLE_EQ(std::fabs(heights[0]), 0.3);
    // The two middle beads sit over the shared edge's midpoint.
    for (int b = 0; b < bead_count; ++b)
        if (bead_positions[b].z != 0) {
            EXPECT_NEAR(bead_positions[b].x, 0, 1e-12);
            EXPECT_NEAR(bead_positions[b].y, 0, 1e-12);
        }
}

TEST_F(CelticCopyTest, RefusedCopiesLeaveTheLinkAsItWas)
{
    auto link_is_the_square = [] {
        return component_count == 1 && bead_count == 4 && bead_positions[0].x == -1 && bead_positions[0].y == -1;
    };
    fixture_square();
    ASSERT_TRUE(link_is_the_square());
    OutputCapture capture;

    // No grid: the trace fails.
    celtic_copy_to_arena(6);
    EXPECT_TRUE(link_is_the_square());

    // A dead end.
    ASSERT_TRUE(celtic_make_grid(2, 1, CELTIC_KIND_RECT, 4, 0.0, -1));
    celtic_cells[0].b[3] = 1;
    celtic_copy_to_arena(6);
    EXPECT_TRUE(link_is_the_square());
    celtic_cells[0].b[3] = 0;

    // Gated: nugatory crossings, or a strand smaller than allowed (the
    // row of two cells has one strand of 8 points).
    celtic_no_nugatories = 1;
    celtic_copy_to_arena(6);
    EXPECT_TRUE(link_is_the_square());
    celtic_no_nugatories = 0;
    celtic_smallest_allowed = 10;
    capture.take();
    celtic_copy_to_arena(6);
    EXPECT_TRUE(link_is_the_square());
    EXPECT_EQ(capture.take(), "") << "gating prints nothing";
    celtic_smallest_allowed = 8;
    celtic_copy_to_arena(6);
    EXPECT_EQ(bead_count, 16);
}

}  // namespace
