// The designer window's pointer and keys, with the window's projection
// replaced by a plain map (pixel (x, y) of a 200 x 200 window is the world
// point (x / 10 - 10, 10 - y / 10)): what the pointer hovers with each
// grid shown or hidden, what the left button toggles, cell picking while a
// key is held, and the one-key commands' reports.
#include <gtest/gtest.h>

#include <string>

#include "command/output_capture.h"
#include "common/settings_vars.h"
#include "tools/celtic.h"
#include "tools/celtic_upcalls.h"
#include "tools/tools.h"

namespace {

constexpr int SIDE = 200;

class CelticDesignerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = celtic_upcalls;
        celtic_upcalls = CelticUpcalls{};
        celtic_upcalls.view_size = [](int *w, int *h) { *w = *h = SIDE; };
        celtic_upcalls.unproject_point = [](double *out, const double *in) {
            out[0] = in[0] / 10 - 10;
            out[1] = in[1] / 10 - 10;
            out[2] = 0;
        };
        saved_verbose = sv::verbose;
        sv::verbose = 0;
        celtic_auto_diagram = 1;
        celtic_show_mask = CELTIC_SHOW_DEFAULT;
        ASSERT_TRUE(celtic_make_grid(2, 1, CELTIC_KIND_RECT, 4, 0.0, -1));
    }
    void TearDown() override
    {
        celtic_keyboard_up('a', 0, 0);
        celtic_upcalls = saved;
        sv::verbose = saved_verbose;
        celtic_show_mask = CELTIC_SHOW_DEFAULT;
        celtic_replace_cells({});
    }
    // The pointer over the world point, then (when click) the left button.
    void point_at(double x, double y, bool click = false)
    {
        int px = (int)((x + 10) * 10), py = SIDE - (int)((y + 10) * 10);
        celtic_passive_motion(px, py);
        if (click) {
            celtic_mouse(0, 0, px, py);
            celtic_mouse(0, 1, px, py);
        }
    }
    CelticUpcalls saved{};
    int saved_verbose = 0;
};

// The row of two cells spans x -2..2, y -1..1; edge 1 of cell 0 is the
// shared edge x = 0, its half-line from (-1, 0) to (0, 0).
TEST_F(CelticDesignerTest, ThePointerHoversEdgesAndHalfLinesOfTheGridsShown)
{
    point_at(0.02, 0.5);
    EXPECT_EQ(celtic_hover_cell, 0);
    EXPECT_TRUE(celtic_hover_primary);
    EXPECT_EQ(celtic_cells[0].hovered_edge, 1);
    point_at(-0.6, 0.02);
    EXPECT_TRUE(celtic_hover_secondary);
    EXPECT_EQ(celtic_cells[0].hovered_edge, 1);
    point_at(-1.5, 0.5);
    EXPECT_EQ(celtic_hover_cell, -1) << "nothing near the middle of a quarter";

    celtic_show_mask = CELTIC_SHOW_SECONDARY;
    point_at(0.02, 0.5);
    EXPECT_FALSE(celtic_hover_primary) << "the primary grid hidden";
    celtic_show_mask = CELTIC_SHOW_PRIMARY;
    point_at(-0.6, 0.02);
    EXPECT_FALSE(celtic_hover_secondary) << "the secondary grid hidden";
}

TEST_F(CelticDesignerTest, TheLeftButtonTogglesOneKindOfBreaklinePerEdge)
{
    point_at(0.02, 0.5, true);
    EXPECT_EQ(celtic_cells[0].p[1], 1);
    EXPECT_EQ(celtic_cells[1].p[3], 1);
    EXPECT_EQ(celtic_crossings, 0) << "auto diagram retraced";
    EXPECT_EQ(celtic_paths.size(), 2u);
    // A half-line beside a primary breakline cannot be set.
    point_at(-0.6, 0.02, true);
    EXPECT_EQ(celtic_cells[0].b[1], 0);
    point_at(0.02, 0.5, true);
    EXPECT_EQ(celtic_cells[0].p[1], 0);
    point_at(-0.6, 0.02, true);
    EXPECT_EQ(celtic_cells[0].b[1], 1);
    EXPECT_EQ(celtic_cells[1].b[3], 1);
    // Now the edge carries a secondary breakline: no primary one.
    point_at(0.02, 0.5, true);
    EXPECT_EQ(celtic_cells[0].p[1], 0);
    EXPECT_EQ(celtic_paths.size(), 1u);
    // A border edge changes the one cell; a border half-line cannot be set.
    point_at(-2.02, 0.5, true);
    EXPECT_EQ(celtic_cells[0].p[3], 1);
    point_at(-1.5, 0.02, true);
    EXPECT_EQ(celtic_cells[0].b[3], 0);
}

TEST_F(CelticDesignerTest, HeldKeysPickWholeCells)
{
    celtic_keyboard('a', 0, 0);
    point_at(1.0, 0.3, true);
    EXPECT_EQ(celtic_cells[1].in_use, 0);
    point_at(1.0, 0.3, true);
    EXPECT_EQ(celtic_cells[1].in_use, 1) << "a cell out of use is picked too";
    celtic_keyboard_up('a', 0, 0);
    point_at(1.0, 0.3, true);
    EXPECT_EQ(celtic_cells[1].in_use, 1) << "no picking once the key is up";

    OutputCapture capture;
    celtic_keyboard('i', 0, 0);
    point_at(-1.0, 0.3);
    point_at(-1.1, 0.3);
    EXPECT_EQ(capture.take(), "index: 0 mark:2 2 2 2  pbreak 0 0 0 0\n") << "reported once per cell";
}

TEST_F(CelticDesignerTest, OneKeyCommands)
{
    OutputCapture capture;
    celtic_keyboard('d', 0, 0);
    EXPECT_TRUE(celtic_paths.empty());
    celtic_keyboard('n', 0, 0);
    EXPECT_EQ(capture.take(), "New path started at (-1.500000, 0.500000).\n");
    EXPECT_EQ(celtic_show_mask, (CELTIC_SHOW_DEFAULT & 15) + CELTIC_SHOW_CENTRELINE);
    celtic_keyboard('k', 0, 0);
    EXPECT_EQ(capture.take(),
              "new point (-0.500000, 0.500000) in cell 0/2, just moved N from 0/3 (turned 0/0), possible moves: N "
              "E \n");
    celtic_keyboard('p', 0, 0);
    EXPECT_EQ(capture.take(), "0: (-1.500000, 0.500000), turning angle = 0 \n"
                              "1: (-0.500000, 0.500000), turning angle = 0 \n");
    celtic_keyboard('r', 0, 0);
    EXPECT_EQ(celtic_show_mask, (CELTIC_SHOW_DEFAULT & 15) + CELTIC_SHOW_INTERLACE);
    EXPECT_EQ(celtic_paths.size(), 1u);
    celtic_keyboard('R', 0, 0);
    EXPECT_EQ(capture.take(), "Auto complete turned off.\n");
    celtic_keyboard('R', 0, 0);
    EXPECT_EQ(capture.take(), "Auto complete turned on.\n");
    celtic_keyboard('x', 0, 0);
    EXPECT_EQ(celtic_cells[0].c[0].x, 2);
    EXPECT_EQ(celtic_grid_type, CELTIC_TYPE_RECT);
    celtic_keyboard('D', 0, 0);
    EXPECT_EQ(celtic_grid_type, CELTIC_TYPE_MESH);
}

}  // namespace
