// Four-dimensional knots: the rotation in non-commuting planes and the
// projections against a rotation done plane by plane here; the polytope
// reader (tesseract images, bad edges, refused counts); spun records
// checked against the spin of each bead; .4ds files byte for byte and back;
// the style-102 edge sort; the SDL scene splitter and the movie's names;
// the spin-surface constructor's counts.
#include "export/export_fixture.h"

#include <cstdint>
#include <set>

#include "constructors/spin4d/spin4d.h"
#include "extras/extras.h"
#include "tools/tools.h"

namespace {

// The point turned in the plane (a, b) by t: a' = cos a + sin b,
// b' = -sin a + cos b.
void turn(double p[4], int a, int b, double t)
{
    // Both old values are saved because the second assignment needs p[a] from before the turn. A
    // turn by 90 degrees takes (1, 0) to (0, -1).
    double pa = p[a], pb = p[b];
    p[a] = cos(t) * pa + sin(t) * pb;
    p[b] = -sin(t) * pa + cos(t) * pb;
}

// Gives each test the same starting state for the four-dimensional globals, which outlive a single
// test: zero angles, no spun records and no surface marked as loaded. The base fixture is set up
// first and torn down last, so it encloses these changes.
class FourdTest : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        sv::silent = 1;
        // The reset comes first so that the values assigned below stand, whatever it sets.
        fourd_reset();
        sv::silent = 0;
        for (double &a : rotation_angles_4d)
            a = 0;
        fourd_colour_style = 1;
        sv::fourd_sm = 1;
        sv::fourd_scm = 2;
        surface_from_file = 0;
        spin_segment_count = 0;
    }
    void TearDown() override
    {
        for (double &a : rotation_angles_4d)
            a = 0;
        spin_segment_count = 0;
        surface_from_file = 0;
        ExportTest::TearDown();
    }
    static void select(int mode)
    {
        // The mode is chosen through the command instead of by assigning projection_mode_4d, so
        // the tests take the user's path; silent is raised only for the call.
        sv::silent = 1;
        fourd_to_3d_command(mode, "", 0);
        sv::silent = 0;
    }
};

TEST_F(FourdTest, RotationTurnsPlaneZeroFirstAndEachProjectionMapsItsWay)
{
    // Three different angles, none a multiple of a quarter turn, so that a swapped angle, axis or
    // sign shows in the result.
    const double a = 0.3, b = 1.1, c = 2.5;
    rotation_angles_4d[0] = a;
    rotation_angles_4d[1] = b;
    rotation_angles_4d[2] = c;
    fourd_plane_command(3, 0, 0, 3);
    fourd_plane_command(3, 1, 1, 2);
    fourd_plane_command(3, 2, 2, 3);
    // The rotation is built from the angles and the planes, so both have to be set before this
    // call.
    build_rotation_4d();
    const Point4d p = {1.0, -2.0, 0.5, 3.0};
    // The expected point, turned one plane at a time in the order of the plane numbers: (0, 3),
    // then (1, 2), then (2, 3).
    double q[4] = {p.x, p.y, p.z, p.w};
    turn(q, 0, 3, a);
    turn(q, 1, 2, b);
    turn(q, 2, 3, c);
    // The planes do not commute: the other order lands elsewhere.
    double r[4] = {p.x, p.y, p.z, p.w};
    turn(r, 2, 3, c);
    turn(r, 1, 2, b);
    turn(r, 0, 3, a);
    // Guards the test itself: if both orders gave the same point, the comparisons below could not
    // tell which one the program uses.
    ASSERT_GT(fabs(q[0] - r[0]) + fabs(q[2] - r[2]) + fabs(q[3] - r[3]), 0.1);

    // In perspective the eye lies at distance e along w, so a point is scaled by e / (e - w): it
    // grows as its w comes nearer to e and is unchanged at w = 0.
    const double e = sv::fourd_eye;
    struct Case {
        int mode;
        Vector want;
    } cases[] = {
        {FOURD_ORTHOGRAPHIC, {q[0], q[1], q[2]}},
        {FOURD_PERSPECTIVE, {q[0] * e / (e - q[3]), q[1] * e / (e - q[3]), q[2] * e / (e - q[3])}},
        {FOURD_HOPF,
         {2 * (q[0] * q[1] + q[2] * q[3]), 2 * (q[0] * q[3] - q[1] * q[2]),
          q[0] * q[0] + q[2] * q[2] - q[1] * q[1] - q[3] * q[3]}},
        // Any other mode projects in perspective and keeps its number.
        {5, {q[0] * e / (e - q[3]), q[1] * e / (e - q[3]), q[2] * e / (e - q[3])}},
    };
    for (const Case &k : cases) {
        select(k.mode);
        EXPECT_EQ(projection_mode_4d, k.mode);
        Vector got;
        project_4d_point(&got, p);
        EXPECT_NEAR(got.x, k.want.x, 1e-9) << k.mode;
        EXPECT_NEAR(got.y, k.want.y, 1e-9) << k.mode;
        EXPECT_NEAR(got.z, k.want.z, 1e-9) << k.mode;
        double depth;
        // The depth is the rotated w in each of these modes, even where the image itself mixes w
        // into its coordinates, as the Hopf one does.
        projection_4d_depth_function(&got, &depth, p);
        EXPECT_NEAR(depth, q[3], 1e-9) << k.mode;
    }
}

TEST_F(FourdTest, UnitWPointUnderTheIdentity)
{
    // SetUp left the angles at 0, so the rotation is the identity and the images can be worked out
    // by hand. For (0, 0, 0, 1) the Hopf z is 0 + 0 - 0 - 1 = -1, while the other two modes see
    // only x = y = z = 0.
    build_rotation_4d();
    const Point4d w = {0, 0, 0, 1};
    struct Case {
        int mode;
        Vector want;
    } cases[] = {{FOURD_ORTHOGRAPHIC, {0, 0, 0}}, {FOURD_HOPF, {0, 0, -1}}, {FOURD_PERSPECTIVE, {0, 0, 0}}};
    for (const Case &k : cases) {
        select(k.mode);
        Vector got;
        project_4d_point(&got, w);
        EXPECT_DOUBLE_EQ(got.x, k.want.x);
        EXPECT_DOUBLE_EQ(got.y, k.want.y);
        EXPECT_DOUBLE_EQ(got.z, k.want.z);
    }
}

// Builds a tesseract in the reader's text form: the vertex count, the vertices, the edge count,
// the edges. A given last_edge takes the place of the final edge line.
std::string tesseract_text(const char *last_edge = nullptr)
{
    std::string t = "16\n";
    // The four bits of i choose the signs of x, y, z and w: vertex 5, binary 0101, is (1, -1, 1,
    // -1).
    for (int i = 0; i < 16; ++i)
        t += std::to_string(i & 1 ? 1 : -1) + " " + std::to_string(i & 2 ? 1 : -1) + " " +
             std::to_string(i & 4 ? 1 : -1) + " " + std::to_string(i & 8 ? 1 : -1) + "\n";
    std::vector<std::string> edges;
    // Edges join vertices whose numbers differ in one bit. Each is written only from the end where
    // that bit is clear, so it appears once: 16 * 4 / 2 = 32 edges, the last being 14 15.
    for (int i = 0; i < 16; ++i)
        for (int bit = 1; bit < 16; bit <<= 1)
            if (!(i & bit))
                edges.push_back(std::to_string(i) + " " + std::to_string(i | bit) + "\n");
    // Replaced, not added, so the count stays 32 and the altered edge lands in entries 62 and 63
    // of the flat edge list.
    if (last_edge)
        edges.back() = last_edge;
    t += std::to_string(edges.size()) + "\n";
    for (const std::string &e : edges)
        t += e;
    return t;
}

TEST_F(FourdTest, TesseractCubesScaleByTheirDistanceFromTheEye)
{
    Polytope4d p;
    std::string text = tesseract_text();
    ASSERT_TRUE(read_polytope_text(text.data(), text.size(), p, 8));
    ASSERT_EQ(p.vertices.size(), 16u);
    // The edges are stored flat, two vertex numbers each, so 32 edges make 64 entries.
    ASSERT_EQ(p.edges.size(), 64u);
    build_rotation_4d();
    sv::fourd_eye = 40;
    for (int mode : {FOURD_PERSPECTIVE, FOURD_ORTHOGRAPHIC}) {
        select(mode);
        for (const Point4d &v : p.vertices) {
            Vector got;
            project_4d_point(&got, v);
            // With the eye at 40 and w = 1 or -1, the factor 40 / (40 - w) is 40/39 for the nearer
            // cube and 40/41 for the farther one. The orthographic image drops w and keeps the
            // size.
            double f = mode == FOURD_ORTHOGRAPHIC ? 1.0 : v.w > 0 ? 40.0 / 39.0 : 40.0 / 41.0;
            EXPECT_NEAR(got.x, v.x * f, 1e-12);
            EXPECT_NEAR(got.y, v.y * f, 1e-12);
            EXPECT_NEAR(got.z, v.z * f, 1e-12);
        }
    }
}

TEST_F(FourdTest, PolytopeBadEdgeGoesToVertexZeroAndShortFilesAreRefused)
{
    Polytope4d p;
    // Vertex 99 does not exist among 16. The good end 3 must survive, and only the bad end becomes
    // 0.
    std::string text = tesseract_text("3 99\n");
    std::string out;
    {
        OutputCapture capture;
        ASSERT_TRUE(read_polytope_text(text.data(), text.size(), p, 8));
        out = capture.take();
    }
    EXPECT_NE(out.find("bad value of 99 found for b!"), std::string::npos) << out;
    EXPECT_EQ(p.edges[62], 3);
    EXPECT_EQ(p.edges[63], 0);

    // Counts the text cannot hold leave the record as it was.
    const char *short_files[] = {"16\n1 1 1 1\n", "2\n0 0 0 0\n1 1 1 1\n5\n0 1\n", "", "x\n", "-3\n",
                                 "0\n1\n0 0\n"};
    // The texts cover missing vertices, missing edges, no text, a word for a number, a negative
    // count and a count of zero. The record still holds the 16 vertices read above, which shows
    // that a refusal has not touched it.
    for (const char *bad : short_files) {
        OutputCapture capture;
        EXPECT_FALSE(read_polytope_text(bad, strlen(bad), p, 8)) << bad;
        EXPECT_EQ(p.vertices.size(), 16u);
        EXPECT_NE(capture.take().find("does not hold"), std::string::npos);
    }
}

// Choices 6 and 7 are the 54-54 and 54-55 duoprisms of the home: p q
// vertices of degree 4 and 2 p q edges, all of one length, on p circles in
// the (z, w) plane and q in the (x, y) plane, so p + q cells (prisms).
TEST_F(FourdTest, ChoicesSixAndSevenAreDuoprismsWithTheirCellCounts)
{
    struct Case {
        int choice, p, q;
    } cases[] = {{6, 54, 54}, {7, 54, 55}};
    for (const Case &c : cases) {
        // The cell count also names the file: choice 6 has 54 + 54 = 108 cells and reads
        // 108cell.ascii, choice 7 has 109.
        int cells = polytope_cells[c.choice];
        EXPECT_EQ(cells, c.p + c.q);
        std::string text = read_file(std::string(QV_FUZZ_HOME) + "/basic/" + std::to_string(cells) + "cell.ascii");
        Polytope4d p;
        ASSERT_TRUE(read_polytope_text(text.data(), text.size(), p, cells)) << cells;
        ASSERT_EQ(p.vertices.size(), size_t(c.p * c.q));
        // There are 2 p q edges with two entries each, hence 4 p q: for 54 by 54 that is 2916
        // vertices and 11664 entries.
        ASSERT_EQ(p.edges.size(), size_t(4 * c.p * c.q));
        std::vector<int> degree(p.vertices.size());
        double shortest = 1e300, longest = 0;
        for (size_t e = 0; e < p.edges.size(); e += 2) {
            const Point4d &a = p.vertices[p.edges[e]], &b = p.vertices[p.edges[e + 1]];
            double d = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z) +
                                 (a.w - b.w) * (a.w - b.w));
            shortest = std::min(shortest, d);
            longest = std::max(longest, d);
            ++degree[p.edges[e]];
            ++degree[p.edges[e + 1]];
        }
        // The lower bound rules out edges collapsed to a point, which the comparison of lengths
        // alone would let through if all were collapsed.
        EXPECT_GT(shortest, 0.1);
        EXPECT_LT(longest - shortest, 1e-4 * longest);
        for (int d : degree)
            EXPECT_EQ(d, 4);
        // Counts the different (x, y) and (z, w) pairs. Rounding to 1e-4 lets points that differ
        // only by small errors fall together. A duoprism pairs each of q points with each of p
        // points, so the two sets have q and p members.
        std::set<std::pair<long, long>> xy, zw;
        for (const Point4d &v : p.vertices) {
            xy.insert({std::lround(v.x * 1e4), std::lround(v.y * 1e4)});
            zw.insert({std::lround(v.z * 1e4), std::lround(v.w * 1e4)});
        }
        EXPECT_EQ(int(xy.size() + zw.size()), cells);
    }
}

// A closed 12-gon of radius 5 in the plane z = 0, spun about the plane
// through beads 0 and 6.
void spin_ring(int steps)
{
    // The link, the step count and the plane all have to be in place before make_spun_surface uses
    // them. Beads 0 and 6 are opposite each other in the 12-gon, so each arc between them has six
    // segments.
    fixture_empty_link();
    fixture_ring(12, 5.0);
    sv::fourd_ss = steps;
    sv::silent = 1;
    splane_command(2, 0, 6, 0);
    sv::silent = 0;
    ASSERT_EQ(make_spun_surface(), 1);
}

TEST_F(FourdTest, SpunRecordsAreTheArcBeadsTurnedAboutThePlane)
{
    // Orthographic, so that the stored images can be compared directly with the corners.
    select(FOURD_ORTHOGRAPHIC);
    const int N = 30;
    spin_ring(N);
    // The plane through beads 0 and 6: O their midpoint, e2 along 0 - 6.
    const Vector &e1 = spin_plane_e1, &e2 = spin_plane_e2, &e3 = spin_plane_e3;
    EXPECT_NEAR(dot_vector(&e1, &e2), 0, 1e-12);
    EXPECT_NEAR(dot_vector(&e1, &e3), 0, 1e-12);
    EXPECT_NEAR(dot_vector(&e2, &e3), 0, 1e-12);
    EXPECT_NEAR(fabs(e2.x), 1, 1e-12);
    // Six arc segments (from one plane bead round to the other) of N steps.
    ASSERT_EQ(spin_segment_count, 6 * N);
    int bead = spin_arc[0];
    for (int s = 0; s < 6; ++s) {
        int next = bead_next[bead];
        for (int k = 0; k < N; ++k) {
            // The records run segment by segment and, within one, step by step: with N = 30,
            // segment 2 at step 4 is record 64.
            const SpinSegment4d &r = spin_segments[s * N + k];
            // The corners go round the quad: bead and next at the angle of step k, then next and
            // bead at step k + 1. With N = 30, step 1 spans 12 to 24 degrees, and step 29 ends at
            // the full turn, closing the surface.
            const int corner_bead[4] = {bead, next, next, bead};
            const double corner_angle[4] = {2 * M_PI * k / N, 2 * M_PI * k / N, 2 * M_PI * (k + 1) / N,
                                            2 * M_PI * (k + 1) / N};
            for (int c = 0; c < 4; ++c) {
                Vector d;
                sub_vector(&d, &bead_positions[corner_bead[c]], &spin_plane_origin);
                // c1 and c2 lie in the plane and stay as they are; c3, the distance from the
                // plane, is what the spin spreads over z and w. A bead in the plane has c3 = 0 and
                // does not move, so the quads at the ends of the arc shrink to triangles.
                const double c1 = dot_vector(&d, &e1), c2 = dot_vector(&d, &e2), c3 = dot_vector(&d, &e3);
                const Point4d &P = r.corners[c];
                EXPECT_NEAR(P.x, c1, 1e-9);
                EXPECT_NEAR(P.y, c2, 1e-9);
                EXPECT_NEAR(P.z, c3 * cos(corner_angle[c]), 1e-9);
                EXPECT_NEAR(P.w, c3 * sin(corner_angle[c]), 1e-9);
                // Orthographic images with R the identity are x, y, z.
                EXPECT_NEAR(r.images[c].x, P.x, 1e-9);
                EXPECT_NEAR(r.images[c].z, P.z, 1e-9);
            }
            EXPECT_EQ(r.visible, 1);
            // The normal is a unit vector, or zero where the quad is a
            // triangle; never NaN.
            double n = length_vector(&r.normal);
            EXPECT_TRUE(n == 0 || fabs(n - 1) < 1e-9) << s << " " << k << " " << n;
        }
        bead = next;
    }
    // After six segments the walk along bead_next must have reached the other plane bead.
    EXPECT_EQ(bead, spin_arc[1]);
}

// Appends the most significant byte first by shifting, so the result does not depend on the byte
// order of the machine: 48 gives 00 00 00 30.
void put_be32(std::string &out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += (char)((v >> shift) & 0xff);
}

void put_float(std::string &out, double v)
{
    // Narrowed to single precision, as the file stores it, though the corners are doubles. memcpy
    // takes the bit pattern without converting the value: 1.0 gives 3f 80 00 00.
    float f = (float)v;
    uint32_t bits;
    memcpy(&bits, &f, 4);
    put_be32(out, bits);
}

// `splane' shows the plane and the builder hides the labels through the
// `special' routine, so that a later `special -spin' or `special +labels'
// is a change of the set that redraws the view.
TEST_F(FourdTest, SpinPlaneAndLabelsGoThroughTheSpecialRoutine)
{
    // Clears the set so that the mode seen next comes from spin_ring alone.
    special_command("");
    spin_ring(8);
    EXPECT_EQ(special_mode, (int)SPECIAL_SPIN);
    // Set to 0 so that the 1 expected below can only come from the command that follows.
    sv::dirty = 0;
    special_command("-spin");
    EXPECT_EQ(special_mode, 0);
    EXPECT_EQ(sv::dirty, 1);

    special_command("+labels");
    // The labels were switched on just before, and the mode afterwards is the spin alone, so the
    // same +labels command is again a real change and must mark the view dirty.
    spin_ring(8);
    EXPECT_EQ(special_mode, (int)SPECIAL_SPIN);
    sv::dirty = 0;
    special_command("+labels");
    EXPECT_EQ(sv::dirty, 1);
    special_command("");
}

TEST_F(FourdTest, SpinSegmentFilesHoldTheCornersAndReadBack)
{
    spin_ring(8);
    // The expected file is the magic, a four-byte count and sixteen floats per record. The ring
    // gives 6 * 8 = 48 records, so it is 8 + 48 * 64 = 3080 bytes long.
    std::string want = "QV4D";
    put_be32(want, (uint32_t)spin_segment_count);
    for (int i = 0; i < spin_segment_count; ++i)
        for (const Point4d &c : spin_segments[i].corners)
            for (double v : {c.x, c.y, c.z, c.w})
                put_float(want, v);
    std::string out = run_command("ssave ring");
    EXPECT_EQ(out, "Data saved to file `ring.4ds'.\n");
    EXPECT_EQ(read_file("ring.4ds"), want);

    // Only the first spin_segment_count entries are copied, as the vector may be longer than the
    // count. The link and the count are then cleared, so what is found after loading comes from
    // the file.
    std::vector<SpinSegment4d> before(spin_segments.begin(), spin_segments.begin() + spin_segment_count);
    fixture_empty_link();
    spin_segment_count = 0;
    out = run_command("sload ring.4ds");
    EXPECT_EQ(out, "Data loaded from file `ring.4ds'.\n");
    ASSERT_EQ(spin_segment_count, (int)before.size());
    EXPECT_EQ(surface_from_file, 1);
    EXPECT_EQ(knot_drawing_mode, DRAW_FOURD);
    for (size_t i = 0; i < before.size(); ++i) {
        const SpinSegment4d &r = spin_segments[i];
        for (int k = 0; k < 4; ++k) {
            // Compared as floats because the file kept only single precision.
            EXPECT_EQ((float)r.corners[k].x, (float)before[i].corners[k].x);
            EXPECT_EQ((float)r.corners[k].w, (float)before[i].corners[k].w);
        }
        // The file holds corners only, so the colour and the visible flag must be filled in by the
        // loader.
        EXPECT_EQ(r.colour, 0xffaa8844u);
        EXPECT_EQ(r.visible, 1);
    }
    // A loaded surface turns without a link.
    EXPECT_EQ(run_command("spin 10 0 0"), "");
    EXPECT_EQ(spin_segment_count, (int)before.size());
}

TEST_F(FourdTest, SpinSegmentFileRefusalsKeepTheSurfaceAndMarkersGetCodes)
{
    std::string marker = "QV4D";
    // Two records of sixteen floats. The first has the plain values 0 to 15 and loads with visible
    // 1; the second begins with the marker corner (12345.2, 12345.4, 4.4, 7.0), padded with twelve
    // ones, and loads with visible 4.
    put_be32(marker, 2);
    for (int i = 0; i < 16; ++i)
        put_float(marker, i);
    for (double v : {12345.2, 12345.4, 4.4, 7.0})
        put_float(marker, v);
    for (int i = 0; i < 12; ++i)
        put_float(marker, 1);
    std::ofstream("marked.4ds", std::ios::binary) << marker;
    run_command("sload marked.4ds");
    ASSERT_EQ(spin_segment_count, 2);
    EXPECT_EQ(spin_segments[0].visible, 1);
    EXPECT_EQ(spin_segments[1].visible, 4);

    // Built from the good file: a wrong fourth letter, one byte missing at the end, the counts
    // 2147483647 and -1 with no records behind them, and a file shorter than the magic.
    struct Case {
        const char *name;
        std::string bytes;
        const char *complaint;
    } cases[] = {
        {"magic.4ds", "QV4E" + marker.substr(4), "Bad magic number."},
        {"short.4ds", marker.substr(0, marker.size() - 1), "does not hold the spin segments"},
        {"huge.4ds", std::string("QV4D\x7f\xff\xff\xff", 8), "does not hold the spin segments"},
        {"negative.4ds", std::string("QV4D\xff\xff\xff\xff", 8), "does not hold the spin segments"},
        {"tiny.4ds", "QV4", "Bad magic number."},
    };
    for (const Case &k : cases) {
        std::ofstream(k.name, std::ios::binary) << k.bytes;
        std::string out = run_command((std::string("sload ") + k.name).c_str());
        EXPECT_NE(out.find(k.complaint), std::string::npos) << k.name << ": " << out;
        // Two records, with code 4 on the second, are what marked.4ds left, so each refusal has
        // kept the earlier surface.
        EXPECT_EQ(spin_segment_count, 2) << k.name;
        EXPECT_EQ(spin_segments[1].visible, 4) << k.name;
    }
    // Extra bytes after the last record are ignored; a count of 0 loads.
    std::ofstream("extra.4ds", std::ios::binary) << marker << "tail";
    EXPECT_EQ(run_command("sload extra.4ds"), "Data loaded from file `extra.4ds'.\n");
    // The length 8 is given because the count consists of zero bytes, at which a plain C string
    // would end.
    std::ofstream("empty.4ds", std::ios::binary) << std::string("QV4D\0\0\0\0", 8);
    EXPECT_EQ(run_command("sload empty.4ds"), "Data loaded from file `empty.4ds'.\n");
    EXPECT_EQ(spin_segment_count, 0);
}

TEST_F(FourdTest, WireFramePageSortsEdgesFarToNear)
{
    // The first column is the sort key, smallest first, and is dropped from the output. Two lines
    // share the key -1, and the later one comes out first, so ties do not keep their input order.
    const std::string lines = "2.500000   1 2   3 4\n"
                              "-1.000000   5 6   7 8\n"
                              "0.250000   9 10   11 12\n"
                              "-1.000000   0 0   1 1\n";
    EXPECT_EQ(sort_spun_edge_lines(lines), "0 0 1 1   P\n"
                                           "5 6 7 8   P\n"
                                           "9 10 11 12   P\n"
                                           "1 2 3 4   P\n");
}

TEST_F(FourdTest, StyleOneHundredTwoWritesTwoEdgesPerShownRecordAndRemovesItsScratchFiles)
{
    spin_ring(5);
    ASSERT_EQ(spin_segment_count, 30);
    // Leaves 10 of the 30 records shown. At two edges each, the page must hold the 20 P lines
    // counted below.
    for (int i = 10; i < 30; ++i)
        spin_segments[i].visible = 0;
    sv::fourd_sm = 102;
    sv::fourd_scm = 2;
    fourd_shown = FOURD_SPUN;
    fourd_display_mode = FOURD_SHOW_SURFACE;
    {
        OutputCapture capture;
        draw_4d_scene();
        std::string said = capture.take();
        EXPECT_NE(said.find("Data written to file `spun-knot.ps'."), std::string::npos) << said;
    }
    // Drawing in style 102 must leave the colour style at the value SetUp gave it.
    EXPECT_EQ(fourd_colour_style, 1);
    std::string page = read_file("spun-knot.ps");
    int p_lines = 0;
    for (size_t at = page.find("   P\n"); at != std::string::npos; at = page.find("   P\n", at + 1))
        ++p_lines;
    EXPECT_EQ(p_lines, 20);
    EXPECT_NE(page.find("/P {"), std::string::npos);
    EXPECT_NE(page.find("showpage"), std::string::npos);
    // Nothing of the page's scratch files stays.
    std::string scratch = scratch_dir ? scratch_dir : ".";
    char probe[TEMP_NAME_SIZE];
    // The name made here serves only to learn the pattern: its last two characters are cut off and
    // replaced by 00 to 99, and none of those files may exist.
    make_temp_file_name(probe);
    std::string prefix = probe;
    prefix = prefix.substr(0, prefix.size() - 2);
    for (int n = 0; n < 100; ++n) {
        char name[TEMP_NAME_SIZE + 4];
        snprintf(name, sizeof name, "%s%02d", prefix.c_str(), n);
        EXPECT_FALSE(file_exists(name)) << name;
    }
}

TEST_F(FourdTest, DisplayLettersSetAddAndToggle)
{
    // The steps run on from one another, each starting from the mode and polytope the last one
    // left. Plain letters replace the mode, + adds to it and ~ flips each letter, so ~sa on
    // surface and axes gives 0. The count is 2 when a number is given, and without one the
    // polytope stays as it was.
    struct Step {
        const char *letters, *number;
        int count;
        int mode, polytope;
    } steps[] = {
        {"s", "", 1, FOURD_SHOW_SURFACE, 4},
        {"~a", "", 1, FOURD_SHOW_SURFACE | FOURD_SHOW_AXES, 4},
        {"~a", "", 1, FOURD_SHOW_SURFACE, 4},
        {"+a", "", 1, FOURD_SHOW_SURFACE | FOURD_SHOW_AXES, 4},
        {"~sa", "", 1, 0, 4},
        {"+p", "0", 2, FOURD_SHOW_POLYTOPE, 0},
        {"p", "", 1, FOURD_SHOW_POLYTOPE, 0},
        {"cp", "6", 2, FOURD_SHOW_BOX | FOURD_SHOW_POLYTOPE, 6},
        {"xa", "", 1, FOURD_SHOW_AXES, 6},
    };
    polytope_choice = 4;
    for (const Step &k : steps) {
        OutputCapture capture;
        set_fourd_display_mode(k.letters, k.number, k.count);
        EXPECT_EQ(fourd_display_mode, k.mode) << k.letters;
        EXPECT_EQ(polytope_choice, k.polytope) << k.letters;
        // The complaint must appear for x and for no other step. The a after the x still takes
        // effect.
        EXPECT_EQ(capture.take().find("Unknown drawing mode `x'") != std::string::npos, k.letters[0] == 'x');
    }
    polytope_choice = 4;
}

TEST_F(FourdTest, SceneSplitterCutsOutThePatchBlock)
{
    // The head ends before the line that opens the named patch, and the tail starts after the line
    // with its closing bracket, so the "end" on that line is dropped. A patch of another name
    // stays in the head, and one never closed leaves the tail empty.
    struct Case {
        const char *scene, *head, *tail;
    } cases[] = {
        {"a\npatch SpunKnot (\n cvs\n);  end\nb\nc\n", "a\n", "b\nc\n"},
        {"a\nb\n", "a\nb\n", ""},
        {"patch Other (\n);\npatch SpunKnot (\nx\n);\nz", "patch Other (\n);\n", "z"},
        {"a\npatch SpunKnot (\nnever closed\n", "a\n", ""},
        {"", "", ""},
    };
    for (const Case &k : cases) {
        std::string head, tail;
        split_sdl_text(k.scene, "SpunKnot", head, tail);
        EXPECT_EQ(head, k.head) << k.scene;
        EXPECT_EQ(tail, k.tail) << k.scene;
    }
}

TEST_F(FourdTest, MovieNamesAreLimitedToPlainCharacters)
{
    // Dots are accepted inside a name, yet ".." alone is refused, so the rule is more than a list
    // of characters.
    for (const char *good : {"spun", "Spun-Knot_2.sdl", "a"})
        EXPECT_TRUE(movie_name_allowed(good)) << good;
    for (const char *bad : {"", "../x", "a b", "x;rm", "$(id)", "..", "a/b", "q\""})
        EXPECT_FALSE(movie_name_allowed(bad)) << bad;
}

TEST_F(FourdTest, SpinSurfaceConstructorCountsTwoSegmentsPerKeptCell)
{
    // The points come in fours, one quad per segment, so dividing by 4 counts segments: 2 * 20 *
    // 10 = 400, and 2 * 12 * 12 = 288 below. The later bound 100 / 3 is the largest value of the
    // quoted sum, reached when u^2, v^2 and w^2 are all 1/3: 100 * 3 / 9.
    EXPECT_EQ(spin4d::grid_segments(20, 10).size() / 4, 400u);
    EXPECT_EQ(spin4d::grid_segments(12, 12).size() / 4, 288u);
    // Every point lies on the image of the unit sphere: u^2 + v^2 + w^2 = 1
    // gives x^2 + y^2 + z^2 = 100 (v^2 w^2 + u^2 w^2 + u^2 v^2).
    for (const spin4d::Point4 &p : spin4d::grid_segments(6, 6))
        EXPECT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 100.0 / 3 + 1e-9);
}

}  // namespace
