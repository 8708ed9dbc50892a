// The settings of `3doptions` as the drawing reads them, the defaults that
// `reset` and anaglyph restore, gravity's direction in the gravity force,
// the beads that carry orientation arrows, blocks in the native file (the
// BLOK bytes read by this test's own parser), and component groups.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "command/command.h"
#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "model/link.h"
#include "model/load.h"
#include "model/save.h"
#include "physics/forces.h"

namespace {

constexpr uint32_t RED = 0xff0000ffu, GREEN = 0xff00ff00u, BLUE = 0xffff0000u, WHITE = 0xffffffffu;

// These tests run the commands as -nographics does.
struct Headless {
    int saved = graphics_enabled;
    Headless() { graphics_enabled = 0; }
    ~Headless() { graphics_enabled = saved; }
};

std::string complaints_of(const char *line)
{
    forget_last_complaint();
    return run_command(line);
}

}  // namespace

TEST(ThreeDOptions, ColourOptionsTakeAColourWordOrHueSaturationValue)
{
    Headless headless;
    run_command("reset");
    struct Case {
        const char *line;
        const uint32_t *slot;
        uint32_t packed;
    } cases[] = {
        // "col" abbreviates colx, the first colour name.
        {"3doptions col 0 1 1", &threed.colx, RED},
        {"3doptions coly #00f", &threed.coly, BLUE},
        {"3doptions colz 120 1 1", &threed.colz, GREEN},
        // Case matters: colg and colG are two options.
        {"3doptions colg #ff0000", &threed.colg, RED},
        {"3doptions colG x00ff00", &threed.colG, GREEN},
        {"3doptions cole red", &threed.cole, RED},
        {"3doptions cols 240 1 1", &threed.cols, BLUE},
        {"3doptions colt #0f0", &threed.colt, GREEN},
        {"3doptions cola #f00", &threed.cola, RED},
        {"3doptions colb #f00", &threed.colb, RED},
        {"3doptions colc #f00", &threed.colc, RED},
        {"3doptions cold #f00", &threed.cold, RED},
        {"3doptions colF #f00", &threed.colF, RED},
        {"3doptions colus #f00", &utility_sphere_colour, RED},
        {"3doptions colo #f00", &threed.colo, RED},
    };
    for (const Case &c : cases) {
        run_command(c.line);
        EXPECT_EQ(*c.slot, c.packed) << c.line;
    }
    // A colour the parser refuses leaves the option as it was.
    sv::dirty = 0;
    run_command("3doptions colx nosuchcolour");
    EXPECT_EQ(threed.colx, RED);
    EXPECT_EQ(sv::dirty, 0);
}

TEST(ThreeDOptions, ValuesLimitsAndRefusals)
{
    Headless headless;
    run_command("reset");
    run_command("3doptions ostep 0");
    EXPECT_EQ(threed.ostep, 1);
    run_command("3doptions ostart -5");
    EXPECT_EQ(threed.ostart, 0);
    run_command("3doptions ostep 7");
    run_command("3doptions ostart 2");
    run_command("3doptions oscale 2.5");
    EXPECT_EQ(threed.ostep, 7);
    EXPECT_EQ(threed.ostart, 2);
    EXPECT_EQ(threed.oscale, 2.5);
    run_command("3doptions ascale 4");
    EXPECT_EQ(threed.ascale, 4.0);
    run_command("3doptions font 7");
    EXPECT_EQ(threed.font, 7);
    run_command("3doptions ipos 5 6 0.5");
    run_command("3doptions ipos 20 30");
    EXPECT_EQ(threed.ipos[0], 20.0);
    EXPECT_EQ(threed.ipos[1], 30.0);
    EXPECT_EQ(threed.ipos[2], 0.1);
    run_command("3doptions axes p q r");
    EXPECT_STREQ(threed.axis_labels[0], "p");
    EXPECT_STREQ(threed.axis_labels[2], "r");
    // Two labels are a note and keep the labels; neither it nor an unknown
    // option marks the view dirty.
    sv::dirty = 0;
    EXPECT_EQ(complaints_of("3doptions axis a b"), " *** needs three labels\n");
    EXPECT_STREQ(threed.axis_labels[0], "p");
    EXPECT_EQ(complaints_of("3doptions nosuch"), " *** unknown option `nosuch'\n");
    EXPECT_EQ(sv::dirty, 0);
    // Any word after anagtex turns it on, even "off".
    EXPECT_EQ(run_command("3doptions anagtex off"), "on\n");
    EXPECT_EQ(threed.anagtex, 1);
    EXPECT_EQ(run_command("3doptions anagtex"), "off\n");
    EXPECT_EQ(run_command("3doptions ochmax 200"), "open component hue maximum set to 200.000000\n");
    // Without graphics the point and line settings succeed silently.
    EXPECT_EQ(run_command("3doptions point size -1"), "");
}

TEST(ThreeDOptions, ResetRestoresEveryDefault)
{
    Headless headless;
    run_command("3doptions axes a b c");
    run_command("3doptions ascale 2");
    run_command("3doptions colx #00f");
    run_command("3doptions cols #f00");
    run_command("3doptions ostep 3");
    run_command("3doptions gravity 1 0 0");
    run_command("3doptions ipos 1 2 3");
    run_command("3doptions colus #0f0");
    run_command("reset");
    EXPECT_STREQ(threed.axis_labels[0], "x");
    EXPECT_STREQ(threed.axis_labels[1], "y");
    EXPECT_STREQ(threed.axis_labels[2], "z");
    EXPECT_EQ(threed.ascale, 8.0);
    EXPECT_EQ(threed.font, 4);
    // hsv (0, .5, 1) is (1, .5, .5): red 255, green and blue 128 or 127.
    EXPECT_EQ(threed.colx & 0xff, 0xffu);
    EXPECT_NEAR((threed.colx >> 8) & 0xff, 128, 1);
    EXPECT_EQ(threed.colx >> 24, 0xffu);
    EXPECT_EQ(threed.colG, WHITE);  // saturation 0
    EXPECT_EQ(threed.cols, WHITE);
    EXPECT_EQ(threed.colt, WHITE);
    EXPECT_EQ(threed.colo, 0u);
    EXPECT_EQ(threed.ostep, 20);
    EXPECT_EQ(threed.ostart, 3);
    EXPECT_EQ(threed.oscale, 1.0);
    EXPECT_EQ(threed.ipos[0], 10.0);
    EXPECT_EQ(threed.ipos[2], 0.1);
    EXPECT_EQ(gravity_direction.y, -1.0);
    EXPECT_EQ(gravity_direction.x, 0.0);
    // The defaults do not touch the sphere's colour.
    EXPECT_EQ(utility_sphere_colour, GREEN);
    // The anaglyph scheme is grey: the x axis at saturation 0 is white.
    threedoptions_defaults(1.0);
    EXPECT_EQ(threed.colx, WHITE);
    threedoptions_defaults(0.0);
    EXPECT_NE(threed.colx, WHITE);
    run_command("3doptions colus #fff");
}

TEST(ThreeDOptions, GravityIsNormalisedAndTurnsTheGravityForce)
{
    Headless headless;
    run_command("reset");
    EXPECT_EQ(run_command("3doptions gravity"), "gravity direction: (0.000000, -1.000000, 0.000000)\n");
    run_command("3doptions gravity 3 0 4");
    EXPECT_DOUBLE_EQ(gravity_direction.x, 0.6);
    EXPECT_DOUBLE_EQ(gravity_direction.z, 0.8);
    fixture_empty_link();
    fixture_ring(6);
    const double saved = sv::grastrength;
    sv::grastrength = 2.0;
    for (int i = 0; i < bead_count; ++i)
        bead_forces[i] = {0, 0, 0};
    apply_gravity();
    EXPECT_DOUBLE_EQ(bead_forces[0].x, 1.2);
    EXPECT_DOUBLE_EQ(bead_forces[0].y, 0.0);
    EXPECT_DOUBLE_EQ(bead_forces[5].z, 1.6);
    // A zero direction stays zero instead of dividing by nothing.
    run_command("3doptions gravity 0 0 0");
    EXPECT_EQ(gravity_direction.x, 0.0);
    EXPECT_EQ(gravity_direction.y, 0.0);
    sv::grastrength = saved;
    run_command("reset");
    fixture_empty_link();
}

TEST(OrientationArrows, EveryStepFromTheStartOnClosedAndOpenComponents)
{
    Headless headless;
    run_command("reset");
    fixture_empty_link();
    fixture_ring(40);
    run_command("3doptions ostep 5");
    std::vector<int> closed = orientation_arrow_beads();
    std::vector<int> want;
    for (int j = 3; j < 40; j += 5)
        want.push_back(j);
    EXPECT_EQ(closed, want);
    // An open chain starts after its first bead and stops before its last.
    fixture_empty_link();
    fixture_open_chain(12);
    run_command("3doptions ostep 4");
    run_command("3doptions ostart 0");
    EXPECT_EQ(orientation_arrow_beads(), (std::vector<int>{1, 5, 9}));
    // Graph storage keeps no bead rings: no arrows.
    sv::HVA = 1;
    EXPECT_TRUE(orientation_arrow_beads().empty());
    sv::HVA = 0;
    run_command("reset");
    fixture_empty_link();
}

// ---------------------------------------------------------------------------
// Blocks and BLOK sections
// ---------------------------------------------------------------------------

namespace {

struct ParsedBlok {
    std::string name;
    float values[9];
};

uint32_t be32(const unsigned char *p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

// Every BLOK section of a native file, found by its tag.
std::vector<ParsedBlok> parse_blok_sections(const std::string &bytes)
{
    std::vector<ParsedBlok> found;
    for (size_t at = bytes.find("BLOK"); at != std::string::npos; at = bytes.find("BLOK", at + 4)) {
        const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes.data()) + at;
        const uint32_t length = be32(p + 4);
        ParsedBlok b;
        b.name.assign(bytes, at + 8, length - 36);
        for (int k = 0; k < 9; ++k) {
            uint32_t bits = be32(p + 8 + (length - 36) + 4 * k);
            memcpy(&b.values[k], &bits, 4);
        }
        found.push_back(b);
    }
    return found;
}

std::string file_bytes(const char *name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(Blocks, NativeFileKeepsEveryBlockInBlokSections)
{
    Headless headless;
    ScratchFolder folder("blok");
    run_command("reset");
    fixture_empty_link();
    fixture_ring(8);
    run_command("block colour #f00");
    run_command("block create wall at 1 2 3 size 4 5 6");
    run_command("block colour #00f");
    run_command("block create w2");
    run_command("block create w2 at -1 0 0.5");
    {
        OutputCapture quiet;
        ASSERT_EQ(write_knot_file("scene.qv"), 1);
    }
    const std::string bytes = file_bytes("scene.qv");
    // The section of "wall", byte for byte: tag, length 4 + 36, name, then
    // position, size and colour as big-endian floats.
    const unsigned char wall[] = {'B', 'L', 'O', 'K', 0, 0, 0, 40, 'w', 'a', 'l', 'l', 0x3f, 0x80, 0, 0,
                                  0x40, 0, 0, 0, 0x40, 0x40, 0, 0, 0x40, 0x80, 0, 0, 0x40, 0xa0, 0, 0,
                                  0x40, 0xc0, 0, 0, 0x3f, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_NE(bytes.find(std::string(reinterpret_cast<const char *>(wall), sizeof wall)), std::string::npos);
    std::vector<ParsedBlok> sections = parse_blok_sections(bytes);
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[1].name, "w2");
    EXPECT_EQ(sections[2].values[0], -1.0f);
    EXPECT_EQ(sections[2].values[2], 0.5f);
    EXPECT_EQ(sections[2].values[8], 1.0f);  // blue

    // Reading the file replaces the blocks with the file's, in order.
    run_command("block init");
    run_command("block create stray");
    {
        OutputCapture quiet;
        ASSERT_EQ(load_knot_file("scene.qv", LOAD_REPLACE), 1);
    }
    ASSERT_EQ(block_list.size(), 3u);
    EXPECT_EQ(blocks_on, 1);
    const Block &first = block_list.front();
    EXPECT_EQ(first.name, "wall");
    EXPECT_EQ(first.position.z, 3.0);
    EXPECT_EQ(first.size.y, 5.0);
    EXPECT_EQ(first.colour[0], 1.0);
    EXPECT_EQ(find_block("w2")->position.x, 0.0);  // the first of the name

    // A file saved without blocks has no BLOK section, and loading it
    // leaves none.
    run_command("block init");
    {
        OutputCapture quiet;
        ASSERT_EQ(write_knot_file("plain.qv"), 1);
    }
    EXPECT_EQ(file_bytes("plain.qv").find("BLOK"), std::string::npos);
    run_command("block create again");
    {
        OutputCapture quiet;
        load_knot_file("plain.qv", LOAD_REPLACE);
    }
    EXPECT_TRUE(block_list.empty());
    EXPECT_EQ(blocks_on, 0);
    run_command("reset");
    fixture_empty_link();
}

TEST(Blocks, DamagedBlokSectionsAreSkippedOrEndTheRead)
{
    Headless headless;
    ScratchFolder folder("blok");
    auto section = [](uint32_t length, const std::string &payload) {
        std::string s = "BLOK";
        for (int shift = 24; shift >= 0; shift -= 8)
            s += (char)((length >> shift) & 0xff);
        return s + payload;
    };
    auto read_bytes = [](const std::string &bytes) {
        FILE *f = fmemopen(const_cast<char *>(bytes.data()), bytes.size(), "rb");
        fseek(f, 4, SEEK_SET);  // the reader starts after the tag
        int r = read_blok_section(f);
        long at = ftell(f);
        fclose(f);
        return std::make_pair(r, at);
    };
    run_command("block init");
    // A length below 36 cannot hold the triples: complained about,
    // skipped, the read goes on after it.
    forget_last_complaint();
    {
        OutputCapture out;
        auto [r, at] = read_bytes(section(3, "abc") + "endf");
        EXPECT_EQ(r, 1);
        EXPECT_EQ(at, 11);
        EXPECT_NE(out.take().find("too short"), std::string::npos);
    }
    EXPECT_TRUE(block_list.empty());
    // A section cut short by the end of the file fails the read.
    {
        OutputCapture out;
        auto [r, at] = read_bytes(section(40, "wall" + std::string(10, '\0')));
        EXPECT_EQ(r, 0);
        (void)at;
        EXPECT_NE(out.take().find(" *** Read error."), std::string::npos);
    }
    EXPECT_TRUE(block_list.empty());
}

// ---------------------------------------------------------------------------
// Component groups
// ---------------------------------------------------------------------------

TEST(Groups, AddFreezesBothHalvesAndDeletesTheLink)
{
    Headless headless;
    run_command("group init");
    fixture_empty_link();
    fixture_ring(10, 1.0);
    fixture_ring(10, 3.0);
    EXPECT_EQ(run_command("group add W 2"), "init_groups () NOT MEMORY MANAGED PROPERLY!!\n");
    EXPECT_EQ(bead_count, 0);
    ASSERT_EQ(group_count(), 1);
    const ComponentGroup &g = (*group_table)[0];
    EXPECT_EQ(g.beads, 20);
    EXPECT_EQ(g.components, 2);
    EXPECT_EQ(g.components_per_state, 1);
    EXPECT_EQ(g.points.size(), 10u);
    EXPECT_DOUBLE_EQ(g.radius, 1.0);
    EXPECT_EQ(run_command("group list"), "#0: W ns 2 nb 20 nc 2 ra 1.000000\n");
    EXPECT_EQ(group_find("W"), 0);
    EXPECT_EQ(group_find("w"), NO_GROUP);

    // Halfway, the points lie halfway between the two rings.
    run_command("group W state 0.5");
    group_blend_points(0);
    EXPECT_NEAR(length_vector(&(*group_table)[0].points[3]), 2.0, 1e-9);

    // A morph starts later and reaches state 1; a duration of 0 jumps.
    ComponentGroup &k = (*group_table)[0];
    k.state = 0;
    run_command("group W transform 0 4");
    group_advance(0, k.transform_start + 1.0);
    EXPECT_DOUBLE_EQ(k.state, 0.25);
    group_advance(0, k.transform_start + 10.0);
    EXPECT_DOUBLE_EQ(k.state, 1.0);
    run_command("group W transform 0 0");
    group_advance(0, k.transform_start + 0.5);
    EXPECT_DOUBLE_EQ(k.state, 1.0);

    // The spin: a quarter turn per second.
    run_command("group W rotation 90 0 0");
    k.last_drawing = 100.0;
    group_advance(0, 101.0);
    EXPECT_DOUBLE_EQ(k.current_rotation, 90.0);
    EXPECT_NEAR(group_roll_distance(0, elapsed_seconds() - 1.0), 0.25 * 2 * M_PI, 1e-3);

    EXPECT_EQ(run_command("group W info"),
              "Group W (0) in state 1.000000 (2 states)\naxis 0.000000 0.000000 0.000000\n"
              "rotation freq 90.000000 phase 0.000000 current 90.000000\n");
    run_command("group W position 1 2 3");
    group_advance(0, 102.0);
    Vector at = {0, 0, 0};
    group_position(0, &at);
    EXPECT_EQ(at.z, 3.0);
    EXPECT_EQ(run_command("group reset"), "groups reset\n");
    EXPECT_EQ(k.rotation_frequency, 0.0);
    EXPECT_EQ(k.position.z, 0.0);
    run_command("group init");
    EXPECT_EQ(group_count(), 0);
}

TEST(Groups, RefusalsAddNothing)
{
    Headless headless;
    run_command("group init");
    EXPECT_EQ(complaints_of("group W info"), " *** no groups\n");
    fixture_empty_link();
    fixture_ring(10);
    fixture_ring(10, 2.0);
    fixture_ring(10, 3.0);
    {
        OutputCapture quiet;
        run_command("group add G 2");
    }
    EXPECT_EQ(group_count(), 0);
    EXPECT_EQ(complaints_of("group add G 2"),
              " *** number of components (3) must be multiple of number of states (2)\n");
    fixture_empty_link();
    fixture_ring(10);
    fixture_ring(12, 2.0);
    EXPECT_EQ(complaints_of("group add G 2"), " *** number of beads (10) is not equal to (12)\n");
    EXPECT_EQ(complaints_of("group add G 3"),
              " *** number of components (2) must be multiple of number of states (3)\n");
    EXPECT_EQ(complaints_of("group add G 0"), " *** must have at least one state\n");
    EXPECT_EQ(complaints_of("group add G 1"), " *** can only handle 2 states for now!\n");
    EXPECT_EQ(group_count(), 0);
    EXPECT_EQ(complaints_of("group G info"), " *** no group with name `G'\n");
    // Numbers outside the table draw nothing and leave the position.
    Vector at = {5, 5, 5};
    group_position(-1, &at);
    group_position(NO_GROUP + 7, &at);
    draw_group(-3);
    EXPECT_EQ(at.x, 5.0);
    EXPECT_EQ(group_roll_distance(99999, 0), 0.0);
    fixture_empty_link();
    EXPECT_EQ(complaints_of("group add G 2"), " *** nothing to add\n");
    // A full table refuses a further group (and keeps the link).
    group_table->resize(MAX_GROUPS);
    for (ComponentGroup &g : *group_table)
        g.name = "full";
    fixture_ring(10);
    fixture_ring(10, 2.0);
    EXPECT_EQ(complaints_of("group add G 2"), " *** too many groups (at most 10123)\n");
    EXPECT_EQ(group_count(), MAX_GROUPS);
    EXPECT_EQ(component_count, 2);
    run_command("group init");
    fixture_empty_link();
}
