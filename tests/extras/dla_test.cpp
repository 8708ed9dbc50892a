// Diffusion-limited aggregation: a walker next to the seed sticks as a
// segment from the seed to itself and restarts on the sphere around the
// cluster; over a long growth every new segment starts on the cluster it
// joined and is shorter than the threshold, the radius bounds every
// midpoint, 2-D mode keeps z at 0; seeds from links and the command forms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/random.h"
#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "model/link.h"
#include "model/segment.h"

namespace {

struct FreshDla {
    FreshDla()
    {
        dla_reset();
        sRand(7);
    }
    ~FreshDla() { dla_reset(); }
};

TEST(Dla, AWalkerBesideTheSeedSticksAndRestartsOnTheSphere)
{
    FreshDla fresh;
    OutputCapture out;
    run_command("dla seed 0 0 0");
    dla_walkers = {{0.02, 0, 0}};
    dla_sweeps(1);
    ASSERT_EQ(dla_segment_count(), 2);
    Vector a, b;
    dla_segment_ends(1, &a, &b);
    EXPECT_EQ(length_vector(&a), 0.0) << "from the seed point";
    EXPECT_LT(length_vector(&b), 0.02 + 0.05 + 1e-12) << "to where the walker had stepped";
    EXPECT_NEAR(dla_cluster_radius, length_vector(&b) / 2, 1e-12);
    EXPECT_NEAR(length_vector(&dla_walkers[0]), 1.08 * dla_cluster_radius, 1e-12);
    EXPECT_EQ(run_command("dla info"), "2 segment, 1 point, " + std::to_string(dla_cluster_radius) + " radius\n");

    // A walker farther than the threshold from the seed's point stays free.
    dla_reset();
    run_command("dla seed 0 0 0");
    dla_walkers = {{0.5, 0, 0}};
    dla_sweeps(1);
    EXPECT_EQ(dla_segment_count(), 1);
}

TEST(Dla, GrowthKeepsItsInvariants)
{
    FreshDla fresh;
    OutputCapture out;
    for (int two_d : {0, 1}) {
        SCOPED_TRACE(two_d);
        dla_reset();
        dla_2d = two_d;
        dla_threshold = 0.3;
        dla_capture_radius2 = 2.25 * 0.09;
        dla_step_size = 0.2;
        Vector origin = {0, 0, 0};
        dla_add_segment(origin, origin);
        dla_walkers.clear();
        for (int k = 0; k < 60; ++k) {
            double t = 2 * M_PI * k / 60;
            dla_walkers.push_back({0.6 * cos(t), 0.6 * sin(t), 0.0});
        }
        dla_sweeps(400);
        const int n = dla_segment_count();
        ASSERT_GT(n, 20) << "the cluster grew";
        double radius = 0;
        for (int k = 1; k < n; ++k) {
            Vector a, b;
            dla_segment_ends(k, &a, &b);
            EXPECT_LT(distance_vector(&a, &b), 0.3);
            // a lies on one of the segments that were there before.
            double on = 1e9;
            for (int j = 0; j < k; ++j) {
                Vector c, d;
                dla_segment_ends(j, &c, &d);
                on = std::fmin(on, point_seg_distance(&a, &c, &d));
            }
            EXPECT_LT(on, 1e-9) << "segment " << k;
            if (two_d) {
                EXPECT_EQ(a.z, 0.0);
                EXPECT_EQ(b.z, 0.0);
            }
            radius = std::fmax(radius, length_vector(&dla_midpoints[k]));
        }
        EXPECT_EQ(dla_cluster_radius, radius);
        if (two_d) {
            for (const Vector &w : dla_walkers)
                EXPECT_EQ(w.z, 0.0);
        }
    }
}

TEST(Dla, SeedsFromTheLinkAndTheCommandForms)
{
    FreshDla fresh;
    OutputCapture out;
    fixture_empty_link();
    fixture_ring(50, 3.0);
    fixture_open_chain(10, 1.0, {0, 0, 5});
    run_command("dla seed knot");
    EXPECT_EQ(dla_segment_count(), 50 + 9) << "closed: every edge, open: first to last - 1";
    EXPECT_EQ(bead_count, 0) << "the link was deleted";
    EXPECT_EQ(run_command("dla seed knot"), " *** nothing to use for seed\n");
    EXPECT_EQ(run_command("dla points knot"), " *** nothing to use for points\n");
    EXPECT_EQ(run_command("dla seed 1 2"), " *** invalid usage of command\n");
    run_command("dla seed clear");
    EXPECT_EQ(dla_segment_count(), 0);
    run_command("dla seed 0 0 0 1 0 0");
    EXPECT_EQ(dla_segment_count(), 1);
    EXPECT_EQ(run_command("dla threshold"), "DLA threshold is 0.100000\n");
    EXPECT_EQ(run_command("dla threshold 0.2"), "DLA threshold is 0.200000\n");
    EXPECT_NEAR(dla_capture_radius2, 0.09, 1e-15);
    EXPECT_EQ(run_command("dla stepsize 0.5"), "DLA stepsize is 0.500000\n");
    EXPECT_EQ(run_command("dla 2d"), "2d mode is off\n");
    EXPECT_EQ(run_command("dla frob"), " *** unknown option `frob'\n");
    dla_walkers = {{5, 0, 0}};
    run_command("dla 0");
    EXPECT_EQ(dla_walkers[0].x, 5.0) << "no sweep";
}

}  // namespace
