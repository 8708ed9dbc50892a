// The celtic_picture fuzz target (fuzz_targets.h): the input as the
// picture of the Celtic grid constructor, read by its header and pixel
// reader; the cells are linked and written as a knot file.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "constructors/celtic_grid/celtic_grid.h"
#include "fuzz/fuzz_targets.h"

int fuzz_celtic_picture(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    FILE *stream = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (!stream)
        return 0;
    std::vector<celticgrid::GridCell> cells;
    if (celticgrid::image_grid(cells, stream, "input.pgm").empty()) {
        celticgrid::link_neighbours(cells);
        celticgrid::knot_file_bytes(cells);
    }
    fclose(stream);
    return 0;
}
