// The obstacle subcommands against sets of sites worked out here: every
// occupied site of the lattice after a command is compared with the set
// the test builds from boxes, balls, neighbours and the knot's vertices.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>

#include "fixtures/capture.h"
#include "fixtures/lattice_knots.h"
#include "fixtures/scratch_folder.h"
#include "model/link.h"

namespace {

using Site = std::array<int, 3>;
using Sites = std::set<Site>;

// Edge length of the cubic lattice that SetUp selects with "bfacf size 32". The two must agree,
// because ball scans from -N to N and the curb extents are worked out from N / 2.
constexpr int N = 32;

// The occupied sites, relative to the knot's origin.
Sites occupied()
{
    Sites s;
    // Cells are indexed from the lattice corner while the test's sets are relative to the knot's
    // origin, so the origin is subtracted from each hit. A loaded knot is a precondition, here and
    // in the two range checks below.
    const int32_t *o = bfacf_knot->origin;
    for (int z = 0; z < lattice_size.z; z++)
        for (int y = 0; y < lattice_size.y; y++)
            for (int x = 0; x < lattice_size.x; x++)
                if (bfacf_knot->occupancy[lattice_site_index(x, y, z)])
                    s.insert({x - o[0], y - o[1], z - o[2]});
    return s;
}

// Adds the origin back to get a cell index and tests it against 0 to size - 1 on each axis. It is
// what makes box clip its result to the lattice.
bool in_lattice(const Site &p)
{
    const int sizes[3] = {lattice_size.x, lattice_size.y, lattice_size.z};
    for (int k = 0; k < 3; k++) {
        int a = p[k] + bfacf_knot->origin[k];
        if (a < 0 || a >= sizes[k])
            return false;
    }
    return true;
}

// Like in_lattice, but the outermost layer is refused as well: with a side of 32, cell indices 1
// to 30 pass. All six neighbours of a site that passes are therefore still in the lattice.
bool interior(const Site &p)
{
    const int sizes[3] = {lattice_size.x, lattice_size.y, lattice_size.z};
    for (int k = 0; k < 3; k++) {
        int a = p[k] + bfacf_knot->origin[k];
        if (a < 1 || a > sizes[k] - 2)
            return false;
    }
    return true;
}

// Both corners are included, so box({-1, -1, -2}, {0, 0, 3}) has 2 * 2 * 6 = 24 sites. Each
// coordinate of a must not exceed that of b, or the set comes out empty; sites beyond the lattice
// are dropped silently.
Sites box(Site a, Site b)
{
    Sites s;
    for (int x = a[0]; x <= b[0]; x++)
        for (int y = a[1]; y <= b[1]; y++)
            for (int z = a[2]; z <= b[2]; z++)
                if (in_lattice({x, y, z}))
                    s.insert({x, y, z});
    return s;
}

Sites knot_sites()
{
    Sites s;
    for (const auto &ring : lattice_polygons(bfacf_knot))
        for (const auto &p : ring)
            s.insert({p[0], p[1], p[2]});
    return s;
}

// The left operand is taken by value, so a stored set such as want or knot is not altered by
// appearing in an expression. Binary minus binds tighter than |, which matters when the two are
// mixed.
Sites operator|(Sites a, const Sites &b)
{
    a.insert(b.begin(), b.end());
    return a;
}

Sites operator-(Sites a, const Sites &b)
{
    // Erasing an absent site does nothing, so b may reach beyond a.
    for (const Site &p : b)
        a.erase(p);
    return a;
}

// The sites next to an interior site of s (the one-step dilation).
Sites grown(const Sites &s)
{
    // New sites go into a copy while the loop walks s, so a site added here is not itself expanded
    // and the growth stays at one step.
    Sites g = s;
    for (const Site &p : s) {
        // A site in the outermost layer stays in the result but does not spread, as a neighbour of
        // it could lie outside the lattice.
        if (!interior(p))
            continue;
        for (int d = 0; d < 6; d++)
            g.insert({p[0] + direction_increment[d][0], p[1] + direction_increment[d][1],
                      p[2] + direction_increment[d][2]});
    }
    return g;
}

Sites ball(double r, double cx, double cy, double cz)
{
    Sites s;
    for (int x = -N; x <= N; x++)
        for (int y = -N; y <= N; y++)
            for (int z = -N; z <= N; z++) {
                double dx = x - cx, dy = y - cy, dz = z - cz;
                // The comparison is strict and the border layer is left out. For radius 6 about
                // 0.5, x = 6 with y = z = 0 gives 30.25 + 0.25 + 0.25 = 30.75 < 36 and is in,
                // while x = 7 already gives 42.25 from x alone.
                if (interior({x, y, z}) && dx * dx + dy * dy + dz * dz < r * r)
                    s.insert({x, y, z});
            }
    return s;
}

class LatticeRegion : public ::testing::Test {
  protected:
    void SetUp() override
    {
        run_command("bfacf init");
        run_command("bfacf size 32");
        run_command("bfacf news NNEESSWW");
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on to
        // dereference a null knot.
        ASSERT_NE(bfacf_knot, nullptr);
        knot = knot_sites();
    }
    // The offset and the lattice size outlive the fixture, so they are put back here; otherwise
    // the offset set in one test would shift the obstacles of the next.
    void TearDown() override
    {
        run_command("bfacf fcoffset 0 0 0");
        run_command("bfacf size 256");
    }
    // Knot vertices recorded before any obstacle is placed. Tests that load the same word again
    // can keep using it, since the coordinates are relative to the origin.
    Sites knot;
};

TEST_F(LatticeRegion, FillClearBoxAndOffsets)
{
    run_command("bfacf fill 5");
    Sites want = box({-5, -5, -5}, {5, 5, 5}) | knot;
    EXPECT_EQ(occupied(), want);
    run_command("bfacf clear 2 3 1");
    // The arguments are half-widths, so 2 3 1 clears 5 x 7 x 3 sites around the centre, knot sites
    // included.
    want = want - box({-2, -3, -1}, {2, 3, 1});
    EXPECT_EQ(occupied(), want) << "clear leaves the knot's sites free until the refill";
    run_command("bfacf fill");
    want = want | knot;
    EXPECT_EQ(occupied(), want);

    run_command("bfacf init");
    run_command("bfacf news NNEESSWW");
    // The offset is added to both corners of the next box: (-1, -1, -1) becomes (3, -4, 1) and (1,
    // 20, 1) becomes (5, 17, 3).
    run_command("bfacf fcoffset 4 -3 2");
    run_command("bfacf fill -1 -1 -1 1 20 1");
    EXPECT_EQ(occupied(), box({3, -4, 1}, {5, 17, 3}) | knot) << "the offset moves both corners; the box is clipped";
    // A box is a hollow shell one site thick, centred on the offset: half-width 3 about (4, -3, 2)
    // spans (1, -6, -1) to (7, 0, 5). Its inside is emptied, which also cuts into the earlier
    // fill, and the knot is put back last.
    run_command("bfacf box 3");
    EXPECT_EQ(occupied(), ((box({3, -4, 1}, {5, 17, 3}) | box({1, -6, -1}, {7, 0, 5})) - box({2, -5, 0}, {6, -1, 4})) |
                              knot);
}

TEST_F(LatticeRegion, SphereShellAndItsCrossingCount)
{
    std::string said = run_command("bfacf sphere 6 0.5 0.5 0.5");
    Sites b = ball(6, 0.5, 0.5, 0.5);
    Sites shell = grown(b | knot) - b;  // the knot's sites are dilated too
    EXPECT_EQ(occupied(), shell | knot);
    EXPECT_EQ(said.find("intersects"), std::string::npos);

    // A shell through the knot: the count is the knot's sites left occupied.
    run_command("bfacf init");
    run_command("bfacf news NNEESSWW");
    knot = knot_sites();
    // 1.2 squared is 1.44, so the ball holds the centre and its six neighbours at squared distance
    // 1, but not the diagonal sites at 2. That is too small to contain the whole knot.
    said = run_command("bfacf sphere 1.2 0 0 0");
    Sites b2 = ball(1.2, 0, 0, 0);
    Sites shell2 = grown(b2 | knot) - b2;
    // Knot sites outside the ball were never cleared.
    int hits = (int)(knot - b2).size();
    // Makes sure the shell really crosses the knot, since a count of zero would not exercise the
    // message.
    ASSERT_GT(hits, 0);
    EXPECT_NE(said.find("knot path intersects sphere boundary (" + std::to_string(hits) + " sites)"),
              std::string::npos);
    EXPECT_EQ(occupied(), shell2 | knot);
}

TEST_F(LatticeRegion, DilateInvertAndCurbDilation)
{
    // Equal corners fill a single site, which dilation turns into 7: itself and its six
    // neighbours.
    run_command("bfacf fill -8 -8 -8 -8 -8 -8");
    run_command("bfacf dilate");
    Sites one = grown({{-8, -8, -8}});
    EXPECT_EQ(occupied(), grown(knot) | one);

    run_command("bfacf init");
    run_command("bfacf news NNEESSWW");
    run_command("bfacf fill -8 -8 -8 -8 -8 -8");
    run_command("bfacf dilate curb");
    EXPECT_EQ(occupied(), knot | one) << "the knot grows no layer";
    run_command("bfacf invert");
    Sites all = box({-N, -N, -N}, {N, N, N});
    // Inversion covers the whole lattice, border layer included, and the knot's own sites become
    // free instead of being refilled. That is why a second inversion restores the first state
    // exactly.
    EXPECT_EQ(occupied(), all - (knot | one));
    run_command("bfacf invert");
    EXPECT_EQ(occupied(), knot | one);
}

TEST_F(LatticeRegion, WallsSlabsAndCurbs)
{
    int mn[3], mx[3];
    lattice_bounding_box(mn, mx, bfacf_knot);
    std::string said = run_command("bfacf wall");
    // The wall stands one site past the knot's largest x, but not below x = 0. It is three sites
    // thick, and box cuts its span of -54 to 54 down to the lattice.
    int w = std::max(mx[0] + 1, 0);
    EXPECT_NE(said.find("moved wall to x = " + std::to_string(w)), std::string::npos);
    Sites want = box({w, -54, -54}, {w + 2, 54, 54}) | knot;
    EXPECT_EQ(occupied(), want);

    said = run_command("bfacf fitslab");
    // Two planes, each one site thick and as wide as the lattice, lie directly below and above the
    // knot. The wall stays in place, so the expected set is the union.
    Sites slab = box({-N, -N, mn[2] - 1}, {N, N, mn[2] - 1}) | box({-N, -N, mx[2] + 1}, {N, N, mx[2] + 1});
    EXPECT_EQ(occupied(), want | slab);
    char text[160];
    snprintf(text, sizeof text, "knot extends from z = %d to z = %d and fits in slab of height %d", mn[2], mx[2],
             mx[2] - mn[2]);
    EXPECT_NE(said.find(text), std::string::npos);

    run_command("bfacf init");
    run_command("bfacf news NNEESSWW");
    run_command("bfacf curb init");
    run_command("bfacf curb +x");
    run_command("bfacf curb -Y");
    int lo = 2 - N / 2, hi = N / 2 - 2;
    // With N = 32 the curbs span -14 to 14. The lower-case +x puts its plane one site beyond the
    // knot, while the capital in -Y puts it exactly at the knot's smallest y, through the knot
    // itself.
    want = knot | box({mx[0] + 1, lo, lo}, {mx[0] + 1, hi, hi}) | box({lo, mn[1], lo}, {hi, mn[1], hi});
    EXPECT_EQ(occupied(), want);
    EXPECT_EQ(run_command("bfacf curb"), "curbs at: x=" + std::to_string(mx[0] + 1) + " \n") << "an exact curb is not recorded";
    EXPECT_NE(run_command("bfacf curb +q").find("unknown option `+q'"), std::string::npos);
    run_command("bfacf curb +z 1000");
    EXPECT_EQ(occupied(), want) << "a curb nearer than the minimum distance is not placed";
}

TEST_F(LatticeRegion, PicturesFillAndClearColumns)
{
    ScratchFolder folder("latimage");
    // 2 x 2, red in the bottom-left and top-right pixels (file rows top first).
    FILE *f = fopen("pic.ppm", "wb");
    ASSERT_NE(f, nullptr);
    // Only the first byte of each pixel, red, decides: 200 and 7 fill their columns, while 0
    // clears its column even beside green and blue of 255.
    const unsigned char pixels[12] = {0, 9, 9, 200, 0, 0, 7, 0, 0, 0, 255, 255};
    fprintf(f, "P6\n2 2\n255\n");
    fwrite(pixels, 1, 12, f);
    fclose(f);
    run_command("bfacf fill 6");
    run_command("bfacf image pic 3 -2");
    // Bottom row j = 0 is y = -1: pixels (7,0,0) at x = -1 and (0,255,255) at x = 0.
    Sites want = box({-6, -6, -6}, {6, 6, 6});
    // The command's 3 and -2 bound the columns in z and may come in either order. The whole 2 x 2
    // block of columns is emptied first, then the two red pixels are filled back in.
    want = want - box({-1, -1, -2}, {0, 0, 3});
    want = want | box({-1, -1, -2}, {-1, -1, 3}) | box({0, 0, -2}, {0, 0, 3});
    EXPECT_EQ(occupied(), want | (knot - box({-1, -1, -2}, {0, 0, 3}))) << "the picture's clear frees the knot too";
    EXPECT_FALSE(run_command("bfacf image missing").empty());
}

TEST(LatticeSize, RefusalsAndVariableSizes)
{
    run_command("bfacf init");
    // Each row gives a command, a piece of its expected reply and the lattice sides expected
    // afterwards. The rows depend on their order: a refused size must leave 256 standing, and the
    // bare "bfacf size" reports the 20 30 40 set by the row before it.
    struct Case {
        const char *line;
        const char *said;
        int x, y, z;
    } cases[] = {
        {"bfacf size 9", "size of lattice too small in one direction", 256, 256, 256},
        {"bfacf size 1000 1000 1001", "lattice too large!", 256, 256, 256},
        {"bfacf size 20 30", "bad usage, use one of:", 256, 256, 256},
        {"bfacf size 20 30 40", "lattice size: 20 30 40\n", 20, 30, 40},
        {"bfacf size", "lattice size: 20 30 40\n", 20, 30, 40},
        {"bfacf size 300", "lattice size: 300 300 300\n", 300, 300, 300},
    };
    run_command("bfacf size 256");
    for (const Case &c : cases) {
        std::string text = run_command(c.line);
        EXPECT_NE(text.find(c.said), std::string::npos) << c.line << ": " << text;
        EXPECT_EQ(lattice_size.x, c.x) << c.line;
        EXPECT_EQ(lattice_size.y, c.y) << c.line;
        EXPECT_EQ(lattice_size.z, c.z) << c.line;
        EXPECT_EQ(lattice_size.xyz, c.x * c.y * c.z) << c.line;
    }
    run_command("bfacf size 20 30 40");
    run_command("bfacf news NNEESSWW");
    ASSERT_NE(bfacf_knot, nullptr);
    // With unequal sides the tube fill is refused, whereas fitslab still works.
    EXPECT_NE(run_command("bfacf fill tube").find("not implemented for variable size lattices yet"), std::string::npos);
    EXPECT_NE(run_command("bfacf fitslab").find("fits in slab"), std::string::npos);
    // Init unloads the knot, so the same fitslab command now has nothing to measure.
    run_command("bfacf init");
    EXPECT_NE(run_command("bfacf fitslab").find("nuthin' loaded in BFACF engine"), std::string::npos);
    run_command("bfacf size 256");
}

} // namespace
