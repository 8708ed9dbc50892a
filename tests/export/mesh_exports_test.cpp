// The mesh exports read back: StL and OBJ meshes of closed tubes are
// closed, consistently oriented 2-manifolds with the orientation StL's
// ordering asks for; StL, OBJ, 3DFACE and JVX carry the same vertices;
// broken modes write the screen's gaps; every export leaves the drawing
// mode as it found it; and the binary StL bytes field by field.
#include "export/export_fixture.h"

#include <algorithm>
#include <cstdint>

namespace {

// Faces index into vertices, and face order is file order. Whether equal points share an index
// depends on the reader: the StL reader merges them by their text, the OBJ reader keeps the file's
// own numbering.
struct Mesh {
    std::vector<Vector> vertices;
    std::vector<std::vector<int>> faces;  // 0-based
};

// Vertices identified by their text as written (every format prints "%f").
struct VertexTable {
    // Points into a Mesh owned by the caller, which must outlive every call to id().
    std::map<std::string, int> ids;
    Mesh *mesh;
    int id(const std::string &x, const std::string &y, const std::string &z)
    {
        // The spaces keep the three numbers apart, so 1 23 4 and 12 3 4 give different keys.
        // Matching is on text with no tolerance, so two facets share a vertex just when the writer
        // printed it identically.
        std::string key = x + " " + y + " " + z;
        auto it = ids.find(key);
        if (it != ids.end())
            return it->second;
        int n = (int)mesh->vertices.size();
        mesh->vertices.push_back({std::stod(x), std::stod(y), std::stod(z)});
        ids[key] = n;
        return n;
    }
};

// Scans word by word and ignores everything but the normal and vertex keywords. Each third vertex
// closes a face, so normals[f] belongs to faces[f] as long as the file gives one normal per facet.
Mesh read_ascii_stl(const std::string &path, std::vector<Vector> *normals = nullptr)
{
    Mesh m;
    VertexTable t{{}, &m};
    std::ifstream in(path);
    std::string word;
    std::vector<int> face;
    while (in >> word) {
        if (word == "normal" && normals) {
            Vector n;
            in >> n.x >> n.y >> n.z;
            normals->push_back(n);
        } else if (word == "vertex") {
            std::string x, y, z;
            in >> x >> y >> z;
            face.push_back(t.id(x, y, z));
            if (face.size() == 3) {
                m.faces.push_back(face);
                face.clear();
            }
        }
    }
    return m;
}

// Keeps the vertices in file order without merging equal points, so a test can see how the writer
// itself shares them.
Mesh read_obj(const std::string &path)
{
    Mesh m;
    for (const std::string &line : file_lines(path)) {
        std::istringstream s(line);
        std::string kind;
        s >> kind;
        if (kind == "v") {
            Vector p;
            s >> p.x >> p.y >> p.z;
            m.vertices.push_back(p);
        } else if (kind == "f") {
            std::vector<int> f;
            // The part before the first slash is the vertex index, counted from 1 in the file:
            // 7/7/7 becomes 6. A word without a slash is taken whole.
            for (std::string w; s >> w;)
                f.push_back(std::stoi(w.substr(0, w.find('/'))) - 1);
            m.faces.push_back(f);
        }
    }
    return m;
}

// Every undirected edge in exactly two faces and every directed edge in one.
std::string manifold_faults(const Mesh &m)
{
    // An empty result means no fault. A mesh without faces also gives an empty result, so callers
    // check counts or volume as well.
    std::map<std::pair<int, int>, int> directed, undirected;
    for (const auto &f : m.faces)
        for (size_t i = 0; i < f.size(); ++i) {
            // The modulo closes the polygon: face 0 1 2 gives the edges 0-1, 1-2 and 2-0. Where
            // two faces are oriented alike, they run along their shared edge in opposite
            // directions, which the directed count tests.
            int a = f[i], b = f[(i + 1) % f.size()];
            if (a < 0 || b < 0 || a >= (int)m.vertices.size() || b >= (int)m.vertices.size())
                return "index out of range";
            ++directed[{a, b}];
            ++undirected[{std::min(a, b), std::max(a, b)}];
        }
    for (const auto &[e, n] : undirected)
        if (n != 2)
            return "edge " + std::to_string(e.first) + "-" + std::to_string(e.second) + " in " + std::to_string(n) +
                   " faces";
    for (const auto &[e, n] : directed)
        if (n != 1)
            return "directed edge used " + std::to_string(n) + " times";
    return "";
}

// Sums the signed tetrahedra a . (b x c) / 6 between the origin and each triangle, cutting larger
// faces into a fan from their first vertex. For a closed mesh the sum does not depend on where the
// origin lies; it is positive when faces run counter-clockwise seen from outside.
double signed_volume(const Mesh &m)
{
    double v = 0;
    for (const auto &f : m.faces)
        for (size_t i = 1; i + 1 < f.size(); ++i) {
            const Vector &a = m.vertices[f[0]], &b = m.vertices[f[i]], &c = m.vertices[f[i + 1]];
            Vector bc;
            cross_vector(&bc, &b, &c);
            v += dot_vector(&a, &bc) / 6;
        }
    return v;
}

// Returns every corner of every face unmerged, in file order, so four consecutive points make one
// face.
std::vector<Vector> dxf_3dface_corners(const std::string &path)
{
    std::vector<Vector> points;
    std::vector<std::string> l = file_lines(path);
    for (size_t i = 0; i + 1 < l.size(); ++i) {
        // Group codes may be padded with spaces, so they are stripped before the comparison. Codes
        // 10 to 13 carry the x of corners one to four.
        std::string code = l[i];
        code.erase(0, code.find_first_not_of(' '));
        // Codes and values alternate by line: with the x code at i, x is at i + 1, the y code at i
        // + 2, y at i + 3, the z code at i + 4 and z at i + 5.
        if (code == "10" || code == "11" || code == "12" || code == "13")
            points.push_back({std::stod(l[i + 1]), std::stod(l[i + 3]), std::stod(l[i + 5])});
    }
    return points;
}

std::vector<Vector> jvx_points(const std::string &path)
{
    std::vector<Vector> points;
    // The rfind from position 0 is a prefix test, so a point counts only when its tag starts the
    // line.
    for (const std::string &line : file_lines(path))
        if (line.rfind("<p>", 0) == 0) {
            Vector p;
            sscanf(line.c_str(), "<p>%lf %lf %lf", &p.x, &p.y, &p.z);
            points.push_back(p);
        }
    return points;
}

// Each point of a near some point of b.
bool covered(const std::vector<Vector> &a, const std::vector<Vector> &b, double tolerance)
{
    // The test runs one way: an empty a is covered by anything. Callers that want equal sets ask
    // in both directions, and compare sizes to catch repeated points.
    for (const Vector &p : a) {
        bool found = false;
        for (const Vector &q : b)
            if (near_distance(p, q) < tolerance) {
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    return true;
}

// StL vertices back in link coordinates.
std::vector<Vector> unshifted(const Mesh &m)
{
    // Inverts the writer's shift and scale using the current bounding box, tube radius, margin and
    // scale. The link and these settings must therefore be the same as when the file was written.
    Vector box_max, box_min;
    get_bounding_box(&box_max, &box_min);
    double d = sv::cyl_rad + stl_margin;
    std::vector<Vector> out;
    for (const Vector &p : m.vertices)
        out.push_back({p.x / stl_scale + box_min.x - d, p.y / stl_scale + box_min.y - d, p.z / stl_scale + box_min.z - d});
    return out;
}

class MeshExports : public ExportTest {};

// build adds its beads to a link the test has just emptied; components is the count expected
// afterwards, and also decides which OBJ file names the test looks for.
struct LinkCase {
    const char *name;
    void (*build)();
    int components;
};

// The rings of one case differ in bead count, so vertices or faces credited to the wrong component
// would upset the counts or the closed surface.
const LinkCase link_cases[] = {
    {"trefoil", [] { fixture_torus(2, 3, 48); }, 1},
    {"two rings", [] {
         fixture_ring(16, 3.0);
         fixture_ring(12, 2.0, {8, 0, 1});
     }, 2},
    {"three rings", [] {
         fixture_ring(9, 2.5, {0, 0, 0});
         fixture_ring(11, 2.5, {0, 7, 2});
         fixture_ring(13, 3.5, {8, 0, -1});
     }, 3},
};

// Uses the counter-clockwise StL file as the reference, then compares the clockwise file, the OBJ
// files, the 3DFACE file and the JVX file with it, for each link in turn.
TEST_F(MeshExports, ClosedTubesGiveClosedOrientedMeshesWithOneVertexSet)
{
    for (const LinkCase &lc : link_cases) {
        SCOPED_TRACE(lc.name);
        fixture_empty_link();
        lc.build();
        sv::nsegments = 8;
        sv::ncurve = 3;
        // With the word ordering the command changes a setting that lasts across later commands;
        // without it, as in the next command, ccw is simply the file name and gives ccw.stl.
        run_command("stlout ordering ccw");
        // The twist is fixed once; every export then draws the same tube.
        std::string out = run_command("stlout ccw");
        EXPECT_NE(out.find("Fixing the twist"), std::string::npos);
        // Smart stays on for the first export, whose output must report the twist being fixed, and
        // is then off for the rest of this link.
        sv::smart = 0;
        // Each bead contributes nsegments * ncurve quads, and each quad two StL facets. Two rings
        // of 16 and 12 beads give 8 * 3 * 28 = 672 quads and 1344 facets.
        int quads = sv::nsegments * sv::ncurve * bead_count;
        EXPECT_NE(out.find("CCW as seen from outside. ASCII StL data (" + std::to_string(2 * quads) + " facets)"),
                  std::string::npos)
            << out;
        std::vector<Vector> normals;
        Mesh ccw = read_ascii_stl("ccw.stl", &normals);
        ASSERT_EQ((int)ccw.faces.size(), 2 * quads);
        EXPECT_EQ(manifold_faults(ccw), "");
        EXPECT_GT(signed_volume(ccw), 0);
        // The normal line agrees with the counter-clockwise vertex order.
        int agreeing = 0;
        for (size_t f = 0; f < ccw.faces.size(); ++f) {
            const Vector &a = ccw.vertices[ccw.faces[f][0]], &b = ccw.vertices[ccw.faces[f][1]],
                         &c = ccw.vertices[ccw.faces[f][2]];
            // The normal is recomputed as (b - a) x (c - a). Only the sign of its product with the
            // written normal matters, so neither vector needs unit length.
            Vector u, v, n;
            sub_vector(&u, &b, &a);
            sub_vector(&v, &c, &a);
            cross_vector(&n, &u, &v);
            if (dot_vector(&n, &normals[f]) > 0)
                ++agreeing;
        }
        EXPECT_EQ(agreeing, (int)ccw.faces.size());

        run_command("stlout ordering cw");
        run_command("stlout cw");
        std::vector<Vector> cw_normals;
        Mesh cw = read_ascii_stl("cw.stl", &cw_normals);
        EXPECT_EQ(manifold_faults(cw), "");
        EXPECT_LT(signed_volume(cw), 0);
        // Reversing the vertex order flips the sign of the volume and keeps its size. The
        // tolerance is relative because the links differ in size.
        EXPECT_NEAR(signed_volume(cw), -signed_volume(ccw), 1e-6 * std::fabs(signed_volume(ccw)));
        ASSERT_EQ(cw_normals.size(), normals.size());
        // The written normals must not follow the ordering: facet f keeps the same normal in both
        // files, and just its vertices turn round.
        for (size_t f = 0; f < normals.size(); ++f)
            ASSERT_LT(near_distance(cw_normals[f], normals[f]), 1e-6);
        run_command("stlout ordering ccw");

        run_command("objout o");
        std::vector<Vector> obj_vertices;
        for (int c = 0; c < lc.components; ++c) {
            // A single component goes to o.obj; several go to o0.obj, o1.obj and so on.
            std::string name = lc.components == 1 ? "o.obj" : "o" + std::to_string(c) + ".obj";
            Mesh m = read_obj(name);
            EXPECT_EQ(manifold_faults(m), "") << name;
            for (const auto &f : m.faces)
                EXPECT_EQ(f.size(), 4u);
            obj_vertices.insert(obj_vertices.end(), m.vertices.begin(), m.vertices.end());
        }
        // A closed tube is a grid that wraps both ways, so it has as many vertices as quads. For
        // 672 quads that is 672 vertices, which the OBJ files reach only if neighbouring faces
        // share them.
        EXPECT_EQ((int)obj_vertices.size(), quads);
        EXPECT_EQ(component_count, lc.components);

        run_command("pfdxf f");
        run_command("jvxout j");
        std::vector<Vector> faces = dxf_3dface_corners("f.dxf");
        // 3DFACE has no shared vertices: each quad writes its own four corners, so the count is
        // four times that of the merged formats.
        EXPECT_EQ((int)faces.size(), 4 * quads);
        std::vector<Vector> jvx = jvx_points("j.jvx");
        std::vector<Vector> stl = unshifted(ccw);
        EXPECT_EQ((int)stl.size(), quads);
        const double tolerance = 1e-5;
        EXPECT_TRUE(covered(stl, obj_vertices, tolerance) && covered(obj_vertices, stl, tolerance));
        EXPECT_TRUE(covered(faces, obj_vertices, tolerance) && covered(obj_vertices, faces, tolerance));
        // JVX: the tubes' points (the bounding box and centre points aside).
        std::vector<Vector> jvx_tube;
        for (const Vector &p : jvx)
            if (covered({p}, obj_vertices, tolerance))
                jvx_tube.push_back(p);
        EXPECT_EQ((int)jvx_tube.size(), quads);
        // The next link needs smart on again, since its first export must report fixing the twist.
        sv::smart = 1;
    }
}

TEST_F(MeshExports, ObjOfSeveralComponentsGivesTheLinkBack)
{
    fixture_empty_link();
    fixture_ring(8, 3.0);
    fixture_ring(6, 2.0, {9, 0, 0});
    fixture_ring(5, 1.5, {0, 9, 0});
    // A copy of the positions, because the export works on one component at a time and must put
    // the whole link back.
    std::vector<Vector> before(bead_positions, bead_positions + bead_count);
    run_command("twfix");
    ASSERT_EQ(sv::itw, 1);
    // The twists are compared exactly below, so a value recomputed during the export would show
    // even if it were nearly the same.
    double twists[3] = {component_table[0].twist, component_table[1].twist, component_table[2].twist};
    std::string out = run_command("objout a");
    // Each file fixed its own component's twist; the link keeps its own.
    EXPECT_EQ(sv::itw, 1);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(component_table[c].twist, twists[c]);
    EXPECT_NE(out.find("Each link component's data written to separate files:  `a0.obj' `a1.obj' `a2.obj'.\n"),
              std::string::npos)
        << out;
    for (const char *n : {"a0.obj", "a1.obj", "a2.obj"})
        EXPECT_TRUE(file_exists(n)) << n;
    ASSERT_EQ(component_count, 3);
    ASSERT_EQ(bead_count, 19);
    // A distance of exactly zero at each index requires the same beads in the same order, not
    // merely close ones.
    for (int b = 0; b < bead_count; ++b)
        EXPECT_EQ(near_distance(bead_positions[b], before[b]), 0);
    EXPECT_EQ(fixture_check_invariants(), "");

    // A component file that cannot be made still gives the link back, and
    // the set is reported incomplete, not written.
    out = run_command("objout /nonexistent-folder/b");
    // The first file already fails, so the message names b0 as failed, b1 and b2 as not written,
    // and has no list of completed files.
    EXPECT_EQ(component_count, 3);
    EXPECT_EQ(bead_count, 19);
    EXPECT_EQ(out.find("written to separate files"), std::string::npos) << out;
    EXPECT_NE(out.find("`/nonexistent-folder/b0.obj' failed: the set of 3 component files is incomplete"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Not written either: `/nonexistent-folder/b1.obj' `/nonexistent-folder/b2.obj'.\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("Only these component files are complete"), std::string::npos) << out;
}

// Records the vertices the screen mode emits, then requires the OBJ and 3DFACE files to hold the
// same points in the same order.
TEST_F(MeshExports, BrokenModesWriteTheScreensGaps)
{
    fixture_empty_link();
    fixture_ring(10, 3.0);
    sv::nsegments = 6;
    sv::ncurve = 2;
    sv::smart = 0;
    // What the screen draws in the broken mode: the vertices that reach the
    // GL column.
    static std::vector<Vector> screen;
    screen.clear();
    PointEmitter gl_vertex = default_drawing_functions.emit_vertex;
    // The recorder goes into the default table before the mode is selected. Afterwards the old
    // emitter is put back and the mode selected again, so that later drawing does not go on
    // filling the vector.
    default_drawing_functions.emit_vertex = [](const double *p) { screen.push_back({p[0], p[1], p[2]}); };
    set_drawing_function("broken");
    draw_knot();
    default_drawing_functions.emit_vertex = gl_vertex;
    set_drawing_function("broken");
    // 6 segments * 2 curve steps * 10 beads = 120 quads, so 480 corners are expected.
    int quads = 6 * 2 * 10;
    ASSERT_EQ((int)screen.size(), 4 * quads);

    std::string out = run_command("objout b");
    EXPECT_NE(out.find("Drawing as a broken surface.\n"), std::string::npos);
    Mesh m = read_obj("b.obj");
    ASSERT_EQ((int)m.vertices.size(), 4 * quads);
    ASSERT_EQ((int)m.faces.size(), quads);
    // Here no vertex is shared between faces: quad 1 uses vertices 4, 5, 6 and 7. Merging them
    // would hide the gaps.
    for (int q = 0; q < quads; ++q)
        EXPECT_EQ(m.faces[q], (std::vector<int>{4 * q, 4 * q + 1, 4 * q + 2, 4 * q + 3}));
    for (int i = 0; i < 4 * quads; ++i)
        ASSERT_LT(near_distance(m.vertices[i], screen[i]), 1e-5) << i;
    EXPECT_STREQ(drawing_mode_name, "broken");

    // The 3DFACE and polyline writers take the broken variant by
    // themselves, and write the same corners.
    out = run_command("pfdxf bf");
    EXPECT_NE(out.find("Drawing as a broken surface.\n"), std::string::npos);
    std::vector<Vector> corners = dxf_3dface_corners("bf.dxf");
    ASSERT_EQ(corners.size(), screen.size());
    for (size_t i = 0; i < corners.size(); ++i)
        ASSERT_LT(near_distance(corners[i], screen[i]), 1e-5) << i;
    // The gaps are real: the plain surface's corners differ.
    set_drawing_function("normal");
    run_command("pfdxf plain");
    std::vector<Vector> plain = dxf_3dface_corners("plain.dxf");
    ASSERT_EQ(plain.size(), corners.size());
    EXPECT_GT(near_distance(plain[0], corners[0]), 1e-3);
}

// Starts from a mode other than the normal one, so an export that fell back to a fixed default
// would be noticed. The function table and the range of drawn components are checked as well as
// the name.
TEST_F(MeshExports, EveryExportSelectsTheModeBeforeItAgain)
{
    fixture_empty_link();
    fixture_ring(6, 3.0);
    sv::nsegments = 4;
    sv::ncurve = 2;
    set_drawing_function("cnormal");
    for (const char *line : {"stlout s", "objout o", "jvxout j", "pgdxf p", "pfdxf f", "dxf d", "sdl s", "povray v",
                             "pdxf pd", "kpath kp", "psdl ps", "vertex vx", "twfix", "profile draw 2"}) {
        run_command(line);
        EXPECT_STREQ(drawing_mode_name, "cnormal") << line;
        EXPECT_EQ(drawing_functions.begin_quads, cnormal_begin_quad) << line;
        // The range 0 to 1000000000 takes in every component; an export that narrows it must widen
        // it again.
        EXPECT_EQ(first_drawn_component, 0) << line;
        EXPECT_EQ(last_drawn_component, 1000000000) << line;
    }
}

TEST_F(MeshExports, ProfileTimesTheDisplayRoutine)
{
    fixture_empty_link();
    fixture_ring(6, 3.0);
    std::string out = run_command("profile draw 0");
    // With zero trials the time per trial is reported as 0 instead of being divided by the count.
    EXPECT_EQ(out.substr(out.find(" seconds for")), " seconds for 0 trials: 0 seconds per trial.\n");
    out = run_command("profile draw 3");
    EXPECT_NE(out.find(" seconds for 3 trials: "), std::string::npos) << out;
    // Without arguments the command runs 10 trials.
    out = run_command("profile");
    EXPECT_NE(out.find(" seconds for 10 trials: "), std::string::npos) << out;
}

// The file modes are refused when typed with the draw command, yet set_drawing_function accepts
// the same names from code. A refusal must leave the current mode selected.
TEST_F(MeshExports, DrawRefusesTheFileModesWhichTheExportsSelect)
{
    set_drawing_function("cnormal");
    for (const char *mode : {"polygon-dxf", "StL", "wavefront-1", "3dface-dxf", "NURBS", "alias", "rawpath"}) {
        std::string out = run_command((std::string("draw ") + mode).c_str());
        EXPECT_NE(out.find("Unknown drawing function."), std::string::npos) << mode;
        EXPECT_STREQ(drawing_mode_name, "cnormal") << mode;
    }
    // Cleared first, so the 1 checked below can come only from the selection.
    sv::dirty = 0;
    set_drawing_function("polygon-dxf");
    EXPECT_STREQ(drawing_mode_name, "polygon-dxf");
    EXPECT_EQ(sv::dirty, 1) << "a selection marks the view for redrawing";
    EXPECT_EQ(drawing_functions.end_quads, dxf_write_polyline);
}

TEST_F(MeshExports, WithDrawingOffThePassExportsWriteOnlyHeaderAndFooter)
{
    fixture_empty_link();
    fixture_ring(6, 3.0);
    // The exports still run and create their files, but no face reaches them. That leaves the
    // exact bytes each format writes around its data.
    sv::Drawing = 0;
    sv::smart = 0;
    run_command("pfdxf f");
    EXPECT_EQ(read_file("f.dxf"), "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n\n");
    run_command("pgdxf g");
    // This header is copied from a resource file, so the expected text is read from there and not
    // repeated here.
    EXPECT_EQ(read_file("g.dxf"), read_file(QV_FUZZ_HOME "/resource/PolygonDXF") + "ENDSEC\n  0\nEOF\n");
    run_command("stlout s");
    EXPECT_EQ(read_file("s.stl"), "solid s.stl\nendsolid\n");
    run_command("vertex v");
    // The vertex format has neither header nor footer, so its file is empty.
    EXPECT_EQ(read_file("v.vert"), "");
}

TEST_F(MeshExports, StereoDisplaysWriteEveryFaceOnce)
{
    fixture_empty_link();
    fixture_ring(6, 3.0);
    sv::nsegments = 4;
    sv::ncurve = 2;
    sv::smart = 0;
    int saved = sstereo_on;
    for (int stereo : {0, 1}) {
        sstereo_on = stereo;
        run_command("pfdxf f");
        // 4 corners * 4 segments * 2 curve steps * 6 beads = 192 with stereo off or on; drawing
        // the link twice would give 384.
        EXPECT_EQ((int)dxf_3dface_corners("f.dxf").size(), 4 * 4 * 2 * 6) << stereo;
        sv::Drawing = 0;
        run_command("pfdxf off");
        EXPECT_EQ(dxf_3dface_corners("off.dxf").size(), 0u) << stereo;
        // Turned on again for the second round, which must draw its faces.
        sv::Drawing = 1;
    }
    sstereo_on = saved;
}

TEST_F(MeshExports, BinaryStlFieldByField)
{
    fixture_empty_link();
    fixture_ring(7, 3.0);
    sv::nsegments = 6;
    sv::ncurve = 2;
    // The ASCII file is written first with the same arguments, and serves as the reference for
    // both binary formats.
    run_command("stlout a 2.5 1.0");
    Mesh ascii;
    std::vector<Vector> normals;
    ascii = read_ascii_stl("a.stl", &normals);
    for (int format : {2, 4}) {
        stl_format = format;
        run_command("stlout b 2.5 1.0");
        std::string bytes = read_file("b.stl");
        int facets = 2 * 6 * 2 * 7;
        // 80 header bytes and a 4-byte count make 84; each facet takes twelve 4-byte floats and a
        // 2-byte attribute, 50 in all. With 168 facets the file has 8484 bytes.
        ASSERT_EQ((int)bytes.size(), 84 + 50 * facets);
        std::string text = std::string("Created by Quorvane (quorvane.org) ") + FIXED_DATE + "\n";
        EXPECT_EQ(bytes.substr(0, text.size()), text);
        // Newlines pad the header after the text up to byte 78, and a form feed fills byte 79.
        for (size_t i = text.size(); i < 79; ++i)
            EXPECT_EQ(bytes[i], '\n');
        EXPECT_EQ(bytes[79], '\f');
        // Assembles the little-endian value byte by byte, so the test does not depend on the
        // host's byte order. The cast to uint8_t comes first because a negative char would
        // otherwise spread its sign over the higher bits.
        auto u32 = [&](size_t at) {
            return (uint32_t)(uint8_t)bytes[at] | (uint32_t)(uint8_t)bytes[at + 1] << 8 |
                   (uint32_t)(uint8_t)bytes[at + 2] << 16 | (uint32_t)(uint8_t)bytes[at + 3] << 24;
        };
        auto f32 = [&](size_t at) {
            uint32_t bits = u32(at);
            float v;
            memcpy(&v, &bits, 4);
            return (double)v;
        };
        EXPECT_EQ((int)u32(80), facets);
        for (int f = 0; f < facets; ++f) {
            // Within a record the normal starts at 0, the vertices at 12, 24 and 36, and the
            // attribute at 48. Facet 1 starts at byte 134.
            size_t at = 84 + 50 * (size_t)f;
            Vector n = {f32(at), f32(at + 4), f32(at + 8)};
            ASSERT_LT(near_distance(n, normals[f]), 1e-5);
            for (int k = 0; k < 3; ++k) {
                Vector p = {f32(at + 12 + 12 * k), f32(at + 16 + 12 * k), f32(at + 20 + 12 * k)};
                ASSERT_LT(near_distance(p, ascii.vertices[ascii.faces[f][k]]), 1e-4);
            }
            unsigned attribute = (uint8_t)bytes[at + 48] | (uint8_t)bytes[at + 49] << 8;
            const Component &k = component_table[0];
            // The top bit is set and each channel gets five bits, red highest. Pure red gives
            // 0x8000 | 31 << 10 = 0xFC00. Format 2 leaves the attribute at zero.
            unsigned colour = 0x8000 | round_to_int(31 * k.red) << 10 | round_to_int(31 * k.green) << 5 |
                              round_to_int(31 * k.blue);
            ASSERT_EQ(attribute, format == 4 ? colour : 0u);
        }
    }
}

// The cases run in order on one link, so what prepare changes carries over to the next.
TEST_F(MeshExports, StlRefusalsCreateNoFile)
{
    fixture_empty_link();
    fixture_ring(6, 3.0);
    struct Case {
        const char *line, *complaint;
        void (*prepare)();
    } cases[] = {
        {"stlout k 0", "Scale must be positive.", [] {}},
        {"stlout k -1", "Scale must be positive.", [] {}},
        {"stlout k", "only works for smooth tubes drawing mode", [] { knot_drawing_mode = DRAW_SMOOTH | DRAW_CYLINDERS; }},
        {"stlout k", "open ended components not supported yet", [] {
             // Undoes the mode set by the case before, so that the open chain is the remaining
             // reason to refuse.
             knot_drawing_mode = DRAW_SMOOTH;
             fixture_open_chain(4, 1.0, {0, 8, 0});
         }},
    };
    for (const Case &c : cases) {
        c.prepare();
        std::string out = run_command(c.line);
        EXPECT_NE(out.find(c.complaint), std::string::npos) << c.line << ": " << out;
        EXPECT_FALSE(file_exists("k.stl")) << c.line;
    }
}

} // namespace

namespace {

class LocaleExports : public ExportTest {};

// Under a locale whose decimal mark is a comma the files still carry
// points.  Without such a locale installed, one is compiled into the
// scratch folder when the locale sources are there; else skipped.
TEST_F(LocaleExports, NumbersKeepTheirDecimalPoint)
{
    const char *chosen = nullptr;
    // The first attempt tries the installed locales. If none can be set, one is compiled into the
    // scratch folder and the second attempt tries the names again.
    for (int attempt = 0; attempt < 2 && !chosen; ++attempt) {
        for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"})
            if (setlocale(LC_NUMERIC, name)) {
                chosen = name;
                break;
            }
        if (!chosen && attempt == 0) {
            std::string here = folder.path;
            std::string line = "localedef -i de_DE -f UTF-8 " + here + "/de_DE.UTF-8 >/dev/null 2>&1";
            // LOCPATH makes setlocale search the scratch folder, and is set just when localedef
            // succeeded.
            if (system(line.c_str()) == 0)
                setenv("LOCPATH", here.c_str(), 1);
        }
    }
    if (!chosen)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    // Taken while the chosen locale is active. It must read 0,5 below, or the files would prove
    // nothing about commas.
    char probe[16];
    snprintf(probe, sizeof probe, "%.1f", 0.5);
    fixture_empty_link();
    fixture_ring(6, 3.0);
    run_command("pfdxf f");
    run_command("objout o");
    // Back to the C locale before the checks, so that a failing one does not leave the comma in
    // force for later tests.
    setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    EXPECT_STREQ(probe, "0,5");
    std::string dxf = read_file("f.dxf"), obj = read_file("o.obj");
    EXPECT_EQ(dxf.find(','), std::string::npos);
    EXPECT_EQ(obj.find(','), std::string::npos);
    // Guards against passing on a file with no numbers in it.
    EXPECT_NE(dxf.find('.'), std::string::npos);
}

} // namespace

namespace {

class StlCounts : public ExportTest {
protected:
    // Per-component resolution is a global, so it is switched off here even when the test stops
    // early at an ASSERT.
    void TearDown() override
    {
        per_component_resolution = 0;
        ExportTest::TearDown();
    }
};

// When the pass writes another number of facets than announced (here the
// component's own resolution differs from the settings), the binary
// count field is the number written, so that readers find every facet.
TEST_F(StlCounts, BinaryCountIsTheNumberWritten)
{
    fixture_empty_link();
    fixture_ring(7, 3.0);
    sv::nsegments = 8;
    sv::ncurve = 2;
    // The announced count uses the settings, 2 * 8 * 2 * 7 = 224; the pass draws with the
    // component's own 6 segments and writes 2 * 6 * 2 * 7 = 168.
    component_table[0].nseg = 6;
    component_table[0].ncur = 2;
    per_component_resolution = 1;
    sv::smart = 0;
    stl_format = 2;
    std::string out = run_command("stlout odd");
    EXPECT_NE(out.find("Warning: error in number of facets (expected 224, output 168)."), std::string::npos) << out;
    std::string bytes = read_file("odd.stl");
    // The size shows how many facets were really written, and must hold before the count bytes are
    // indexed.
    ASSERT_EQ(bytes.size(), 84u + 50 * 168);
    uint32_t count = (uint8_t)bytes[80] | (uint8_t)bytes[81] << 8 | (uint8_t)bytes[82] << 16 | (uint32_t)(uint8_t)bytes[83] << 24;
    EXPECT_EQ(count, 168u);
}

} // namespace
