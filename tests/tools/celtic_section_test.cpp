// The CELT section: the bytes of each form as written, byte-exact round
// trips of every form, and sections whose counts, neighbours or length do
// not hold together.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command/output_capture.h"
#include "common/settings_vars.h"
#include "tools/celtic.h"
#include "tools/tools.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the value high byte first, whatever the host's byte order: 20 becomes 00 00 00 14.
void put32(Bytes &b, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back((uint8_t)(v >> shift));
}

void put_float(Bytes &b, float f)
{
    uint32_t bits;
    memcpy(&bits, &f, 4);
    put32(b, bits);
}

// strlen leaves the terminating zero out, so a four-letter code takes exactly four bytes.
void put_text(Bytes &b, const char *text)
{
    b.insert(b.end(), text, text + strlen(text));
}

// A whole section: tag, length, type, body.
Bytes section(uint32_t type, const Bytes &body)
{
    Bytes b;
    put_text(b, "CELT");
    // The length covers the type word and the body, but neither the tag nor the length word
    // itself.
    put32(b, (uint32_t)(4 + body.size()));
    put32(b, type);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// Reads a whole section (tag included) as the file's section loop does.
void read_section(const Bytes &whole)
{
    // The first 8 bytes, tag and length word, are dropped, so the reader judges the section by the
    // byte count passed in. The length word is read only in the test that goes through a stream.
    ASSERT_GE(whole.size(), 8u);
    celtic_read_section_bytes(whole.data() + 8, whole.size() - 8);
}

// A mesh body of three cells: a row of unit squares, each linked to the
// next, with a few breaklines.
Bytes three_cell_mesh()
{
    // After the count, each cell takes 69 bytes: four corners of 16 (x, y, z and the neighbour
    // across that edge), four side numbers and one breakline byte. Tests below compute offsets
    // from this layout.
    Bytes b;
    put32(b, 3);
    for (int i = 0; i < 3; ++i) {
        float x = (float)i;
        float corners[4][2] = {{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}};
        // Edge 1 is the right side and edge 3 the left; -1 marks a border. Cell 1 gets {-1, 2, -1,
        // 0}.
        int neighbours[4] = {-1, i < 2 ? i + 1 : -1, -1, i > 0 ? i - 1 : -1};
        for (int k = 0; k < 4; ++k) {
            put_float(b, corners[k][0]);
            put_float(b, corners[k][1]);
            put_float(b, 0.0f);
            put32(b, (uint32_t)neighbours[k]);
        }
        // The neighbour's edge that faces each of ours: going right across edge 1 arrives at edge
        // 3, and going left across edge 3 arrives at edge 1.
        uint8_t sides[4] = {0, 3, 0, 1};
        b.insert(b.end(), sides, sides + 4);
        b.push_back(i == 0 ? 0x20 : i == 1 ? 0x80 : 0x10);
    }
    return b;
}

// The tests share the global grid, so it is emptied before and after each one. The verbose setting
// gets its earlier value back, while celtic_auto_diagram is simply set to 1 afterwards.
class CeltSectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_verbose = sv::verbose;
        sv::verbose = 0;
        celtic_auto_diagram = 0;
        celtic_replace_cells({});
    }
    void TearDown() override
    {
        sv::verbose = saved_verbose;
        celtic_auto_diagram = 1;
        celtic_replace_cells({});
    }
    int saved_verbose = 0;
};

TEST_F(CeltSectionTest, RectangularGridWritesItsParametersAndCellBytes)
{
    ASSERT_TRUE(celtic_make_grid(4, 2, CELTIC_KIND_RECT, 4, 0.0, -1));
    Bytes expected;
    put_text(expected, "CELT");
    // 4 for the type, 8 for the two counts and 8 for the cells, one byte each.
    put32(expected, 20);
    put_text(expected, "grid");
    // The counts are written in the opposite order to the first two arguments of celtic_make_grid:
    // 2, then 4.
    put32(expected, 2);
    put32(expected, 4);
    expected.insert(expected.end(), 8, 0);
    EXPECT_EQ(celtic_section_bytes(), expected);

    celtic_cells[1].in_use = 0;
    celtic_cells[2].p[2] = 1;
    Bytes bytes = celtic_section_bytes();
    // Cell bytes start at 20, after tag, length, type and two counts. A cell out of use is written
    // as 0xFF whatever its breaklines; p[2] set to 1 gives 0x40.
    EXPECT_EQ(bytes[20 + 1], 0xFF);
    EXPECT_EQ(bytes[20 + 2], 0x40);
}

TEST_F(CeltSectionTest, EveryFormReadsBackAndWritesTheSameBytes)
{
    struct Form {
        const char *name;
        Bytes whole;
    };
    Bytes grid_body, circ_body, agrd_body;
    put32(grid_body, 2);
    put32(grid_body, 3);
    for (uint8_t c : {0x00, 0x40, 0xFF, 0x10, 0x05, 0x00})
        grid_body.push_back(c);
    put32(circ_body, 2);
    put32(circ_body, 5);
    // The circular form puts this mark and one float between the counts and its 2 x 5 cells.
    put_text(circ_body, "CIRC");
    put_float(circ_body, 3.0f);
    for (int i = 0; i < 10; ++i)
        circ_body.push_back(i == 3 ? 0xFF : i == 4 ? 0x40 : 0);
    put32(agrd_body, 1);
    put32(agrd_body, 4);
    // Six floats come before the CIRC mark in this form, then one more float and the 1 x 4 cells.
    for (float f : {1.0f, 0.5f, 0.0f, 0.0f, 1.0f, 0.25f})
        put_float(agrd_body, f);
    put_text(agrd_body, "CIRC");
    put_float(agrd_body, 2.5f);
    for (int i = 0; i < 4; ++i)
        agrd_body.push_back(i == 2 ? 0x02 : 0);
    const Form forms[] = {
        {"grid", section(CELTIC_TYPE_RECT, grid_body)},
        {"Grid", section(CELTIC_TYPE_CIRC, circ_body)},
        {"AGrd", section(CELTIC_TYPE_AGRD, agrd_body)},
        {"Mesh", section(CELTIC_TYPE_MESH, three_cell_mesh())},
    };
    // The grid is not cleared between forms, so each read must also fully replace a grid of
    // another type.
    for (const Form &form : forms) {
        SCOPED_TRACE(form.name);
        read_section(form.whole);
        EXPECT_FALSE(celtic_cells.empty());
        EXPECT_EQ(celtic_section_bytes(), form.whole);
        // Tracing does not change what is written.
        celtic_trace_paths(nullptr, nullptr);
        EXPECT_EQ(celtic_section_bytes(), form.whole);
    }
    // 4 for the type, 4 for the count and 3 x 69 for the cells make 215; the other 8 are the tag
    // and length word.
    EXPECT_EQ(forms[3].whole.size(), 8u + 215u) << "a mesh of three cells has length 215";
}

TEST_F(CeltSectionTest, TheOldRectangularTypeIsSavedAsGrid)
{
    Bytes body;
    put32(body, 2);
    put32(body, 2);
    for (uint8_t c : {0x00, 0x00, 0x80, 0x00})
        body.push_back(c);
    read_section(section(CELTIC_TYPE_OLD_RECT, body));
    ASSERT_EQ(celtic_cells.size(), 4u);
    EXPECT_EQ(celtic_grid_type, CELTIC_TYPE_RECT);
    // Primary p3 of cell 2 (its left edge) is on the border: only the cell.
    EXPECT_EQ(celtic_cells[2].p[3], 1);
    // Only the type word differs from what was read; the body comes back byte for byte.
    EXPECT_EQ(celtic_section_bytes(), section(CELTIC_TYPE_RECT, body));
}

TEST_F(CeltSectionTest, APrimaryBreaklineReachesTheNeighbour)
{
    Bytes body;
    put32(body, 1);
    put32(body, 2);
    body.push_back(0x20);  // p1 of cell 0: the shared edge
    body.push_back(0x00);
    read_section(section(CELTIC_TYPE_RECT, body));
    ASSERT_EQ(celtic_cells.size(), 2u);
    // Cell 1's own byte was 0, so this value can only have come from cell 0: its edge 1 is cell
    // 1's edge 3.
    EXPECT_EQ(celtic_cells[1].p[3], 1);
    int components = 0;
    ASSERT_TRUE(celtic_trace_paths(nullptr, &components));
    EXPECT_EQ(components, 2);
}

TEST_F(CeltSectionTest, SectionsThatDoNotHoldTogetherLeaveTheOldGrid)
{
    OutputCapture capture;
    ASSERT_TRUE(celtic_make_grid(3, 1, CELTIC_KIND_RECT, 4, 0.0, -1));
    Bytes big, short_body, mesh_long;
    // 1000 x 1001 is 1,001,000 cells. No cell bytes follow, yet the complaint expected is about
    // the value, so the counts must be judged before the length.
    put32(big, 1000);
    put32(big, 1001);
    put32(short_body, 5);
    put32(short_body, 5);
    // The counts ask for 25 cells, so the body is one byte short.
    short_body.insert(short_body.end(), 24, 0);
    mesh_long = three_cell_mesh();
    mesh_long.push_back(0);
    struct Case {
        const char *name;
        Bytes whole;
        const char *complaint;
    };
    Bytes huge_mesh;
    // As with the oversized grid, no cells follow, and the count itself must be refused.
    put32(huge_mesh, 2000000);
    const Case cases[] = {
        {"more than a million cells", section(CELTIC_TYPE_RECT, big), "bad value for parameter"},
        {"cells shorter than the counts", section(CELTIC_TYPE_RECT, short_body), "does not match its counts"},
        {"mesh longer than its count", section(CELTIC_TYPE_MESH, mesh_long), "does not match its counts"},
        {"mesh of too many cells", section(CELTIC_TYPE_MESH, huge_mesh), "bad value for parameter"},
        {"circular grid of two columns", [] {
             // Two cell bytes match the 1 x 2 counts, which leaves the column count as the only
             // ground for refusal.
             Bytes b;
             put32(b, 1);
             put32(b, 2);
             put_text(b, "CIRC");
             put_float(b, 1.0f);
             b.insert(b.end(), 2, 0);
             return section(CELTIC_TYPE_CIRC, b);
         }(), "bad value for parameter"},
        {"unknown type", section(celtic_code("Zzzz"), Bytes(9)),
         "Unknown file format in CELT section, skipping 9 bytes."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        read_section(c.whole);
        EXPECT_NE(capture.take().find(c.complaint), std::string::npos);
        // The three cells made at the start must survive every case, so a refused section may not
        // touch the grid before its checks are done.
        EXPECT_EQ(celtic_cells.size(), 3u);
        EXPECT_EQ(celtic_grid_type, CELTIC_TYPE_RECT);
    }
}

TEST_F(CeltSectionTest, MeshNeighboursOutsideTheMeshAreBorders)
{
    Bytes body = three_cell_mesh();
    // Cell 0's neighbour across edge 1 becomes 7 (no such cell), and cell
    // 1's facing side across edge 3 becomes 9 (no such edge).
    size_t cell0_n1 = 4 + 16 + 12, cell1 = 4 + 69, cell1_s3 = cell1 + 64 + 3;
    // Adding 3 reaches the low byte of the neighbour word, turning 1 into 7.
    body[cell0_n1 + 3] = 7;
    body[cell1_s3] = 9;
    OutputCapture capture;
    read_section(section(CELTIC_TYPE_MESH, body));
    std::string text = capture.take();
    ASSERT_EQ(celtic_cells.size(), 3u);
    EXPECT_EQ(celtic_cells[0].n[1], -1);
    EXPECT_EQ(celtic_cells[1].n[3], -1);
    // Only the bad link is cut; the same cell's good link to cell 2 stays.
    EXPECT_EQ(celtic_cells[1].n[1], 2);
    size_t first = text.find("neighbour that is not there");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("neighbour that is not there", first + 1), std::string::npos) << "one complaint";
    EXPECT_TRUE(celtic_trace_paths(nullptr, nullptr));
}

TEST_F(CeltSectionTest, TheFileReaderReadsTheLengthThenTheBody)
{
    Bytes whole = section(CELTIC_TYPE_MESH, three_cell_mesh());
    // read_celt_section expects the tag to have been consumed already, so the stream starts at the
    // length word. The extra 'e' shows whether it reads too far.
    Bytes after_tag(whole.begin() + 4, whole.end());
    after_tag.push_back('e');
    FILE *stream = fmemopen(after_tag.data(), after_tag.size(), "rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(read_celt_section(stream), 1);
    EXPECT_EQ(fgetc(stream), 'e') << "the reader stops at the section's end";
    fclose(stream);
    EXPECT_EQ(celtic_cells.size(), 3u);
    EXPECT_EQ(celtic_grid_present, 1);

    OutputCapture capture;
    // The length word still promises 215 bytes, but only 36 follow it.
    Bytes cut(after_tag.begin(), after_tag.begin() + 40);
    stream = fmemopen(cut.data(), cut.size(), "rb");
    EXPECT_EQ(read_celt_section(stream), 0);
    fclose(stream);
    EXPECT_NE(capture.take().find("bad length"), std::string::npos);
}

}  // namespace
