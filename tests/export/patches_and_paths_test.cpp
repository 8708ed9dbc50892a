// The grid, patch, path, face-model and JVX exports against the counts and
// geometry their formats promise.
#include "export/export_fixture.h"

#include <regex>

namespace {

class PatchExports : public ExportTest {};

// Counts matches that don't overlap, by walking a regex iterator to its end. The pattern is a
// regular expression, so a literal parenthesis needs a backslash, and a leading line break ties a
// match to the start of a line.
int count_matches(const std::string &text, const std::string &pattern)
{
    std::regex r(pattern);
    return (int)std::distance(std::sregex_iterator(text.begin(), text.end(), r), std::sregex_iterator());
}

// With position 0, rfind can match at the very start and nowhere else, so this is a starts-with
// test whose bool adds 1 or 0. The space in a prefix such as "v " matters: without it the "vn "
// lines would be counted too.
int count_prefix(const std::vector<std::string> &lines, const std::string &prefix)
{
    int n = 0;
    for (const std::string &l : lines)
        n += l.rfind(prefix, 0) == 0;
    return n;
}

// Ten beads with 3 rings each give 30 rings of 12 points, hence 12 CVs in U and 30 in V. Both
// directions are closed and the file holds three more in each: 12 + 3 = 15 rows of 30 + 3 = 33. A
// knot list is two longer again, 17 and 35.
TEST_F(PatchExports, SdlPatchOfTheKnotsGrid)
{
    fixture_empty_link();
    fixture_ring(10, 3.0);
    sv::nsegments = 12;
    sv::ncurve = 3;
    std::string out = run_command("sdl k.sdl");
    EXPECT_NE(out.find("Number of CVs in U is 12, in V is 30.\n"), std::string::npos);
    // The extension is added to the name as typed, even when the name already ends in it, so the
    // refused `two' further down would have been `two.sdl'.
    EXPECT_NE(out.find("Data written to file `k.sdl.sdl'.\n"), std::string::npos);
    std::string text = read_file("k.sdl.sdl");
    EXPECT_EQ(count_matches(text, R"(\n          \(cv)"), 15);
    EXPECT_EQ(count_matches(text, R"(cv\(\()"), 15 * 33);
    std::smatch m;
    // The match keeps iterators into the text, so `text` must stay alive and unchanged while `m`
    // is read. The ASSERT stops the test before an unmatched group is counted.
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(uknots = \(([^)]*)\))")));
    EXPECT_EQ(count_matches(m[1].str(), R"(\d+\.0)"), 17);
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(vknots = \(([^)]*)\))")));
    EXPECT_EQ(count_matches(m[1].str(), R"(\d+\.0)"), 35);
    EXPECT_NE(text.find("uclosed = TRUE, vclosed = TRUE"), std::string::npos);

    // Two components: refused (not as an error), no file.
    fixture_ring(5, 1.0, {9, 0, 0});
    out = run_command("sdl two");
    EXPECT_EQ(out, " *** This commands only works for one component knots.\n");
    EXPECT_FALSE(file_exists("two.sdl"));
}

// The grid comes from the test instead of a drawn knot: 5 points in U, 4 in V. Nothing is repeated
// in U, so there are 5 rows and 5 + 2 = 7 knots; the tripled 2.0 and 4.0 pin the surface to its
// end points.
TEST_F(PatchExports, ExternalGridsAreOpenInU)
{
    FILE *f = fopen("grid.sdl", "w");
    Vector *points = nullptr;
    ASSERT_EQ(nurbs_alloc_cv_grid(5, 4, &points, f), 1);
    // The U place runs fastest: point 7 is (2, 1, 0).
    for (int i = 0; i < 20; ++i)
        points[i] = {(double)(i % 5), (double)(i / 5), 0};
    sdl_write_patch_header("G", "S");
    sdl_write_patch_cvs("G");
    // Closing flushes the stream; reading the file earlier could miss the end of the text.
    fclose(f);
    std::string text = read_file("grid.sdl");
    EXPECT_NE(text.find("uknots = ( 2.0, 2.0, 2.0, 3.0, 4.0, 4.0, 4.0 ),"), std::string::npos) << text;
    EXPECT_EQ(text.find("uclosed"), std::string::npos);
    EXPECT_EQ(count_matches(text, R"(\n          \(cv)"), 5);
    // The buffer's pointer is expected to be null once the vertices are written, so `points` must
    // not be used after sdl_write_patch_cvs.
    EXPECT_EQ(control_vertex_buffer.points, nullptr);
}

// A closed tube has one patch for each grid point, 12 x 30 = 360, numbered from 0, so the last one
// is knot359.
TEST_F(PatchExports, PovRayPatchesCoverTheGrid)
{
    fixture_empty_link();
    fixture_ring(10, 3.0);
    sv::nsegments = 12;
    sv::ncurve = 3;
    run_command("povray closed");
    std::string text = read_file("closed.pov");
    EXPECT_EQ(count_matches(text, "#declare knot\\d+ = bicubic_patch"), 360);
    EXPECT_NE(text.find("#declare knot359 = "), std::string::npos);
    EXPECT_EQ(count_matches(text, "\n#declare QV_transform"), 1);
    // rfind looks for a start at or before character 200, find for one just after a line break.
    // Equal results put the declaration near the top of the file. If it is missing, npos and npos
    // + 1 differ and the check fails.
    EXPECT_EQ(text.rfind("#declare QV_transform", 200), text.find("\n#declare QV_transform") + 1);

    fixture_empty_link();
    fixture_open_chain(10, 1.0);
    run_command("povray open");
    text = read_file("open.pov");
    // The open tube gives 22 patches along its length for each of the 12 segments, 264 in all.
    // Number 21 occurs and 22 does not, so the numbers are not unique to a patch as they are in
    // the closed export.
    EXPECT_EQ(count_matches(text, "#declare knot\\d+ = bicubic_patch"), 12 * 22);
    EXPECT_NE(text.find("#declare knot21 = "), std::string::npos);
    EXPECT_EQ(text.find("#declare knot22 = "), std::string::npos);

    // With four numbers after the name the command reports them as sizes and skips and writes no
    // file, neither under the given name nor under the default one.
    EXPECT_EQ(run_command("povray skip 2 2 1 1"), "Bezier patch hsize = 2, vsize = 2, hskip = 1, vskip = 1.\n");
    EXPECT_FALSE(file_exists("skip.pov"));
    EXPECT_FALSE(file_exists("knot.pov"));
}

// Fills the grid by drawing in NURBS mode, then builds Bezier cells from it with the plane option
// off and on. The order matters: choose the drawing function, allocate the buffer, then draw into
// it.
TEST_F(PatchExports, FlatHandlesLieInTheTangentPlanes)
{
    fixture_empty_link();
    fixture_torus(2, 3, 30);
    sv::nsegments = 8;
    sv::ncurve = 2;
    set_drawing_function("NURBS");
    {
        OutputCapture quiet;
        nurbs_alloc_cvs();
    }
    draw_knot();
    ControlVertexBuffer &cv = control_vertex_buffer;
    // The loops below read up to index u * v - 1, so a grid that is not full has to stop the test
    // here.
    ASSERT_EQ(cv.write_index, cv.u * cv.v);
    for (int flat : {0, 1}) {
        sv::bezplane = flat;
        double largest = 0;
        for (int a = 0; a < cv.u; ++a)
            for (int r = 0; r < cv.v; r += 7) {
                Vector P[16];
                bezier_cell_points(a, r, P);
                // Position a of ring r sits at r * u + a in both the points and the normals, so
                // the two arrays can share one index.
                const Vector &n = cv.normals[r * cv.u + a];
                // P[0] is a corner of the 4 x 4 cell, and P[1] and P[4] are its neighbours in the
                // two directions. The step to either has a zero dot product with the normal when
                // the handle lies in the tangent plane.
                for (int h : {1, 4}) {
                    Vector d;
                    sub_vector(&d, &P[h], &P[0]);
                    largest = std::max(largest, std::fabs(dot_vector(&d, &n)));
                }
                // Corners are the grid's points.
                EXPECT_EQ(near_distance(P[0], cv.points[r * cv.u + a]), 0);
            }
        // With the option off at least one handle must leave its plane by more than 1e-3. That
        // shows the tight bound for the other case is due to the option and not to the shape.
        if (flat)
            EXPECT_LT(largest, 1e-9);
        else
            EXPECT_GT(largest, 1e-3);
    }
    // The option and the buffer are global, so both are put back; cleared pointers keep later code
    // from using or freeing the arrays again.
    sv::bezplane = 0;
    free(cv.points);
    free(cv.normals);
    cv.points = cv.normals = nullptr;
}

// Twenty beads with 3 rings each make 60 rings, and a plain kpath writes a point of each. With
// `ncur` the step is the 3 rings of a bead, which leaves 60 / 3 = 20 lines.
TEST_F(PatchExports, PathsTakeOnePointOfTheChosenRings)
{
    fixture_empty_link();
    fixture_ring(20, 4.0);
    sv::nsegments = 12;
    sv::ncurve = 3;
    run_command("kpath every");
    std::vector<std::string> every = file_lines("every");
    EXPECT_EQ(every.size(), 60u);
    std::string out = run_command("kpath p 5 ncur");
    EXPECT_NE(out.find("Starting at vertex 5.\n"), std::string::npos);
    std::vector<std::string> beads = file_lines("p");
    EXPECT_EQ(beads.size(), 20u);
    // A step of 0 would never leave the first ring, so it is refused before a file is made. The
    // same name is used again below for a run that succeeds.
    out = run_command("pdxf curve 3 0");
    EXPECT_NE(out.find("Skip value must be positive."), std::string::npos);
    EXPECT_FALSE(file_exists("curve.dxf"));
    // With the twist fixed, position 0 on the last ring lies next to
    // position 0 on the first: the path closes up.
    Vector first, last;
    sscanf(every.front().c_str(), "%lf %lf %lf", &first.x, &first.y, &first.z);
    sscanf(every.back().c_str(), "%lf %lf %lf", &last.x, &last.y, &last.z);
    // Neighbouring rings lie about 2 pi x 4 / 60 = 0.42 apart along the centre line. The factor
    // 1.5 allows 0.63, because the point sits on the tube's surface and not on that line.
    EXPECT_LT(near_distance(first, last), 2 * M_PI * 4.0 / 60 * 1.5);
    run_command("pdxf curve");
    std::string dxf = read_file("curve.dxf");
    EXPECT_EQ(count_matches(dxf, "VERTEX\n  8\n0\n 10\n"), 60);
    std::string end = "SEQEND\n  8\n0\n  0\nENDSEC\n  0\nEOF\n";
    EXPECT_EQ(dxf.substr(dxf.size() - end.size()), end);
}

TEST_F(PatchExports, FaceModelsAndBeadAndStickFiles)
{
    fixture_empty_link();
    fixture_ring(10, 3.0);
    sv::nsegments = 12;
    sv::ncurve = 3;
    run_command("psdl");
    std::string defs = read_file("knotD.sdl");
    EXPECT_EQ(count_matches(defs, "face KnotFace\\d+ \\("), 360);
    EXPECT_NE(defs.find("face KnotFace359 ("), std::string::npos);
    EXPECT_EQ(count_matches(defs, "cv\\(\\("), 5 * 360);
    std::vector<std::string> model = file_lines("knotM.sdl");
    // One instance line per face, in the order of the face numbers; the ASSERT guards the read of
    // model[359].
    ASSERT_EQ(model.size(), 360u);
    EXPECT_EQ(model[359], "   instance KnotFace359();");

    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {2, 0, 0}, {0, 0, 3}}, true);
    fixture_open_chain(3, 1.0, {5, 5, 5});
    run_command("bssdl tri");
    // Beads are counted over both components, 3 + 3. Sticks follow the edges: the closed triangle
    // has 3, the open chain of three beads has 2.
    EXPECT_EQ(count_matches(read_file("tri-b.sdl"), "inst QVbead"), 6);
    // An edge pointing straight down has no sideways part, so its turn about z is 0 and its turn
    // about y is the full 180 degrees.
    std::string sticks = read_file("tri-s.sdl");
    EXPECT_EQ(count_matches(sticks, "inst QVstick"), 3 + 2);
    // The edge from (2, 0, 0) to (0, 0, 3) and the vertical one back down.
    EXPECT_NE(sticks.find("   rot (zaxis, 0.000000);\n   rot (yaxis, 180.000000);\n"), std::string::npos) << sticks;
}

TEST_F(PatchExports, VertexListsSampleTheQuads)
{
    fixture_empty_link();
    fixture_ring(10, 3.0);
    sv::nsegments = 12;
    sv::ncurve = 3;
    std::string out = run_command("vertex p 0.25");
    int written = (int)file_lines("p.vert").size();
    // The 0.25 acts as a chance for each vertex and not as an exact share. About 90 of 360 are
    // expected with a standard deviation near 8, so the limits 50 and 130 are almost five
    // deviations away.
    EXPECT_GT(written, 50);
    EXPECT_LT(written, 130);
    char expected[80];
    // The expected line is built from the number of lines really written; 90 of them would read as
    // 25.00%.
    snprintf(expected, sizeof expected, "%d of 360 vertices output (%.2f%%).\n", written, 100.0 * written / 360);
    EXPECT_NE(out.find(expected), std::string::npos) << out;
    out = run_command("vertex z 0");
    EXPECT_EQ(read_file("z.vert"), "");
    EXPECT_NE(out.find("0 of 360 vertices output (0.00%).\n"), std::string::npos);
    run_command("vertex all");
    EXPECT_EQ(file_lines("all.vert").size(), 360u);
}

TEST_F(PatchExports, JvxGeometriesOfTubesCylindersAndBeads)
{
    fixture_empty_link();
    fixture_ring(10, 3.0);
    fixture_ring(10, 3.0, {9, 0, 0});
    sv::nsegments = 12;
    sv::ncurve = 3;
    // Rows 0 and 1 of the table belong to the two rings in the order they were added, so the
    // colours are set after both exist.
    component_table[0].red = 1;
    component_table[0].green = component_table[0].blue = 0;
    component_table[1].red = component_table[1].green = component_table[1].blue = 0.2;
    sv::scmode = 1;
    sv::ccmode = 1;
    run_command("jvxout tubes");
    std::string text = read_file("tubes.jvx");
    EXPECT_EQ(count_matches(text, "<geometry name=\"Component #\\d\">"), 2);
    EXPECT_EQ(count_matches(text, "<points num=\"361\">"), 2);
    EXPECT_EQ(count_matches(text, "<faces num=\"360\">"), 2);
    EXPECT_EQ(count_matches(text, "\n<f>"), 720);
    // Edge colours: black for the red tube, 204 grey for the dark grey one.
    EXPECT_NE(text.find("<thickness>1.0</thickness>\n          <color type=\"rgb\">0 0 0</color>"), std::string::npos);
    EXPECT_NE(text.find("<thickness>1.0</thickness>\n          <color type=\"rgb\">204 204 204</color>"),
              std::string::npos);

    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {2, 0, 0}, {1, 1.5, 0}}, true);
    // The JVX export follows the current drawing mode, which now yields a geometry per edge
    // instead of one per component.
    knot_drawing_mode = DRAW_CYLINDERS;
    run_command("jvxout cyl");
    text = read_file("cyl.jvx");
    EXPECT_EQ(count_matches(text, "<geometry name=\"Cylinder #\\d\">"), 3);
    // The first edge, of length 2.0: two sections.
    EXPECT_NE(text.find("<geometry name=\"Cylinder #0\">\n      <pointSet point=\"hide\" dim=\"3\">\n        <points num=\"36\">"),
              std::string::npos);
    // Two sections need three rings, so there are 3 x 12 = 36 points and 2 x 12 = 24 faces.
    EXPECT_NE(text.find("<faces num=\"24\">"), std::string::npos);

    knot_drawing_mode = DRAW_BEADS;
    run_command("jvxout beads");
    text = read_file("beads.jvx");
    EXPECT_EQ(count_matches(text, "<geometry name=\"Bead #\\d\">"), 3);
    // These are the counts of an icosahedron: 12 corners and 20 faces.
    EXPECT_EQ(count_matches(text, "<points num=\"12\">"), 3);
    EXPECT_EQ(count_matches(text, "<faces num=\"20\">"), 3);
    EXPECT_EQ(count_matches(text, "<color type=\"rgb\">255 255 0</color>"), 3);
    knot_drawing_mode = DRAW_SMOOTH;
}

// OBJ indices start at 1 and the vertices go ring by ring, so position j of ring r is vertex 12r +
// j + 1. Face 12r + j joins it to the next position and the next ring, and both steps wrap round.
TEST_F(PatchExports, ObjFacesCloseTheRingAndCountTheGroup)
{
    fixture_empty_link();
    fixture_ring(10, 3.0);
    sv::nsegments = 12;
    sv::ncurve = 3;
    run_command("objout k");
    std::vector<std::string> l = file_lines("k.obj");
    EXPECT_EQ(count_prefix(l, "v "), 360);
    EXPECT_EQ(count_prefix(l, "f "), 360);
    EXPECT_EQ(count_prefix(l, "g knot"), 1);
    // The last ring's faces join vertices 349 + j .. of the last ring to
    // the first ring.
    std::vector<std::string> faces;
    for (const std::string &s : l)
        if (s.rfind("f ", 0) == 0)
            faces.push_back(s);
    // Face 347 is position 11 of ring 28: 348 wraps to 337 in its own ring, and 349 and 360 are
    // the same two places one ring on.
    EXPECT_EQ(faces[347], "f 348 337 349 360");
    EXPECT_EQ(faces[348], "f 349 350 2 1");
    EXPECT_EQ(faces[349], "f 350 351 3 2");
    EXPECT_EQ(faces[359], "f 360 349 1 12");
    // An open tube's last ring has no quads of its own to give vertices:
    // its faces are left out, and every index names a written vertex.
    fixture_empty_link();
    fixture_open_chain(8, 1.0);
    run_command("objout open");
    l = file_lines("open.obj");
    int vertices = count_prefix(l, "v ");
    EXPECT_GT(vertices, 0);
    int faces_written = 0;
    for (const std::string &s : l)
        if (s.rfind("f ", 0) == 0) {
            ++faces_written;
            int a, b, c, d;
            // The four numbers are unset when the line doesn't parse, so the test must stop before
            // they are compared.
            ASSERT_EQ(sscanf(s.c_str(), "f %d %d %d %d", &a, &b, &c, &d), 4);
            for (int i : {a, b, c, d})
                ASSERT_TRUE(i >= 1 && i <= vertices) << s;
        }
    // Each ring but the last has 12 faces, one for each of its vertices.
    EXPECT_EQ(faces_written, vertices - 12);
    fixture_empty_link();
    fixture_ring(10, 3.0);
    run_command("objout normals kn");
    l = file_lines("kn.obj");
    EXPECT_EQ(count_prefix(l, "vn "), 360);
    EXPECT_EQ(count_matches(read_file("kn.obj"), "f \\d+//\\d+ \\d+//\\d+ \\d+//\\d+ \\d+//\\d+\n"), 360);
}

} // namespace

#include <sys/stat.h>

namespace {

class HeaderCopies : public ExportTest {};

// The DXF exports that start from a header of the resource folder make
// the file readable by all (0644, whatever the umask); without the header
// they complain and make no file.
TEST_F(HeaderCopies, HeaderFilesAreCopiedOrTheExportStops)
{
    fixture_empty_link();
    fixture_ring(8, 3.0);
    // Under this mask a file created in the ordinary way gets 0600, so 0644 has to come from a
    // mode set explicitly. The mask belongs to the whole process and is put back before the checks
    // that can leave the test early.
    mode_t saved = umask(077);
    run_command("dxf mesh");
    run_command("pdxf path");
    umask(saved);
    for (const char *f : {"mesh.dxf", "path.dxf"}) {
        struct stat st;
        ASSERT_EQ(stat(f, &st), 0) << f;
        EXPECT_EQ(st.st_mode & 0777, 0644u) << f;
    }
    EXPECT_EQ(read_file("mesh.dxf").substr(0, read_file(QV_FUZZ_HOME "/resource/Header.dxf").size()),
              read_file(QV_FUZZ_HOME "/resource/Header.dxf"));

    // The scratch folder holds no header files, so pointing the resource folder at it makes the
    // copy fail.
    replace_string(&resource_subdir, folder.path.c_str());
    std::string out = run_command("dxf nohead");
    EXPECT_NE(out.find("Can't copy the header file `Header.dxf'."), std::string::npos) << out;
    EXPECT_FALSE(file_exists("nohead.dxf"));
    out = run_command("pdxf nohead");
    EXPECT_NE(out.find("Can't copy the header file `Bspline-curve-header.dxf'."), std::string::npos) << out;
    EXPECT_FALSE(file_exists("nohead.dxf"));
    // A refused export must still leave the drawing mode as it was.
    EXPECT_STREQ(drawing_mode_name, "normal");
}

// `sdxf` is the same export as `dxf` (its numbers change nothing).
TEST_F(ExportTest, SdxfWritesWhatDxfWrites)
{
    fixture_empty_link();
    fixture_ring(8, 3.0);
    run_command("dxf plain");
    std::string out = run_command("sdxf same 3 4");
    EXPECT_NE(out.find("Data written to file `same.dxf'."), std::string::npos) << out;
    EXPECT_EQ(read_file("same.dxf"), read_file("plain.dxf"));
    // Equal files alone would prove little if both held just the header, so the copy must also be
    // longer than that.
    EXPECT_GT(read_file("same.dxf").size(), read_file(QV_FUZZ_HOME "/resource/Header.dxf").size());
}

} // namespace
