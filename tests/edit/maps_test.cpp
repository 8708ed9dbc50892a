// Fitting, deforming maps, warps and satellites against results known by
// formula or by invariants.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "model/files.h"
#include "model/extents.h"
#include "model/link.h"

namespace {

// eps is an absolute tolerance for each coordinate, and an eps of 0 demands equal values. what
// labels the failure message.
void expect_near(const Vector &v, double x, double y, double z, const char *what, double eps = 1e-12)
{
    EXPECT_NEAR(v.x, x, eps) << what;
    EXPECT_NEAR(v.y, y, eps) << what;
    EXPECT_NEAR(v.z, z, eps) << what;
}

// Measured from the origin, not from the link's centre, so it equals a ring's radius only once the
// ring is centred there. An empty link gives 0.
double largest_radius()
{
    double r = 0;
    for (int b = 0; b < bead_count; ++b)
        r = fmax(r, length_vector(&bead_positions[b]));
    return r;
}

// Returns a copy, so it keeps the old positions while later commands move the beads. Index b is
// bead b as long as the numbering stays.
std::vector<Vector> link_points()
{
    return std::vector<Vector>(bead_positions, bead_positions + bead_count);
}

// Restores the settings a satellite test changes.
struct SettingsGuard {
    // These initialisers read the settings when the guard is constructed, so a test must declare
    // it before changing any of them.
    double cyl_rad = sv::cyl_rad;
    int nsegments = sv::nsegments, ncurve = sv::ncurve, verbose = sv::verbose;
    ~SettingsGuard()
    {
        sv::cyl_rad = cyl_rad;
        sv::nsegments = nsegments;
        sv::ncurve = ncurve;
        sv::verbose = verbose;
        // twist and itw are not saved: they go to 0 whatever they held before the test.
        sv::twist = 0;
        sv::itw = 0;
    }
};

}  // namespace

TEST(Fitting, RegularPolygonFittedToALength)
{
    OutputCapture out;
    for (int n : {3, 7, 40}) {
        fixture_empty_link();
        fixture_ring(n, 5.0, {1, 2, 3});
        run_command("fitto length 10");
        // `length` scales about the origin: the circumradius is measured
        // about the mean.
        Vector hi, lo, c;
        double r = 0;
        get_extent_and_centroid(&hi, &lo, &c, &r);
        // A perimeter of 10 gives sides of 10/n, and a regular n-gon with side s has circumradius
        // s / (2 sin(π/n)). For n = 3 that is 10 / (6 · 0.866), about 1.925.
        EXPECT_NEAR(r, 10.0 / (2 * n * sin(M_PI / n)), 1e-9) << n;
    }
}

TEST(Fitting, HalfExtentAndItsAxes)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_add_component({{-1, 0, 0}, {3, 0, 0}, {3, 2, 0}}, true);
    run_command("fitto");
    // Centred (box x -1..3, y 0..2), scaled by 1.5 / 2.
    expect_near(bead_positions[0], -1.5, -0.75, 0, "fitto");
    // The half extent in y is 0.75, so y is multiplied by 4 while x stays at 1.5.
    run_command("fitto npy 3");
    expect_near(bead_positions[2], 1.5, 3, 0, "npy scales y only");
    // The factor 1/3 that takes y from 3 to 1 also takes x from 1.5 to 0.5.
    run_command("fitto y 1");
    expect_near(bead_positions[2], 0.5, 1, 0, "y scales all axes");
    EXPECT_EQ(run_command("fitto 0"), " *** value should be non-zero\n");
    EXPECT_EQ(run_command("fitto q 2"),
              " *** Unknown option (choose from: x y z npx npy npz radius mindist length avlength thickness)\n");
    run_command("fitto x 3 4");
    expect_near(bead_positions[2], 0.5, 1, 0, "three arguments do nothing");
}

TEST(Fitting, AlignAxesOfAPolygonInAnyPlane)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_ring(9, 2.0, {4, -1, 2});
    run_command("about x 40");
    run_command("about y 25");
    // For a flat regular polygon the moment about the normal is the sum of the two equal moments
    // in the plane, so the ratio is 2 for any number of sides and any position or tilt.
    EXPECT_EQ(run_command("align axes ratio"), "ratio of maximum to minimum moment is 2\n");
    for (int b = 0; b < bead_count; ++b)
        EXPECT_NEAR(bead_positions[b].z, 0.0, 1e-9);
    // The ring began away from the origin, so a largest radius of 2 shows that it was centred as
    // well as turned, and not scaled.
    EXPECT_NEAR(largest_radius(), 2.0, 1e-9);
}

TEST(Fitting, AlignTriangleBeadAndStick)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_add_component({{1, 1, 1}, {2, 1, 3}, {0, 4, 1}, {5, 5, 5}}, true);
    // The three beads go into the plane z = 0 with the first on the positive x axis; bead 3 is
    // carried along unchecked.
    run_command("align triangle 0 1 2");
    for (int b = 0; b < 3; ++b)
        EXPECT_NEAR(bead_positions[b].z, 0.0, 1e-12);
    EXPECT_NEAR(bead_positions[0].y, 0.0, 1e-12);
    EXPECT_GT(bead_positions[0].x, 0.0);
    EXPECT_EQ(run_command("align triangle 1 1 2"), " *** bad values for parameters\n");

    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1},
                           {0, -2, 1}},
                          true);
    // The turn is about z, so bead 7 keeps its height 1 and its distance 2 from the axis: (0, -2,
    // 1) goes to (0, 2, 1).
    run_command("align bead 7");
    expect_near(bead_positions[7], 0, 2, 1, "bead 7 onto +y", 1e-12);
    EXPECT_EQ(run_command("align bead 8"), " *** bad value (8) for bead number\n");
    // Taken after the align bead turn, because the stick form must hold the bead where it is now,
    // not where it was built.
    Vector keep = bead_positions[2];
    run_command("align stick 2");
    expect_near(bead_positions[2], keep.x, keep.y, keep.z, "stick keeps the bead", 1e-12);
    // Beads 2 and 3 were built one unit apart and rigid turns keep that length, so the edge can be
    // compared with unit vectors directly.
    Vector edge;
    sub_vector(&edge, &bead_positions[3], &bead_positions[2]);
    expect_near(edge, 0, 0, 1, "edge 2 along +z", 1e-12);
    run_command("align cyl 2 1 0 0");
    sub_vector(&edge, &bead_positions[3], &bead_positions[2]);
    expect_near(edge, 1, 0, 0, "edge 2 along the given direction", 1e-12);
}

TEST(DeformingMaps, SwirlExampleAndTwoSwirls)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_add_component({{1, 1, 0}, {2, 0.5, -1}, {0, 3, 1}}, true);
    swirl_about_axis('y', 90);
    expect_near(bead_positions[0], 0, 1, 1, "(1, 1, 0) -> (0, 1, 1)");
    std::vector<Vector> start = link_points();
    run_command("swirl");
    run_command("swirl");
    std::vector<Vector> twice = link_points();
    // The single swirl has to start from the same positions as the pair of swirls. They agree
    // because a turn about the axis keeps both a bead's height along it and its distance from it,
    // so the angles add.
    for (int b = 0; b < bead_count; ++b)
        bead_positions[b] = start[b];
    run_command("swirl y 2");
    for (int b = 0; b < bead_count; ++b)
        expect_near(bead_positions[b], twice[b].x, twice[b].y, twice[b].z, "twice 1 = once 2");
    EXPECT_EQ(run_command("swirl q 3"), " *** unknown axis `q'\n");
    run_command("swirl 0 90");   // the digit form: about x
    expect_near(swirl_axis, 1, 0, 0, "digit 0 is x");
}

TEST(DeformingMaps, ReflectMoebiusAndBendGiveBackTheLink)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    std::vector<Vector> start = link_points();
    // W mirrors in z only a link of negative writhe: not the right-handed
    // trefoil, but its mirror image.
    EXPECT_EQ(run_command("reflect W"), "");
    EXPECT_EQ(bead_positions[0].z, start[0].z);
    // The x mirror makes the writhe negative, so the W that follows now mirrors z too.
    run_command("reflect xW");
    EXPECT_EQ(bead_positions[0].z, -start[0].z);
    // Undoes both mirrors left by xW, and xx then cancels itself. The link must be back at start
    // here, since the moebius and bend checks compare with it.
    run_command("reflect xz");
    run_command("reflect xx");
    for (int b = 0; b < bead_count; ++b)
        EXPECT_EQ(bead_positions[b].x, start[b].x);
    // The map is its own inverse; the looser tolerance leaves room for rounding over two passes.
    run_command("moebius");
    run_command("moebius");
    for (int b = 0; b < bead_count; ++b)
        expect_near(bead_positions[b], start[b].x, start[b].y, start[b].z, "moebius twice", 1e-9);
    run_command("bend 1");
    for (int b = 0; b < bead_count; ++b)
        expect_near(bead_positions[b], start[b].x, start[b].y, start[b].z, "bend 1", 1e-9);
    // The mirror image about the link's own centre keeps the box.
    Vector hi0, lo0, hi1, lo1;
    get_bounding_box(&hi0, &lo0);
    run_command("reflect gxG");
    get_bounding_box(&hi1, &lo1);
    expect_near(hi1, hi0.x, hi0.y, hi0.z, "gxG keeps the box", 1e-12);
}

TEST(DeformingMaps, SkewTapersAlongTheAxis)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_add_component({{0, 1, 1}, {2, 1, 1}, {1, 0, 3}}, true);
    // y and z are multiplied by 1 + (x - low) / (high - low), while x is kept. With x from 0 to 2,
    // the bead at x = 1 gets 1.5, which takes z from 3 to 4.5.
    run_command("skew x");
    expect_near(bead_positions[0], 0, 1, 1, "low end kept");
    expect_near(bead_positions[1], 2, 2, 2, "high end doubled");
    expect_near(bead_positions[2], 1, 0, 4.5, "middle by 1.5");
}

TEST(Warps, InstallAndAnnuli)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_ring(100, 1.0);
    fixture_ring(100, 2.0);
    std::string said = run_command("warp install");
    // The path runs midway between the rings, at radius 1.5, as 100 chords of 2 · 1.5 · sin(π/100)
    // each.
    double length = 100 * 2 * 1.5 * sin(M_PI / 100);
    char want[100];
    snprintf(want, sizeof want, "Warp path length is %f, (bytes = 4800)\n", length);
    EXPECT_EQ(said, want);
    // The annulus from 1 to 2 moves to one that starts at 3 with its width kept: radius 1 goes to
    // 3 and radius 2 to 4. Bead 100 is the first of the outer ring.
    run_command("warp ann2ann 1 2 3");
    EXPECT_NEAR(length_vector(&bead_positions[0]), 3.0, 1e-12);
    EXPECT_NEAR(length_vector(&bead_positions[100]), 4.0, 1e-12);
    // The distance is taken the short way round the cycle and the bound is inclusive: 0 and 9 of
    // 10 are 1 apart, 5 and 8 are 3 apart and fail a window of 2, 5 and 7 just fit it.
    EXPECT_TRUE(in_cyclic_window(0, 9, 10, 1));
    EXPECT_FALSE(in_cyclic_window(5, 8, 10, 2));
    EXPECT_TRUE(in_cyclic_window(9, 0, 10, 1));
    EXPECT_TRUE(in_cyclic_window(5, 7, 10, 2));
}

TEST(Warps, BoundaryWarpPutsTheInnerRingOnStrandA)
{
    OutputCapture out;
    // The warping link: two squares around z at z = 5, of half-sides 1 and 2.
    fixture_empty_link();
    fixture_add_component({{1, 1, 5}, {-1, 1, 5}, {-1, -1, 5}, {1, -1, 5}}, true);
    fixture_add_component({{2, 2, 5}, {-2, 2, 5}, {-2, -2, 5}, {2, -2, 5}}, true);
    // The installed warp has to outlive its link, which is emptied below before the warp is
    // applied.
    run_command("warp install");
    run_command("warp boundary");
    // A link around z at radii 9 and 11, at the station angles.
    fixture_empty_link();
    std::vector<Vector> inner, outer;
    for (int k = 0; k < 4; ++k) {
        // One bead for each station, a quarter turn apart. Outer bead 1 becomes bead 5, and its
        // expected place below is (1, 1, 5) + (1, 1, 0) + (-2, 0, 0) = (0, 2, 5).
        double a = k * M_PI / 2;
        inner.push_back({9 * cos(a), 9 * sin(a), 0});
        outer.push_back({11 * cos(a), 11 * sin(a), 0});
    }
    fixture_add_component(inner, true);
    fixture_add_component(outer, true);
    EXPECT_EQ(run_command("warp along"), "Using boundary warping.\n");
    expect_near(bead_positions[0], 1, 1, 5, "inner bead 0 on A[0]", 1e-9);
    expect_near(bead_positions[4], 2, 2, 5, "outer bead 0 on B[0]", 1e-9);
    // Just below a station's angle the bead is at the end of the previous
    // interval: A[0] + (B[0] - A[0]) + (A[1] - A[0]).
    expect_near(bead_positions[5], 0, 2, 5, "outer bead 1", 1e-4);
}

TEST(Satellites, BeadCountsOfTheThreeTypes)
{
    SettingsGuard guard;
    OutputCapture out;
    // The bead count of the trefoil fixture, which is rebuilt before each command because the
    // command replaces it with its satellite.
    int n = 160;
    fixture_empty_link();
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    run_command("double");
    ASSERT_EQ(component_count, 2);
    EXPECT_EQ(component_table[0].last - component_table[0].first + 1, n);
    EXPECT_EQ(component_table[1].last - component_table[1].first + 1, n);
    EXPECT_EQ(fixture_check_invariants(), "");
    fixture_empty_link();
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    sv::nsegments = 10;
    sv::ncurve = 1;
    run_command("cable");
    // The command must leave the user's settings as they were, even if it works with other values.
    EXPECT_EQ(sv::nsegments, 10);
    EXPECT_EQ(sv::ncurve, 1);
    // Unlike double, which leaves two components of n beads, cable gives a single closed component
    // with the same 2n beads.
    ASSERT_EQ(component_count, 1);
    EXPECT_EQ(bead_count, 2 * n);
    EXPECT_TRUE(component_table[0].closed);
    EXPECT_EQ(fixture_check_invariants(), "");
    fixture_empty_link();
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    run_command("companion");
    ASSERT_EQ(component_count, 1);
    EXPECT_EQ(bead_count, 2 * n + 12);
    EXPECT_EQ(fixture_check_invariants(), "");
}

TEST(Satellites, DoubleOfATwoComponentLinkKeepsTheLinking)
{
    SettingsGuard guard;
    OutputCapture out;
    fixture_empty_link();
    fixture_torus(2, 4, 120);
    int lk = fixture_linking_number(0, 1);
    // With a linking number of 0, the comparison at the end would also pass for components that
    // had come apart.
    ASSERT_NE(lk, 0);
    // A thin tube keeps each pair of strands close to its old component; a wide one could push a
    // strand through the other component and change the linking.
    sv::cyl_rad = 0.05;
    run_command("double");
    ASSERT_EQ(component_count, 4);
    EXPECT_EQ(fixture_check_invariants(), "");
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(component_table[c].last - component_table[c].first + 1, 120);
    // Components 0 and 1 come from old component 0, and 2 and 3 from old component 1. The linking
    // inside a pair is left out, since it depends on how the two strands twist.
    for (int a : {0, 1})
        for (int b : {2, 3})
            EXPECT_EQ(fixture_linking_number(a, b), lk) << a << " " << b;
}

TEST(Satellites, HausdorffOfTwoCopiesIsZero)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_ring(10, 2.0);
    EXPECT_EQ(run_command("hausdorff"), " *** Must be a proper link.\n");
    // Rings 0 and 1 coincide. Ring 2 is the same ring 3 higher, so the nearest point to each bead
    // is straight above or below it, at distance 3.
    fixture_ring(10, 2.0);
    fixture_ring(10, 2.0, {0, 0, 3});
    EXPECT_EQ(run_command("hausdorff"),
              "Distance between component 0 and 1 is 0.000000.\n"
              "Distance between component 0 and 2 is 3.000000.\n"
              "Distance between component 1 and 2 is 3.000000.\n");
}

namespace {

// Points the temporary files into a folder of the test's own, and back.
struct TemporaryFolderGuard {
    std::string saved = scratch_dir ? scratch_dir : "";
    // saved is an empty string both for a null scratch_dir and for an empty one; this flag lets
    // the destructor put back the null.
    bool had = scratch_dir != nullptr;
    explicit TemporaryFolderGuard(const std::string &folder) { replace_string(&scratch_dir, folder.c_str()); }
    ~TemporaryFolderGuard() { replace_string(&scratch_dir, had ? saved.c_str() : nullptr); }
};

// The different sizes and heights let a test tell which ring a resulting component came from.
void three_rings()
{
    fixture_empty_link();
    fixture_ring(12, 3.0);
    fixture_ring(16, 3.0, {0, 0, 10});
    fixture_ring(20, 3.0, {0, 0, 20});
}

}  // namespace

TEST(Satellites, SeveralComponentsInOrderWithoutLeftoverFiles)
{
    SettingsGuard guard;
    ScratchFolder folder("satellites", false);
    // Declared after the folder, so it is destroyed first and scratch_dir stops naming the folder
    // before that goes away.
    TemporaryFolderGuard temporary(folder.path);
    OutputCapture out;
    three_rings();
    run_command("double");
    ASSERT_EQ(component_count, 6);
    EXPECT_EQ(fixture_check_invariants(), "");
    const int beads[6] = {12, 12, 16, 16, 20, 20};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(component_table[c].last - component_table[c].first + 1, beads[c]) << c;
        EXPECT_TRUE(component_table[c].closed) << c;
        // Each pair lies at its ring's height.
        Vector hi, lo;
        get_component_bounding_box(&hi, &lo, c);
        // c / 2 is integer division: components 2 and 3 belong to ring 1 at height 10. The
        // tolerance of 1 allows for strands set off from the ring.
        EXPECT_NEAR((hi.z + lo.z) / 2, 10.0 * (c / 2), 1.0) << c;
    }
    EXPECT_EQ(sv::memolast, 1);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}

TEST(Satellites, AFailedTemporaryFileRestoresTheLink)
{
    SettingsGuard guard;
    OutputCapture out;
    // No such folder exists, so the first temporary file can't be opened and the command has to
    // give back the link it started on.
    TemporaryFolderGuard temporary("/nonexistent-folder-of-the-satellite-test");
    three_rings();
    std::vector<Vector> start = link_points();
    std::string said = run_command("cable");
    EXPECT_NE(said.find(" *** Satellite construction stopped: can't write a temporary file; the link is as it was.\n"),
              std::string::npos)
        << said;
    ASSERT_EQ(component_count, 3);
    ASSERT_EQ(bead_count, 48);
    // All 48 beads (12 + 16 + 20) are compared exactly, as restoring must not round. The heights
    // 0, 10 and 20 also show that the rings kept their order.
    for (int b = 0; b < bead_count; ++b)
        EXPECT_EQ(bead_positions[b].z, start[b].z);
    EXPECT_EQ(sv::memolast, 1);
}

TEST(Satellites, RefusalsChangeNothing)
{
    SettingsGuard guard;
    OutputCapture out;
    fixture_empty_link();
    EXPECT_EQ(run_command("double"), " *** No components.\n");
    fixture_ring(12, 3.0);
    fixture_ring(12, 3.0, {0, 0, 5});
    int saved_capacity = component_capacity;
    // Doubling two components needs room for four. Only the recorded limit is lowered, and it is
    // put back right after the call; EXPECT doesn't return, so that line is reached even on
    // failure.
    component_capacity = 3;
    EXPECT_EQ(run_command("double"), " *** Too many components in link to double.\n");
    component_capacity = saved_capacity;
    EXPECT_EQ(component_count, 2);
    satellite_command("triple", 1);
    // Called directly, the command returns no text here, so the output is taken from the capture;
    // position 0 means that nothing was printed before the complaint.
    EXPECT_EQ(out.take().find(" *** Unknown type."), 0u);
    EXPECT_EQ(bead_count, 24);
}

TEST(DeformingMaps, RememberedAxisAndTheMovedSphere)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_ring(8, 2.0, {0, 1, 0});
    run_command("swirl r 5");
    // A copy, because swirl_axis is the live setting that the next command could overwrite.
    Vector axis = swirl_axis;
    EXPECT_NEAR(length_vector(&axis), 1.0, 1e-12);
    run_command("swirl a 10");
    expect_near(swirl_axis, axis.x, axis.y, axis.z, "a reuses the random axis", 0);
    // The pointer leads to the live centre, so its value is copied for the last line to restore.
    // Starting from the origin is what makes bend move the sphere and say so.
    Vector saved = *edit_upcalls.utility_sphere_centre;
    *edit_upcalls.utility_sphere_centre = {0, 0, 0};
    EXPECT_EQ(run_command("bend 1"), " *** Utility sphere moved away from origin.\n");
    expect_near(*edit_upcalls.utility_sphere_centre, -15, 0, 0, "bend moved the sphere");
    *edit_upcalls.utility_sphere_centre = saved;
}

TEST(Fitting, MindistAimsAtTheCollisionDistance)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_ring(12, 3.0);
    // A value of 0 asks for the collision distance with a margin of 2 percent, not for a distance
    // of zero.
    run_command("fitto mindist 0");
    EXPECT_NEAR(edit_upcalls.get_min_distance(), 1.02 * sv::close, 1e-12);
    run_command("fitto mindist 2");
    EXPECT_NEAR(edit_upcalls.get_min_distance(), 2.0, 1e-12);
}

TEST(Fitting, AlignBeadTurnsInDegreesWhateverTheUnit)
{
    OutputCapture out;
    // The unit is changed so that a half turn passed in the current unit, not in degrees, would
    // turn the link by another angle and fail the checks.
    run_command("rotate inunits 1t");
    fixture_empty_link();
    fixture_add_component({{1, 0, 0}, {3, 0, 0}, {0, -2, 1}}, true);
    run_command("align bead 2");
    // Put back before the checks because the unit is a lasting setting. A half turn takes (x, y)
    // to (-x, -y), so (0, -2, 1) becomes (0, 2, 1) and (1, 0, 0) becomes (-1, 0, 0).
    run_command("rotate inunits 1d");
    expect_near(bead_positions[2], 0, 2, 1, "half a turn about z", 1e-12);
    expect_near(bead_positions[0], -1, 0, 0, "the others along", 1e-12);
}
