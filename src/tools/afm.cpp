// The height-grid (AFM) reader: whitespace-separated integer heights, N per
// row and M rows, become one component whose beads lie on a grid of
// spacing 0.1 centred on the origin, each raised by its height.
//
// The values are read before the link is touched, so a grid that cannot
// be read (no file, sizes out of range, not one value) changes nothing.
#include <cstring>
#include <string>
#include <vector>

#include "common/common.h"
#include "model/files.h"
#include "model/link.h"
#include "model/primitives.h"
#include "tools/tools.h"

// The most beads a grid may make: sixteen times the default 256 x 256.
constexpr long long AFM_POINTS_MAX = 16LL * 256 * 256;

int read_afm_file(const char *name, int n, int m, int given, double, double)
{
    int columns = given >= 2 ? n : 256;
    int rows = given >= 3 ? m : columns;
    if (columns < 1 || rows < 1 || (long long)columns * rows > AFM_POINTS_MAX) {
        complain_dd("!height grid of %d x %d points refused", columns, rows);
        return 0;
    }
    std::string path = name ? name : "";
    if (!ends_with_ci(".afm", path.c_str()))
        path += ".afm";
    FILE *stream = nullptr;
    if (!open_file_searched(path.c_str(), "r", &stream) || !stream)
        return 0;
    const int total = columns * rows;
    snprintf(message_buffer, sizeof message_buffer, "Reading AFM data %d x %d points (%d points total).\n", columns,
             rows, total);
    print_message(message_buffer);

    const double x0 = -0.05 * columns, y0 = -0.05 * rows;
    std::vector<Vector> beads;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            int h;
            if (fscanf(stream, "%d", &h) != 1) {
                complain_d("!End of data unexpected, only read %d points.", (int)beads.size());
                break;
            }
            beads.push_back({x0 + 0.1 * i, y0 + 0.1 * j, (double)h});
        }
    fclose(stream);
    if (beads.empty())
        return 0;
    int count = (int)beads.size();
    // The `allocate` command's growth of the bead storage, for grids far
    // beyond the room a construction may take.
    if (count >= bead_capacity)
        allocate_beads(count + CONSTRUCTION_BEAD_SPARE);
    if (!check_room_for_construction(count, 1, 1))
        return 0;
    delete_all_components();
    memcpy(bead_positions, beads.data(), sizeof(Vector) * beads.size());
    append_component(count, 0);
    snprintf(message_buffer, sizeof message_buffer, "Read %d points from file `%s'.\n", count, path.c_str());
    print_message(message_buffer);
    return 1;
}
