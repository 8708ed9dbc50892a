// Recombination sites against an enumeration of unit squares made here,
// on hand-made and BFACF-evolved knots; every direct site split and joined
// back, every inverted site reversing exactly its strand; the histogram
// file and the refused ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "command/command.h"
#include "common/random.h"
#include "fixtures/capture.h"
#include "fixtures/lattice_knots.h"
#include "fixtures/scratch_folder.h"

namespace {

using Point = std::array<int, 3>;

Point plus(const Point &a, const Point &b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
Point minus(const Point &a, const Point &b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// The sites of one-component polygons by brute force: edges i (a -> a+d)
// and j with j's start at a + d + p, direction -d (direct) or at a + p,
// direction d (inverted), p a unit perpendicular to d, not joined through
// a single edge; each unordered pair once.
int enumerate_sites(const LatticePoints &ring, bool direct)
{
    int n = (int)ring.size(), count = 0;
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++) {
            Point a = ring[i], da = minus(ring[(i + 1) % n], a);
            Point b = ring[j], db = minus(ring[(j + 1) % n], b);
            // A direct pair runs antiparallel and an inverted pair runs parallel, so the second
            // edge's direction is fully fixed by the first.
            Point want = direct ? Point{-da[0], -da[1], -da[2]} : da;
            if (db != want)
                continue;
            // The gap is the perpendicular step p. For a direct pair with e from (0,0,0) to
            // (1,0,0) and g from (1,1,0) to (0,1,0), it is (0,1,0): length 1 and no component
            // along e.
            Point gap = minus(b, direct ? plus(a, da) : a);
            int len = abs(gap[0]) + abs(gap[1]) + abs(gap[2]);
            int dot = gap[0] * da[0] + gap[1] * da[1] + gap[2] * da[2];
            if (len != 1 || dot != 0)
                continue;
            // Joined through one edge: e.next is g.prev or e.prev is g.next.
            if ((i + 1) % n == (j + n - 1) % n || (i + n - 1) % n == (j + 1) % n)
                continue;
            // Pairs with one edge between them were skipped above. In a ring of 10, i = 0 goes
            // with neither j = 2 nor j = 8; adding n before taking the remainder keeps the index
            // from going negative at i = 0.
            count++;
        }
    return count;
}

// Points into the edges of a live knot, so a Site must not be used once that knot is freed.
struct Site {
    LatticeEdge *e, *g;
};
// Shared with the callback, which has no parameter for a result list. It must be cleared before
// each search, or sites of an earlier, already freed knot would remain in it.
std::vector<Site> found;

void keep_site(LatticeKnot *, LatticeEdge *e, LatticeEdge *g, int, int)
{
    found.push_back({e, g});
}

std::vector<LatticePoints> sample_knots()
{
    std::vector<LatticePoints> knots = {news_points("ENNNNWSSSS"), news_points("EEENNWWWSS"),
                                        news_points("EEEEEEEENWWWWWWWWWSSSEEEEEEEEESWWWWWWWWWWUNNNEED"),
                                        news_points("EEUWWWDNEEENWWWWSSSEEN")};
    // A fixed seed gives the same evolved rings on every run and in both tests that call this, so
    // a failure can be repeated.
    sRand(5);
    for (int round = 0; round < 6; round++) {
        LatticeKnot *k = lattice_knot_of({news_points("NNEESSWW")}, 0.21);
        // Rounds run 3000, 6000 and so on up to 18000 moves, each from a fresh 8-edge square, to
        // give rings of differing shapes.
        for (int i = 0; i < 3000 * (round + 1); i++)
            bfacf_move(k);
        knots.push_back(lattice_polygons(k)[0]);
        free_lattice_knot(k);
    }
    return knots;
}

TEST(Recombination, SitesMatchTheEnumerationAndSplitsJoinBack)
{
    SmallLattice lattice(64);
    recombo_direct = 1;
    // The enumeration has no distance condition, so the search must run without one too for the
    // counts to agree.
    recombo_min_distance = recombo_max_distance = 0;
    for (const LatticePoints &ring : sample_knots()) {
        LatticeKnot *knot = lattice_knot_of({ring}, 0.2, 2000);
        found.clear();
        int n = find_recombination_sites(knot, keep_site);
        EXPECT_EQ(n, enumerate_sites(ring, true)) << ring.size() << " edges";
        std::string key = polygon_key(knot);
        std::set<Point> vertices(ring.begin(), ring.end());
        // The sites were all collected before the first split, and their edge pointers are used
        // again for each join and for the later sites. Every split must therefore be undone before
        // the loop moves on.
        for (const Site &s : found) {
            ASSERT_TRUE(perform_recombination(knot, s.e, s.g));
            ASSERT_EQ(knot->component_count, 2);
            EXPECT_EQ(check_lattice_knot(knot), 0);
            auto parts = lattice_polygons(knot);
            // The edge total stays the same because two edges are replaced by two others; the set
            // comparison below also shows that no vertex moved.
            EXPECT_EQ(parts[0].size() + parts[1].size(), ring.size());
            std::set<Point> both(parts[0].begin(), parts[0].end());
            both.insert(parts[1].begin(), parts[1].end());
            EXPECT_EQ(both, vertices) << "a reconnection keeps the vertices";
            ASSERT_TRUE(perform_recombination(knot, s.e, s.g)) << "the same site joins the rings back";
            EXPECT_EQ(knot->component_count, 1);
            EXPECT_EQ(polygon_key(knot), key);
            EXPECT_EQ(check_lattice_knot(knot), 0);
        }
        free_lattice_knot(knot);
    }
}

// A 20-edge knot whose one site joins two linked 10-edge rings: split there
// it is a Hopf link, and the same site joins it back.
TEST(Recombination, TwentyEdgeKnotSplitsIntoAHopfLinkAndJoinsBack)
{
    SmallLattice lattice(32);
    recombo_direct = 1;
    recombo_limiting = 0;
    recombo_min_distance = recombo_max_distance = 0;
    LatticePoints ring = news_points("ENDNNEUUSSDSENNWWWSS");
    LatticeKnot *knot = lattice_knot_of({ring}, 0.2);
    ASSERT_EQ(knot->edge_count, 20);
    // The independent count of 1 shows that found[0] is the only choice, so the test does not
    // depend on search order.
    EXPECT_EQ(enumerate_sites(ring, true), 1);
    found.clear();
    ASSERT_EQ(find_recombination_sites(knot, keep_site), 1);
    std::string key = polygon_key(knot);
    ASSERT_TRUE(perform_recombination(knot, found[0].e, found[0].g));
    EXPECT_EQ(check_lattice_knot(knot), 0);
    ASSERT_EQ(knot->component_count, 2);
    auto parts = lattice_polygons(knot);
    EXPECT_EQ(parts[0].size(), 10u);
    EXPECT_EQ(parts[1].size(), 10u);
    // The sign of a linking number depends on how the two rings are oriented, so only its size is
    // compared; a Hopf link has 1.
    EXPECT_EQ(abs(polygons_linking_number(parts[0], parts[1])), 1);
    ASSERT_TRUE(perform_recombination(knot, found[0].e, found[0].g));
    EXPECT_EQ(knot->component_count, 1);
    EXPECT_EQ(polygon_key(knot), key);
    EXPECT_EQ(check_lattice_knot(knot), 0);
    free_lattice_knot(knot);
}

TEST(Recombination, InvertedSitesReverseTheirStrand)
{
    SmallLattice lattice(64);
    recombo_direct = 0;
    // Counts the rings that had an inverted site. Rings without one are skipped, and the final
    // check keeps the test from passing with nothing tried.
    int seen = 0;
    for (const LatticePoints &ring : sample_knots()) {
        LatticeKnot *knot = lattice_knot_of({ring}, 0.2, 2000);
        found.clear();
        EXPECT_EQ(find_recombination_sites(knot, keep_site), enumerate_sites(ring, false));
        if (found.empty()) {
            free_lattice_knot(knot);
            continue;
        }
        seen++;
        Site s = found[0];
        // The ring from e's start: A, B, x.., A', B', rest; expected after:
        // A, A', the strand backwards, B, B', rest.
        auto from = [&](const LatticePoints &p, const int32_t *abs_start) {
            // Edge starts are absolute lattice coordinates while polygons are relative to the
            // knot's origin, so the origin is taken off before searching.
            Point start = {abs_start[0] - knot->origin[0], abs_start[1] - knot->origin[1],
                           abs_start[2] - knot->origin[2]};
            // Rotates the ring so that it begins at the given vertex, since the polygon read from
            // the knot may begin anywhere.
            auto it = std::find(p.begin(), p.end(), start);
            LatticePoints r(it, p.end());
            r.insert(r.end(), p.begin(), it);
            return r;
        };
        LatticePoints old = from(lattice_polygons(knot)[0], s.e->start);
        Point a2 = {s.g->start[0] - knot->origin[0], s.g->start[1] - knot->origin[1], s.g->start[2] - knot->origin[2]};
        size_t k = (size_t)(std::find(old.begin(), old.end(), a2) - old.begin());
        // A failed search would leave k equal to the size and make the indexing below run past the
        // end.
        ASSERT_LT(k, old.size());
        // Here old[1] is B and old[k] is A'. For k = 4 in a ring of eight, the vertices 0 1 2 3 4
        // 5 6 7 are expected as 0 4 3 2 1 5 6 7: only the strand from B to A' is turned round.
        LatticePoints want = {old[0], old[k]};
        for (size_t i = k - 1; i >= 1; i--)
            want.push_back(old[i]);
        want.insert(want.end(), old.begin() + (long)k + 1, old.end());
        ASSERT_TRUE(perform_recombination(knot, s.e, s.g));
        EXPECT_EQ(check_lattice_knot(knot), 0);
        EXPECT_EQ(knot->component_count, 1);
        // The ring may run either way round from A.
        LatticePoints got = from(lattice_polygons(knot)[0], s.e->start);
        LatticePoints back = got;
        // The first vertex stays in place and the rest is reversed, which gives the same ring
        // walked the other way from A.
        std::reverse(back.begin() + 1, back.end());
        EXPECT_TRUE(got == want || back == want);
        free_lattice_knot(knot);
    }
    EXPECT_GT(seen, 0);
    // The mode is global, and the histogram test below counts direct sites without setting it.
    recombo_direct = 1;
}

TEST(Recombination, HistogramFileAndRefusedWords)
{
    ScratchFolder folder("recombo");
    run_command("bfacf init");
    run_command("bfacf news ENNNNWSSSS");
    ASSERT_NE(bfacf_knot, nullptr);
    // Bounds given in the wrong order are swapped, not refused.
    EXPECT_NE(run_command("bfacf recombo stats range 20 10").find("from 10 to 20"), std::string::npos);
    EXPECT_NE(run_command("bfacf recombo stats range -1 5").find("are absurd"), std::string::npos);
    EXPECT_NE(run_command("bfacf recombo stats range 0 16009").find("are absurd"), std::string::npos);
    // The range fixes the bins, one for each distance from 0 to 6. It has to be set before the
    // file is opened, because it is locked while data is being recorded.
    run_command("bfacf recombo stats range 0 6");
    EXPECT_NE(run_command("bfacf recombo stats open ./hist.csv").find("writing recombo data"), std::string::npos);
    EXPECT_NE(run_command("bfacf recombo stats range 1 2").find("not permitted whilst data recording"),
              std::string::npos);
    // The 1 x 4 rectangle has two direct sites, at arc distances 3 and 5.
    found.clear();
    find_recombination_sites(bfacf_knot, keep_site);
    // Expected counts for one sampling, taken from the search itself and keyed by arc distance.
    std::map<int, int> bins;
    for (const Site &s : found)
        bins[arc_distance(s.e, s.g)]++;
    // Sampling twice before the write shows that counts accumulate, hence the factor 2 below. With
    // the two sites at 3 and 5 the row is "first, 0, 4, 0, 4, 0, 0, 0, 2, 0, 2, 0".
    run_command("bfacf recombo stats");
    run_command("bfacf recombo stats");
    run_command("bfacf recombo stats write first");
    run_command("bfacf recombo stats close");
    // Read only after the close, when the row is sure to have reached the file.
    std::ifstream in("hist.csv");
    std::string head, line;
    std::getline(in, head);
    std::getline(in, line);
    EXPECT_EQ(head, "ID, d < 0,  <= d <= , 6 < d, total, d = 0, d = 1, d = 2, d = 3, d = 4, d = 5, d = 6");
    std::string want = "first, 0, " + std::to_string(2 * found.size()) + ", 0, " + std::to_string(2 * found.size());
    // Looking up a distance that is not in the map yields 0, so the empty bins need no special
    // case.
    for (int d = 0; d <= 6; d++)
        want += ", " + std::to_string(2 * bins[d]);
    EXPECT_EQ(line, want);
    EXPECT_NE(run_command("bfacf recombo stats close").find("nothing open that can be closed"), std::string::npos);
    EXPECT_NE(run_command("bfacf recombo nonsense").find("unknown option"), std::string::npos);
    EXPECT_NE(run_command("bfacf recombo distance 2 4").find("2 <= arc length distance <= 4"), std::string::npos);
    // Lifts the limits of 2 to 4 set just above, so that the recombination below, like later
    // searches, is not restricted by distance.
    run_command("bfacf recombo distance 0");
    // Splitting through the command: the rectangle becomes two rings.
    run_command("bfacf recombo");
    EXPECT_EQ(bfacf_knot->component_count, 2);
    run_command("bfacf init");
}

} // namespace
