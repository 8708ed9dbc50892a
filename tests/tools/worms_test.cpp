// Worm chains and the DNA sections: embedded positions against the
// rotation product computed here, an edited segment, the WORM bytes and a
// round trip through a saved file, `worm current` reproducing the link
// bead for bead, TRIA and ATGC bytes and the readers' refusals.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "fixtures/capture.h"
#include "model/link.h"
#include "model/native_file.h"
#include "tools/tools.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Most significant byte first, whatever the byte order of the host: 240 goes in as 00 00 00 F0.
void put32(Bytes &b, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back((uint8_t)(v >> shift));
}

// The bit pattern of the float goes through `put32`, so 0.5f is stored as 3F 00 00 00. `memcpy`
// reads the bits without breaking the aliasing rules.
void put_float(Bytes &b, float f)
{
    uint32_t bits;
    memcpy(&bits, &f, 4);
    put32(b, bits);
}

// Inverse of `put32`. There is no bounds check, so the caller must know that four bytes exist at
// `at`. The casts come before the shifts because a byte of 0x80 or more would otherwise reach the
// sign bit of an int.
uint32_t get32(const Bytes &b, size_t at)
{
    return (uint32_t)b[at] << 24 | (uint32_t)b[at + 1] << 16 | (uint32_t)b[at + 2] << 8 | b[at + 3];
}

// The native file of the current link, as bytes.
Bytes native_bytes()
{
    FILE *f = tmpfile();
    write_native_file(f);
    // The write leaves the position at the end of the file, so `ftell` is the size; it must be
    // taken before the rewind.
    Bytes b((size_t)ftell(f));
    rewind(f);
    EXPECT_EQ(fread(b.data(), 1, b.size(), f), b.size());
    fclose(f);
    return b;
}

// Offset of the first match at or after `from`, at any alignment, or npos. The test is written i +
// 4 <= size because size - 4 would wrap round for a vector shorter than a tag.
size_t find_tag(const Bytes &b, const char *tag, size_t from = 0)
{
    for (size_t i = from; i + 4 <= b.size(); ++i)
        if (memcmp(&b[i], tag, 4) == 0)
            return i;
    return std::string::npos;
}

// Runs a section reader on the bytes after the tag.
int read_with(int (*reader)(FILE *), const Bytes &body)
{
    // The body starts with the section's length word, since the reader expects the tag to be
    // consumed already. The rewind is also what allows the stream to turn from writing to reading.
    FILE *f = tmpfile();
    fwrite(body.data(), 1, body.size(), f);
    rewind(f);
    int r = reader(f);
    fclose(f);
    return r;
}

// R(theta, phi, tau) written out from its rows, applied to a frame held as
// rows u, v, w.
struct Frame3 {
    double m[3][3];
};

// The rotation multiplies from the left, so the new rows are combinations of the old ones and the
// angles are relative to the current frame, not to fixed axes. Three zero angles leave the frame
// as it was. The last row has no s in it: tau spins u and v about w and shows only in the
// direction of later segments.
Frame3 turn(const Frame3 &f, double t, double p, double s)
{
    double ct = cos(t), st = sin(t), cp = cos(p), sp = sin(p), cs = cos(s), ss = sin(s);
    double r[3][3] = {{cp * cs, ct * ss + st * sp * cs, st * ss - ct * sp * cs},
                      {-cp * ss, ct * cs - st * sp * ss, st * cs + ct * sp * ss},
                      {sp, -st * cp, ct * cp}};
    // Zeroed because the loop below accumulates into it.
    Frame3 out{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                out.m[i][j] += r[i][k] * f.m[k][j];
    return out;
}

// Bead positions of a chain from the origin with the given per-segment
// angles (radians) and lengths.
std::vector<Vector> chain(const Vector &origin, const std::vector<double> &lengths,
                          const std::vector<std::array<double, 3>> &angles)
{
    // Identity frame: w is +z, so a chain whose angles are all zero climbs straight up the z axis.
    Frame3 f = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    std::vector<Vector> beads{origin};
    for (size_t k = 0; k < lengths.size(); ++k) {
        // The frame turns before the step, so the angles of segment k leave bead k in place and
        // move bead k + 1 and what follows. N lengths give N + 1 beads.
        f = turn(f, angles[k][0], angles[k][1], angles[k][2]);
        Vector p = beads.back();
        // Row 2 of the frame is w, the direction of the segment.
        p.x += lengths[k] * f.m[2][0];
        p.y += lengths[k] * f.m[2][1];
        p.z += lengths[k] * f.m[2][2];
        beads.push_back(p);
    }
    return beads;
}

// `first` is the index in `bead_positions` where the chain starts. The bead count is not checked
// here, so callers assert it beforehand.
void expect_beads(const std::vector<Vector> &want, int first, double tolerance)
{
    for (size_t k = 0; k < want.size(); ++k) {
        const Vector &got = bead_positions[first + (int)k];
        EXPECT_NEAR(got.x, want[k].x, tolerance) << "bead " << k;
        EXPECT_NEAR(got.y, want[k].y, tolerance) << "bead " << k;
        EXPECT_NEAR(got.z, want[k].z, tolerance) << "bead " << k;
    }
}

// The worm settings outlive a test, and some tests change the number or theta. Each test therefore
// starts from no worms and the same defaults: 20 segments of length 1, all three angles 30
// degrees.
class Worms : public ::testing::Test {
  protected:
    void SetUp() override
    {
        run_command("worm squish");
        run_command("worm number 20 0");
        run_command("worm length 1 0");
        run_command("worm theta 30 0");
        run_command("worm phi 30 0");
        run_command("worm tau 30 0");
    }
    void TearDown() override { run_command("worm squish"); }
};

TEST_F(Worms, DefaultWormFollowsTheRotationProduct)
{
    run_command("worm");
    ASSERT_EQ(component_count, 1);
    ASSERT_EQ(bead_count, 21);
    EXPECT_FALSE(component_table[0].closed);
    const double a = 30.0 * M_PI / 180.0;
    std::vector<Vector> want = chain({0, 0, 0}, std::vector<double>(20, 1.0),
                                     std::vector<std::array<double, 3>>(20, {a, a, a}));
    expect_beads(want, 0, 1e-9);

    // A second worm at (5, 0, 0) stands beside the first.
    run_command("worm 5 0 0");
    ASSERT_EQ(component_count, 2);
    want = chain({5, 0, 0}, std::vector<double>(20, 1.0), std::vector<std::array<double, 3>>(20, {a, a, a}));
    // The first worm fills beads 0 to 20, so the second one starts at index 21.
    expect_beads(want, 21, 1e-9);
}

TEST_F(Worms, SetChangesOnlyTheNamedSegment)
{
    run_command("worm number 8 0");
    run_command("worm");
    // A copy, because `worm set` moves the beads of this same array.
    std::vector<Vector> before(bead_positions, bead_positions + bead_count);
    std::string shown = run_command("worm set 3 10 20 30");
    EXPECT_EQ(shown, "");
    const double a = 30.0 * M_PI / 180.0, d = M_PI / 180.0;
    std::vector<std::array<double, 3>> angles(8, {a, a, a});
    angles[3] = {10 * d, 20 * d, 30 * d};
    expect_beads(chain({0, 0, 0}, std::vector<double>(8, 1.0), angles), 0, 1e-9);
    // Segment 3 runs from bead 3 to bead 4, so beads 0 to 3 must not move at all.
    for (int k = 0; k <= 3; ++k)
        EXPECT_DOUBLE_EQ(bead_positions[k].x, before[k].x);
    EXPECT_GT(distance_vector(&bead_positions[5], &before[5]), 1e-3);
    EXPECT_EQ(run_command("worm set 3"), "worm segment #3: theta = 10.000000, phi = 20.000000, tau = 30.000000\n");
    EXPECT_NE(run_command("worm set 4").find("theta = 30.000000"), std::string::npos);

    // A range, and `all`.
    run_command("worm set 2 4 0 0 0");
    // Both ends of a range are included: segment 4 has changed, segment 5 still has the default.
    EXPECT_NE(run_command("worm set 4").find("theta = 0.000000, phi = 0.000000"), std::string::npos);
    EXPECT_NE(run_command("worm set 5").find("theta = 30.000000"), std::string::npos);
    run_command("worm set all 0 0 0");
    for (int k = 0; k <= 8; ++k)
        EXPECT_NEAR(bead_positions[k].z, k, 1e-12);

    EXPECT_NE(run_command("worm set 77 1 2 3").find("No worm segment with ID `77'."), std::string::npos);
    EXPECT_NE(run_command("worm set 1 2").find("Inappropriate use of `worm' command!"), std::string::npos);
}

TEST_F(Worms, WormSectionBytesAndRoundTrip)
{
    run_command("worm number 5 0");
    run_command("worm theta 10 0");
    run_command("worm 1 2 3");
    Bytes b = native_bytes();
    size_t at = find_tag(b, "WORM");
    ASSERT_NE(at, std::string::npos);
    // Four bytes of version and five segments of four floats: 4 + 5 * 16 = 84. The 12 bytes of the
    // origin are not counted, so the next section lies 12 bytes beyond what this word alone
    // suggests.
    EXPECT_EQ(get32(b, at + 4), 84u);
    EXPECT_EQ(get32(b, at + 8), 0u);  // version
    // 96 bytes follow the length: version, origin, five segments; the
    // component records come next.
    EXPECT_EQ(memcmp(&b[at + 8 + 96], "comp", 4), 0);

    // A writable array, since `mkdtemp` replaces the X's in place.
    char dir[] = "/tmp/worms_testXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/w.qvk";
    FILE *f = fopen(path.c_str(), "wb");
    fwrite(b.data(), 1, b.size(), f);
    fclose(f);
    run_command("worm squish");
    // With the list empty before the load, the worm found afterwards can only come from the file.
    EXPECT_EQ(worm_list, nullptr);
    run_command(("load " + path).c_str());
    ASSERT_NE(worm_list, nullptr);
    EXPECT_EQ(worm_list->next, nullptr);
    ASSERT_EQ(worm_list->segment_count, 5);
    EXPECT_FLOAT_EQ((float)worm_list->origin.y, 2.0f);
    // Angles are kept in radians and pass through the file as 32-bit floats, hence the comparison
    // in float precision. Checking the last segment would also reveal a drift in the record size.
    EXPECT_FLOAT_EQ((float)worm_list->segments[4].theta, (float)(10.0 * M_PI / 180.0));
    EXPECT_EQ(bead_count, 6);
    remove(path.c_str());
    // `rmdir` takes only an empty folder, so the file has to go first.
    rmdir(dir);
}

TEST_F(Worms, CurrentReproducesTheLink)
{
    // A planar circle and a twisted space curve: bead k of the chain is
    // bead k of the knot, the closing edge returning to bead 0.
    for (const char *make : {"unknot 12", "torus 2 3 40"}) {
        run_command(make);
        ASSERT_EQ(component_count, 1) << make;
        int n = bead_count;
        std::vector<Vector> knot(bead_positions, bead_positions + n);
        // A closed knot of n beads has n edges, and a chain of n segments has n + 1 beads.
        // Repeating bead 0 supplies the last one and keeps knot[k + 1] valid in the length check.
        knot.push_back(knot[0]);
        run_command("worm current");
        ASSERT_NE(worm_list, nullptr);
        EXPECT_EQ(worm_list->segment_count, n) << make;
        ASSERT_EQ(bead_count, n + 1) << make;
        // The chain is an open component even though its two ends coincide.
        EXPECT_FALSE(component_table[0].closed);
        expect_beads(knot, 0, 1e-9);
        for (int k = 0; k < n; ++k)
            EXPECT_NEAR(worm_list->segments[k].length, distance_vector(&knot[k], &knot[k + 1]), 1e-12);
    }
    run_command("worm squish");
    EXPECT_EQ(component_count, 0);
    EXPECT_NE(run_command("worm current").find("No current knot or link."), std::string::npos);
}

// Matrices are compared, not angles, because different triples can give one rotation. In the last
// case phi is 90 degrees, where theta and tau act only through their sum: (1.0, 90 degrees, 0.5)
// and (1.5, 90 degrees, 0) are the same rotation, so the angles handed back may differ from those
// put in.
TEST_F(Worms, RotationInverseRoundTrips)
{
    const double cases[][3] = {{0.3, -1.2, 2.9}, {-2.0, 0.7, -0.4}, {3.0, 1.5, -3.0}, {1.0, M_PI / 2, 0.5}};
    for (const auto &c : cases) {
        Mat3 r, back;
        worm_rotation(r, c[0], c[1], c[2]);
        double t, p, s;
        worm_angles_from_rotation(r, &t, &p, &s);
        worm_rotation(back, t, p, s);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(back[i], r[i], 1e-9) << c[0] << " " << c[1] << " " << c[2];
    }
}

TEST_F(Worms, WormReaderRefusesWhatTheFileCannotHold)
{
    worm_list = nullptr;
    // `length` is what the section claims and `body_segments` what really follows, so the two can
    // disagree. A null complaint means that the message is not checked.
    struct Case {
        uint32_t length, version;
        int body_segments;
        int result;
        const char *complaint;
    } cases[] = {
        {84, 0, 5, 1, nullptr},
        {84, 1, 5, 0, "Illegal version code found."},
        {4, 0, 0, 0, "bad length (4) for a WORM section"},
        {0xfffffff0u, 0, 0, 0, "bad length"},
        {84, 0, 3, 0, nullptr},  // cut short: no worm made
    };
    for (const Case &c : cases) {
        // Empties the list for each case, so the last check of the loop sees only this read.
        free_worms(0, 0);
        Bytes b;
        put32(b, c.length);
        put32(b, c.version);
        // Three floats of origin and four per segment: five segments make 23 floats, 92 bytes
        // after the version.
        for (int i = 0; i < 3 + 4 * c.body_segments; ++i)
            put_float(b, 0.5f);
        OutputCapture capture;
        EXPECT_EQ(read_with(read_worm_section, b), c.result) << c.length;
        std::string said = capture.take();
        if (c.complaint) {
            EXPECT_NE(said.find(c.complaint), std::string::npos) << said;
        }
        EXPECT_EQ(worm_list != nullptr, c.result == 1) << c.length;
    }
    free_worms(0, 0);
}

// The parts depend on their order: the triads read first are the ones the writer saves later, and
// the ten beads of the unknot fix how many letters it accepts.
TEST(DnaSections, TriadsAndBases)
{
    run_command("unknot 10");
    dna_tables_fit();
    dna_triad_count = 0;
    // Ten triads whose v is not quite perpendicular to u: w is u x v
    // normalised and v is made perpendicular.
    Bytes tria;
    // Ten triads of six floats, 10 * 24 = 240 bytes. Only u and v are stored; w is computed on
    // reading.
    put32(tria, 240);
    for (int k = 0; k < 10; ++k) {
        put_float(tria, 2.0f), put_float(tria, 0.0f), put_float(tria, 0.0f);
        put_float(tria, 0.5f), put_float(tria, 1.0f), put_float(tria, 0.0f);
    }
    ASSERT_EQ(read_with(read_tria_section, tria), 1);
    EXPECT_EQ(dna_triad_count, 10);
    for (int k = 0; k < 10; ++k) {
        // u = (2, 0, 0) is scaled to (1, 0, 0); v = (0.5, 1, 0) loses its part along u and becomes
        // (0, 1, 0); their cross product gives w = (0, 0, 1).
        EXPECT_NEAR(dna_triads[k].u.x, 1.0, 1e-12);
        EXPECT_NEAR(dna_triads[k].v.y, 1.0, 1e-12);
        EXPECT_NEAR(dna_triads[k].v.x, 0.0, 1e-12);
        EXPECT_NEAR(dna_triads[k].w.z, 1.0, 1e-12);
    }
    // A cut section adds nothing and says so.
    Bytes cut(tria.begin(), tria.begin() + 100);
    {
        OutputCapture capture;
        EXPECT_EQ(read_with(read_tria_section, cut), 0);
        EXPECT_NE(capture.take().find("read failed"), std::string::npos);
    }
    EXPECT_EQ(dna_triad_count, 10);

    // The writer: TRIA of 240 bytes, then ATGC of the component's letters.
    base_string_count = 1;
    set_base_string(0, "ATGCATGCAT");
    Bytes b = native_bytes();
    size_t t = find_tag(b, "TRIA");
    ASSERT_NE(t, std::string::npos);
    EXPECT_EQ(get32(b, t + 4), 240u);
    // Tag and length take 8 bytes, then the 240 of data; ATGC must follow with no gap.
    size_t g = t + 8 + 240;
    ASSERT_EQ(memcmp(&b[g], "ATGC", 4), 0);
    EXPECT_EQ(get32(b, g + 4), 10u);
    EXPECT_EQ(std::string((const char *)&b[g + 8], 10), "ATGCATGCAT");

    // Nine letters for ten beads: no section, and the mismatch said.
    set_base_string(0, "ATGCATGCA");
    {
        // The complaint comes while the file is being written, so the capture has to be in place
        // before `native_bytes`.
        OutputCapture capture;
        b = native_bytes();
        EXPECT_NE(capture.take().find("length mismatch (9 != 10) for component #0"), std::string::npos);
    }
    EXPECT_EQ(find_tag(b, "ATGC"), std::string::npos);

    // The ATGC reader: letters into the next slot; a cut body refused.
    base_string_count = 0;
    Bytes atgc;
    put32(atgc, 4);
    for (char ch : std::string("GATC"))
        atgc.push_back((uint8_t)ch);
    // Four letters are accepted although the link has ten beads: the length is compared on
    // writing, not on reading.
    ASSERT_EQ(read_with(read_atgc_section, atgc), 1);
    EXPECT_EQ(base_string_count, 1);
    // The section holds no terminator, so this also checks that the reader adds one.
    EXPECT_STREQ(base_strings[0], "GATC");
    // The length word still says 4 with three letters left.
    atgc.pop_back();
    {
        OutputCapture capture;
        EXPECT_EQ(read_with(read_atgc_section, atgc), 0);
        EXPECT_NE(capture.take().find("read failed"), std::string::npos);
    }
    EXPECT_EQ(base_string_count, 1);
    // These counts are global and would otherwise carry over into tests that run later in the same
    // process.
    dna_triad_count = 0;
    base_string_count = 0;
}

}  // namespace
