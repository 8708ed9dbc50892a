// Every export of one small link (a closed square of four beads, four
// sides and two steps per bead) compared byte for byte with the files kept
// in tests/export/data, the date fields fixed.  Setting QV_WRITE_GOLDEN
// in the environment writes the files afresh instead (look at them before
// keeping them).
#include "export/export_fixture.h"

#include <cstdlib>

namespace {

const char GOLDEN_FOLDER[] = QV_FUZZ_FOLDER "/../export/data/";

class GoldenFiles : public ExportTest {};

TEST_F(GoldenFiles, EveryFormatOfTheSquare)
{
    fixture_empty_link();
    fixture_square(2.0);
    component_table[0].red = 1.0;
    component_table[0].green = 0.25;
    component_table[0].blue = 0.0;
    sv::nsegments = 4;
    sv::ncurve = 2;
    sv::scmode = 1;
    sv::ccmode = 1;
    for (int i = 0; i < 16; ++i)
        view_rotation[i] = i % 5 == 0 ? 1 : 0;
    struct Step {
        const char *line;
        std::vector<const char *> files;
    } steps[] = {
        {"stlout square", {"square.stl"}},
        {"stlout flavour binary", {}},
        {"stlout squareb", {"squareb.stl"}},
        {"stlout flavour ascii", {}},
        {"objout square", {"square.obj"}},
        {"objout normals squaren", {"squaren.obj"}},
        {"pgdxf squarepg", {"squarepg.dxf"}},
        {"pfdxf squarepf", {"squarepf.dxf"}},
        {"dxf squaremesh", {"squaremesh.dxf"}},
        {"pdxf squarepath", {"squarepath.dxf"}},
        {"kpath square.path 1 ncur", {"square.path"}},
        {"sdl square", {"square.sdl"}},
        {"povray square", {"square.pov"}},
        {"jvxout square", {"square.jvx"}},
        {"psdl square", {"squareD.sdl", "squareM.sdl"}},
        {"bssdl square", {"square-b.sdl", "square-s.sdl"}},
        {"vertex square", {"square.vert"}},
        {"anout square", {"square.anim"}},
        {"qmapout slabs square", {"square.map"}},
        {"qmapout 414c square414", {"square414.map"}},
        {"mrcout -size 24", {}},
        {"mrcout square", {"square.mrc"}},
    };
    // The build tag as start-up sets it on little-endian machines, whether
    // or not another test of this process ran the start-up.
    char saved_tag[sizeof build_tag];
    memcpy(saved_tag, build_tag, sizeof build_tag);
    snprintf(build_tag, sizeof build_tag, "Xiv");
    bool writing = getenv("QV_WRITE_GOLDEN") != nullptr;
    for (const Step &s : steps) {
        run_command(s.line);
        for (const char *f : s.files) {
            ASSERT_TRUE(file_exists(f)) << s.line << " made no " << f;
            std::string golden = std::string(GOLDEN_FOLDER) + f;
            if (writing) {
                std::ofstream(golden, std::ios::binary) << read_file(f);
                continue;
            }
            EXPECT_TRUE(read_file(f) == read_file(golden)) << s.line << ": " << f << " differs from " << golden;
        }
    }
    mrc_size = 200;
    memcpy(build_tag, saved_tag, sizeof build_tag);
}

// 64-bit FNV-1a of a file's bytes.
uint64_t file_hash(const std::string &bytes)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes)
        h = (h ^ c) * 0x100000001b3ull;
    return h;
}

TEST_F(GoldenFiles, TextFormatsOfABigTrefoilKeepTheirBytes)
{
    // The text formats of a 300-bead trefoil with fine tubes (many numbers
    // of every size and sign), by size and hash of the files the C
    // library's printf wrote, before the exports had their own number
    // formatter: the formatter must give the same bytes.
    fixture_empty_link();
    fixture_torus(2, 3, 300);
    sv::nsegments = 6;
    sv::ncurve = 2;
    // The OBJ groups are numbered on through the run.
    obj_group_counter = 0;
    struct Step {
        const char *line, *file;
        size_t size;
        uint64_t hash;
    } steps[] = {
        {"stlout big", "big.stl", 1234825u, 0x05e4770ee0041a20ull},
        {"objout normals big", "big.obj", 379945u, 0x5de0de28238d1bf0ull},
        {"jvxout big", "big.jvx", 221774u, 0x867d13e57e60aa15ull},
        {"pgdxf bigpg", "bigpg.dxf", 1333784u, 0xbf55d5dda0b2f356ull},
        {"dxf bigmesh", "bigmesh.dxf", 232333u, 0x7e70db24085ab69eull},
        {"pdxf bigpath", "bigpath.dxf", 38832u, 0x874ab0fe5993d873ull},
        {"kpath big.path 1 ncur", "big.path", 8626u, 0x42524b7f48526bb0ull},
        {"sdl big", "big.sdl", 329014u, 0xec016b28c394be12ull},
        {"povray big", "big.pov", 2607802u, 0xa021d2f91daa7363ull},
        {"psdl big", "bigD.sdl", 1887030u, 0xbdd4eef3600c0704ull},
        {"vertex big", "big.vert", 102588u, 0xe3644faae8ee15e2ull},
        {"anout big", "big.anim", 48119u, 0xbc7838659ac8da52ull},
    };
    for (const Step &s : steps) {
        run_command(s.line);
        ASSERT_TRUE(file_exists(s.file)) << s.line << " made no " << s.file;
        std::string bytes = read_file(s.file);
        EXPECT_EQ(bytes.size(), s.size) << s.line;
        EXPECT_EQ(file_hash(bytes), s.hash) << s.line;
    }
}

} // namespace
