// QV-cons-arrow on tubes the test builds itself: a torus-shaped tube about
// the z axis whose rings and normals are known, so every vertex of the
// entity object can be checked against the geometry; and on the main
// program's own `objout norm` export.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "command/command.h"
#include "constructors/constructor_runs.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"

namespace {

constexpr double CORE = 10, TUBE = 0.5;

// The default tube has 10 * 4 = 40 rings of 8 sides. Opening it leaves the ring angles alone and
// only takes away quads, so the same point and normal formulas serve both forms.
struct Tube {
    int beads = 10, nseg = 8, ncur = 4;
    bool open = false;
    int rings() const { return beads * ncur; }
    // Closed: 40 * 8 = 320 quads. Open: the ncur rings of quads along the last edge go, 8 * 4 =
    // 32, leaving 288.
    int polygons() const { return rings() * nseg - (open ? nseg * ncur : 0); }
    double theta(int ring) const { return 2 * M_PI * ring / rings(); }
    // Side j of ring r: its outward normal and its point on the tube.
    std::array<double, 3> normal(int r, int j) const
    {
        // Side 0 faces away from the z axis and a quarter turn of phi faces up. The result has
        // unit length, which the program checks in the normals it reads.
        double phi = 2 * M_PI * j / nseg;
        return {cos(phi) * cos(theta(r)), cos(phi) * sin(theta(r)), sin(phi)};
    }
    // A positive out moves the point along its normal, which is how the tests predict the thicker
    // arrow and its head.
    std::array<double, 3> point(int r, int j, double out = 0) const
    {
        std::array<double, 3> n = normal(r, j);
        return {CORE * cos(theta(r)) + (TUBE + out) * n[0], CORE * sin(theta(r)) + (TUBE + out) * n[1],
                (TUBE + out) * n[2]};
    }
};

std::string fmt(const char *format, double a, double b, double c)
{
    char line[200];
    snprintf(line, sizeof line, format, a, b, c);
    return line;
}

// BASE as `info s`, `colour` and `open` write it.
std::string counts_file(const Tube &t, int components = 1)
{
    // The ring count is written rather than ncur; here 40 rings over 10 beads correspond to the
    // ncur = 4 that the program reports.
    return std::to_string(components) + " " + std::to_string(t.beads) + " " + std::to_string(t.nseg) + " " +
           std::to_string(t.rings()) + " 6 -9 11 -10 10 -2 2 0 0 0 11 2306\n0: 0.250000 0.500000 0.750000\n" +
           "Component #0 is " + (t.open ? "opened.  " : "closed.  ") + "\n";
}

// The OBJ file of `objout norm`: one vertex a ring position (arrow mode)
// or four a quad (tube mode), a normal for each, quads of both numbers.
std::string obj_file(const Tube &t, bool four_per_quad, double scale_normal_3 = 1)
{
    // Vertices, normals and faces are produced together but must stand in the file as three
    // blocks, so each has its own stream.
    std::ostringstream v, n, f;
    // The number of gaps between rings that carry quads: 40 when closed, 36 when open.
    int rings = t.rings(), quad_rings = t.polygons() / t.nseg;
    int count = 0;
    // Writes a vertex with its normal and returns their common number, counted from 1 as OBJ
    // requires. The remainders let callers pass r + 1 or j + 1 past the end.
    auto vertex = [&](int r, int j) {
        std::array<double, 3> p = t.point(r % rings, j % t.nseg), q = t.normal(r % rings, j % t.nseg);
        // Only the third normal is scaled, so a factor such as 0.998 plants a single non-unit
        // normal in an otherwise regular file.
        double s = ++count == 3 ? scale_normal_3 : 1;
        v << fmt("v %f %f %f\n", p[0], p[1], p[2]);
        n << fmt("vn %f %f %f\n", s * q[0], s * q[1], s * q[2]);
        return count;
    };
    if (!four_per_quad)
        for (int r = 0; r < rings; ++r)
            for (int j = 0; j < t.nseg; ++j)
                vertex(r, j);
    for (int r = 0; r < quad_rings; ++r)
        for (int j = 0; j < t.nseg; ++j) {
            int c[4];
            if (four_per_quad) {
                // The comma operators fix the order of the calls, and with it the numbering: the
                // first quad gets 1 2 3 4 around its outline. Function arguments would not
                // guarantee that order.
                c[0] = vertex(r, j), c[1] = vertex(r, j + 1), c[2] = vertex(r + 1, j + 1), c[3] = vertex(r + 1, j);
            } else {
                // Corners are shared, so numbers are computed and both directions wrap. For r =
                // 39, j = 7 the quad is 320, 313, 1, 8.
                c[0] = r * t.nseg + j + 1, c[1] = r * t.nseg + (j + 1) % t.nseg + 1;
                c[2] = (r + 1) % rings * t.nseg + (j + 1) % t.nseg + 1, c[3] = (r + 1) % rings * t.nseg + j + 1;
            }
            f << "f " << c[0] << "//" << c[0] << " " << c[1] << "//" << c[1] << " " << c[2] << "//" << c[2] << " "
              << c[3] << "//" << c[3] << "\n";
        }
    return "g\n" + v.str() + n.str() + f.str();
}

// A final newline adds no empty entry, so the size checks on the result count real lines.
std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        v.push_back(line);
    return v;
}

// The array starts at zero, so a line that fails to parse records a failure and still returns
// defined values.
std::array<double, 3> point_line(const std::string &line)
{
    std::array<double, 3> p{};
    EXPECT_EQ(sscanf(line.c_str(), "%lf %lf %lf", &p[0], &p[1], &p[2]), 3) << line;
    return p;
}

void expect_near(const std::array<double, 3> &a, const std::array<double, 3> &b, const std::string &what)
{
    // The files carry six decimals, so the values read back are rounded and exact comparison would
    // fail.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], 2e-5) << what << " coordinate " << i;
}

class ArrowProgram : public ::testing::Test {
  protected:
    // Must stay above base: members are initialised in order of declaration, and base is built
    // from scratch.path.
    ScratchFolder scratch{"arrow", false};
    std::string base = scratch.path + "/b";
    void write(const Tube &t, const std::string &obj, int components = 1)
    {
        write_binary_file(base, counts_file(t, components));
        write_binary_file(base + ".obj", obj);
    }
    ProgramRun run(const std::vector<std::string> &words)
    {
        // The first word is the file stem and the second the pass; pass 1 reads BASE and BASE.obj
        // and leaves BASE.eobj for eobj() to read.
        std::vector<std::string> all = {base, "1"};
        all.insert(all.end(), words.begin(), words.end());
        return run_constructor_program(constructor_path("arrow"), all, scratch.path);
    }
    std::vector<std::string> eobj() { return lines_of(read_whole_file(base + ".eobj")); }
};

TEST_F(ArrowProgram, TheWholeTubeKeepsAVertexAndANormalForEveryCornerOfEveryQuad)
{
    Tube t;
    write(t, obj_file(t, true));
    ProgramRun r = run({"tube"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "% Quorvane\n"
                     "echo ncomps = 1, nseg = 8, ncur = 4, nvertices = 1280, npolygons = 320, rgb = (0.25, 0.50, 0.75)\n"
                     "scenery on\nscenery object " + base + ".eobj\n");
    std::vector<std::string> e = eobj();
    // Two header lines, a normal and a vertex for each of the 1280 corners, one colour line and
    // 320 faces.
    ASSERT_EQ(e.size(), 2u + 2560 + 1 + 320);
    EXPECT_EQ(e[0], "# scenery A");
    EXPECT_EQ(e[1], "2560");
    expect_near(point_line(e[2]), t.normal(0, 0), "normal 0");
    expect_near(point_line(e[3]), t.point(0, 0), "vertex 0");
    // Entries alternate normal, vertex, so vertex i is at 2 + 2i + 1. Vertex 5 is corner 1 of quad
    // 1, which is side 2 of ring 0.
    expect_near(point_line(e[2 + 2 * 5 + 1]), t.point(0, 2), "vertex 5 (second quad, second corner)");
    EXPECT_EQ(e[2 + 2560], "c 0.250000 0.500000 0.750000");
    // Each corner is a vertex index followed by its normal index, 2i + 1 and 2i. The last quad
    // starts at vertex 1276, hence 2553 2552.
    EXPECT_EQ(e[3 + 2560], "F 1 0 3 2 5 4 7 6");
    EXPECT_EQ(e.back(), "F 2553 2552 2555 2554 2557 2556 2559 2558");

    // Open: the last edge has no tube.
    t.open = true;
    write(t, obj_file(t, true));
    r = run({"tube"});
    EXPECT_NE(r.out.find("nvertices = 1152, npolygons = 288,"), std::string::npos) << r.out;
    EXPECT_EQ(eobj().size(), 2u + 2 * 1152 + 1 + 288);
}

TEST_F(ArrowProgram, FewerVerticesThanExpectedAreAdjustedTo)
{
    Tube t;
    std::string obj = obj_file(t, true);
    // Drop the last quad's four vertices, normals and its face.
    std::vector<std::string> lines = lines_of(obj), kept;
    int v = 0, n = 0, f = 0;
    for (const std::string &l : lines) {
        // "vn" has to be tested first because those lines also begin with v. Each counter passes
        // its limit only for the last quad's lines, 1280 - 4 = 1276 and 320 - 1 = 319; the "g"
        // line is kept.
        if (l.rfind("vn", 0) == 0 ? ++n > 1276 : l[0] == 'v' ? ++v > 1276 : l[0] == 'f' ? ++f > 319 : false)
            continue;
        kept.push_back(l);
    }
    std::string text;
    for (const std::string &l : kept)
        text += l + "\n";
    write(t, text);
    ProgramRun r = run({"tube"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\necho adjusting number of vertices from 1280 to 1276\nscenery on\n"), std::string::npos)
        << r.out;
    // Normals and vertices are counted together: 2 * 1276.
    EXPECT_EQ(eobj()[1], "2552");
}

TEST_F(ArrowProgram, TheArrowRunsAlongTheTubeAndWrapsAroundItsEnd)
{
    Tube t;
    write(t, obj_file(t, false));
    // START 9.5 beads is ring 38, LENGTH 2 beads 8 rings: rings 38 to 46,
    // past the 40 rings of the tube.
    ProgramRun r = run({"arrow", "9.5", "2", "3", "0.25"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("nvertices = 320, npolygons = 320,"), std::string::npos) << r.out;
    std::vector<std::string> e = eobj();
    // Eight steps along the tube need nine rings, so V = 8 * 9 = 72 tube vertices.
    const int n = 8, k = 8, V = n * (k + 1);
    // Header 2, tube 72, head base 8, tip 1, colour 1, side quads 64, base disc 1, head triangles
    // 8: 157 lines.
    ASSERT_EQ(e.size(), 2u + V + n + 1 + 1 + k * n + 1 + n);
    EXPECT_EQ(e[0], "# scenery C");
    EXPECT_EQ(e[1], std::to_string(V + n + 1));
    for (int i = 0; i <= k; ++i)
        for (int j = 0; j < n; ++j)
            expect_near(point_line(e[2 + i * n + j]), t.point((38 + i) % 40, j, 0.25),
                        "tube vertex of ring " + std::to_string(38 + i));
    // The head: its base pushed out by 0.44 more on the ring after the
    // last, the tip HEAD along the tube from that ring's centre.
    int R = (38 + k) % 40;
    for (int j = 0; j < n; ++j)
        expect_near(point_line(e[2 + V + j]), t.point(R, j, 0.25 + 0.44), "head base");
    std::array<double, 3> tip = point_line(e[2 + V + n]);
    double th = t.theta(R);
    std::array<double, 3> centre = {CORE * cos(th), CORE * sin(th), 0};
    // (-sin th, cos th) is the unit tangent of the core circle at this ring. Since the projection
    // on it and the full distance are both 3, the tip has no sideways offset.
    double along = (tip[0] - centre[0]) * -sin(th) + (tip[1] - centre[1]) * cos(th);
    EXPECT_NEAR(std::fabs(along), 3.0, 1e-4);
    EXPECT_NEAR(std::hypot(std::hypot(tip[0] - centre[0], tip[1] - centre[1]), tip[2]), 3.0, 1e-4);
    EXPECT_EQ(e[3 + V + n], "c 0.250000 0.500000 0.750000");
    EXPECT_EQ(e[4 + V + n], "f 0 1 9 8");
    EXPECT_EQ(e[4 + V + n + n - 1], "f 7 0 8 15");
    // Vertices 72 to 79 are the head's base, listed backwards for its disc; 80 is the tip, and the
    // last triangle wraps from 79 to 72.
    EXPECT_EQ(e[4 + V + n + k * n], "f 79 78 77 76 75 74 73 72");
    EXPECT_EQ(e.back(), "f 79 72 80");

    // A negative START wraps with a positive remainder: -0.5 beads is ring
    // -1.5 + 0.5, truncated to -1, which is ring 39.
    r = run({"arrow", "-0.5", "1"});
    EXPECT_EQ(r.status, 0) << r.out;
    e = eobj();
    // The words for head and thickness were left out, so this also pins the default push-out of
    // 0.4.
    expect_near(point_line(e[2]), t.point(39, 0, 0.4), "first vertex of a negative start");
    expect_near(point_line(e[2 + n]), t.point(0, 0, 0.4), "its next ring");
}

TEST_F(ArrowProgram, BadFilesEndWithTheErrorScript)
{
    Tube t;
    std::string arrow_obj = obj_file(t, false);
    // Cuts the last "vn" line out of the text, leaving 319 normals for 320 vertices.
    std::string fewer_normals = arrow_obj.substr(0, arrow_obj.rfind("vn ")) +
                                arrow_obj.substr(arrow_obj.find('\n', arrow_obj.rfind("vn ")) + 1);
    // Every line of this one parses, but a single vertex cannot cover the 40 * 8 ring positions.
    std::string short_tube = "v 0 0 0\nvn 1 0 0\nf 1//1 1//1 1//1 1//1\n";
    struct Case {
        std::string counts, obj;
        std::vector<std::string> words;
        std::string message;
    } cases[] = {
        {counts_file(t, 2), arrow_obj, {"arrow"}, "only works for proper knots (one string)"},
        {counts_file(t), obj_file(t, true, 0.998), {"tube"}, "non-unit length (0.998000) normal found (vn "},
        {"1 2 3\n", arrow_obj, {"arrow"}, "invalid data in temporary file"},
        {"1 10 8 40\nno colour\n", arrow_obj, {"arrow"}, "invalid colour data in temporary file"},
        {counts_file(t), "v 1 2\n", {"tube"}, "bad data for vertex"},
        {counts_file(t), "vn 1 0\n", {"tube"}, "bad data for normal"},
        {counts_file(t), "f 1 2 3 4\n", {"tube"}, "bad data for vertex"},
        {counts_file(t), arrow_obj + "f 1//1 2//2 999//999 4//4\n", {"arrow"},
         "face of a vertex that is not in the file"},
        {counts_file(t), fewer_normals, {"arrow"}, "fewer normals than vertices"},
        {counts_file(t), short_tube, {"arrow"}, "fewer vertices than ring positions"},
        {counts_file(t), arrow_obj, {"arrow", "0", "0.1"}, "arrow length under one ring"},
        {counts_file(t), arrow_obj + arrow_obj, {"arrow"}, "too many vertices"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        write_binary_file(base, c.counts);
        write_binary_file(base + ".obj", c.obj);
        ProgramRun r = run(c.words);
        EXPECT_EQ(r.status, 102);
        EXPECT_EQ(r.out.rfind("% Quorvane\n", 0), 0u) << r.out;
        // A search, not an exact match, because some messages go on with the offending line. The
        // absence of "scenery" below shows that no object is loaded after an error.
        EXPECT_NE(r.out.find("echo *** error: " + c.message), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("scenery"), std::string::npos) << r.out;
    }
    // Only the counts file goes; the OBJ file of the last case is still there, so the message is
    // about BASE itself.
    std::remove(base.c_str());
    ProgramRun r = run({"arrow"});
    EXPECT_EQ(r.out, "% Quorvane\necho *** error: can't open temporary file\n");
}

// Pass 0's lines run by the main program, then pass 1 on what it wrote.
TEST_F(ArrowProgram, ThePrograms_objout_normExportMakesBothObjects)
{
    for (const char *mode : {"arrow", "tube"}) {
        SCOPED_TRACE(mode);
        fixture_empty_link();
        fixture_ring(24, 5.0);
        ProgramRun first = run_constructor_program(constructor_path("arrow"), {base, "0", mode}, scratch.path);
        EXPECT_EQ(first.status, 0);
        std::vector<std::string> lines = first.lines();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[1], "% run again");
        // Not captured: the capture's silence would keep `info s > FILE` out
        // of the file.
        for (size_t i = 2; i < lines.size(); ++i) {
            // execute_command_line takes a writable buffer, so each line is copied first. The
            // order matters, since these commands write the files that pass 1 reads.
            std::string line = lines[i];
            execute_command_line(line.data());
        }
        ProgramRun r = run({mode});
        EXPECT_EQ(r.status, 0) << r.out << read_whole_file(base);
        // No adjustment means the export holds exactly the number of vertices that the counts file
        // leads the program to expect.
        EXPECT_EQ(r.out.find("adjusting"), std::string::npos) << r.out;
        std::vector<std::string> e = eobj();
        ASSERT_GT(e.size(), 2u);
        EXPECT_EQ(e[0], std::string("# scenery ") + (mode[0] == 't' ? "A" : "C"));
    }
}

}  // namespace
