// Entity objects read from small EOBJ texts: names and chains, the count
// limits, entity lines and their refusals, `F` pairs, wireframe loading,
// culling, the S/o/r transforms, planes, the face writer's colour lines,
// objects built from the link, references and shared textures, the
// obstacle box and rasterising into a lattice grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "model/link.h"

namespace {

// Reads text as an EOBJ file; what it printed goes to *output.
eOBJ *read_text(const std::string &text, int flags = 0, std::string *output = nullptr, double alpha = 1.0)
{
    forget_last_complaint();
    FILE *f = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
    OutputCapture out;
    eOBJ *object = read_eobj(f, flags, alpha);
    fclose(f);
    if (output)
        *output = out.take();
    return object;
}

// The message of a refused text (the object must be refused).
std::string refusal(const std::string &text)
{
    std::string output;
    eOBJ *object = read_text(text, 0, &output);
    EXPECT_EQ(object, nullptr) << text;
    release_eobj(object);
    return output;
}

void accept(const std::string &text)
{
    eOBJ *object = read_text(text);
    EXPECT_NE(object, nullptr) << text;
    release_eobj(object);
}

const char TRIANGLE[] = "3\n0 0 0\n1 0 0\n0 1 0\n";

// A unit cube around the origin, each face counter-clockwise seen from
// outside.
const char CUBE[] =
    "# cube\n8\n-1 -1 -1\n1 -1 -1\n1 1 -1\n-1 1 -1\n-1 -1 1\n1 -1 1\n1 1 1\n-1 1 1\n"
    "f 4 5 6 7\nf 0 3 2 1\nf 1 2 6 5\nf 0 4 7 3\nf 3 7 6 2\nf 0 1 5 4\n";

}  // namespace

TEST(Eobj, NamesCountsAndChains)
{
    std::string output;
    eOBJ *a = read_text("# scenery A\n# more\n3\n0 0 0\n1 0 0\n0 1 0\ng 0 1 2\n#\n# second\n2\n5 5 5\n6 6 6\np 0 1\n",
                        0, &output);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->name, "scenery A");
    EXPECT_EQ(a->vertex_count, 3);
    EXPECT_EQ(eobj_entity_count(a), 1);
    ASSERT_NE(a->next, nullptr);
    EXPECT_EQ(a->next->vertex_count, 2);
    EXPECT_STREQ(a->next->name, "second");
    EXPECT_EQ(a->next->first_entity->primitive, EOBJ_POINTS);
    EXPECT_EQ(a->up.y, 1.0);
    EXPECT_EQ(a->forward.z, 1.0);
    // Each object of the chain reports its own box, the chained one first.
    EXPECT_EQ(output, "EOBJ bounding box: (5.000000, 5.000000, 5.000000) to (6.000000, 6.000000, 6.000000)\n"
                      "EOBJ bounding box: (0.000000, 0.000000, 0.000000) to (1.000000, 1.000000, 0.000000)\n");
    release_eobj(a);

    EXPECT_EQ(refusal("0\n"), " *** Absurd value of 0 for number of vertices! (line #1)\n");
    EXPECT_EQ(refusal("# x\n10000001\n"), " *** Absurd value of 10000001 for number of vertices! (line #2)\n");
    // The largest count passes the check; here the file ends first.
    EXPECT_EQ(refusal("10000000\n1 2 3\n"), " *** end of file after 1 of 10000000 vertices (line #3)\n");
    EXPECT_EQ(refusal("# only comments\n"), " *** end of file before the number of vertices (line #2)\n");
    EXPECT_EQ(refusal("2\n1 2 3\n1 2\n"), " *** error on input line, expecting three numbers (line #3)\n");
}

TEST(Eobj, EntityLinesAndTheirRefusals)
{
    const std::string t = TRIANGLE;
    accept(t + "p 1\n");
    accept(t + "l 2\n");
    accept(t + "s 0 1\n");
    accept(t + "f 0 1 2\n");
    struct Case {
        const char *line;
        const char *message;
    } refused[] = {
        {"f 0 1\n", " *** bad polygon found with too few (2) vertices!\n"},
        {"g 0 1\n", " *** bad polygon found with too few (2) vertices!\n"},
        {"p -1\n", " *** bad character `-' found\n"},
        {"p 3\n", " *** alarming value of 3 found for vertex index\n"},
        {"F 0 1 1 2 2\n", " *** bad fancy polygon found with too few or odd number (5) vertices!\n"},
        {"q 0 1 2\n", " *** unknown entity `q' found!\n"},
        {"c 1 1\n", " *** distressing number of data elements (expected 3, found 2) (line #5)\n"},
        {"1 2 3\n", " *** error on input line (line #5)\n"},
    };
    for (const Case &c : refused) {
        std::string output = refusal(t + c.line);
        EXPECT_EQ(output.substr(0, strlen(c.message)), c.message) << c.line;
        if (c.line[0] != 'c' && c.line[0] != '1') {
            EXPECT_NE(output.find(" *** bad entity found (line #5)"), std::string::npos) << c.line;
        }
    }
    // A line longer than the reader's buffer is refused whole, not read as
    // two lines.
    std::string longer = t + "p";
    while (longer.size() < t.size() + EOBJ_LINE + 10)
        longer += " 1";
    EXPECT_EQ(refusal(longer + "\n"), " *** line too long (line #5)\n");
}

TEST(Eobj, PairsWireframeCullingAndTransforms)
{
    const std::string t = TRIANGLE;
    eOBJ *o = read_text(t + "F 0 2 1 0 2 1\n");
    ASSERT_NE(o, nullptr);
    const EobjEntity *e = o->first_entity;
    EXPECT_EQ(e->indices, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(e->normal_indices, (std::vector<int32_t>{2, 0, 1}));
    EXPECT_EQ(e->flags & (ENTITY_LIT | ENTITY_PAIRED), ENTITY_LIT | ENTITY_PAIRED);
    release_eobj(o);
    old_fancy_normals = 1;
    o = read_text(t + "F 0 2 1 0 2 1\n");
    EXPECT_EQ(o->first_entity->indices, (std::vector<int32_t>{2, 0, 1}));
    old_fancy_normals = 0;
    release_eobj(o);

    // Wireframe loading makes every polygon a line loop.
    o = read_text(t + "f 0 1 2\nF 0 0 1 1 2 2\ng 0 1 2\n", EOBJ_WIREFRAME);
    for (const EobjEntity *k = o->first_entity; k; k = k->next)
        EXPECT_EQ(k->primitive, EOBJ_LINE_LOOP);
    release_eobj(o);

    // `b 0` then `a`: the alpha line turns culling back on.
    o = read_text(t + "b 0\nf 0 1 2\na 0.5\nf 0 1 2\n");
    EXPECT_FALSE(o->first_entity->flags & ENTITY_CULL);
    EXPECT_TRUE(o->last_entity->flags & ENTITY_CULL);
    EXPECT_TRUE(o->last_entity->flags & ENTITY_ALPHA_FIXED);
    EXPECT_EQ(o->last_entity->alpha, 0.5);
    EXPECT_TRUE(o->flags & EOBJ_CULL);
    EXPECT_TRUE(o->flags & EOBJ_COLOUR_SET);
    // The scenery's alpha leaves the file's alpha alone.
    set_eobj_alpha(o, 0.25);
    EXPECT_EQ(o->first_entity->alpha, 0.25);
    EXPECT_EQ(o->last_entity->alpha, 0.5);
    release_eobj(o);
    o = read_text(t + "b 0\nf 0 1 2\n");
    EXPECT_FALSE(o->flags & EOBJ_CULL);
    release_eobj(o);

    // Without S, o or r the vertices are stored exactly as read.
    o = read_text("2\n0.1 0.2 0.3\n1e-7 3 4\n");
    EXPECT_EQ(o->vertices[0].x, 0.1);
    EXPECT_EQ(o->vertices[1].x, 1e-7);
    release_eobj(o);
    // (v - offset) * scale, then the rotation: 90 degrees about z takes
    // x to y.
    o = read_text("1\n3 1 1\no 1 1 1\nS 2\nr 0 0 90\n");
    EXPECT_NEAR(o->vertices[0].x, 0.0, 1e-12);
    EXPECT_NEAR(o->vertices[0].y, 4.0, 1e-12);
    EXPECT_NEAR(o->vertices[0].z, 0.0, 1e-12);
    EXPECT_NEAR(o->bbox_max.y, 4.0, 1e-12);
    release_eobj(o);
    // Two r lines multiply on the right: M = Rx(90) Rz(90), so Rz takes x
    // to y and Rx then takes y to z.
    o = read_text("1\n1 0 0\nr 90 0 0\nr 0 0 90\n");
    EXPECT_NEAR(o->vertices[0].z, 1.0, 1e-12);
    release_eobj(o);
    scenery_vertex_scale = 3;
    o = read_text("1\n1 2 3\n");
    EXPECT_EQ(o->vertices[0].z, 9.0);
    scenery_vertex_scale = 1;
    release_eobj(o);
}

TEST(Eobj, PlanesBoxTestAndRasterising)
{
    eOBJ *cube = read_text(CUBE);
    ASSERT_NE(cube, nullptr);
    // Outward normals; the planes are negative inside.
    const EobjEntity *top = cube->first_entity;
    EXPECT_NEAR(top->face_normal.z, 1.0, 1e-12);
    const Vector centre = {0, 0, 0};
    for (const EobjEntity *e = cube->first_entity; e; e = e->next) {
        const double *p = e->plane;
        EXPECT_LT(p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3], 0);
    }
    // The obstacle test answers only for active obstacles.
    const Vector corner = {1, 1, 1}, outside = {1.01, 0, 0};
    EXPECT_FALSE(eobj_contains_point(cube, &corner));
    cube->flags |= EOBJ_OBSTACLE;
    EXPECT_TRUE(eobj_contains_point(cube, &corner));
    EXPECT_FALSE(eobj_contains_point(cube, &outside));

    const int n = 12, origin[3] = {6, 6, 6};
    std::vector<uint8_t> grid((size_t)(n * n * n), 0);
    {
        OutputCapture out;
        rasterize_eobj_into_lattice(cube, 7, grid.data(), n, origin);
        EXPECT_EQ(out.take(), "rasterizing scenery object `cube' into cubic lattice with value 7\n"
                              "lattice bbox: (3, 3, 3) --> (9, 9, 9)\n");
    }
    int marked = 0;
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if (grid[(size_t)((z * n + y) * n + x)]) {
                    ++marked;
                    EXPECT_EQ(grid[(size_t)((z * n + y) * n + x)], 7);
                    EXPECT_LE(std::abs(x - origin[0]), 1);
                    EXPECT_LE(std::abs(z - origin[2]), 1);
                }
    EXPECT_EQ(marked, 27);  // the sites with every coordinate in -1..1
    // A box beyond the grid marks nothing.
    const int far[3] = {1, 1, 1};
    std::fill(grid.begin(), grid.end(), 0);
    forget_last_complaint();
    {
        OutputCapture out;
        rasterize_eobj_into_lattice(cube, 7, grid.data(), n, far);
        EXPECT_NE(out.take().find("bounding box of object doesn't lie within lattice"), std::string::npos);
    }
    EXPECT_EQ(std::count(grid.begin(), grid.end(), 7), 0);
    release_eobj(cube);
}

TEST(Eobj, FaceWriterWritesOneColourLinePerChange)
{
    eOBJ *o = read_text(std::string(TRIANGLE) + "c 1 0 0\nf 0 1 2\nf 2 1 0\np 0\nc 0 0 1\ng 0 1 2\n");
    ASSERT_NE(o, nullptr);
    char *text = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&text, &size);
    std::string said;
    {
        OutputCapture out;
        write_eobj(f, o, 0, 0);
        write_eobj(f, o, 1, 10);
        said = out.take();
    }
    fclose(f);
    EXPECT_EQ(said, "saving faces with offset 10\n");
    EXPECT_EQ(std::string(text), "0.000000 0.000000 0.000000\n1.000000 0.000000 0.000000\n0.000000 1.000000 0.000000\n"
                                 "b 1\nc 1.000000 0.000000 0.000000\nf 10 11 12\nf 12 11 10\n"
                                 "c 0.000000 0.000000 1.000000\nf 10 11 12\n");
    free(text);
    // Recolouring by index count touches only entities of that size.
    const double green[3] = {0, 1, 0};
    set_eobj_colour_by_count(o, green, 1, 1);
    EXPECT_EQ(o->first_entity->green, 0.0);
    EXPECT_EQ(o->first_entity->next->next->green, 1.0);
    release_eobj(o);
}

TEST(Eobj, ObjectsBuiltFromTheLink)
{
    fixture_empty_link();
    forget_last_complaint();
    {
        OutputCapture out;
        EXPECT_EQ(eobj_from_link(1, 0), nullptr);
        EXPECT_EQ(out.take(), " *** can't work with that\n");
    }
    fixture_ring(4);
    fixture_ring(5, 2.0);
    {
        OutputCapture out;
        EXPECT_EQ(eobj_from_link(2, 0), nullptr);
        EXPECT_EQ(out.take(), " *** skipping components 0 and 1 because they differ in number of beads\n"
                              " *** no entities created!\n");
    }
    eOBJ *polygons = eobj_from_link(1, 0);
    ASSERT_NE(polygons, nullptr);
    EXPECT_EQ(eobj_entity_count(polygons), 2);
    EXPECT_EQ(polygons->vertex_count, 9);
    EXPECT_EQ(polygons->last_entity->indices.size(), 5u);
    release_eobj(polygons);

    fixture_empty_link();
    fixture_ring(4);
    fixture_ring(4, 2.0);
    std::string said;
    eOBJ *band;
    {
        OutputCapture out;
        band = eobj_from_link(2, EOBJ_OBSTACLE);
        said = out.take();
    }
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(said, "eobj_flags are 8\n");
    EXPECT_EQ(eobj_entity_count(band), 4);
    // The band closes from the last bead back to the first.
    EXPECT_EQ(band->last_entity->indices, (std::vector<int32_t>{3, 0, 4, 7}));
    EXPECT_EQ(band->last_entity->flags, EOBJ_OBSTACLE | ENTITY_LIT);
    release_eobj(band);

    fixture_empty_link();
    fixture_ring(4);
    fixture_open_chain(3, 1.0, {5, 0, 0});
    eOBJ *lines = eobj_from_link(4, 0);
    EXPECT_EQ(lines->first_entity->primitive, EOBJ_LINE_LOOP);
    EXPECT_EQ(lines->last_entity->primitive, EOBJ_LINE_STRIP);
    release_eobj(lines);
    fixture_empty_link();
}

TEST(Eobj, ReleasesAndSharedTextures)
{
    // The images are read; without graphics no GL texture is made.
    const int saved_graphics = graphics_enabled;
    graphics_enabled = 0;
    ScratchFolder folder("eobj");
    {
        std::ofstream pam("t.pam", std::ios::binary);
        pam << "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n";
        pam.write("\x10\x20\x30", 3);
    }
    const std::string quad = "4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n";
    eOBJ *a = read_text(quad + "i t.pam 0 1 2 3\ni t.pam 3 2 1 0\n");
    eOBJ *b = read_text(quad + "I t.pam 0 1 2 3\n");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->first_entity->primitive, EOBJ_POLYGON);
    EXPECT_TRUE(a->first_entity->flags & ENTITY_LIT);
    EXPECT_TRUE(a->last_entity->flags & ENTITY_SHARED_TEXTURE);
    EXPECT_EQ(eobj_texture_users("t.pam"), 3);
    // Held twice, an object goes only at the second release.
    a->reference_count = 2;
    release_eobj(a);
    EXPECT_EQ(a->reference_count, 1);
    EXPECT_EQ(eobj_texture_users("t.pam"), 3);
    release_eobj(a);
    // The other object's entity still holds the texture.
    EXPECT_EQ(eobj_texture_users("t.pam"), 1);
    release_eobj(b);
    EXPECT_EQ(eobj_texture_users("t.pam"), 0);
    // A texture that cannot be read fails the object.
    std::string output;
    EXPECT_EQ(read_text(quad + "i missing.pam 0 1 2 3\n", 0, &output), nullptr);
    EXPECT_NE(output.find("bad entity found (line #6)"), std::string::npos);
    graphics_enabled = saved_graphics;
}
