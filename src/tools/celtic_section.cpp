// The Celtic grid's CELT section of the native knot file.
//
// All integers are 32-bit big-endian, floats IEEE single precision stored
// big-endian; four-character codes are integers whose bytes, most
// significant first, spell the code.
//
//   "CELT"  length (bytes after this field)  type
//   type "grid" (or the old 1):  rows columns  cells
//   type "Grid":                 rows columns  kind parameter  cells
//   type "AGrd":                 rows columns  6 basis floats  kind parameter  cells
//   type "Mesh":                 n, then per cell 69 bytes:
//       for k = 0..3: corner k (x y z floats), neighbour across edge k
//       (int32, -1 none); facing sides s0..s3 (signed bytes); cell byte
//
// "cells" is one cell byte per cell in index order: 0xFF a cell not in
// use, else bits 1 2 4 8 the secondary breaklines b0..b3 and 16 32 64 128
// the primary ones p0..p3.  The traced paths are not stored.
//
// A section is read whole into memory first, so that its counts can be
// checked against its length before the grid is touched: a section whose
// counts disagree with its length, or that would make more cells than the
// designer allows, is skipped and the old grid stays.
#include <algorithm>
#include <cstring>

#include "common/common.h"
#include "common/switches.h"
#include "model/byte_order.h"
#include "tools/celtic.h"
#include "tools/celtic_upcalls.h"
#include "tools/tools.h"

// The longest section the reader takes: a mesh of the most cells allowed.
constexpr uint64_t CELT_MESH_CELL_BYTES = 69;
constexpr uint64_t CELT_LENGTH_LIMIT = 8 + CELT_MESH_CELL_BYTES * CELTIC_MAX_CELLS;

namespace {

struct Reader {
    const uint8_t *data;
    size_t length, at = 0;
    uint32_t u32()
    {
        uint32_t v = 0;
        if (at + 4 <= length) {
            v = (uint32_t)data[at] << 24 | (uint32_t)data[at + 1] << 16 | (uint32_t)data[at + 2] << 8 | data[at + 3];
            at += 4;
        }
        return v;
    }
    int32_t i32() { return (int32_t)u32(); }
    double f32()
    {
        uint32_t bits = u32();
        float f;
        memcpy(&f, &bits, 4);
        return f;
    }
    uint8_t byte() { return at < length ? data[at++] : 0; }
};

void put32(std::vector<uint8_t> &out, uint32_t v)
{
    out.push_back((uint8_t)(v >> 24));
    out.push_back((uint8_t)(v >> 16));
    out.push_back((uint8_t)(v >> 8));
    out.push_back((uint8_t)v);
}

void put_float(std::vector<uint8_t> &out, double v)
{
    float f = (float)v;
    uint32_t bits;
    memcpy(&bits, &f, 4);
    put32(out, bits);
}

void length_mismatch(size_t length)
{
    complain_d("!CELT section of %d bytes does not match its counts; skipped", (int)length);
}

void read_grid_body(Reader &in, uint32_t type)
{
    int32_t rows = in.i32(), columns = in.i32();
    uint64_t extra = type == CELTIC_TYPE_AGRD ? 44 : type == CELTIC_TYPE_CIRC ? 20 : 12;
    if (rows < 1 || columns < 1 || (int64_t)rows * columns > CELTIC_MAX_CELLS) {
        complain("!bad value for parameter");
        return;
    }
    if ((uint64_t)rows * (uint64_t)columns + extra != in.length) {
        length_mismatch(in.length);
        return;
    }
    double basis[6] = {1, 0, 0, 0, 1, 0};
    uint32_t kind = CELTIC_KIND_RECT;
    double parameter = 0.0;
    if (type == CELTIC_TYPE_AGRD)
        for (double &b : basis)
            b = in.f32();
    if (type == CELTIC_TYPE_AGRD || type == CELTIC_TYPE_CIRC) {
        kind = in.u32();
        parameter = in.f32();
    }
    if (!celtic_make_grid(columns, rows, kind, 4, parameter, -1))
        return;
    memcpy(celtic_basis, basis, sizeof basis);
    for (size_t i = 0; i < celtic_cells.size(); ++i)
        celtic_apply_cell_byte(celtic_cells, (int)i, in.byte());
    celtic_grid_type = type == CELTIC_TYPE_OLD_RECT ? CELTIC_TYPE_RECT : type;
}

void read_mesh_body(Reader &in)
{
    int32_t n = in.i32();
    if (n < 0 || n > CELTIC_MAX_CELLS) {
        complain("!bad value for parameter");
        return;
    }
    if (8 + CELT_MESH_CELL_BYTES * (uint64_t)n != in.length) {
        length_mismatch(in.length);
        return;
    }
    std::vector<CelticCell> cells;
    cells.resize((size_t)n);
    bool bad_neighbour = false;
    for (int i = 0; i < n; ++i) {
        CelticCell &cell = cells[i];
        cell = CelticCell{};
        for (int k = 0; k < 4; ++k) {
            cell.c[k].x = in.f32();
            cell.c[k].y = in.f32();
            cell.c[k].z = in.f32();
            cell.n[k] = in.i32();
            cell.d[k] = cell.x[k] = -1;
        }
        for (int k = 0; k < 4; ++k)
            cell.s[k] = (int8_t)in.byte();
        // A neighbour outside the mesh, or a facing side that names no
        // edge, would lead the tracer outside the cells: no neighbour.
        for (int k = 0; k < 4; ++k) {
            if (cell.n[k] < 0) {
                cell.n[k] = -1;
                continue;
            }
            if (cell.n[k] >= n || cell.s[k] < 0 || cell.s[k] > 3) {
                cell.n[k] = -1;
                bad_neighbour = true;
            }
        }
        celtic_cell_geometry(cell);
        cell.in_use = 1;
        cell.index = i;
        celtic_apply_cell_byte(cells, i, in.byte());
    }
    if (bad_neighbour)
        complain("!CELT mesh names a neighbour that is not there; that edge is taken as the border");
    celtic_grid_type = CELTIC_TYPE_MESH;
    celtic_grid_present = 1;
    celtic_replace_cells(std::move(cells));
}

}  // namespace

void celtic_read_section_bytes(const uint8_t *data, size_t length)
{
    celtic_clear_paths();
    Reader in{data, length};
    if (length < 4) {
        length_mismatch(length);
        return;
    }
    uint32_t type = in.u32();
    if (type == CELTIC_TYPE_RECT || type == CELTIC_TYPE_CIRC || type == CELTIC_TYPE_AGRD ||
        type == CELTIC_TYPE_OLD_RECT) {
        read_grid_body(in, type);
    } else if (type == CELTIC_TYPE_MESH) {
        read_mesh_body(in);
    } else {
        complain_d("!Unknown file format in CELT section, skipping %d bytes.\n", (int)(length - 4));
        return;
    }
    if (graphics_enabled)
        celtic_redisplay(0);
}

int read_celt_section(FILE *stream)
{
    uint32_t length = 0;
    if (!read_be32(&length, stream))
        return 0;
    if (length > CELT_LENGTH_LIMIT) {
        complain_d("!bad length (%d) for a section", (int)length);
        return 0;
    }
    // Read in pieces, so that a length the file does not hold costs no
    // more memory than the file itself.
    std::vector<uint8_t> body;
    constexpr size_t CHUNK = 1 << 20;
    while (body.size() < length) {
        size_t at = body.size(), want = std::min<size_t>(CHUNK, length - at);
        body.resize(at + want);
        if (fread(body.data() + at, 1, want, stream) != want) {
            complain_d("!bad length (%d) for a section", (int)length);
            return 0;
        }
    }
    celtic_read_section_bytes(body.data(), body.size());
    return 1;
}

std::vector<uint8_t> celtic_section_bytes()
{
    std::vector<uint8_t> out;
    if (celtic_cells.empty())
        return out;
    uint32_t type = celtic_grid_type;
    const bool grid_form = type == CELTIC_TYPE_RECT || type == CELTIC_TYPE_CIRC || type == CELTIC_TYPE_AGRD;
    if (!grid_form && type != CELTIC_TYPE_MESH) {
        complain("unknown grid type");
        return out;
    }
    // A grid whose cells are not its recorded rows and columns cannot be
    // rebuilt from its parameters; it goes out cell by cell.
    if (grid_form && (uint64_t)celtic_rows * (uint64_t)celtic_columns != celtic_cells.size())
        type = CELTIC_TYPE_MESH;
    put32(out, celtic_code("CELT"));
    if (type == CELTIC_TYPE_MESH) {
        uint32_t n = (uint32_t)celtic_cells.size();
        for (uint32_t i = 0; i < n; ++i)
            celtic_cells[i].index = (int)i;
        put32(out, (uint32_t)(8 + CELT_MESH_CELL_BYTES * n));
        put32(out, type);
        put32(out, n);
        for (const CelticCell &cell : celtic_cells) {
            for (int k = 0; k < 4; ++k) {
                put_float(out, cell.c[k].x);
                put_float(out, cell.c[k].y);
                put_float(out, cell.c[k].z);
                put32(out, (uint32_t)(cell.n[k] < 0 ? -1 : celtic_cells[cell.n[k]].index));
            }
            for (int k = 0; k < 4; ++k)
                out.push_back((uint8_t)cell.s[k]);
            out.push_back(celtic_cell_byte(cell));
        }
        return out;
    }
    uint32_t extra = type == CELTIC_TYPE_AGRD ? 44 : type == CELTIC_TYPE_CIRC ? 20 : 12;
    put32(out, (uint32_t)(celtic_rows * celtic_columns) + extra);
    put32(out, type);
    put32(out, (uint32_t)celtic_rows);
    put32(out, (uint32_t)celtic_columns);
    if (type == CELTIC_TYPE_AGRD)
        for (double b : celtic_basis)
            put_float(out, b);
    if (type != CELTIC_TYPE_RECT) {
        put32(out, celtic_grid_kind);
        put_float(out, celtic_parameter);
    }
    for (const CelticCell &cell : celtic_cells)
        out.push_back(celtic_cell_byte(cell));
    return out;
}

void write_celt_section(FILE *stream)
{
    std::vector<uint8_t> bytes = celtic_section_bytes();
    if (!bytes.empty())
        fwrite(bytes.data(), 1, bytes.size(), stream);
}
