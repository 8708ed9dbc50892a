// `leap`: the first line only sets up, the tracker box maps onto -10..10,
// the pinch sets the sphere's radius and gravity, and "pos" lines place
// every tenth bead of a frame up to the bead capacity.
#include <gtest/gtest.h>

#include <string>

#include "common/settings_vars.h"
#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "model/link.h"

namespace {

TEST(Leap, FramesPlaceEveryTenthBeadAndThePinchDrivesSphereAndGravity)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_ring(40, 5.0);
    Vector before = bead_positions[0];
    leap_initialised = 0;
    special_mode &= ~SPECIAL_SPHERE;
    run_command("leap pos 0 3000 0");
    EXPECT_EQ(bead_positions[0].x, before.x) << "the first line only sets up";
    EXPECT_TRUE(special_mode & SPECIAL_SPHERE) << "the first line shows the utility sphere";
    EXPECT_DOUBLE_EQ(utility_sphere.radius, 0.7);
    run_command("leap pos 0 3000 0");
    EXPECT_EQ(bead_positions[0].x, 0.0);
    EXPECT_NEAR(bead_positions[0].y, 0.0, 1e-12);
    EXPECT_EQ(bead_positions[0].z, 0.0);

    // The corners of the tracker's box (in tenths) land on the scene's.
    Vector lo = leap_map(-2000, 1000, -1000), hi = leap_map(2000, 5000, 1000);
    EXPECT_DOUBLE_EQ(lo.x, -10);
    EXPECT_NEAR(lo.y, -10, 1e-12);
    EXPECT_DOUBLE_EQ(lo.z, -10);
    EXPECT_DOUBLE_EQ(hi.x, 10);
    EXPECT_NEAR(hi.y, 10, 1e-12);
    EXPECT_DOUBLE_EQ(hi.z, 10);

    run_command("leap bframe");
    for (int k = 0; k < 3; ++k)
        run_command(("leap pos " + std::to_string(400 * k) + " 3000 0").c_str());
    EXPECT_DOUBLE_EQ(bead_positions[0].x, 0.0);
    EXPECT_DOUBLE_EQ(bead_positions[10].x, 2.0);
    EXPECT_DOUBLE_EQ(bead_positions[20].x, 4.0);
    EXPECT_EQ(leap_frame_counter, 30);
    leap_frame_counter = bead_capacity;
    run_command("leap pos 0 0 0");
    EXPECT_EQ(leap_frame_counter, bead_capacity + 10) << "counted, nothing written";

    run_command("leap right_pinch 1");
    EXPECT_DOUBLE_EQ(utility_sphere.radius, 0.75);
    EXPECT_EQ(sv::gravity, 1);
    run_command("leap right_pinch 0.9");
    EXPECT_DOUBLE_EQ(utility_sphere.radius, 0.7);
    EXPECT_EQ(sv::gravity, 0);
    run_command("leap right_spos 400 3000 0");
    EXPECT_DOUBLE_EQ(gravity_direction.x, 2.0);
    EXPECT_DOUBLE_EQ(utility_sphere.centre.x, 2.0);
    EXPECT_EQ(run_command("leap wave"), " *** unknown option `wave'\n");
    utility_sphere = {{0, 0, 0}, 6.0};
    gravity_direction = {0, 0, 0};
    special_mode &= ~SPECIAL_SPHERE;
}

}  // namespace
