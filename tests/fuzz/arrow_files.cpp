// The arrow_files fuzz target (fuzz_targets.h): the input as the files the
// arrow constructor reads.  The counts reader takes it as BASE; the OBJ
// reader takes it as BASE.obj, with the counts of a small closed knot
// (or those read, when they are small); what is read is written in both
// layouts into memory, as the program would write them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "constructors/arrow/arrow.h"
#include "fuzz/fuzz_targets.h"

namespace {

// Polygons of the counts taken from the input at most (the room of the
// arrays grows with them).
constexpr int POLYGONS_MAX = 4000;

void write_layouts(const arrow::Mesh &m, const arrow::KnotCounts &k)
{
    char *buffer = nullptr;
    size_t length = 0;
    FILE *f = open_memstream(&buffer, &length);
    if (!f)
        return;
    arrow::write_tube(f, m, k);
    arrow::ArrowShape shape;
    if ((int)m.vertices.size() >= k.polygons && arrow::arrow_shape(k, 1.5, 2, 4, shape).empty())
        arrow::write_arrow(f, m, k, shape);
    fclose(f);
    free(buffer);
}

} // namespace

int fuzz_arrow_files(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    arrow::KnotCounts k;
    FILE *f = fmemopen(const_cast<char *>(text.data()), text.size() ? text.size() : 1, "r");
    if (!f)
        return 0;
    std::string error = arrow::read_counts(f, k);
    fclose(f);
    if (!error.empty() || k.polygons > POLYGONS_MAX) {
        k = arrow::KnotCounts();
        k.components = 1, k.beads = 4, k.nseg = 3, k.rings = 8, k.ncur = 2, k.polygons = 24;
    }
    for (bool tube : {false, true}) {
        arrow::Mesh m;
        int expected = arrow::expected_vertices(k, tube);
        f = fmemopen(const_cast<char *>(text.data()), text.size() ? text.size() : 1, "r");
        if (!f)
            return 0;
        error = arrow::read_obj(f, expected + arrow::ARROW_ROOM_SPARE, k.polygons + arrow::ARROW_ROOM_SPARE, m);
        fclose(f);
        if (error.empty())
            write_layouts(m, k);
    }
    return 0;
}
