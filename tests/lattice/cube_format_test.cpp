// CUBE records: the bytes the engine writes against a packing worked out
// here bit by bit, the reader's round trip, and the damaged records every
// reader refuses without touching the caller's positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fixtures/capture.h"
#include "fixtures/lattice_knots.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "model/link.h"
#include "command/output_capture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Most significant byte first. Going through uint32_t makes the shifts well defined for negative
// coordinates too: -3 is written as FF FF FF FD.
void put_be32(Bytes &b, int32_t v)
{
    uint32_t u = (uint32_t)v;
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back((uint8_t)(u >> shift));
}

int letter_code(char c)
{
    return (int)(strchr("NEWSUD", c) - "NEWSUD");
}

// The whole record of a NEWS polygon starting at start: the codes laid
// into a bit stream one bit at a time, then padded with ones.
Bytes expected_record(const std::string &news, const int *start)
{
    Bytes b = {'C', 'U', 'B', 'E'};
    int n = (int)news.size();
    // Three bits per letter, rounded up to whole bytes: 4 letters give 12 bits and 2 bytes, 8
    // letters give 24 bits and exactly 3 bytes.
    int packed = (3 * n + 7) / 8;
    // The length field counts the bytes that follow it: 4 for the vertex count, 12 for the start
    // and then the packed codes. A square has 16 + 2 = 18, so its whole record takes 26 bytes.
    put_be32(b, 16 + packed);
    put_be32(b, n);
    for (int k = 0; k < 3; ++k)
        put_be32(b, start[k]);
    std::vector<int> bits;
    // Each code goes in lowest bit first, so a code may straddle two bytes; the third letter of a
    // record does, with two bits in byte 0 and one in byte 1.
    for (char c : news)
        for (int k = 0; k < 3; ++k)
            bits.push_back((letter_code(c) >> k) & 1);
    while ((int)bits.size() < 8 * packed)
        bits.push_back(1);
    for (int i = 0; i < packed; ++i) {
        int byte = 0;
        for (int k = 0; k < 8; ++k)
            byte |= bits[8 * i + k] << k;
        b.push_back((uint8_t)byte);
    }
    return b;
}

Bytes engine_bytes(const LatticeKnot *knot, bool *ok)
{
    char *text = nullptr;
    size_t length = 0;
    FILE *out = open_memstream(&text, &length);
    *ok = bfacf_write_cube(out, knot);
    // The stream must be closed before text and length are read, since open_memstream settles both
    // on a flush or close. The buffer is then ours to free.
    fclose(out);
    // Copied by length and not as a C string, because the records are full of zero bytes.
    Bytes b(text, text + length);
    free(text);
    return b;
}

// Reads records until the reader says 0; each as its list of points.
std::vector<LatticePoints> read_records(const Bytes &b, int max = 1000)
{
    FILE *in = fmemopen(const_cast<uint8_t *>(b.data()), b.size(), "rb");
    std::vector<LatticePoints> all;
    std::vector<Vector> p((size_t)max + 1);
    int n = 0;
    // The reader's 0 stands for a refused record as well as for the end of the data, so a bad
    // record shows up as a list that is too short.
    while (read_cube_record(&n, in, p.data(), max)) {
        LatticePoints points;
        for (int i = 0; i < n; ++i)
            points.push_back({(int)p[i].x, (int)p[i].y, (int)p[i].z});
        all.push_back(points);
    }
    fclose(in);
    return all;
}

TEST(CubeFormat, SquareIsTheWorkedBytes)
{
    SmallLattice lattice(32);
    LatticeKnot *knot = lattice_knot_of_news("ENWS", 0.2);
    bool ok = false;
    Bytes b = engine_bytes(knot, &ok);
    ASSERT_TRUE(ok);
    // 24 bytes of tag, length, n and start, then two packed bytes.
    const Bytes want = {'C', 'U', 'B', 'E', 0, 0, 0, 18, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x81, 0xF6};
    // ENWS has the codes 1, 0, 2, 3, which give the bits 100 000 010 110, lowest first. The first
    // eight make 0x81; the other four, 0110, and four padding ones make 0xF6.
    EXPECT_EQ(b, want);
    free_lattice_knot(knot);
}

// Records of several lengths (8 codes fill three bytes exactly) and links,
// each component one record relative to the origin, read back point for
// point.
TEST(CubeFormat, EngineRecordsMatchTheBitStreamAndReadBack)
{
    SmallLattice lattice(64);
    const std::vector<std::vector<std::string>> knots = {
        {"ENWS"}, {"EENNWWSS"}, {"NUSD"}, {"EEUNNDWWWSSS"}, {"NESW", "UUEDDW"},
    };
    for (const auto &news : knots) {
        std::vector<LatticePoints> polygons;
        for (size_t i = 0; i < news.size(); ++i) {
            LatticePoints p = news_points(news[i]);
            for (auto &q : p)
                q[0] += 5 * (int)i;  // apart, so the components avoid each other
            polygons.push_back(p);
        }
        LatticeKnot *knot = lattice_knot_of(polygons, 0.2);
        ASSERT_NE(knot, nullptr);
        // The expected bytes are built from the rings the knot holds and not from the input
        // letters, so the test does not depend on which vertex a ring starts at.
        std::vector<LatticePoints> rings = lattice_polygons(knot);
        Bytes expected;
        for (size_t i = 0; i < rings.size(); ++i) {
            // The edge ring's letters from its first vertex.
            std::string letters;
            const LatticePoints &r = rings[i];
            for (size_t k = 0; k < r.size(); ++k) {
                // The modulo brings in the closing edge from the last vertex to the first, which
                // has a code of its own in the record.
                const auto &a = r[k], &b = r[(k + 1) % r.size()];
                letters += direction_name[get_direction_code(b[0] - a[0], b[1] - a[1], b[2] - a[2])][0];
            }
            int start[3] = {r[0][0], r[0][1], r[0][2]};
            Bytes one = expected_record(letters, start);
            expected.insert(expected.end(), one.begin(), one.end());
        }
        bool ok = false;
        Bytes b = engine_bytes(knot, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(b, expected) << news[0];
        EXPECT_EQ(read_records(b), rings) << news[0];
        free_lattice_knot(knot);
    }
}

// A closing code that does not lead back is kept, not used.
TEST(CubeFormat, ClosingCodeIsCheckedNotUsed)
{
    int start[3] = {-3, 7, 100};
    // The last N leads from (-3, 8, 100) to (-3, 9, 100) and not to the start. The first three
    // codes already give all four vertices.
    Bytes b = expected_record("ENWN", start);
    std::vector<LatticePoints> got = read_records(b);
    ASSERT_EQ(got.size(), 1u);
    LatticePoints want = {{-3, 7, 100}, {-2, 7, 100}, {-2, 8, 100}, {-3, 8, 100}};
    EXPECT_EQ(got[0], want);
}

TEST(CubeFormat, DamagedRecordsAreRefused)
{
    int zero[3] = {0, 0, 0};
    const Bytes square = expected_record("ENWS", zero);
    // Offsets in the square's record: tag 0 to 3, length 4 to 7, vertex count 8 to 11, start 12 to
    // 23, packed codes 24 and 25.
    auto with = [&](size_t at, uint8_t value) {
        Bytes b = square;
        b[at] = value;
        return b;
    };
    auto truncated = [&](size_t n) { return Bytes(square.begin(), square.begin() + n); };
    // Its length field agrees with its three letters, so the vertex count is the one thing to
    // refuse.
    Bytes three = expected_record("ENW", zero);
    Bytes code6 = square;
    // The low three bits of byte 24 are the first letter's code: 0x81 becomes 0x86. The letters
    // use 0 to 5.
    code6[24] = (uint8_t)((square[24] & ~7) | 6);
    // 0xF6 with its top bit cleared: the four codes stay as they were and one padding bit is 0.
    Bytes pad0 = with(25, 0x76);
    // A well-formed record of 10 vertices, one more than the room of 9 it is read with.
    Bytes long_square = expected_record("EEENNWWWSS", zero);
    struct Case {
        const char *what;
        Bytes bytes;
        int max;
        const char *complaint;  // null: no complaint
    } cases[] = {
        {"three vertices", three, 100, "bad vertex count (3) in CUBE record"},
        {"negative count", with(11, 0xFF), 100, nullptr},
        {"length too small", with(7, 17), 100, "bad length (17) for CUBE record"},
        {"length too large", with(7, 19), 100, "bad length (19) for CUBE record"},
        {"beyond the room", long_square, 9, "Too many beads."},
        {"ends inside the codes", truncated(25), 100, "CUBE record ends inside its packed codes"},
        {"ends inside the header", truncated(20), 100, "CUBE record ends inside its header"},
        {"code 6", code6, 100, nullptr},
        {"padding bit 0", pad0, 100, nullptr},
        {"bad tag", with(0, 'K'), 100, nullptr},
    };
    for (const Case &c : cases) {
        FILE *in = fmemopen(const_cast<uint8_t *>(c.bytes.data()), c.bytes.size(), "rb");
        // The nines and the -1 in n are marks that a refused record must leave in place. The
        // records start at the origin, so a stored first vertex would change p[0].x.
        std::vector<Vector> p(200, Vector{9, 9, 9});
        int n = -1;
        int got = 0;
        OutputCapture out;
        got = read_cube_record(&n, in, p.data(), c.max);
        std::string said = out.take();
        fclose(in);
        EXPECT_EQ(got, 0) << c.what;
        EXPECT_EQ(n, -1) << c.what;
        EXPECT_EQ(p[0].x, 9) << c.what;
        if (c.complaint) {
            EXPECT_NE(said.find(c.complaint), std::string::npos) << c.what << ": " << said;
        }
    }
}

std::vector<LatticePoints> bead_polygons()
{
    std::vector<LatticePoints> all;
    for (int c = 0; c < component_count; ++c) {
        LatticePoints p;
        // The last index is inclusive. The casts below cut towards zero, so they are exact for
        // whole coordinates alone, as after a load.
        for (int i = component_table[c].first; i <= component_table[c].last; ++i)
            p.push_back({(int)bead_positions[i].x, (int)bead_positions[i].y, (int)bead_positions[i].z});
        all.push_back(p);
    }
    return all;
}

Bytes file_bytes(const char *name)
{
    Bytes b;
    FILE *f = fopen(name, "rb");
    if (!f)
        return b;
    // An int, so that a byte 0xFF, which padding can produce, is not taken for EOF.
    int c;
    while ((c = fgetc(f)) != EOF)
        b.push_back((uint8_t)c);
    fclose(f);
    return b;
}

// The native file's CUBE sections hold absolute rounded coordinates; a
// link off the lattice is refused at save.
TEST(CubeFormat, NativeSectionsSaveAbsoluteAndLoadBack)
{
    ScratchFolder folder("cube");
    std::vector<LatticePoints> polygons = {news_points("EENNWWSS"), news_points("UUNDDS")};
    for (auto &q : polygons[0])
        q = {q[0] - 40, q[1] + 17, q[2] + 3};
    for (auto &q : polygons[1])
        q = {q[0] + 30, q[1], q[2] - 9};
    std::vector<FixtureChain> chains;
    for (const auto &p : polygons) {
        // Every offset is below one half, so rounding gives the lattice point back. Cutting would
        // not: -40 + 0.3 is -39.7, which rounds to -40 but cuts to -39.
        FixtureChain c{{}, true};
        for (const auto &q : p)
            c.points.push_back({q[0] + 0.3, q[1] - 0.2, q[2] + 0.4});
        chains.push_back(c);
    }
    fixture_set_link(chains);
    run_command("sformat = 21");
    run_command("save ./cube.k");
    Bytes b = file_bytes("./cube.k");
    int start[3] = {-40, 17, 3};
    Bytes first = expected_record("EENNWWSS", start);
    // Searched for, since the record is one section within the file.
    EXPECT_NE(std::search(b.begin(), b.end(), first.begin(), first.end()), b.end());
    // Without this the old beads could pass for loaded ones.
    fixture_empty_link();
    run_command("load ./cube.k");
    EXPECT_EQ(bead_polygons(), polygons);

    // This vertex rounds to (0, 1, 0), far from its neighbours near (-40, 17, 3) and (-38, 17, 3),
    // so its edges are no longer unit steps.
    chains[0].points[1] = {0.4, 0.6, 0.0};
    fixture_set_link(chains);
    EXPECT_NE(run_command("save ./bad.k").find("this file format is for cubic lattice knots only"), std::string::npos);
    // The setting outlasts a command, as both saves above rely on, so it is put back for the tests
    // that follow.
    run_command("sformat = 0");
}

// `bfacf write` appends the engine knot's records to the sequence output,
// relative to the origin; the CUBE sequence reads them back.
TEST(CubeFormat, BfacfWriteAppendsRecordsTheSequenceReads)
{
    ScratchFolder folder("bfacfwrite");
    fixture_empty_link();
    run_command("bfacf news NNEUSSWD");
    ASSERT_NE(bfacf_knot, nullptr);
    std::vector<LatticePoints> rings = lattice_polygons(bfacf_knot);
    // Tried before any sequence is open, so the refusal is checked before the file exists.
    EXPECT_NE(run_command("bfacf write").find("no sequence open for writing"), std::string::npos);
    run_command("sequence write ./knots.cube");
    run_command("bfacf write");
    // No move is made between the two writes, so the file must hold the same record twice.
    run_command("bfacf write");
    run_command("sequence close");
    std::vector<LatticePoints> got = read_records(file_bytes("./knots.cube"));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], rings[0]);
    EXPECT_EQ(got[1], rings[0]);
    EXPECT_NE(run_command("sequence open ./knots.cube").find("Knot #1 loaded with 8 vertices"), std::string::npos);
    EXPECT_EQ(bead_polygons(), rings);
    run_command("sequence close");
    run_command("bfacf init");
}

} // namespace
