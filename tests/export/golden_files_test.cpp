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

} // namespace
