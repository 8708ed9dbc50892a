// The zoo's grid: cell sizes and margins from the window and `zooborder`,
// the cell under a click (outside the grid none), and the start's refusal
// without graphics.
#include <gtest/gtest.h>

#include "construct/construct.h"
#include "fixtures/capture.h"

TEST(Zoo, CellsAndMarginsFollowTheWindow)
{
    // 800 x 600 in 3 rows of 4: cells 200 x 200, margin 10 at 0.1.
    zoo_cell_geometry(800, 600, 3, 4, 0.1);
    const struct {
        int x, y, cell;
    } clicks[] = {
        {0, 0, 0}, {199, 199, 0}, {200, 0, 1}, {799, 0, 3}, {0, 200, 4}, {450, 450, 10}, {799, 599, 11},
        {-1, 5, -1}, {5, -1, -1}, {800, 5, -1}, {5, 600, -1},
    };
    for (const auto &c : clicks)
        EXPECT_EQ(zoo_cell_at(c.x, c.y), c.cell) << c.x << "," << c.y;
    // Integer division leaves a strip outside the grid: cells of 810 / 4 =
    // 202 end at x = 807, of 610 / 3 = 203 at y = 608.
    zoo_cell_geometry(810, 610, 3, 4, 0.0);
    EXPECT_EQ(zoo_cell_at(807, 10), 3);
    EXPECT_EQ(zoo_cell_at(808, 10), -1);
    EXPECT_EQ(zoo_cell_at(10, 608), 8);
    EXPECT_EQ(zoo_cell_at(10, 609), -1);
}

TEST(Zoo, WithoutGraphicsNothingStarts)
{
    int cells = zoo_cell_count();
    std::string out = run_command("zoo 1 2");
    EXPECT_EQ(out, "");
    EXPECT_EQ(zoo_cell_count(), cells);
    EXPECT_EQ(run_command("nzoo"), "");
    // Labels are on at start, the scissor flag (the panel's progressive
    // switch) off.
    EXPECT_EQ(zoo_display_flags[0], 1);
    EXPECT_EQ(zoo_progressive, 0);
    EXPECT_EQ(&zoo_progressive, &zoo_display_flags[1]);
}
