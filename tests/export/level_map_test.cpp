// Level maps read back: brush and entity counts, flat ends of open
// components, the textures chosen by face orientation, the scaled integer
// points, the span pairs and the option complaints.
#include "export/export_fixture.h"

#include <regex>

namespace {

class LevelMaps : public ExportTest {
protected:
    void TearDown() override
    {
        qmap_reset_options();
        ExportTest::TearDown();
    }
};

int count_matches(const std::string &text, const std::string &pattern)
{
    std::regex r(pattern);
    return (int)std::distance(std::sregex_iterator(text.begin(), text.end(), r), std::sregex_iterator());
}

TEST_F(LevelMaps, BeadsAndSticksCountEdgesAndBeads)
{
    fixture_empty_link();
    fixture_square(2.0);
    fixture_open_chain(4, 1.5, {0, 0, 5});
    std::string out = run_command("qmapout bns");
    // 4 + 3 prisms, 8 beads; the world, the player start and the light.
    EXPECT_EQ(out, "QMAP output (15 brushes, 3 entities) written to file `knot.map'.\n");
    std::string map = read_file("knot.map");
    EXPECT_EQ(count_matches(map, R"(\{ // Brush \d+ \(cylinder \d+\))"), 7);
    EXPECT_EQ(count_matches(map, R"(\{ // Brush \d+ \(bead \d+\))"), 8);
    EXPECT_EQ(count_matches(map, "\"classname\" \"func_wall\""), 8);
    // Prism faces: two ends and nsegments sides, all in the cylinder
    // texture; a bead brush has twelve faces in the bead texture.
    int n = sv::nsegments;
    EXPECT_EQ(count_matches(map, " C3A1_W3C 0 0 0 1.0 1.0\n"), 7 * (n + 2));
    EXPECT_EQ(count_matches(map, " CRYS_3B 0 0 0 1.0 1.0\n"), 8 * 12);
    // The open chain's end faces are flat: the plane through its first
    // bead (0, 0, 5) with normal along the chain gives the points
    // (0 0 50), (0 ... ) at the default scale of 10.
    EXPECT_NE(map.find("  (0 0 50) "), std::string::npos);
}

TEST_F(LevelMaps, SlabFacesTakeTheirTextureFromTheirNormal)
{
    fixture_empty_link();
    fixture_add_component({{1, 2, 3}, {4, 2, 3}}, false);
    run_command("qmapout bns b");
    run_command("qmapout slabs");
    std::string map = read_file("knot.map");
    // A horizontal edge along x: the slab's faces point up (floor), down
    // (ceiling) and sideways (wall); the ends are flat walls.
    EXPECT_EQ(count_matches(map, " CRETE2_FLR01 0 0 0 1.0 1.0\n"), 1);
    EXPECT_EQ(count_matches(map, " CRETE4_FLR01 0 0 0 1.0 1.0\n"), 1);
    EXPECT_EQ(count_matches(map, " CRETE3_WALL01 0 0 0 1.0 1.0\n"), 4);
    // The near end is the plane through bead (1, 2, 3): (10 20 30) first.
    EXPECT_NE(map.find("  (10 20 30) "), std::string::npos);
}

TEST_F(LevelMaps, SpansPairComponentsOfTheSameShape)
{
    fixture_empty_link();
    fixture_ring(6, 2.0);
    fixture_ring(5, 2.0, {0, 0, 2});
    fixture_ring(7, 2.0, {0, 0, 4});
    std::string out = run_command("qmapout span");
    EXPECT_NE(out.find("Must have even number (>=2) of components."), std::string::npos);
    EXPECT_NE(out.find("(0 brushes, 3 entities)"), std::string::npos);
    fixture_ring(5, 2.0, {0, 0, 6});
    out = run_command("qmapout span");
    EXPECT_NE(out.find("!Each component pair must be same type and size, skipping (0, 2).\n"), std::string::npos);
    EXPECT_NE(out.find("QMAP output (5 brushes, 3 entities)"), std::string::npos) << out;
}

TEST_F(LevelMaps, WallListsAndOptions)
{
    fixture_empty_link();
    fixture_square(2.0);
    EXPECT_EQ(run_command("qmapout 414"), "QMAP output (4 brushes, 0 entities) written to file `knot.map'.\n");
    EXPECT_EQ(read_file("knot.map"), "texture comp0\nwall -1.000000 -1.000000  1.000000 -1.000000\n"
                                     "wall 1.000000 -1.000000  1.000000 1.000000\n"
                                     "wall 1.000000 1.000000  -1.000000 1.000000\n"
                                     "wall -1.000000 1.000000  -1.000000 -1.000000\n");
    EXPECT_EQ(run_command("qmapout"), " *** Needs more parameters.\n");
    EXPECT_EQ(run_command("qmoption cyl"), "cylinder C3A1_W3C\n");
    EXPECT_EQ(run_command("qmoption bead abcdefghijabcdefghijabcdefghij1"), " *** Texture name too long.\n");
    EXPECT_EQ(run_command("qmoption bead abcdefghijabcdefghijabcdefghij"), "");
    EXPECT_EQ(run_command("qmoption bead"), "bead abcdefghijabcdefghijabcdefghij\n");
    run_command("qmoption scale 2");
    EXPECT_EQ(map_scale, 2.0);
    run_command("qmoption scale");
    EXPECT_EQ(map_scale, 2.0);
    run_command("qmoption reset");
    EXPECT_EQ(map_scale, 10.0);
    EXPECT_EQ(run_command("qmoption bead"), "bead CRYS_3B\n");
}

} // namespace
