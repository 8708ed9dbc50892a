// `stats`: sphere piercings of rings against the circle-sphere formula,
// edges that dip in and out, the written crossing points lying on the
// sphere, the file form that needs exactly three words, and the octant
// counts against a count of our own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "model/link.h"

namespace {

TEST(Stats, PierceCountsOfRingsFollowTheCircleAndSphereFormula)
{
    OutputCapture out;
    // A ring of radius rho about (c, 0, 0) in the xy plane meets the sphere of
    // radius R about the origin twice when |rho - c| < R < rho + c, else not.
    struct Case {
        double rho, c, R;
    } cases[] = {{2, 0, 1}, {2, 0, 2.5}, {2, 2, 1.5}, {2, 1, 0.5}, {2, 1, 1.5}, {2, 1, 2.9}, {2, 1, 3.1}};
    for (const Case &k : cases) {
        SCOPED_TRACE(std::to_string(k.c) + " " + std::to_string(k.R));
        fixture_empty_link();
        fixture_ring(400, k.rho, {k.c, 0, 0});
        stats_pierce("", 2, k.R);
        int want = std::fabs(k.rho - k.c) < k.R && k.R < k.rho + k.c ? 2 : 0;
        EXPECT_EQ(pierce_count, want);
        char line[120];
        snprintf(line, sizeof line, "knot pierces a sphere of radius %f %d times\n", k.R, want);
        EXPECT_EQ(out.take(), line);
    }
    // The default radius is 1.
    fixture_empty_link();
    fixture_ring(50, 2.0);
    EXPECT_EQ(run_command("stats pierce"), "knot pierces a sphere of radius 1.000000 0 times\n");
}

TEST(Stats, EdgesThatDipInCountTwiceAndTheirCrossingsLieOnTheSphere)
{
    ScratchFolder folder("stats");
    OutputCapture out;
    // A square of side 2 about the origin: corners at sqrt 2, edge middles
    // at 1, so a sphere of radius 1.2 is entered and left by every edge.
    fixture_empty_link();
    fixture_add_component({{1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}}, true);
    EXPECT_EQ(run_command("stats pierce 1.2 cross.txt"),
              "knot pierces a sphere of radius 1.200000 8 times\nintersection locations written to `cross.txt'\n");
    std::ifstream in("cross.txt");
    std::vector<double> xs;
    double x, y, z;
    int points = 0;
    while (in >> x >> y >> z) {
        ++points;
        EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), 1.2, 2e-5);
        EXPECT_NEAR(std::fmax(std::fabs(x), std::fabs(y)), 1.0, 1e-6) << "on an edge of the square";
    }
    EXPECT_EQ(points, 8);

    // One word more: counted, nothing written.
    EXPECT_EQ(run_command("stats pierce 1.2 other.txt 5"), "knot pierces a sphere of radius 1.200000 8 times\n");
    EXPECT_NE(access("other.txt", F_OK), 0);

    // One straddling edge: one count, "time" without "s".
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {3, 0, 0}}, false);
    EXPECT_EQ(run_command("stats pierce 1"), "knot pierces a sphere of radius 1.000000 1 time\n");
    EXPECT_EQ(run_command("stats frob"), " *** unknown option `frob'\n");
    // Without a word it says what the words are.
    EXPECT_EQ(run_command("stats"), " *** stats needs an option: `stats pierce [R [FILE]]' or `stats octant [R]'\n");
}

TEST(Stats, OctantCountsCoverEveryBeadOutsideTheRadius)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    for (double R : {0.0, 3.0}) {
        SCOPED_TRACE(R);
        int want[8] = {0}, total = 0;
        for (int b = 0; b < bead_count; ++b) {
            const Vector &p = bead_positions[b];
            if (std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z) < R)
                continue;
            ++want[(p.x < 0 ? 4 : 0) + (p.y < 0 ? 2 : 0) + (p.z < 0 ? 1 : 0)];
            ++total;
        }
        stats_octant(1, R);
        std::string text = out.take();
        double percent = 0.0;
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(octant_counts[k], want[k]) << k;
            char share[64];
            snprintf(share, sizeof share, "%d: %d (%.2f%%)", k, want[k], 100.0 * want[k] / total);
            EXPECT_NE(text.find(share), std::string::npos) << text;
            percent += 100.0 * octant_counts[k] / total;
        }
        EXPECT_NEAR(percent, 100.0, 1e-9);
        char tail[64];
        snprintf(tail, sizeof tail, "outside radius %f\n", R);
        EXPECT_EQ(text.substr(text.size() - strlen(tail)), tail);
    }
    EXPECT_EQ(run_command("stats octant 1000"), "no points outside radius 1000.000000\n");
}

}  // namespace
