// The engine through its commands: the lattice embedding of a knot of the
// program (`embed clk`) and its refusals, the knot shown as beads, and the
// linking number of a lattice link with its beads exactly on the lattice.
#include <gtest/gtest.h>

#include <cstring>

#include "common/random.h"
#include "fixtures/capture.h"
#include "fixtures/lattice_knots.h"
#include "fixtures/links.h"
#include "model/link.h"
#include "model/snapshot.h"
#include "physics/crossings.h"

namespace {

void set_beads(const std::vector<LatticePoints> &polygons)
{
    std::vector<FixtureChain> chains;
    for (const auto &p : polygons) {
        FixtureChain c{{}, true};
        for (const auto &q : p)
            c.points.push_back({(double)q[0], (double)q[1], (double)q[2]});
        chains.push_back(c);
    }
    fixture_set_link(chains);
}

}  // namespace

TEST(EngineCommands, EmbedClkMakesALatticeTrefoilInTheEngine)
{
    fixture_empty_link();
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    run_command("scale 1.5");
    std::string out = run_command("embed clk");
    ASSERT_NE(bfacf_knot, nullptr) << out;
    EXPECT_EQ(bfacf_knot->component_count, 1);
    EXPECT_EQ(bfacf_knot->edge_count, bead_count);
    EXPECT_EQ(check_lattice_knot(bfacf_knot), 0);
    EXPECT_EQ(polygon_determinant(lattice_polygons(bfacf_knot)[0]), 3);
    // Every bead on the lattice (up to the default jitter), one unit from
    // the next.
    for (int i = 0; i < bead_count; i++) {
        const Vector &a = bead_positions[i], &b = bead_positions[bead_next[i]];
        EXPECT_NEAR(fabs(b.x - a.x) + fabs(b.y - a.y) + fabs(b.z - a.z), 1.0, 0.01);
    }
    run_command("bfacf init");
}

TEST(EngineCommands, ConversionStepsAlongXThenYThenZ)
{
    fixture_empty_link();
    bead_count = 0;
    int from[3] = {0, 0, 0}, to[3] = {1, 1, 1};
    EXPECT_EQ(add_lattice_steps(from, to), 1);
    ASSERT_EQ(bead_count, 3);
    EXPECT_EQ(bead_positions[0].x, 0);
    EXPECT_EQ(bead_positions[1].x, 1);
    EXPECT_EQ(bead_positions[1].y, 0);
    EXPECT_EQ(bead_positions[2].y, 1);
    EXPECT_EQ(bead_positions[2].z, 0);
    EXPECT_EQ(add_lattice_steps(to, to), 1);
    EXPECT_EQ(bead_count, 3);
    bead_count = 0;
}

TEST(EngineCommands, ConversionRefusesSharedSitesAndKeepsTheLink)
{
    // Two strands 0.4 apart round onto the same lattice sites.
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {4, 0, 0}, {4, 0.4, 0.4}, {0, 0.4, 0.4}, {0, 2, 0}, {-2, 2, 0}, {-2, 0, 0}},
                          true);
    std::vector<Vector> before(bead_positions, bead_positions + bead_count);
    std::string out = run_command("embed clk");
    EXPECT_NE(out.find("round to the same lattice site"), std::string::npos) << out;
    ASSERT_EQ(bead_count, (int)before.size());
    for (int i = 0; i < bead_count; i++)
        EXPECT_EQ(bead_positions[i].y, before[(size_t)i].y);
}

// A refused conversion keeps the engine's previous knot: the refusal says
// so, and the step that then puts that knot in place of the user's link
// says so too (once).
TEST(EngineCommands, ARefusedConversionSaysTheEngineKeepsItsKnot)
{
    fixture_empty_link();
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    run_command("scale 1.5");
    run_command("embed clk");
    ASSERT_NE(bfacf_knot, nullptr);
    const int engine_edges = bfacf_knot->edge_count;
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {4, 0, 0}, {4, 0.4, 0.4}, {0, 0.4, 0.4}, {0, 2, 0}, {-2, 2, 0}, {-2, 0, 0}},
                          true);
    const int user_beads = bead_count;
    std::string out = run_command("embed clk");
    EXPECT_NE(out.find("round to the same lattice site"), std::string::npos) << out;
    EXPECT_NE(out.find("the BFACF engine still holds its previous knot (" + std::to_string(engine_edges) +
                       " edges)\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(bead_count, user_beads);
    out = run_command("bfacf step 1");
    EXPECT_NE(out.find("the BFACF engine's previous knot ("), std::string::npos) << out;
    EXPECT_NE(out.find(" edges) replaces the link in the view\n"), std::string::npos) << out;
    EXPECT_EQ(bead_count, bfacf_knot->edge_count);
    out = run_command("bfacf step 1");
    EXPECT_EQ(out.find("previous knot"), std::string::npos) << out;
    // A knot the engine took since (a conversion that went through) is
    // the view's own: no note.
    fixture_empty_link();
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    run_command("scale 1.5");
    run_command("embed clk");
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {4, 0, 0}, {4, 0.4, 0.4}, {0, 0.4, 0.4}, {0, 2, 0}, {-2, 2, 0}, {-2, 0, 0}},
                          true);
    run_command("embed clk");
    run_command("bfacf load");
    out = run_command("bfacf step 1");
    EXPECT_EQ(out.find("previous knot"), std::string::npos) << out;
    run_command("bfacf init");
}

TEST(EngineCommands, ConversionRefusesALinkWhoseComponentsMeet)
{
    fixture_empty_link();
    // Two unit squares sharing the corner (1, 1, 0).
    fixture_add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
    fixture_add_component({{1, 1, 0.1}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}}, true);
    std::vector<Vector> before(bead_positions, bead_positions + bead_count);
    run_command("bfacf init");
    std::string out = run_command("embed clk");
    EXPECT_NE(out.find("the lattice components meet at the site (1, 1, 0)"), std::string::npos) << out;
    EXPECT_EQ(bfacf_knot, nullptr);
    EXPECT_EQ(out.find("still holds"), std::string::npos) << "an empty engine holds no knot: " << out;
    ASSERT_EQ(component_count, 2);
    ASSERT_EQ(bead_count, (int)before.size());
    for (int i = 0; i < bead_count; i++)
        EXPECT_EQ(bead_positions[i].z, before[(size_t)i].z);
}

TEST(EngineCommands, ConversionKeepsTheLinkWhenTheArenaIsFull)
{
    fixture_empty_link();
    // A square of side 4000 needs 16000 beads, more than the arena holds.
    fixture_add_component({{0, 0, 0}, {4000, 0, 0}, {4000, 4000, 0}, {0, 4000, 0}}, true);
    ASSERT_LT(bead_capacity, 16000);
    std::string out = run_command("embed clk");
    EXPECT_NE(out.find("more beads than the bead arena holds"), std::string::npos) << out;
    EXPECT_EQ(bead_count, 4);
    EXPECT_EQ(component_count, 1);
    EXPECT_EQ(bead_positions[2].x, 4000);
}

TEST(EngineCommands, LatticeHopfLinkOnTheLatticeHasLinkingNumberOne)
{
    // A Hopf link the engine made: seen along z, edges of it are seen
    // end-on and lie on top of each other, and the plain scan finds an odd
    // number of crossings between the components.
    const LatticePoints a = {{0, 0, -1}, {0, 1, -1}, {0, 2, -1}, {-1, 2, -1}, {-1, 2, 0}, {0, 2, 0},
                             {1, 2, 0},  {1, 3, 0},  {1, 4, 0},  {1, 4, -1},  {1, 3, -1}, {2, 3, -1},
                             {2, 2, -1}, {2, 2, 0},  {2, 1, 0},  {2, 0, 0},   {1, 0, 0},  {0, 0, 0}};
    const LatticePoints b = {{1, 1, -1}, {2, 1, -1}, {2, 0, -1}, {3, 0, -1}, {3, 0, 0}, {3, 1, 0}, {4, 1, 0},
                             {4, 1, 1},  {3, 1, 1},  {2, 1, 1},  {2, 1, 2},  {1, 1, 2}, {1, 1, 1}, {1, 1, 0}};
    EXPECT_EQ(abs(polygons_linking_number(a, b)), 1);
    set_beads({a, b});
    std::string out = run_command("lnknumber 0 1");
    EXPECT_TRUE(out.find("linking number of #0 with #1 is 1\n") == 0 ||
                out.find("linking number of #0 with #1 is -1\n") == 0)
        << out;
    // Everywhere else the projection is as it was: the generic fixtures
    // keep their linking numbers (the linking tests).
    EXPECT_EQ(crossings_turned_projection, 0);
}

TEST(EngineCommands, ShownKnotWithTheEquilateralDisplayOffHasOneBeadPerCorner)
{
    fixture_empty_link();
    run_command("bfacf news NNNEESSSWW");
    ASSERT_NE(bfacf_knot, nullptr);
    EXPECT_EQ(bead_count, 10);
    run_command("bfacf equilateral off");
    run_command("bfacf copy");
    EXPECT_EQ(bead_count, 4);
    run_command("bfacf equilateral on");
    run_command("bfacf init");
}

TEST(EngineCommands, CheckReportsObstaclesAndRefills)
{
    fixture_empty_link();
    run_command("bfacf news NNEESSWW");
    ASSERT_NE(bfacf_knot, nullptr);
    int far[3] = {10, 10, 10};
    fill_lattice_box(bfacf_knot, far, far);
    std::string out = run_command("bfacf check");
    EXPECT_NE(out.find("is not EMPTY as it should be!"), std::string::npos) << out;
    EXPECT_NE(out.find("sites outside the knot are occupied"), std::string::npos) << out;
    // The knot's sites are marked again and the obstacle stays.
    EXPECT_EQ(check_lattice_knot(bfacf_knot), 0);
    EXPECT_EQ(count_occupied_sites(bfacf_knot), 9);
    out = run_command("bfacf step 1000");
    EXPECT_EQ(check_lattice_knot(bfacf_knot), 0);
    run_command("bfacf init");
}

TEST(EngineCommands, NewsStringLongerThanTheArenaIsRefused)
{
    fixture_empty_link();
    int n = bead_capacity / 2 + 2;
    std::string news = std::string((size_t)n, 'E') + "N" + std::string((size_t)n, 'W') + "S";
    OutputCapture out;
    EXPECT_FALSE(load_news_string(news.c_str()));
    EXPECT_NE(out.take().find("NEWS string too long"), std::string::npos);
    EXPECT_EQ(bead_count, 0);
}

TEST(EngineCommands, LoadShiftsByTheFirstBeadsOffsetBeforeRounding)
{
    LatticePoints p = news_points("NNEUSSWD");
    std::vector<FixtureChain> chains(1);
    chains[0].closed = true;
    for (const auto &q : p)
        chains[0].points.push_back({q[0] + 0.5, q[1] + 0.5, q[2] + 0.5});
    fixture_set_link(chains);
    run_command("bfacf load");
    ASSERT_NE(bfacf_knot, nullptr);
    std::string s(64, '\0');
    get_news_string(&s[0], bfacf_knot);
    EXPECT_STREQ(s.c_str(), "NNEUSSWD");
    run_command("bfacf init");
}

TEST(EngineCommands, EmbedClkConvertsALinkComponentByComponent)
{
    fixture_empty_link();
    fixture_linked_squares();
    run_command("scale 2.3");
    std::string out = run_command("embed clk");
    ASSERT_NE(bfacf_knot, nullptr) << out;
    EXPECT_EQ(bfacf_knot->component_count, 2);
    EXPECT_EQ(component_count, 2);
    EXPECT_EQ(check_lattice_knot(bfacf_knot), 0);
    auto p = lattice_polygons(bfacf_knot);
    EXPECT_EQ(abs(polygons_linking_number(p[0], p[1])), 1);
    for (const char *name : {".tmp", ".0", ".1"})
        EXPECT_TRUE(snapshot_exists(name)) << name;
    run_command("bfacf init");
}
