// The character plot (`ascii`): a top view of the beads as dots on a grid
// of characters covering x and y from -10.22 to 10.22.
#include "export/export.h"

#include <cstdio>
#include <string>

#include "common/common.h"
#include "model/link.h"

constexpr double PLOT_HALF_WIDTH = 10.22;
// The largest grid, in characters.
constexpr long long ASCII_PLOT_CELLS_MAX = 100000000LL;

void ascii_command(int first, int second, int count)
{
    if (bead_count <= 0)
        return;
    int columns = count >= 1 ? first : 50;
    int rows = count >= 2 ? second : (int)((11LL * columns) / 25);
    if (columns <= 0 || rows <= 0) {
        complain_dd("!Bad plot size %d x %d: columns and rows must be 1 or more.", columns, rows);
        return;
    }
    if ((long long)columns * rows > ASCII_PLOT_CELLS_MAX) {
        char text[160];
        snprintf(text, sizeof text, "!A plot of %d x %d characters is more than the limit of %lld.", columns, rows,
                 ASCII_PLOT_CELLS_MAX);
        complain(text);
        return;
    }
    std::string grid((size_t)columns * rows, ' ');
    for (int b = 0; b < bead_count; ++b) {
        const Vector &p = bead_positions[b];
        double rv = (PLOT_HALF_WIDTH - p.y) * rows / (2 * PLOT_HALF_WIDTH);
        double cv = (p.x + PLOT_HALF_WIDTH) * columns / (2 * PLOT_HALF_WIDTH);
        // Truncation toward zero, as the plot has always placed its dots.
        if (!(rv > -1 && rv < rows) || !(cv > -1 && cv < columns))
            continue;
        int row = (int)rv, column = (int)cv;
        if (row >= 0 && row < rows && column >= 0 && column < columns)
            grid[(size_t)row * columns + column] = '.';
    }
    std::string line;
    for (int r = 0; r < rows; ++r) {
        line.assign(grid, (size_t)r * columns, columns);
        line += "\n";
        print_message(line.c_str());
    }
}

int ascii_action(CommandArgs &a)
{
    ascii_command(a.ints[0], a.ints[1], a.nargs);
    return 1;
}
