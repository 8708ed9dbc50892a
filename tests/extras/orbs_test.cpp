// Colour orbs through their phases with the default lengths, the `orb'
// forms and refusals, and the orbit's bead places against the circles
// worked out here.
#include <gtest/gtest.h>

#include <cmath>

#include "command/command.h"
#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "model/link.h"

namespace {

// The orb commands act only with graphics; they make no GL call.
struct WithGraphics {
    int saved = graphics_enabled;
    WithGraphics() { graphics_enabled = 1; }
    ~WithGraphics()
    {
        graphics_enabled = saved;
        orbit_state = OrbitState{};
    }
};

}  // namespace

TEST(ColourOrbs, DefaultOrbRisesHoldsFallsAndRestsInEachCycle)
{
    const Orb orb;
    struct {
        double t, grey;
    } cases[] = {{0, 0},    {0.15, 0.5}, {0.3, 1},    {2, 1},      {3.3, 1},   {3.81, 0.5},
                 {4.32, 0}, {9, 0},      {9.32, 0},   {9.47, 0.5}, {-9.17, 0.5}};
    for (const auto &c : cases) {
        double colour[3];
        orb_colour_at(orb, c.t, colour);
        for (double v : colour)
            EXPECT_NEAR(v, c.grey, 1e-9) << "at " << c.t;
    }
}

TEST(ColourOrbs, OrbFormsAndRefusals)
{
    WithGraphics scope;
    fixture_empty_link();
    fixture_ring(10, 3.0);
    run_command("orb init");
    ASSERT_GE((int)orbs.size(), bead_count);
    run_command("orb 5 hi 1");
    EXPECT_NEAR(orbs[5].cycle, 7.32, 1e-12);
    run_command("orb 2 age 0");
    EXPECT_EQ(orbs[2].age, 0.000001);
    run_command("orb 3 7 hcolour red");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(orbs[i].high_colour[1], i >= 3 && i <= 7 ? 0.0 : 1.0) << i;
    run_command("orb all age (0/9.32)");
    for (int i = 0; i < 10; ++i) {
        EXPECT_GE(orbs[i].age, 0.000001);
        EXPECT_LE(orbs[i].age, 9.32);
    }
    EXPECT_NE(orbs[0].age, orbs[1].age);
    EXPECT_EQ(run_command("orb 7 3 hi 1"), " *** ridiculous value for one or more parameters (7 and/or 3)\n");
    EXPECT_EQ(run_command("orb 1 colour red"), " *** unknown keyword `colour'\n");
    EXPECT_EQ(run_command("orb 1 12 hi 1"), " *** ridiculous value for one or more parameters (1 and/or 12)\n");
    EXPECT_EQ(run_command("orb radius 1 2 3 4"), " *** inappropriate usage of this command\n");
    EXPECT_EQ(run_command("orb"), " *** inappropriate usage of this command\n");
    // Every bead of the ring lies at 3 from the origin.
    run_command("orb radius 2.5 3.5 lo 2");
    run_command("orb radius 3.5 4 lo 7");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(orbs[i].low_hold, 2.0);
    run_command("orb init");
    EXPECT_EQ(orbs[5].high_hold, 3.0);
}

TEST(ColourOrbs, OrbitPlacesTheTwoBeadsOnTheirCircles)
{
    WithGraphics scope;
    orbit_state = {2, 3, 5, 1, 1.5, 4, 10};
    Vector a, b;
    // A quarter of the time scale after the start.
    ASSERT_TRUE(orbit_positions(11, &a, &b));
    const double angle = 0.25 * 2 * M_PI;
    EXPECT_NEAR(a.x, 3 * std::cos(angle / 3), 1e-12);
    EXPECT_NEAR(a.y, 3 * std::sin(angle / 3), 1e-12);
    EXPECT_NEAR(b.x, 7.5 * std::cos(angle), 1e-12);
    EXPECT_NEAR(b.y, 7.5 * std::sin(angle), 1e-12);
    EXPECT_EQ(a.z, 0.0);
    // A time scale or period of 0 moves nothing.
    fixture_empty_link();
    fixture_ring(6, 2.0);
    const Vector before = bead_positions[0];
    run_command("orbit scale 1 0");
    EXPECT_NE(run_command("orbit update").find(" *** orbit"), std::string::npos);
    EXPECT_EQ(bead_positions[0].x, before.x);
    EXPECT_EQ(run_command("orbit scale 1"), "orbit scale SR ST\n");
    EXPECT_EQ(run_command("orbit set 1 2"), "orbit set RV TV RE TE\n");
}
