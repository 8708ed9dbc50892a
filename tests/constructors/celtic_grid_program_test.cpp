// QV-cons-CelticGrid run as the runner runs it: the knot files of its
// grids, the picture names and pictures it takes and refuses, and its
// error script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstring>

#include "constructors/celtic_grid/celtic_grid.h"
#include "constructors/constructor_runs.h"
#include "fixtures/scratch_folder.h"

namespace {

// The program reads its version as the handshake less the base: the error table passes 102601 and
// is told it speaks for version 1 while the grid is 2.
const std::string HANDSHAKE = std::to_string(CELTIC_GRID_HANDSHAKE_BASE + CELTIC_GRID_VERSION);

// Reads four bytes, highest first, so 00 00 01 a6 gives 422. Each char goes through uint8_t first,
// since a signed char of 0x80 or more would otherwise spread its sign over the higher bytes.
// Nothing checks the length: the caller must know that at + 4 lies within the string.
uint32_t be32(const std::string &s, size_t at)
{
    return (uint32_t)(uint8_t)s[at] << 24 | (uint32_t)(uint8_t)s[at + 1] << 16 | (uint32_t)(uint8_t)s[at + 2] << 8 |
           (uint8_t)s[at + 3];
}

float be_float(const std::string &s, size_t at)
{
    uint32_t bits = be32(s, at);
    // The bits are copied rather than converted: a cast of the integer would give its numeric
    // value, and reading it through a float pointer would break the aliasing rules.
    float f;
    memcpy(&f, &bits, 4);
    return f;
}

// The cells of a knot file the program wrote.
struct FileCell {
    float corners[4][3];
    int neighbours[4];
    int edges[4];
    int byte;
};

// The cells begin at byte 32, after the 16-byte signature line, the tag CELT, a length, the tag
// Mesh and the cell count. The length at byte 20 covers all from Mesh to the last cell, hence 69
// bytes a cell plus 8.
constexpr size_t CELLS_AT = 16 + 4 + 4 + 4 + 4;

// A file too short for its header gives no cells, and one cut off inside a cell gives just the
// whole cells before it. Tests therefore check the number of cells before they trust a loop over
// them.
std::vector<FileCell> cells_of(const std::string &file)
{
    std::vector<FileCell> cells;
    if (file.size() < CELLS_AT)
        return cells;
    uint32_t n = be32(file, CELLS_AT - 4);
    for (uint32_t i = 0; i < n && CELLS_AT + 69 * (i + 1) <= file.size(); ++i) {
        // A cell takes 69 bytes: four corners of 16 (three floats and the neighbour across that
        // edge), then four edge numbers and one last byte.
        size_t at = CELLS_AT + 69 * i;
        FileCell c{};
        for (int k = 0; k < 4; ++k) {
            for (int j = 0; j < 3; ++j)
                c.corners[k][j] = be_float(file, at + 16 * k + 4 * j);
            // The signed cast turns ff ff ff ff into -1, and the tests take a negative neighbour
            // as a border edge.
            c.neighbours[k] = (int32_t)be32(file, at + 16 * k + 12);
        }
        for (int k = 0; k < 4; ++k)
            c.edges[k] = (uint8_t)file[at + 64 + k];
        c.byte = (uint8_t)file[at + 68];
        cells.push_back(c);
    }
    return cells;
}

// Each test gets a fresh folder, but the runs within one test share the same base name. A second
// successful run replaces the .k file, so its contents must be read before then.
class CelticGridProgram : public ::testing::Test {
protected:
    std::unique_ptr<ScratchFolder> scratch;
    void SetUp() override { scratch = std::make_unique<ScratchFolder>("celticgrid", false); }
    std::string base() const { return scratch->path + "/QVbase"; }
    ProgramRun run(const std::vector<std::string> &words, const std::string &handshake = HANDSHAKE)
    {
        std::vector<std::string> all = {base(), "0", handshake};
        all.insert(all.end(), words.begin(), words.end());
        return run_constructor_program(constructor_path("CelticGrid"), all, scratch->path);
    }
    std::string knot_file() const { return read_whole_file(base() + ".k"); }
    void write_picture(const std::string &name, const std::string &bytes)
    {
        write_binary_file(scratch->path + "/" + name, bytes);
    }
};

// These three lines are the whole standard output of a refused run, so comparing with them also
// shows that no load line was sent.
std::vector<std::string> error_reply(const std::string &message)
{
    return {"% Quorvane", "% no temp files", "echo *** " + message};
}

TEST_F(CelticGridProgram, TheBoxIsSixCellsOfMutualNeighbours)
{
    ProgramRun r = run({"box", "1", "1", "1", "0"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lines(), (std::vector<std::string>{"% Quorvane", "load " + base() + ".k"}));
    std::string file = knot_file();
    ASSERT_EQ(file.size(), 452u);
    EXPECT_EQ(file.substr(0, 16), "Quorvane 1.0  \f\n");
    EXPECT_EQ(file.substr(16, 4), "CELT");
    EXPECT_EQ(be32(file, 20), 6u * 69 + 8);
    EXPECT_EQ(file.substr(24, 4), "Mesh");
    EXPECT_EQ(file.substr(file.size() - 6), "endf\n\n");
    std::vector<FileCell> cells = cells_of(file);
    ASSERT_EQ(cells.size(), 6u);
    for (int i = 0; i < 6; ++i)
        for (int e = 0; e < 4; ++e) {
            int j = cells[i].neighbours[e], f = cells[i].edges[e];
            // This stops the test on an unlinked edge, as -1 would otherwise index the cells on
            // the lines below.
            ASSERT_GE(j, 0) << "cell " << i << " edge " << e;
            ASSERT_NE(j, i);
            EXPECT_EQ(cells[j].neighbours[f], i);
            EXPECT_EQ(cells[j].edges[f], e);
            EXPECT_EQ(cells[i].byte, 0);
        }
}

TEST_F(CelticGridProgram, TheTopFaceAloneHasBorders)
{
    ProgramRun r = run({"b", "2", "2", "3", "1", "16"});
    EXPECT_EQ(r.status, 0);
    std::vector<FileCell> cells = cells_of(knot_file());
    ASSERT_EQ(cells.size(), 6u);
    int borders = 0;
    for (const FileCell &c : cells)
        for (int e = 0; e < 4; ++e) {
            if (c.neighbours[e] < 0) {
                borders++;
                EXPECT_EQ(c.edges[e], 0);
            }
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(c.corners[k][2], 1.0f) << "all on z = nz";
        }
    // The face is a sheet of 2 by 3 cells, so its free edges are its outline, 10 in all; edges
    // between cells must not be counted.
    EXPECT_EQ(borders, 2 * (2 + 3));
}

TEST_F(CelticGridProgram, StarsOfKites)
{
    ProgramRun r = run({"st", "2", "2", "1", "0"});
    EXPECT_EQ(r.status, 0);
    std::vector<FileCell> cells = cells_of(knot_file());
    ASSERT_EQ(cells.size(), 3u) << "fewer than three sectors make three";
    // One kite a sector: corners at distances 0, 1, 2 and 1 (in the
    // patch's order, corner 0 at the tip), the first tip on +y.
    bool tip_on_y = false;
    for (const FileCell &c : cells) {
        std::vector<double> d;
        // Distances come from stored floats, so they are rounded to three decimals to allow an
        // exact comparison. Sorting then makes the check independent of the corner a cell starts
        // with.
        for (const auto &p : c.corners)
            d.push_back(std::round(std::hypot(p[0], p[1]) * 1000) / 1000);
        std::sort(d.begin(), d.end());
        EXPECT_EQ(d, (std::vector<double>{0, 1, 1, 2}));
        for (const auto &p : c.corners)
            if (std::fabs(p[0]) < 1e-5 && std::fabs(p[1] - 2) < 1e-5)
                tip_on_y = true;
        // A kite shares the two edges that meet at the centre with the sectors beside it, and its
        // two outer edges stay free.
        int linked = 0;
        for (int e = 0; e < 4; ++e)
            linked += c.neighbours[e] >= 0;
        EXPECT_EQ(linked, 2);
    }
    EXPECT_TRUE(tip_on_y);
    // Five sectors of 3 by 3 cells make 45.
    r = run({"star", "5", "5", "3", "0"});
    EXPECT_EQ(cells_of(knot_file()).size(), 5u * 9);
}

TEST_F(CelticGridProgram, PictureNamesAndPictures)
{
    // A 3 x 2 picture with four dark pixels.
    std::string pgm = std::string("P5\n# comment\n3 2\n255\n") + std::string("\x00\xff\x10\x00\xc7\xc8", 6);
    // The pixels are 00, ff, 10 in the top row and 00, c7, c8 below. The dark four are 00, 10, 00
    // and c7, which pins the limit between 199 and 200. The explicit length 6 is needed because
    // the first byte is a zero and would end a C string.
    write_picture("pic.PGM", pgm);
    write_picture("plain.pgm", pgm);
    ProgramRun r = run({"im", scratch->path + "/pic.PGM", "0", "0", "0", "0"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    std::vector<FileCell> cells = cells_of(knot_file());
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_NE(r.err.find("Found 4 black pixels.\n"), std::string::npos);
    // Top row first: the top-left pixel is the cell (0, 1)-(1, 2).
    EXPECT_EQ(cells[0].corners[0][0], 0.0f);
    EXPECT_EQ(cells[0].corners[0][1], 1.0f);
    EXPECT_EQ(cells[0].corners[2][1], 2.0f);
    r = run({"image", scratch->path + "/plain", "0", "0", "0", "0"});
    EXPECT_EQ(r.status, 0) << "\".pgm\" appended";

    write_picture("colour.pgm", std::string("P6\n2 2\n255\n") + std::string(12, '\0'));
    r = run({"image", scratch->path + "/colour", "0"});
    EXPECT_EQ(r.status, 1022 & 0xFF);
    EXPECT_EQ(r.lines(), error_reply("File `" + scratch->path + "/colour.pgm' is not a PGM file."));

    // All 20010 pixel bytes are present, so the width of 2001 is the sole ground for refusal. The
    // script only says that the file can't be opened; the reason goes to the error stream.
    write_picture("wide.pgm", std::string("P5\n2001 10\n255\n") + std::string(20010, '\0'));
    r = run({"image", scratch->path + "/wide", "0"});
    EXPECT_EQ(r.status, 1022 & 0xFF);
    EXPECT_EQ(r.lines(), error_reply("Can't open file `" + scratch->path + "/wide.pgm'."));
    EXPECT_NE(r.err.find("Bad size of (2001, 10) for image, aborting load.\n"), std::string::npos);

    write_picture("white.pgm", std::string("P5\n2 2\n255\n") + std::string(4, '\xff'));
    r = run({"image", scratch->path + "/white", "0"});
    EXPECT_EQ(r.status, 0);
    // An empty mesh is still a success and still written: it replaces the four cells left by the
    // earlier run, and its length 8 is just the Mesh tag and the count.
    std::string file = knot_file();
    EXPECT_EQ(be32(file, 20), 8u) << "no dark pixels: count 0";
    EXPECT_EQ(be32(file, 28), 0u);

    // The file doesn't exist either, but the missing number is what gets reported.
    r = run({"image", scratch->path + "/missing"});
    EXPECT_EQ(r.lines(), error_reply("too few arguments"));
}

TEST_F(CelticGridProgram, ErrorsEndWithTheErrorScript)
{
    struct Case {
        std::vector<std::string> words;
        std::string handshake, message;
    };
    // Type names may be shortened, as b, st and im are elsewhere, but case counts and extra
    // letters are refused. The mask 64 is the first value past 63, which sets all six low bits.
    // The large star would need 1000 sectors of 100 by 100 cells, ten million in all.
    const Case cases[] = {
        {{"box"}, HANDSHAKE, "too few arguments"},
        {{"box", "1"}, "102601", "grid version mismatch (Quorvane 1, grid 2)"},
        {{"Box", "1"}, HANDSHAKE, "unknown grid type"},
        {{"Image", "x", "1"}, HANDSHAKE, "unknown grid type"},
        {{"Penrose", "x"}, HANDSHAKE, "unknown grid type"},
        {{"boxes", "x"}, HANDSHAKE, "unknown grid type"},
        {{"voxel", "x"}, HANDSHAKE, "not implemented yet"},
        {{"box", "1", "1", "1", "1", "64"}, HANDSHAKE, "Hideous values for parameters."},
        {{"box", "2000", "2000", "2000", "2000"}, HANDSHAKE, "!bad value for parameter"},
        {{"star", "1000", "1000", "100"}, HANDSHAKE, "!bad value for parameter"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        ProgramRun r = run(c.words, c.handshake);
        EXPECT_EQ(r.status, 1022 & 0xFF);
        EXPECT_EQ(r.lines(), error_reply(c.message));
    }
    // This holds only because the folder is new and every run above fails; a single success would
    // leave a file.
    EXPECT_FALSE(std::filesystem::exists(base() + ".k"));
}

// The map of corner positions gives the pairwise rule's result.
TEST(CelticGridLinks, TheCornerMapMatchesEveryPairCompared)
{
    using namespace celticgrid;
    std::vector<std::vector<GridCell>> grids(3);
    box_grid(grids[0], 2, 1, 3, 63);
    star_grid(grids[1], 7, 3, 12.5);
    fill_patch(grids[2], {0, 0, 0}, {3, 0, 0}, {3, 3, 0.004}, {0, 3, 0}, 4, 5);
    // Two cells on top of each other: later matches overwrite.
    grids[2].push_back(grids[2][7]);
    // The copy carries the index of cell 7 and must be given its own position. Cells beside cell 7
    // end up linked to the copy, which is compared later, while cell 7 still points at them, so
    // links here need not be mutual.
    grids[2].back().index = (int)grids[2].size() - 1;
    for (auto &cells : grids) {
        // Copied before linking, so both sides start from the same values and edges without a
        // match compare equal too.
        std::vector<GridCell> pairwise = cells;
        auto near = [](const Point &a, const Point &b) {
            return std::fabs(a.x - b.x) < CORNER_TOLERANCE && std::fabs(a.y - b.y) < CORNER_TOLERANCE &&
                   std::fabs(a.z - b.z) < CORNER_TOLERANCE;
        };
        // Edge e runs from corner e to corner e + 1, and the cell across it runs along the same
        // edge the other way. With e = 1 and f = 3, corner 1 must meet corner 0 and corner 2 must
        // meet corner 3.
        for (size_t i = 0; i < pairwise.size(); ++i)
            for (size_t j = i + 1; j < pairwise.size(); ++j)
                for (int e = 0; e < 4; ++e)
                    for (int f = 0; f < 4; ++f)
                        if (near(pairwise[i].corners[e], pairwise[j].corners[(f + 1) % 4]) &&
                            near(pairwise[i].corners[(e + 1) % 4], pairwise[j].corners[f])) {
                            // No search stops at its first match, so the last pair in this order
                            // wins; link_neighbours has to settle ties the same way.
                            pairwise[i].neighbours[e] = (int)j;
                            pairwise[i].neighbour_edges[e] = (uint8_t)f;
                            pairwise[j].neighbours[f] = (int)i;
                            pairwise[j].neighbour_edges[f] = (uint8_t)e;
                        }
        link_neighbours(cells);
        for (size_t i = 0; i < cells.size(); ++i)
            for (int e = 0; e < 4; ++e) {
                EXPECT_EQ(cells[i].neighbours[e], pairwise[i].neighbours[e]) << i << " " << e;
                EXPECT_EQ(cells[i].neighbour_edges[e], pairwise[i].neighbour_edges[e]) << i << " " << e;
            }
    }
}

}  // namespace
