// What the engine does with the scenery and the notes: `bfacf object`
// marks (and frees) the inside of a scenery object in the lattice, the site
// markers stand at the centres of the sites the test works out itself, the
// notes follow the site counts, and `recombo orient` shows the knot in the
// frame of its first site.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/common.h"
#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/lattice_knots.h"
#include "fixtures/scratch_folder.h"
#include "model/link.h"
#include "panel/panel.h"

namespace {

using Site = std::array<int, 3>;

const char CUBE[] =
    "# cube\n8\n-1 -1 -1\n1 -1 -1\n1 1 -1\n-1 1 -1\n-1 -1 1\n1 -1 1\n1 1 1\n-1 1 1\n"
    "f 4 5 6 7\nf 0 3 2 1\nf 1 2 6 5\nf 0 4 7 3\nf 3 7 6 2\nf 0 1 5 4\n";
const char TETRA[] = "# tetra\n4\n0 0 0\n1 0 0\n0 1 0\n0 0 1\ng 0 1 2\ng 0 1 3\n";

std::vector<std::pair<int, int>> notes;
void record_note(int note, int velocity)
{
    notes.push_back({note, velocity});
}

LatticePoints shifted(const std::string &news, int x, int y, int z)
{
    LatticePoints p = news_points(news);
    for (auto &q : p)
        q = {q[0] + x, q[1] + y, q[2] + z};
    return p;
}

class EngineScenery : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_graphics = graphics_enabled;
        graphics_enabled = 1;  // GLUT never runs: the window calls do nothing
        std::ofstream("cube.eobj") << CUBE;
        std::ofstream("tetra.eobj") << TETRA;
        scenery_reset();
        run_command("bfacf init");
        notes.clear();
        saved_note = lattice_upcalls.midi_play_note;
        lattice_upcalls.midi_play_note = record_note;
    }
    void TearDown() override
    {
        lattice_upcalls.midi_play_note = saved_note;
        run_command("bfacf init");
        txt_delete_group(SITE_MARKER_GROUP);
        scenery_reset();
        graphics_enabled = saved_graphics;
    }
    // The engine knot of the polygons, in a small lattice.
    void load(const std::vector<LatticePoints> &polygons)
    {
        bfacf_knot = lattice_knot_of(polygons, 0.2);
    }
    std::set<Site> occupied_sites()
    {
        std::set<Site> s;
        const int32_t *o = bfacf_knot->origin;
        for (int z = 0; z < lattice_size.z; z++)
            for (int y = 0; y < lattice_size.y; y++)
                for (int x = 0; x < lattice_size.x; x++)
                    if (bfacf_knot->occupancy[lattice_site_index(x, y, z)])
                        s.insert({x - o[0], y - o[1], z - o[2]});
        return s;
    }
    // Positions of the scenery objects of the marker group, rounded to
    // quarters, sorted.
    std::vector<std::array<double, 3>> markers()
    {
        std::vector<std::array<double, 3>> m;
        for (SceneryObject *o = scenery_head; o; o = o->next)
            if (o->scenery_group == SITE_MARKER_GROUP)
                m.push_back({std::round(4 * o->position.x) / 4, std::round(4 * o->position.y) / 4,
                             std::round(4 * o->position.z) / 4});
        std::sort(m.begin(), m.end());
        return m;
    }
    int marker_texts()
    {
        int n = 0;
        for (TxtObject *t = txt_list.head; t; t = t->next)
            n += t->group == SITE_MARKER_GROUP;
        return n;
    }
    ScratchFolder folder{"engine_scenery"};
    int saved_graphics = 0;
    void (*saved_note)(int, int) = nullptr;
};

TEST_F(EngineScenery, ObjectMarksAndFreesTheTwentySevenSitesOfACube)
{
    SmallLattice lattice(32);
    LatticePoints square = shifted("NNEESSWW", 5, 5, 5);
    load({square});
    std::set<Site> knot(square.begin(), square.end());
    run_command("scenery object cube");
    int id = scenery_tail->id;
    std::string said = run_command(("bfacf object " + std::to_string(id) + " fill").c_str());
    EXPECT_NE(said.find("into cubic lattice with value 1"), std::string::npos) << said;
    std::set<Site> want = knot;
    for (int x = -1; x <= 1; x++)
        for (int y = -1; y <= 1; y++)
            for (int z = -1; z <= 1; z++)
                want.insert({x, y, z});
    EXPECT_EQ(want.size(), knot.size() + 27);
    EXPECT_EQ(occupied_sites(), want);
    EXPECT_EQ(bfacf_needs_refill, 1);
    EXPECT_EQ(bfacf_auto_centre, 0);
    // Without "fill" the inside is freed again.
    run_command(("bfacf object " + std::to_string(id)).c_str());
    EXPECT_EQ(occupied_sites(), knot);

    // Refusals change nothing.
    run_command(("bfacf object " + std::to_string(id) + " fill").c_str());
    std::set<Site> before = occupied_sites();
    EXPECT_NE(run_command("bfacf object 9999 fill").find("no scenery with ID number 9999"), std::string::npos);
    EXPECT_NE(run_command("bfacf object").find("needs the ID number of a scenery object"), std::string::npos);
    EXPECT_EQ(occupied_sites(), before);
    set_lattice_size(32, 32, 40);
    EXPECT_NE(run_command(("bfacf object " + std::to_string(id) + " fill").c_str())
                  .find("not implemented for variable size lattices yet"),
              std::string::npos);
}

// A 20-edge knot with one direct site, the unit square between its edges
// (1, 0, 0) -> (1, 1, 0) and (2, 1, 0) -> (2, 0, 0).
const char *const ONE_SITE = "ENDNNEUUSSDSENNWWWSS";

TEST_F(EngineScenery, RecombinationMarkersStandAtTheSiteCentres)
{
    SmallLattice lattice(32);
    run_command("scenery object tetra resident");
    // A 1 x 4 rectangle: its long sides face each other one step apart.
    LatticePoints ring = news_points("NNNNESSSSW");
    load({ring});
    // Centres of unit squares two of whose opposite sides are edges of
    // the ring, anti-parallel, not joined through one edge: worked out from
    // the points.
    std::vector<std::array<double, 3>> want;
    int n = (int)ring.size();
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++) {
            Site a = ring[i], b = ring[(i + 1) % n], c = ring[j], d = ring[(j + 1) % n];
            bool anti = c[0] - d[0] == b[0] - a[0] && c[1] - d[1] == b[1] - a[1] && c[2] - d[2] == b[2] - a[2];
            int gap = abs(c[0] - b[0]) + abs(c[1] - b[1]) + abs(c[2] - b[2]);
            bool joined = (i + 1) % n == (j + n - 1) % n || (i + n - 1) % n == (j + 1) % n;
            if (anti && gap == 1 && !joined)
                want.push_back({(a[0] + b[0] + c[0] + d[0]) / 4.0, (a[1] + b[1] + c[1] + d[1]) / 4.0,
                                (a[2] + b[2] + c[2] + d[2]) / 4.0});
        }
    std::sort(want.begin(), want.end());
    ASSERT_EQ(want.size(), 2u) << "the squares at the ends are joined through the short sides";
    sv::verbose = 1;
    std::string said = run_command("bfacf recombo showsites");
    sv::verbose = 0;
    EXPECT_NE(said.find("kount is 2\n"), std::string::npos) << said;
    EXPECT_EQ(markers(), want);
    EXPECT_EQ(marker_texts(), 2) << "one distance label per site";
    EXPECT_EQ(notes, (std::vector<std::pair<int, int>>{{64, 127}}));
    EXPECT_EQ(scenery_group_number, 0) << "the placement settings come back";
    EXPECT_EQ(scenery_movable, 0);
    // A second showing replaces the markers and labels.
    run_command("bfacf recombo showsites");
    EXPECT_EQ(markers().size(), 2u);
    EXPECT_EQ(marker_texts(), 2);

    // The 20-edge knot: one site, its marker, note 62.
    run_command("bfacf init");
    SmallLattice again(32);
    load({news_points(ONE_SITE)});
    notes.clear();
    run_command("bfacf recombo showsites");
    ASSERT_EQ(markers().size(), 1u);
    EXPECT_EQ(markers()[0], (std::array<double, 3>{1.5, 0.5, 0.0}));
    EXPECT_EQ(notes, (std::vector<std::pair<int, int>>{{62, 127}}));

    // Without graphics no marker is placed, and with no site no note.
    graphics_enabled = 0;
    scenery_reset();
    run_command("bfacf recombo showsites");
    EXPECT_TRUE(markers().empty());
    graphics_enabled = 1;
    run_command("bfacf init");
    SmallLattice square(32);
    load({news_points("NESW")});
    notes.clear();
    run_command("bfacf recombo showsites");
    EXPECT_TRUE(notes.empty());
}

TEST_F(EngineScenery, ClaspAndParallelMarkersAndTheirNotes)
{
    SmallLattice lattice(40);
    run_command("scenery object tetra resident");
    // The Hopf link of the strand passage test: one clasp, the U bottoms
    // through (0, 0, 0) and (0, 1, 0).
    load({shifted("EENNNNWWSSSS", -1, 0, 0), shifted("UUSSSSDDNNNN", 0, 1, -1)});
    run_command("bfacf tclasp mark");
    EXPECT_EQ(markers(), (std::vector<std::array<double, 3>>{{0.0, 0.5, 0.0}}));
    EXPECT_EQ(notes, (std::vector<std::pair<int, int>>{{62, 127}}));
    notes.clear();
    run_command("bfacf tclasp strpass");
    EXPECT_EQ(notes, (std::vector<std::pair<int, int>>{{102, 127}})) << "the passage's note";
    notes.clear();
    run_command("bfacf tclasp mark");
    EXPECT_TRUE(markers().empty()) << "the old markers are deleted, no site is left";
    EXPECT_TRUE(notes.empty());

    // The parallel sites of the loop: each marker halfway between an
    // edge's start and its partner's start, two below it.
    run_command("bfacf init");
    SmallLattice again(40);
    load({shifted("EEEEEEEENWWWWWWWWWSSSEEEEEEEEESWWWWWWWWWWUNNNEED", -4, 0, 0)});
    int count = visit_parallel_sites(bfacf_knot, nullptr);
    ASSERT_GT(count, 0);
    std::vector<std::array<double, 3>> want;
    for (const LatticeComponent *c = bfacf_knot->first_component; c; c = c->next) {
        const LatticeEdge *e = c->first_edge;
        for (int i = 0; i < c->edge_count; i++, e = e->next)
            if (const LatticeEdge *f = find_parallel_partner(bfacf_knot, e)) {
                std::array<double, 3> p;
                for (int k = 0; k < 3; k++)
                    p[k] = (e->start[k] + f->start[k]) / 2.0 - bfacf_knot->origin[k];
                want.push_back(p);
                EXPECT_EQ(f->start[1], e->start[1] - 2);
            }
    }
    std::sort(want.begin(), want.end());
    notes.clear();
    testing::internal::CaptureStdout();
    run_command("bfacf parsites mark");
    std::string ids = testing::internal::GetCapturedStdout();
    EXPECT_EQ((int)std::count(ids.begin(), ids.end(), '\n'), count) << "one id line per site";
    EXPECT_EQ(markers(), want);
    EXPECT_EQ(notes, (std::vector<std::pair<int, int>>{{2 * count + 60, 127}}));

    // With the slot empty (MIDI not built) the notes are dropped.
    lattice_upcalls.midi_play_note = nullptr;
    run_command("bfacf parsites mark");
    EXPECT_EQ(markers(), want);
}

TEST_F(EngineScenery, OrientShowsTheKnotInTheFrameOfItsFirstSite)
{
    SmallLattice lattice(32);
    LatticePoints ring = news_points(ONE_SITE);
    load({ring});
    uint8_t equilateral = bfacf_equilateral;
    bfacf_equilateral = 1;
    run_command("bfacf recombo orient");
    bfacf_equilateral = equilateral;
    ASSERT_EQ(bead_count, 20);
    // In the frame of the site e starts at 0 and runs along y, and g's
    // successor starts at x = 1, so the site's square is the unit square
    // at the origin; the shape is kept (a rotation about e's start).
    std::set<Site> beads;
    for (int i = 0; i < bead_count; i++) {
        const Vector &p = bead_positions[i];
        Site s = {(int)std::lround(p.x), (int)std::lround(p.y), (int)std::lround(p.z)};
        EXPECT_NEAR(p.x, s[0], 1e-9);
        EXPECT_NEAR(p.y, s[1], 1e-9);
        EXPECT_NEAR(p.z, s[2], 1e-9);
        beads.insert(s);
    }
    EXPECT_EQ(beads.size(), 20u);
    for (Site s : {Site{0, 0, 0}, Site{0, 1, 0}, Site{1, 0, 0}, Site{1, 1, 0}})
        EXPECT_EQ(beads.count(s), 1u) << s[0] << " " << s[1] << " " << s[2];
    // Distances between consecutive beads and across the ring are those of
    // the lattice polygon.
    std::multiset<int> before, after;
    for (int i = 0; i < 20; i++)
        for (int j = i + 1; j < 20; j++) {
            int d = 0;
            for (int k = 0; k < 3; k++)
                d += (ring[i][k] - ring[j][k]) * (ring[i][k] - ring[j][k]);
            before.insert(d);
            const Vector &a = bead_positions[i], &b = bead_positions[j];
            after.insert((int)std::lround((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                                          (a.z - b.z) * (a.z - b.z)));
        }
    EXPECT_EQ(before, after);

    // No site, no knot.
    run_command("bfacf init");
    SmallLattice square(32);
    load({news_points("NESW")});
    EXPECT_NE(run_command("bfacf recombo orient").find("can't find a suitable site\n"), std::string::npos);
    run_command("bfacf init");
    EXPECT_NE(run_command("bfacf recombo orient").find("nuthin' loaded in BFACF engine"), std::string::npos);
}

}  // namespace
