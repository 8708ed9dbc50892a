// Clasp and parallel sites and the strand passages, on small polygons
// whose sites are worked out by hand: a 24-edge Hopf link whose one clasp
// passes into two unlinked rings, and a long loop with two parallel runs.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/random.h"
#include "fixtures/capture.h"
#include "fixtures/lattice_knots.h"
#include "fixtures/scratch_folder.h"
#include "command/command.h"
#include <fstream>

namespace {

LatticePoints shifted(const std::string &news, int x, int y, int z)
{
    LatticePoints p = news_points(news);
    for (auto &q : p)
        q = {q[0] + x, q[1] + y, q[2] + z};
    return p;
}

// Two rectangles hooked at one clasp: the first's U bottom runs E through
// (0, 0, 0), the second's runs U through (0, 1, 0) just above it.
std::vector<LatticePoints> hopf(const char *first)
{
    return {shifted(first, -1, 0, 0), shifted("UUSSSSDDNNNN", 0, 1, -1)};
}

int edges_of(const LatticeKnot *knot, int component)
{
    const LatticeComponent *c = knot->first_component;
    for (int i = 0; i < component; i++)
        c = c->next;
    return c->edge_count;
}

TEST(StrandPassage, ClaspPassageUnlinksTheHopfLink)
{
    SmallLattice lattice(40);
    LatticeKnot *knot = lattice_knot_of(hopf("EENNNNWWSSSS"), 0.2);
    ASSERT_EQ(knot->edge_count, 24);
    std::vector<LatticePoints> before = lattice_polygons(knot);
    EXPECT_EQ(abs(polygons_linking_number(before[0], before[1])), 1);
    EXPECT_EQ(visit_clasp_sites(knot, nullptr), 1) << "the pair counts once";
    EXPECT_EQ(visit_parallel_sites(knot, nullptr), 0);
    ASSERT_EQ(clasp_strand_passage(knot), 1);
    EXPECT_EQ(check_lattice_knot(knot), 0);
    EXPECT_EQ(knot->edge_count, 20);
    EXPECT_EQ(edges_of(knot, 0), 10);
    EXPECT_EQ(edges_of(knot, 1), 10);
    std::vector<LatticePoints> after = lattice_polygons(knot);
    EXPECT_EQ(polygons_linking_number(after[0], after[1]), 0);
    EXPECT_EQ(visit_clasp_sites(knot, nullptr), 0);
    EXPECT_TRUE(bfacf_check_lattice(knot)) << "only the knot's sites stay occupied";
    free_lattice_knot(knot);
}

TEST(StrandPassage, NoPassageBelowTwentyFourEdgesOrParallelPassOnALink)
{
    SmallLattice lattice(40);
    LatticeKnot *knot = lattice_knot_of(hopf("EENNNWWSSS"), 0.2);
    ASSERT_EQ(knot->edge_count, 22);
    EXPECT_EQ(visit_clasp_sites(knot, nullptr), 1);
    EXPECT_EQ(clasp_strand_passage(knot), 0);
    EXPECT_EQ(knot->edge_count, 22);
    free_lattice_knot(knot);
    knot = lattice_knot_of(hopf("EENNNNNWWSSSSS"), 0.2);
    EXPECT_EQ(parsite_pass_attempt(knot), 0) << "links get no parallel pass";
    free_lattice_knot(knot);
}

// A loop with a run E along y = 0 and another E along y = -2 below it.
const char *const LOOP = "EEEEEEEENWWWWWWWWWSSSEEEEEEEEESWWWWWWWWWWUNNNEED";

TEST(StrandPassage, ParallelPassAddsTenEdgesAroundThePartner)
{
    SmallLattice lattice(40);
    LatticeKnot *knot = lattice_knot_of({shifted(LOOP, -4, 0, 0)}, 0.2);
    ASSERT_EQ(knot->edge_count, 48);
    // The edge from (0, 0, 0) has the one from (0, -2, 0) as partner.
    int a[3] = {0, 0, 0}, b[3] = {0, -2, 0};
    LatticeEdge *e = find_edge_at(knot, a), *f = find_edge_at(knot, b);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(find_parallel_partner(knot, e), f);
    EXPECT_EQ(find_parallel_partner(knot, f), nullptr) << "the lower run looks to the S side, where nothing lies";
    // The upper run's edges from x = -3 to 4 whose paths stay free: the
    // ends of the loop block the outermost ones.
    int sites = visit_parallel_sites(knot, nullptr);
    EXPECT_GT(sites, 0);
    testing::internal::CaptureStdout();
    int passed = bfacf_parsite_pass(knot, e->component, e);
    std::string said = testing::internal::GetCapturedStdout();
    ASSERT_EQ(passed, 1);
    EXPECT_NE(said.find("ep, ID "), std::string::npos);
    EXPECT_NE(said.find(", loc 0 0 0, dir 1 0 0 : East"), std::string::npos) << said;
    EXPECT_EQ(knot->edge_count, 58);
    EXPECT_EQ(check_lattice_knot(knot), 0);
    EXPECT_TRUE(bfacf_check_lattice(knot));
    // e's strand now climbs over the partner's row and comes back under it.
    int over[3] = {0, -2, 1}, under[3] = {0, -2, -1};
    EXPECT_NE(find_edge_at(knot, over), nullptr);
    EXPECT_NE(find_edge_at(knot, under), nullptr);
    free_lattice_knot(knot);
}

// The pass wraps e's strand around the partner's: a clasp, two crossings
// along z, one over and one under.  Seen along z the loop has one crossing
// more, where its end steps over (U) or under (D) the strand at x = -1.
// Under, the three crossings alternate and the knot is a trefoil
// (determinant 3); over, they do not alternate and the three-crossing
// diagram is an unknot (determinant 1).  Every edge of the upper
// run that has a partner gives the same knot.
TEST(StrandPassage, ParallelPassGivesThePredictedKnot)
{
    SmallLattice lattice(40);
    const struct {
        const char *loop;
        long long determinant;
    } cases[] = {{LOOP, 1}, {"EEEEEEEENWWWWWWWWWSSSEEEEEEEEESWWWWWWWWWWDNNNEEU", 3}};
    for (const auto &c : cases) {
        int passes = 0;
        for (int x = -4; x <= 4; x++) {
            LatticeKnot *knot = lattice_knot_of({shifted(c.loop, -4, 0, 0)}, 0.2);
            EXPECT_EQ(polygon_determinant(lattice_polygons(knot)[0]), 1);
            int a[3] = {x, 0, 0};
            LatticeEdge *e = find_edge_at(knot, a);
            ASSERT_NE(e, nullptr);
            if (!find_parallel_partner(knot, e)) {
                free_lattice_knot(knot);
                continue;
            }
            testing::internal::CaptureStdout();
            int passed = bfacf_parsite_pass(knot, e->component, e);
            testing::internal::GetCapturedStdout();
            ASSERT_EQ(passed, 1) << c.loop << " at x = " << x;
            passes++;
            EXPECT_EQ(knot->edge_count, 58);
            EXPECT_EQ(check_lattice_knot(knot), 0);
            EXPECT_EQ(polygon_determinant(lattice_polygons(knot)[0]), c.determinant) << c.loop << " at x = " << x;
            free_lattice_knot(knot);
        }
        EXPECT_GE(passes, 5) << c.loop;
    }
}

// `qvinfo` names each edge's clasp and parallel partners; `tclasp` counts
// and passes through the command.
TEST(StrandPassage, EdgeTableAndSubcommandsAgreeWithTheVisits)
{
    ScratchFolder folder("qvinfo");
    run_command("bfacf init");
    SmallLattice lattice(40);
    bfacf_knot = lattice_knot_of(hopf("EENNNNWWSSSS"), 0.2);
    int a[3] = {0, 0, 0}, b[3] = {0, 1, 0};
    const LatticeEdge *e = find_edge_at(bfacf_knot, a), *f = find_edge_at(bfacf_knot, b);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_NE(run_command("bfacf qvinfo ./table.csv").find("detailed knot path information written to file"),
              std::string::npos);
    std::ifstream in("table.csv");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "ID, component, xstart, ystart, zstart, direction, locpool, prev, next, tclasp, parsite");
    int rows = 0, with_partner = 0;
    while (std::getline(in, line)) {
        rows++;
        int id, comp, x, y, z, pool, prev, next, clasp, par;
        char dir[16];
        ASSERT_EQ(sscanf(line.c_str(), "%d, %d, %d, %d, %d, %15[^,], %d, %d, %d, %d, %d", &id, &comp, &x, &y, &z, dir,
                         &pool, &prev, &next, &clasp, &par),
                  11)
            << line;
        EXPECT_EQ(par, -1);
        if (clasp >= 0) {
            with_partner++;
            EXPECT_TRUE((id == e->id && clasp == f->id) || (id == f->id && clasp == e->id)) << line;
        }
    }
    EXPECT_EQ(rows, 24);
    EXPECT_EQ(with_partner, 2) << "each edge of the pair names the other";
    EXPECT_NE(run_command("bfacf qvinfo").find("needs a filename"), std::string::npos);
    sv::verbose = 1;
    EXPECT_NE(run_command("bfacf tclasp").find("kount is 1"), std::string::npos);
    sv::verbose = 0;
    run_command("bfacf tclasp strpass");
    EXPECT_EQ(bfacf_knot->edge_count, 20);
    run_command("bfacf init");
}

} // namespace
