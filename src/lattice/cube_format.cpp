// The CUBE lattice-knot format: one closed lattice polygon as a start
// vertex and one 3-bit direction code per unit edge.  The same record is a
// section of the native knot file (save format 21), the record of CUBE
// sequence files and the output of `bfacf write`.
//
// A reader refuses, with a complaint and taking nothing into use, a record
// of fewer than 4 vertices, one with more vertices than the beads left, a
// length field other than 16 + ceil(3n/8), a record that ends inside its
// packed field, an invalid code and a 0 among the padding bits.  The
// positions are decoded into scratch storage first, so a refused record
// leaves the bead arrays as they were.
#include "lattice/lattice.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/common.h"
#include "model/byte_order.h"
#include "model/link.h"

void reset_cube_bit_stream(CubeBitStream *bits, FILE *stream)
{
    bits->stream = stream;
    bits->byte = 0;
    bits->used = 0;
    bits->ended = false;
}

static void write_bit(CubeBitStream *bits, int bit)
{
    if (bit)
        bits->byte |= 1 << bits->used;
    if (++bits->used == 8) {
        fputc(bits->byte, bits->stream);
        bits->byte = 0;
        bits->used = 0;
    }
}

static int read_bit(CubeBitStream *bits)
{
    if (bits->used % 8 == 0) {
        int c = fgetc(bits->stream);
        if (c == EOF) {
            bits->ended = true;
            c = 0;
        }
        bits->byte = c;
        bits->used = 0;
    }
    int bit = (bits->byte >> bits->used) & 1;
    ++bits->used;
    return bit;
}

// Bytes of the packed field of n codes.
static long long packed_bytes(long long n)
{
    return (3 * n + 7) / 8;
}

bool write_cube_step(int dx, int dy, int dz, CubeBitStream *bits)
{
    uint32_t m = (1u << ((dx + 1) & 31)) | (1u << ((dy + 3) & 31)) | (1u << ((dz + 5) & 31));
    int code;
    switch (m) {
    case 50: code = DIR_N; break;
    case 44: code = DIR_E; break;
    case 41: code = DIR_W; break;
    case 38: code = DIR_S; break;
    case 74: code = DIR_U; break;
    case 26: code = DIR_D; break;
    default:
        fprintf(stderr, "bad increment (%d) (%d %d %d)\n", (int)m, dx, dy, dz);
        return false;
    }
    for (int k = 0; k < 3; ++k)
        write_bit(bits, (code >> k) & 1);
    return true;
}

bool read_cube_step(int *increment, CubeBitStream *bits)
{
    int code = 0;
    for (int k = 0; k < 3; ++k)
        code |= read_bit(bits) << k;
    if (code > 5)
        return false;
    for (int k = 0; k < 3; ++k)
        increment[k] = direction_increment[code][k];
    return true;
}

// The header of a record (tag included) for n codes from the start.
static void write_record_head(FILE *stream, int n, const int32_t *start)
{
    fputs("CUBE", stream);
    int32_t length = (int32_t)(16 + packed_bytes(n));
    int32_t count = n;
    write_be32(&length, stream);
    write_be32(&count, stream);
    write_be32x3(start, stream);
}

static void write_padding(CubeBitStream *bits, int n)
{
    long long pad = 8 * packed_bytes(n) - 3LL * n;
    for (long long k = 0; k < pad; ++k)
        write_bit(bits, 1);
}

bool write_cube_section(FILE *stream, int component)
{
    const Component &c = component_table[component];
    int n = c.last - c.first + 1;
    if (n < 1)
        return false;
    const Vector *p = &bead_positions[c.first];
    int32_t start[3] = {round_to_int(p[0].x), round_to_int(p[0].y), round_to_int(p[0].z)};
    write_record_head(stream, n, start);
    CubeBitStream bits;
    reset_cube_bit_stream(&bits, stream);
    for (int i = 0; i < n; ++i) {
        const Vector &a = p[i], &b = p[(i + 1) % n];
        if (!write_cube_step(round_to_int(b.x - a.x), round_to_int(b.y - a.y), round_to_int(b.z - a.z), &bits))
            return false;
    }
    write_padding(&bits, n);
    return true;
}

bool bfacf_write_cube(FILE *stream, const LatticeKnot *knot)
{
    for (const LatticeComponent *c = knot->first_component; c; c = c->next) {
        const LatticeEdge *e = c->first_edge;
        if (!e)
            continue;
        int32_t start[3];
        for (int k = 0; k < 3; ++k)
            start[k] = e->start[k] - knot->origin[k];
        write_record_head(stream, c->edge_count, start);
        CubeBitStream bits;
        reset_cube_bit_stream(&bits, stream);
        for (int i = 0; i < c->edge_count; ++i, e = e->next)
            if (!write_cube_step(e->increment[0], e->increment[1], e->increment[2], &bits))
                return false;
        write_padding(&bits, c->edge_count);
    }
    return true;
}

// The body of a record after its tag: length, n, start and packed codes,
// decoded into positions (n of them).  Complains and returns false on a
// bad record; room is the most vertices the caller takes.
static bool read_record_body(FILE *stream, long long room, std::vector<Vector> &positions)
{
    int32_t length = 0, n = 0, start[3] = {0, 0, 0};
    if (!read_be32(&length, stream) || !read_be32(&n, stream) || !read_be32(&start[0], stream) ||
        !read_be32(&start[1], stream) || !read_be32(&start[2], stream)) {
        complain("!CUBE record ends inside its header");
        return false;
    }
    if (n < CUBE_MIN_VERTICES) {
        complain_d("!bad vertex count (%d) in CUBE record", n);
        return false;
    }
    if (n > room) {
        complain("!Too many beads.");
        return false;
    }
    if (length != 16 + packed_bytes(n)) {
        complain_d("!bad length (%d) for CUBE record", length);
        return false;
    }
    positions.assign((size_t)n, Vector{0, 0, 0});
    // Positions in 64 bits: a start near the 32-bit edge plus n unit
    // steps stays exact (the record is only taken as far as it is valid).
    long long p[3] = {start[0], start[1], start[2]};
    positions[0] = Vector{(double)p[0], (double)p[1], (double)p[2]};
    CubeBitStream bits;
    reset_cube_bit_stream(&bits, stream);
    for (int i = 0; i < n; ++i) {
        int step[3];
        if (!read_cube_step(step, &bits) || bits.ended) {
            if (bits.ended)
                complain("!CUBE record ends inside its packed codes");
            return false;
        }
        if (i == n - 1)
            break;  // the closing edge is only checked
        for (int k = 0; k < 3; ++k)
            p[k] += step[k];
        positions[(size_t)i + 1] = Vector{(double)p[0], (double)p[1], (double)p[2]};
    }
    long long pad = 8 * packed_bytes(n) - 3LL * n;
    for (long long k = 0; k < pad; ++k)
        if (!read_bit(&bits)) {
            if (bits.ended)
                complain("!CUBE record ends inside its packed codes");
            else
                fputs("bad bit seen!", stderr);
            return false;
        }
    return true;
}

bool read_cube_section(FILE *stream)
{
    if (component_count < 1)
        return false;
    std::vector<Vector> positions;
    if (!read_record_body(stream, (long long)bead_capacity - bead_count - 1, positions))
        return false;
    int n = (int)positions.size();
    for (int i = 0; i < n; ++i)
        bead_positions[bead_count + i] = positions[(size_t)i];
    bead_count += n;
    int last = component_count - 1;
    component_table[last].last = bead_count - 1;
    relink_component(last);
    return true;
}

int read_cube_record(int *count, FILE *stream, Vector *positions, int max)
{
    char tag[5] = {0, 0, 0, 0, 0};
    if (fread(tag, 1, 4, stream) < 4)
        return 0;
    if (memcmp(tag, "CUBE", 4) != 0) {
        fprintf(stderr, "bad tag >%s<\n", tag);
        return 0;
    }
    std::vector<Vector> read;
    if (!read_record_body(stream, max, read))
        return 0;
    std::copy(read.begin(), read.end(), positions);
    *count = (int)read.size();
    return 1;
}
