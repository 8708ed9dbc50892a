// Scenery objects through the `scenery` command: placement forms and their
// refusals, the file cache and instances, movable objects and centring,
// depth order with priority ties, push and pop, `set`, `shift`, `list`,
// and `save` compared with an EOBJ file written here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "common/common.h"
#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "model/link.h"

namespace {

// The EOBJ text form the tests rely on: a title line, the vertex count, one vertex per line, then
// faces. Vertex indices count from 0, so the 8 corners are 0 to 7. Each `f` line here is a
// quadrilateral of four indices, which makes 6 entities.
const char CUBE[] =
    "# cube\n8\n-1 -1 -1\n1 -1 -1\n1 1 -1\n-1 1 -1\n-1 -1 1\n1 -1 1\n1 1 1\n-1 1 1\n"
    "f 4 5 6 7\nf 0 3 2 1\nf 1 2 6 5\nf 0 4 7 3\nf 3 7 6 2\nf 0 1 5 4\n";
// Four vertices and two `g` faces of three indices. The triangles matter: `set colour 4` must pass
// them by, and a saved file must hold 6 + 2 entities together with the cube.
const char TETRA[] = "# tetra\n4\n0 0 0\n1 0 0\n0 1 0\n0 0 1\ng 0 1 2\ng 0 1 3\n";

// The folder member is constructed before SetUp runs and destroyed after TearDown, so the relative
// file names below stay inside the scratch folder for the whole test.
class Scenery : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_graphics = graphics_enabled;
        graphics_enabled = 1;  // GLUT never runs: the command's window calls do nothing
        std::ofstream("cube.eobj") << CUBE;
        std::ofstream("tetra.eobj") << TETRA;
        // Most numbers expected below follow from these 100 beads: arclength fractions, the last
        // bead 99 and the wrapping of `shift`.
        fixture_ring(100, 5.0);
        // The list and settings are globals that outlive a test, so each test starts by clearing
        // them.
        scenery_reset();
    }
    void TearDown() override
    {
        scenery_reset();
        graphics_enabled = saved_graphics;
    }
    // Follows the `next` links from the head and does not look at `scenery_tail`, so tests that
    // use the tail check it separately.
    int count()
    {
        int n = 0;
        for (SceneryObject *o = scenery_head; o; o = o->next)
            ++n;
        return n;
    }
    ScratchFolder folder{"scenery"};
    int saved_graphics = 0;
};

TEST_F(Scenery, PlacementFormsAndRefusals)
{
    struct Case {
        const char *line;
        const char *output;  // what it prints ("" when silent)
        unsigned bit;        // attachment bit of the new object (placed when output has no '!')
        int index;
        double fraction;
    };
    // An arclength is a fraction of the link: 0.505 of 100 beads is 50.5, stored as bead 50 and
    // fraction 0.5 with the same bit as `bead`. The `|x` row counts on no resident object having
    // been loaded by the rows before it.
    const Case cases[] = {
        {"scenery object cube bead 3.25", "", SCENERY_BEAD, 3, 0.25},
        {"scenery object cube arclength 0.505", "", SCENERY_BEAD, 50, 0.5},
        {"scenery object cube bcomp 0", "", SCENERY_BCOMP, 0, 0},
        {"scenery object cube ecomp 0", "", SCENERY_ECOMP, 0, 0},
        {"scenery object cube cmcomp 0", "", SCENERY_CMCOMP, 0, 0},
        {"scenery object cube txt 2", "", SCENERY_TXT, 2, 0},
        {"scenery object cube bead -1", "!absurd value of -1 for bead number", 0, 0, 0},
        {"scenery object cube bcomp -3", "!ridiculous value of -3 for component number", 0, 0, 0},
        {"scenery object cube zap 1", "!Unknown option, try one of:  bead  bcomp  ecomp  arclength  txt", 0, 0, 0},
        {"scenery object", "!Needs a filename", 0, 0, 0},
        {"scenery object cube 1 2 3 4 5", "!bad use of this command", 0, 0, 0},
        {"scenery object nothere", "!can't open file `nothere.eobj'", 0, 0, 0},
        {"scenery object |x txt 2", "!no resident EOBJ loaded", 0, 0, 0},
        {"scenery knot 3 bead -2", "!illegal value for bead number", 0, 0, 0},
        {"scenery knot 3 bcomp -2", "!illegal value for component number", 0, 0, 0},
        {"scenery knot", "!needs an index", 0, 0, 0},
        {"scenery knot 3 bead", "!bad use of this command", 0, 0, 0},
        {"scenery knot wheel", "!unknown group name `wheel", 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        forget_last_complaint();
        // A refused line must leave the list as long as it was, so the length is taken anew for
        // each row.
        const int before = count();
        const std::string text = run_command(c.line);
        // The '!' is only a mark of this table and is skipped in the comparison. The `continue`
        // keeps the field checks below from reading an object that an earlier row placed.
        if (c.output[0] == '!') {
            EXPECT_NE(text.find(c.output + 1), std::string::npos) << text;
            EXPECT_EQ(count(), before);
            continue;
        }
        // New objects are appended, so the tail is the one just made. Without the assertion a
        // failed placement would have the next lines read an older object.
        ASSERT_EQ(count(), before + 1) << text;
        // The mask drops the other flags, so this also proves that no second attachment bit is
        // set.
        EXPECT_EQ(scenery_tail->flags & SCENERY_ATTACHMENT_MASK, c.bit);
        EXPECT_EQ(scenery_tail->index, c.index);
        EXPECT_NEAR(scenery_tail->fraction, c.fraction, 1e-9);
    }
    // A point, a 4-D point and the midpoint of two beads.
    run_command("scenery object cube 1 2 3");
    EXPECT_EQ(scenery_tail->position.z, 3.0);
    // A fourth number turns the same command into a 4-D placement: the flag is set and the numbers
    // go to `point_4d`.
    run_command("scenery object cube 1 2 3 4");
    EXPECT_TRUE(scenery_tail->flags & SCENERY_4D);
    EXPECT_EQ(scenery_tail->point_4d[3], 4.0);
    const std::string text = run_command("scenery object cube mbead 0 50");
    EXPECT_NE(text.find("midpoint of beads 0.0 and 50.0"), std::string::npos) << text;
    // Beads 0 and 50 are half the ring apart. The expected midpoint is computed from the current
    // bead positions and not from the ring's radius.
    const Vector &m = scenery_tail->position, &a = bead_positions[0], &b = bead_positions[50];
    EXPECT_NEAR(m.x, (a.x + b.x) / 2, 1e-9);
    EXPECT_NEAR(m.y, (a.y + b.y) / 2, 1e-9);
}

TEST_F(Scenery, OneFileReadForTwoPlacementsAndANewReadAfterADeletion)
{
    run_command("scenery object cube");
    run_command("scenery object cube 1 1 1");
    ASSERT_EQ(count(), 2);
    // The second placement must share the first one's payload, so the reference count, not the
    // list length, tells how many objects use it.
    eOBJ *e = (eOBJ *)scenery_head->payload;
    EXPECT_EQ(scenery_tail->payload, e);
    EXPECT_EQ(e->reference_count, 2);
    // Removes one of the two cubes and ends the reuse of the file read before, as the next
    // placement shows.
    run_command("scenery delete cube");
    EXPECT_EQ(count(), 1);
    run_command("scenery object cube");
    // The remaining cube still holds the first payload, so that memory cannot have been handed out
    // again and a different pointer proves a new read.
    EXPECT_NE(scenery_tail->payload, scenery_head->payload);
    // The resident object is instanced by '|'.
    run_command("scenery object tetra resident");
    EXPECT_EQ(scenery_tail->position.y, 16008.0);
    run_command("scenery object |t bead 4");
    // An instance points at the resident object itself instead of a copy read from the file.
    EXPECT_EQ(scenery_tail->payload, resident_eobj);
    // Avoidance refuses a second object on bead 4.
    const std::string text = run_command("scenery avoid on; scenery object cube bead 4.5");
    EXPECT_NE(text.find("something already attached bead 4.500000, ignoring\n"), std::string::npos) << text;
}

TEST_F(Scenery, MovableObjectsFollowTheCentredLink)
{
    // Comes before the placements, because the setting is taken up by objects placed after it.
    run_command("scenery movable");
    run_command("scenery object cube 1 2 3");
    // Its place is derived from beads 1 and 7, so it must stay put although movable is on.
    run_command("scenery object cube mbead 1 7");
    // A copy, since the translation changes positions in place.
    const Vector before = scenery_tail->position;
    const Vector c = {1, 1, 1};
    // The vector is subtracted: (1, 2, 3) minus (1, 1, 1) gives x = 0 and z = 2.
    scenery_translate_movable(&c);
    EXPECT_EQ(scenery_head->position.x, 0.0);
    EXPECT_EQ(scenery_head->position.z, 2.0);
    EXPECT_EQ(scenery_tail->position.x, before.x);
}

TEST_F(Scenery, DepthOrderWithPriorityTies)
{
    // Textured quads at equal positions sort by priority, higher first.
    for (int p : {1, 5, 3}) {
        // A new object takes the priority current at its creation. The order 1, 5, 3 is chosen so
        // that neither the insertion order nor its reverse, 3, 5, 1, equals the expected 5, 3, 1.
        scenery_priority = p;
        new_scenery_object(SCENERY_QUAD, 0);
    }
    scenery_sort();
    std::vector<int> order;
    for (SceneryObject *o = scenery_head; o; o = o->next)
        order.push_back(o->priority);
    EXPECT_EQ(order, (std::vector<int>{5, 3, 1}));
    // Sorting relinks the list, so both ends are checked: a stale pointer there would break later
    // appends or walks.
    EXPECT_EQ(scenery_tail->next, nullptr);
    EXPECT_EQ(scenery_head->prev, nullptr);
    // An untextured opaque entity object comes before them all.
    run_command("scenery object cube");
    // The cube was appended last and `scenery_priority` is still 3, below the first quad's 5, so
    // only its kind can bring it to the front.
    scenery_sort();
    EXPECT_EQ(scenery_head->kind, SCENERY_EOBJ);
}

TEST_F(Scenery, SettingsPushPopSetShiftAndList)
{
    // The three settings are changed between push and pop, so the values expected below are those
    // that held at the push.
    run_command("scenery push; scenery group 7; scenery scale 2; scenery priority 4; scenery pop");
    EXPECT_EQ(scenery_group_number, 0);
    EXPECT_EQ(scenery_scale, 1.0);
    EXPECT_EQ(scenery_priority, 0);

    // The tetrahedron goes on bead 99, the last one, so that a shift by 1 has to wrap. The two
    // groups are told apart by `delete group` at the end.
    run_command("scenery group 3; scenery object cube; scenery group 0; scenery object tetra bead 99");
    // 99 + 1 wraps to bead 0, and from there a shift of -3 wraps backwards to 97.
    run_command("scenery shift 1");
    EXPECT_EQ(scenery_tail->index, 0);
    run_command("scenery shift -3");
    EXPECT_EQ(scenery_tail->index, 97);

    // `set axis 0 0 0` refuses everything, also the option before it.
    run_command("scenery rotate billboard");
    // `rotate` comes first and is valid by itself, so the flag staying clear shows that the
    // options are checked before one is applied.
    std::string text = run_command("scenery set rotate axis 0 0 0");
    EXPECT_NE(text.find("can't have the zero vector as a rotation axis"), std::string::npos) << text;
    EXPECT_EQ(scenery_head->flags & SCENERY_BILLBOARD, 0u);
    // The same line with a usable axis applies both options. The axis is normalised: (0, 3, 4) has
    // length 5, so y becomes 3 / 5 = 0.6.
    run_command("scenery set rotate axis 0 3 4");
    EXPECT_TRUE(scenery_head->flags & SCENERY_BILLBOARD);
    EXPECT_NEAR(scenery_head->turn_axis.y, 0.6, 1e-12);
    // Only the quadrilaterals take the colour.
    run_command("scenery colour 1 0 0; scenery set colour 4");
    const eOBJ *cube = (const eOBJ *)scenery_head->payload;
    EXPECT_EQ(cube->first_entity->red, 1.0);
    EXPECT_EQ(cube->first_entity->green, 0.0);
    const eOBJ *tetra = (const eOBJ *)scenery_tail->payload;
    EXPECT_EQ(tetra->first_entity->green, 1.0);
    text = run_command("scenery set zap");
    EXPECT_NE(text.find("unknown option `zap', choose from: rotate offset alpha colour autorotate"),
              std::string::npos);

    text = run_command("scenery list");
    char expected[400];
    // Only the start of the second line is expected, as the tetrahedron's numbers depend on its
    // bead. Printing the flags as the billboard bit alone also demands that the cube has no other
    // flag set.
    snprintf(expected, sizeof expected,
             "#0, object: cube  loc 0.000000 0.000000 0.000000  scale 1.000000 1.000000 1.000000 1.000000  flags "
             "%d\n#1, object: tetra ",
             SCENERY_BILLBOARD);
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    EXPECT_NE(text.find("number of scenery objects is 2\n"), std::string::npos) << text;

    // Only the cube was placed while group 3 was current, so the tetrahedron of group 0 remains.
    run_command("scenery delete group 3");
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(scenery_head->kind, SCENERY_EOBJ);
    text = run_command("scenery init; scenery list");
    EXPECT_NE(text.find("no scenery loaded"), std::string::npos);
    text = run_command("scenery");
    EXPECT_NE(text.find("scenery: unknown option `'"), std::string::npos) << text;
}

TEST_F(Scenery, SaveEqualsTheFileWrittenHere)
{
    run_command("scenery object cube; scenery object tetra 5 5 5");
    run_command("scenery save");
    std::ifstream saved("scenery.eobj");
    std::stringstream got;
    got << saved.rdbuf();
    // The expected file: the header, the 12 vertices, then the faces with
    // the tetrahedron's indices shifted by the cube's 8.
    std::string expected = "# scenery.eobj\n12\n";
    // With a null buffer the C library allocates the memory itself and frees it at fclose. Mode w+
    // lets the same stream be written and then read back.
    FILE *f = fmemopen(nullptr, 100000, "w+");
    // The third argument chooses the part: 0 writes vertices, 1 writes faces. All vertices must
    // come first, since the face indices count through the whole file.
    for (SceneryObject *o = scenery_head; o; o = o->next)
        write_eobj(f, (const eOBJ *)o->payload, 0, 0);
    write_eobj(f, (const eOBJ *)scenery_head->payload, 1, 0);
    write_eobj(f, (const eOBJ *)scenery_tail->payload, 1, 8);
    // The position right after the last write is the length, so it must be asked for before the
    // rewind. The rewind is also what allows the stream to switch from writing to reading.
    const long size = ftell(f);
    rewind(f);
    std::string body((size_t)size, '\0');
    ASSERT_EQ(fread(body.data(), 1, (size_t)size, f), (size_t)size);
    fclose(f);
    EXPECT_EQ(got.str(), expected + body);
    // The triangle 0 1 2 plus the cube's 8 vertices gives 8 9 10. It is written as an `f` line
    // although its source used `g`.
    EXPECT_NE(body.find("f 8 9 10"), std::string::npos) << body;
    // Read back: one object with both.
    FILE *in = fopen("scenery.eobj", "r");
    eOBJ *back = read_eobj(in, 0, 1.0);
    fclose(in);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->vertex_count, 12);
    // Six faces of the cube and two of the tetrahedron.
    EXPECT_EQ(eobj_entity_count(back), 8);
    // This object was read directly and is in no scenery list, so the test must release it itself.
    release_eobj(back);
    run_command("scenery init");
    const std::string text = run_command("scenery save");
    EXPECT_NE(text.find("nothing to save"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(Scenery, ASnapshotWithoutPicturesKeepsTheLinkAndTheView)
{
    // No GL context here: the picture cannot be read back, so nothing is
    // placed, and the link and the view `fitto 9` changed are put back.
    fixture_ring(40, 3.0);
    // A copy of the coordinates, because the snapshot changes the beads themselves before it puts
    // them back.
    const std::vector<Vector> before(bead_positions, bead_positions + bead_count);
    const double scale_before = sv::scale;
    const std::string text = run_command("scenery snapshot ecomp 0");
    EXPECT_NE(text.find("no picture of the link could be read back"), std::string::npos) << text;
    EXPECT_EQ(count(), 0);
    // Must hold before the loop, which would otherwise index past the end of the copy.
    ASSERT_EQ(bead_count, (int)before.size());
    for (int i = 0; i < bead_count; ++i)
        EXPECT_EQ(bead_positions[i].x, before[(size_t)i].x);
    EXPECT_EQ(sv::scale, scale_before);
    EXPECT_NE(run_command("scenery snapshot zap 1").find("Unknown option"), std::string::npos);
    EXPECT_NE(run_command("scenery sncyl 0.5").find("Scenery snapshot cyl-rad is 0.500000.\n"), std::string::npos);
    EXPECT_NE(run_command("scenery snluxo").find("Scenery snapshot luxo mode is off.\n"), std::string::npos);
}

TEST_F(Scenery, SphereTrianglesByLevelAndTheTimeAdvice)
{
    fixture_ring(60, 3.0);
    run_command("scenery acn level 0; scenery acn on");
    // The sphere is generated while drawing, so the count is asked for only after a draw.
    draw_scenery();
    EXPECT_EQ(scenery_sphere_triangles(), 20);
    run_command("scenery acn level 4");
    draw_scenery();
    // Each level splits a triangle into four: 20 * 4 * 4 * 4 * 4 = 5120.
    EXPECT_EQ(scenery_sphere_triangles(), 5120);
    // Moving the link does not generate it again; a new setting does.
    draw_scenery();
    EXPECT_EQ(scenery_sphere_triangles(), 5120);
    // The tiny limit is set before the level is raised, so that the next draw already works under
    // it.
    std::string text = run_command("scenery acn time 0.000001");
    EXPECT_NE(text.find("Subdivision time limit set to"), std::string::npos) << text;
    run_command("scenery acn level 6");
    {
        // The advice is printed by the drawing and not by a command, so run_command cannot return
        // it. The text is taken before the capture goes out of scope.
        OutputCapture out;
        draw_scenery();
        text = out.take();
    }
    EXPECT_NE(text.find("Current settings equivalent to `scenery acn time 0.0'\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Required time for subdivision level 6 is about"), std::string::npos) << text;
    // 20480 is the count of level 5, so the time limit must have stopped the subdivision before
    // that level, well short of the 6 asked for.
    EXPECT_LT(scenery_sphere_triangles(), 20480);
}

}  // namespace
