// The volume, voxel, stick-chain and character exports against values
// computed here from the bead positions, and twist fixing.
#include "export/export_fixture.h"

#include <cstdint>

namespace {

class VolumeExports : public ExportTest {
protected:
    // The mrcout options are globals that outlast a command, so a size set in one test would carry
    // over to the next. They go back to their defaults here, before the base class cleans up.
    void TearDown() override
    {
        mrc_size = 200;
        mrc_max = 126;
        mrc_smult = 10.0;
        mrc_header = MrcHeader();
        ExportTest::TearDown();
    }
};

// Puts the bytes together lowest first, whatever the byte order of the machine. The cast to
// uint8_t stops a negative char from filling the upper bits with ones, and the unsigned type makes
// the shift by 24 well defined.
int32_t le_i32(const std::string &b, size_t at)
{
    return (int32_t)((uint32_t)(uint8_t)b[at] | (uint32_t)(uint8_t)b[at + 1] << 8 | (uint32_t)(uint8_t)b[at + 2] << 16 |
                     (uint32_t)(uint8_t)b[at + 3] << 24);
}

float le_f32(const std::string &b, size_t at)
{
    int32_t bits = le_i32(b, at);
    float v;
    // Copies the bit pattern; a cast would convert the integer's value instead.
    memcpy(&v, &bits, 4);
    return v;
}

int16_t le_i16(const std::string &b, size_t at)
{
    return (int16_t)((uint16_t)(uint8_t)b[at] | (uint16_t)(uint8_t)b[at + 1] << 8);
}

// The cell of a point as the stamping places it.
int cell(double coordinate, double scale, int N)
{
    int v = round_to_int(coordinate * scale) + N / 2;
    // Keeps two cells free on each side, so that a stamp reaching a cell or two around the point
    // stays inside the cube. With N = 30 a coordinate of 1.2 at scale 10 gives 12 + 15 = 27, just
    // at the upper limit.
    return v < 2 ? 2 : v > N - 3 ? N - 3 : v;
}

TEST_F(VolumeExports, MrcFileLayoutFieldByField)
{
    fixture_empty_link();
    fixture_ring(8, 1.2);
    // This sets the size, which is kept for the next command; the plain mrcout that follows writes
    // the file under the default name.
    run_command("mrcout -size 30");
    std::string out = run_command("mrcout");
    EXPECT_EQ(out, "MRC data of size 30x30x30 written to file `knot.mrc'\n");
    std::string b = read_file("knot.mrc");
    // A header of 1024 bytes is followed by one byte for each voxel, which fits the mode 0 read at
    // offset 12.
    ASSERT_EQ(b.size(), 1024u + 30 * 30 * 30);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(le_i32(b, 4 * i), 30);
    EXPECT_EQ(le_i32(b, 12), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(le_i32(b, 28 + 4 * i), 30);
    // The cell edge grows with the grid, 23 units for each voxel, so here it is 690.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(le_f32(b, 40 + 4 * i), 23.0f * 30);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(le_f32(b, 52 + 4 * i), 90.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(le_i32(b, 64 + 4 * i), i + 1);
    EXPECT_EQ(le_f32(b, 76), 0.0f);
    EXPECT_EQ(le_f32(b, 80), 126.0f);
    EXPECT_EQ(le_f32(b, 84), 54.0f);
    EXPECT_EQ(le_i16(b, 96), 108);
    EXPECT_EQ(b.substr(208, 4), "MAP ");
    EXPECT_EQ(b[212], 'D');
    EXPECT_EQ(le_i32(b, 220), 10);
    std::string label0 = b.substr(224, 80);
    // The 18 characters of the text are closed by a zero byte and then padded with 61 spaces,
    // which makes up the 80 bytes of a label.
    EXPECT_EQ(label0.substr(0, 19), std::string("Filename: knot.mrc") + '\0');
    EXPECT_EQ(label0.substr(19), std::string(61, ' '));
    EXPECT_EQ(b.substr(224 + 80, 18), "Creator: Quorvane ");
    EXPECT_EQ(b.substr(224 + 160, 15 + strlen(FIXED_DATE)), std::string("Creation Date: ") + FIXED_DATE);
    // Seven labels are left after the three in use, and 224 + 240 + 560 = 1024 ends the header
    // exactly.
    EXPECT_EQ(b.substr(224 + 240, 7 * 80), std::string(7 * 80, ' '));
    // The voxels: 128 where empty, 126 at every bead.
    int N = 30;
    size_t inside = 0;
    for (size_t i = 1024; i < b.size(); ++i) {
        // An ASSERT, so that a wrong file fails once and not for each of its 27000 voxels.
        ASSERT_TRUE((uint8_t)b[i] == 128 || (uint8_t)b[i] == 126);
        inside += (uint8_t)b[i] == 126;
    }
    EXPECT_GT(inside, 0u);
    for (int k = 0; k < bead_count; ++k) {
        const Vector &p = bead_positions[k];
        // x runs fastest, then y, then z, after the 1024 bytes of the header. The 10 is the
        // default multiplier that TearDown restores.
        size_t at = 1024 + ((size_t)cell(p.z, 10, N) * N + cell(p.y, 10, N)) * N + cell(p.x, 10, N);
        EXPECT_EQ((uint8_t)b[at], 126) << k;
    }
}

TEST_F(VolumeExports, MrcOptionsAndTheProjection)
{
    // The value is kept in a signed byte, so 200 comes back as 200 - 256 = -56.
    EXPECT_EQ(run_command("mrcout -max 200"), "maximum value set to -56\n");
    EXPECT_EQ(run_command("mrcout -smult 2.5"), "squish multiplier set to 2.500000\n");
    EXPECT_EQ(run_command("mrcout -size 20"), "current size set to 20x20x20 voxels\n");
    // Without a number the option reports the current size and leaves it alone; the short form of
    // the name is accepted too.
    EXPECT_EQ(run_command("mrcout -s"), "current size set to 20x20x20 voxels\n");
    fixture_empty_link();
    fixture_ring(6, 0.5);
    // Undoes the -56 set by the option above, since the projection depends on the value of the
    // tube's voxels.
    mrc_max = 126;
    // The extension selects the projection, in capitals as well, and then no MRC file is written
    // beside it.
    EXPECT_EQ(run_command("mrcout top.PGM"), "PGM image written to file `top.PGM'\n");
    EXPECT_FALSE(file_exists("top.PGM.mrc"));
    std::string b = read_file("top.PGM");
    std::string head = "P5\n20 20\n255\n";
    ASSERT_EQ(b.size(), head.size() + 400);
    EXPECT_EQ(b.substr(0, head.size()), head);
    // Every column sums to 20 * 128 read as signed bytes (-128 each),
    // raised by 254 for every voxel of the tube: with the factor 2.5 the
    // empty columns clamp to 0.
    int lit = 0;
    // A column starts at 20 x -128 = -2560 and gains 254 for each tube voxel, so its sum stays
    // below zero until at least 11 of its 20 voxels are in the tube. No pixel may be lit, those
    // over the tube included.
    for (size_t i = head.size(); i < b.size(); ++i)
        lit += (uint8_t)b[i] != 0;
    EXPECT_EQ(lit, 0);
}

// Builds a header from front to back by appending, so the order of the steps decides the offsets.
// Ten integers, six floats, three integers and three floats come to 88 bytes, and zeros then fill
// up to each fixed offset.
std::string mrc_header_bytes(int nx, int ny, int nz, int mode, float amin, float amax)
{
    std::string h;
    // Appends the bytes as they lie in memory, so the result is little-endian on a little-endian
    // machine, in line with the D stamp below.
    auto i32 = [&](int32_t v) { h.append((const char *)&v, 4); };
    auto f32 = [&](float v) { h.append((const char *)&v, 4); };
    for (int32_t v : {nx, ny, nz, mode, 0, 0, 0, nx, ny, nz})
        i32(v);
    for (float v : {1.f, 1.f, 1.f, 90.f, 90.f, 90.f})
        f32(v);
    for (int32_t v : {1, 2, 3})
        i32(v);
    for (float v : {amin, amax, 0.f})
        f32(v);
    h.append(96 - h.size(), '\0');
    h += (char)108;
    h += '\0';
    h.append(208 - h.size(), '\0');
    // The explicit length keeps the zero bytes after the D; without it the literal would end at
    // the first of them.
    h += std::string("MAP D\0\0\0", 8);
    h.append(220 - h.size(), '\0');
    i32(10);
    // Ten labels of 5 + 75 = 80 characters bring the header from 224 to 1024 bytes.
    for (int k = 0; k < 10; ++k)
        h += std::string("label") + std::string(75, ' ');
    return h;
}

TEST_F(VolumeExports, ReadingMrcFiles)
{
    // In "half" the second layer is all 0.5 and the first is mixed, so four equal bytes show which
    // layer is written. "flat" has equal limits, which leaves no range to scale by, and gives
    // zeros. "mode1" and "short" must fail with a message.
    struct Case {
        const char *name;
        int mode;
        float amin, amax;
        std::vector<float> values;
        int expected_result;
        std::string section;
        const char *complaint;
    } cases[] = {
        {"half", 2, 0, 1, {1, 0, 0.25f, 2, 0.5f, 0.5f, 0.5f, 0.5f}, 1, "\x7e\x7e\x7e\x7e", nullptr},
        {"flat", 2, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1}, 1, std::string(4, '\0'), nullptr},
        {"mode1", 1, 0, 1, {}, 0, "", "can't handle mode 1"},
        {"short", 2, 0, 1, {0.5f}, 0, "", "unexpected end of file before end of data"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = mrc_header_bytes(2, 2, 2, c.mode, c.amin, c.amax);
        for (float v : c.values)
            bytes.append((const char *)&v, 4);
        std::string name = std::string(c.name) + ".mrc";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is read.
        std::ofstream(name, std::ios::binary) << bytes;
        int nx = 0, ny = 0, nz = 0, result = -1;
        OutputCapture capture;
        result = read_mrc_file(name.c_str(), &nx, &ny, &nz);
        std::string out = capture.take();
        EXPECT_EQ(result, c.expected_result);
        // The dimensions come from the header, so they are filled in even when the data can't be
        // read.
        EXPECT_EQ(nx, 2);
        EXPECT_NE(out.find("cmap = `MAP '\n"), std::string::npos);
        EXPECT_NE(out.find("stamp, first byte = 68\n"), std::string::npos);
        EXPECT_NE(out.find("label [9] = `label"), std::string::npos);
        std::string pgm = read_file("section.pgm");
        // After a failure the picture still has its own header but no pixels, because the expected
        // section is then empty.
        EXPECT_EQ(pgm, "P5\n2 2\n255\n" + c.section);
        if (c.complaint) {
            EXPECT_NE(out.find(c.complaint), std::string::npos) << out;
        }
        if (std::string(c.name) == "half") {
            // The largest value is 2 although the header says 1, so these numbers come from the
            // data: the sum 5.25 over 8 values is 0.65625.
            EXPECT_NE(out.find("min = 0.000000, max = 2.000000, mean = 0.656250\n"), std::string::npos) << out;
        }
        if (std::string(c.name) == "mode1") {
            // These are the starting values of the search for the limits; they remain because no
            // voxel was read.
            EXPECT_NE(out.find("min = 1000000000000.000000, max = -1000000000000.000000"), std::string::npos);
        }
    }
}

TEST_F(VolumeExports, VoxelSlicesHoldTheBeads)
{
    fixture_empty_link();
    fixture_ring(10, 1.5);
    fixture_open_chain(3, 0.8, {-1, -1, 1});
    int N = 30;
    run_command("voxel 30 5 1");
    EXPECT_EQ(read_file("mydim"), "30 30 30\n");
    std::string cube;
    // The slices are files named by number, starting at 1. Joined in that order they form a cube
    // in which slice k has z = k - 1.
    for (int k = 1; k <= N; ++k) {
        std::string slice = read_file(std::to_string(k));
        ASSERT_EQ((int)slice.size(), N * N) << k;
        cube += slice;
    }
    // This gives (30 - 10) / 10 = 2 cells per unit, so a coordinate of 1.5 lands in cell 3 + 15 =
    // 18.
    double scale = (N - 10) / 10.0;
    for (int b = 0; b < bead_count; ++b) {
        const Vector &p = bead_positions[b];
        int x = cell(p.x, scale, N), y = cell(p.y, scale, N), z = cell(p.z, scale, N);
        // Every cell within the half-size of the bead's cell is set.
        for (int dz = -1; dz <= 1; ++dz)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    EXPECT_EQ((uint8_t)cube[((size_t)(z + dz) * N + y + dy) * N + x + dx], 255) << b;
    }
    // Cells far from every edge stay empty.
    EXPECT_EQ((uint8_t)cube[0], 0);
    EXPECT_EQ((uint8_t)cube[(size_t)N * N * N - 1], 0);
}

TEST_F(VolumeExports, PotentialFieldCheckWritesNothing)
{
    fixture_empty_link();
    fixture_ring(6, 2.0, {5, 5, 5});
    // A ring of radius 2 spans 4 units however far off it lies. Measured from its own centre it
    // starts at -2 and takes 8 steps of 4 / 8 = 0.5.
    std::string out = run_command("ovoxel 8 1 check");
    EXPECT_NE(out.find("Checking for correct scale.\n"), std::string::npos);
    EXPECT_NE(out.find("Start = -2, Increment = 0.5\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Use scale of"), std::string::npos);
    EXPECT_FALSE(file_exists("1"));
    // The link itself is not moved.
    EXPECT_NEAR(bead_positions[0].x, 7.0, 1e-12);
    out = run_command("ovoxel 8 1 scale");
    std::string largest;
    for (int k = 1; k <= 8; ++k) {
        std::string s = read_file(std::to_string(k));
        ASSERT_EQ(s.size(), 64u);
        // Both comparisons treat bytes as unsigned: the lambda by its casts, and std::max because
        // strings compare their characters that way. A signed comparison would rank 250 below 10.
        largest = std::max(largest, std::string(1, *std::max_element(s.begin(), s.end(), [](char a, char b) {
                                                     return (uint8_t)a < (uint8_t)b;
                                                 })));
    }
    // With `scale` the values are stretched, so the brightest byte has to come close to 255.
    EXPECT_GE((uint8_t)largest[0], 250);
    EXPECT_EQ(run_command("ovoxel 0"), " *** Zero size.\n");
}

TEST_F(VolumeExports, CharacterPlotPlacesEveryBead)
{
    fixture_empty_link();
    fixture_add_component({{0, 0, 5}, {-10.2, 10.2, 0}, {10.22, 0, 0}, {-10.23, -3, 0}, {5, -5, 0}}, true);
    // With a width alone the rows follow in the default proportion: 20 x 22 / 50 = 8.8, cut to 8.
    for (auto [line, columns, rows] : {std::tuple{"ascii", 50, 22}, {"ascii 20", 20, 8}, {"ascii 30 10", 30, 10}}) {
        std::vector<std::string> grid(rows, std::string(columns, ' '));
        for (int b = 0; b < bead_count; ++b) {
            const Vector &p = bead_positions[b];
            // The window runs from -10.22 to 10.22. The cast cuts towards zero, so a point
            // slightly below the low edge still lands in column 0: -10.23 gives -0.02 and so 0. A
            // point at exactly 10.22 gives 50 and is left out.
            int r = (int)((10.22 - p.y) * rows / 20.44), c = (int)((p.x + 10.22) * columns / 20.44);
            if (r >= 0 && r < rows && c >= 0 && c < columns)
                grid[r][c] = '.';
        }
        std::string expected;
        for (const std::string &row : grid)
            expected += row + "\n";
        EXPECT_EQ(run_command(line), expected) << line;
    }
    // The middle cell and the two edges of the window.
    std::string plot = run_command("ascii");
    // A row takes 51 characters with its line break. The bead at the origin falls in row 11,
    // column 25.
    EXPECT_EQ(plot[11 * 51 + 25], '.');
    EXPECT_EQ(plot[0 * 51 + 0], '.');
    EXPECT_EQ(plot.find('.', 12 * 51), 14 * 51 + 0) << "the bead just beyond the low x edge";
    fixture_empty_link();
    EXPECT_EQ(run_command("ascii"), "");
}

TEST_F(VolumeExports, AnimChainsCarryTheEdgeLengths)
{
    fixture_empty_link();
    // The lengths of the first four edges are 3, 4, 6 and about 7.43, all different, so an origin
    // that used the wrong edge would be noticed.
    std::vector<Vector> points = {{1, 2, 3}, {4, 2, 3}, {4, 6, 3}, {4, 6, 9}, {1, 2, 3.5}};
    fixture_add_component(points, true);
    fixture_open_chain(3, 2.0, {0, 0, -5});
    run_command("anout chain");
    std::vector<std::string> l = file_lines("chain.anim");
    ASSERT_GE(l.size(), 6u);
    EXPECT_EQ(l[0], "1");
    EXPECT_EQ(l[1], "begin");
    EXPECT_EQ(l[2], "empty 0 0 0");
    // Component 0: origins are the first bead, then (0, 0, |previous edge|).
    std::vector<Vector> origins;
    // The bound leaves room to read the line after a stick, which holds its origin.
    for (size_t i = 0; i + 2 < l.size(); ++i)
        if (l[i].rfind("stick ", 0) == 0) {
            Vector o;
            sscanf(l[i + 1].c_str(), "%lf %lf %lf", &o.x, &o.y, &o.z);
            origins.push_back(o);
        }
    ASSERT_EQ(origins.size(), 5u + 2u);
    EXPECT_LT(near_distance(origins[0], points[0]), 1e-6);
    // Each stick is placed relative to the one before it, so its origin is the far end of that
    // stick along its own z axis.
    for (int i = 1; i < 5; ++i) {
        Vector d;
        sub_vector(&d, &points[i], &points[i - 1]);
        EXPECT_LT(near_distance(origins[i], {0, 0, length_vector(&d)}), 2e-6) << i;
    }
    EXPECT_LT(near_distance(origins[5], {0, 0, -5}), 1e-6);
    EXPECT_LT(near_distance(origins[6], {0, 0, 2}), 1e-6);
    int ends = 0;
    for (const std::string &s : l)
        ends += s == "end";
    // One end for each of the seven sticks and one for the outer block.
    EXPECT_EQ(ends, 5 + 2 + 1);
    EXPECT_EQ(l.back(), "end");
}

TEST_F(VolumeExports, TwistFixingClosesEveryClosedTube)
{
    fixture_empty_link();
    fixture_torus(2, 3, 40);
    sv::nsegments = 8;
    sv::ncurve = 3;
    sv::twist = 0;
    run_command("twfix");
    double fixed = sv::twist;
    EXPECT_NE(fixed, 0);
    EXPECT_EQ(sv::itw, 0);
    // With a single component the twist is stored both in the shared setting and in the
    // component's own row.
    EXPECT_EQ(component_table[0].twist, fixed);
    // Drawn with the fixed twist the tube closes: a second fixing from it
    // adds next to nothing.
    run_command("twfix");
    EXPECT_NEAR(sv::twist, fixed, 1e-2 * std::fabs(fixed));

    fixture_empty_link();
    fixture_torus(2, 4, 30);
    // The (2, 4) torus link has two components, so the open chain is number 2. Its ends never
    // meet, so there is nothing to close and its twist of 7.5 must survive the fixing.
    fixture_open_chain(4, 1.0, {0, 0, 6});
    component_table[2].twist = 7.5;
    run_command("twfix 0.5");
    // With several components each keeps its own twist, and the setting is switched to match; it
    // was 0 for the single knot.
    EXPECT_EQ(sv::itw, 1);
    EXPECT_NE(component_table[0].twist, 0.5);
    EXPECT_NE(component_table[1].twist, 0.5);
    EXPECT_EQ(component_table[2].twist, 7.5);
    EXPECT_STREQ(drawing_mode_name, "normal");

    // A hidden component is not drawn, so it measures nothing: it gets
    // the start twist, not the angle of the tube drawn before it.
    component_table[1].flags |= COMPONENT_HIDDEN;
    run_command("twfix 0.5");
    EXPECT_NE(component_table[0].twist, 0.5);
    EXPECT_EQ(component_table[1].twist, 0.5);
    component_table[1].flags &= ~COMPONENT_HIDDEN;

    sv::smart = 0;
    double before = component_table[0].twist;
    // With `nofix` the export leaves the twist alone, which both the missing message and the
    // unchanged value confirm.
    EXPECT_EQ(run_command("pfdxf nofix").find("Fixing"), std::string::npos);
    EXPECT_EQ(component_table[0].twist, before);

    EXPECT_EQ(run_command("wqed 1 0.25"), "Using wqed hack, setting twist to 0.250000\n");
    EXPECT_EQ(sv::twist, 0.25);
    // Switching the option off ignores the number given with it, so the twist stays at 0.25.
    EXPECT_EQ(run_command("wqed 0 0.75"), "Not using wqed hack.\n");
    EXPECT_EQ(sv::twist, 0.25);
}

} // namespace
