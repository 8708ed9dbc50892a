// Tangle holders: the clicks of holder selection (with the window
// projection replaced by a plain scaling, so that the ends' window
// positions are known), the frame's hand, the renumbering when a bead is
// deleted, and a template of two holders filled from the stack in order.
#include <gtest/gtest.h>

#include <string>

#include "command/command.h"
#include "common/switches.h"
#include "construct/construct.h"
#include "construct/tangles.h"
#include "construct/upcalls.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "physics/masses.h"

namespace {

constexpr int WINDOW_HEIGHT = 400;
int modifiers = 0;

// Knot point (x, y) lands at window (200 + 20 x, 200 + 20 y), y from the
// bottom.
void scaled_projection(const Vector *in, Vector *out)
{
    *out = Vector{200.0 + 20.0 * in->x, 200.0 + 20.0 * in->y, 0.0};
}

class TangleHolders : public ::testing::Test {
  protected:
    void SetUp() override
    {
        saved_ = construct_upcalls;
        construct_upcalls.begin_window_projection = [] {};
        construct_upcalls.project_to_window = scaled_projection;
        construct_upcalls.view_height = [] { return WINDOW_HEIGHT; };
        construct_upcalls.mouse_modifiers = [] { return modifiers; };
        construct_upcalls.set_interaction_mode = [](int) {};
        construct_upcalls.redisplay_view = [] {};
        modifiers = 0;
        fixture_empty_link();
        // Two open strands: 0..4 along y = 1 and 5..9 along y = -1, from
        // x = -2 to x = 2.
        fixture_open_chain(5, 1.0, Vector{-2, 1, 0});
        fixture_open_chain(5, 1.0, Vector{-2, -1, 0});
        tangle_holder_count = 0;
    }
    void TearDown() override
    {
        construct_upcalls = saved_;
        tangle_holder_count = 0;
        holder_selecting = false;
    }
    // A release of the left button at knot point (x, y).
    std::string click(double x, double y)
    {
        OutputCapture capture;
        tholder_select_mouse(0, 1, (int)(200 + 20 * x), (int)(WINDOW_HEIGHT - (200 + 20 * y)));
        return capture.take();
    }
    ConstructUpcalls saved_;
};

TEST_F(TangleHolders, ClickMakesAHolderOfTheFourNearestEndsInClockwiseOrder)
{
    std::string out = click(0, 0);
    // Clockwise on the screen from below the positive x direction: the
    // lower right end 9, lower left 5, upper left 0, upper right 4.
    EXPECT_NE(out.find("creating new tangle holder with beads 9 5 0 4"), std::string::npos) << out;
    ASSERT_EQ(tangle_holder_count, 1);
    const TangleHolder &h = tangle_holder_table[0];
    EXPECT_NEAR(h.centre.x, 0.0, 1e-12);
    EXPECT_NEAR(h.centre.y, 0.0, 1e-12);
    // Clockwise ends give the frame's normal away from the viewer.
    EXPECT_NEAR(h.w.z, -1.0, 1e-12);
    EXPECT_NEAR(h.v.y, -1.0, 1e-12);

    // The same four ends again, with Shift: the hand is toggled.
    modifiers = 1;
    out = click(0, 0);
    EXPECT_NE(out.find("thold hand 0"), std::string::npos) << out;
    EXPECT_EQ(tangle_holder_table[0].hand, 1);
    EXPECT_NEAR(tangle_holder_table[0].w.z, -1.0, 1e-12) << "reversed ends and the other hand: same normal";
    // Ctrl rotates the ends by one place.
    modifiers = 2;
    int before = tangle_holder_table[0].beads[1];
    click(0, 0);
    EXPECT_EQ(tangle_holder_table[0].beads[0], before);
}

TEST_F(TangleHolders, MixedEndsAreIgnoredAndOtherButtonsEndTheSelection)
{
    fixture_open_chain(2, 1.0, Vector{-2, 3, 0});
    int beads[4] = {9, 5, 0, 4};
    ASSERT_EQ(create_tangle_holder(beads, 0, 1.0), 1);
    // Near the top: ends 0, 4 (held) and 10, 11 (free).
    std::string out = click(0, 2.5);
    EXPECT_NE(out.find("four closest beads are in different tangle holders!"), std::string::npos) << out;
    EXPECT_EQ(tangle_holder_count, 1);
    holder_selecting = true;
    OutputCapture capture;
    tholder_select_mouse(2, 0, 0, 0);
    EXPECT_NE(capture.take().find("tangle holder selection ended"), std::string::npos);
    EXPECT_FALSE(holder_selecting);
}

TEST_F(TangleHolders, DeletingABeadRenumbersTheHoldersAndHeldBeadsStay)
{
    int beads[4] = {9, 5, 0, 4};
    ASSERT_EQ(create_tangle_holder(beads, 0, 1.0), 1);
    EXPECT_EQ(tangle_holders_use_bead(5), 1);
    EXPECT_EQ(tangle_holders_use_bead(2), 0);
    auto saved_dbmin = sv::dbmin;
    sv::dbmin = 0;
    EXPECT_EQ(delete_bead_checked(4, 1), 0) << "a held end is not deleted";
    int deleted = delete_bead_checked(2, 1);
    sv::dbmin = saved_dbmin;
    ASSERT_EQ(deleted, 1);
    const TangleHolder &h = tangle_holder_table[0];
    EXPECT_EQ(h.beads[0], 8);
    EXPECT_EQ(h.beads[1], 4);
    EXPECT_EQ(h.beads[2], 0);
    EXPECT_EQ(h.beads[3], 3);
    update_tangle_holders(1);
    EXPECT_EQ(tangle_holder_count, 1) << "the renumbered ends are still ends";
    EXPECT_EQ(fixture_check_invariants(), "");
}

// Two holders side by side on three strands; the top tangle goes into
// holder 0.  With 2 in holder 0 and 0 in holder 1 the closure is the
// numerator of 2 + 0: two components linked once.
TEST_F(TangleHolders, TwoHolderTemplateTakesTheTopTangleIntoHolderZero)
{
    fixture_empty_link();
    // Holder 0 at x = 0, holder 1 at x = 4; ends at (+-1, +-1) about each.
    fixture_add_component({{1, 1, 0}, {1, 3, 0}, {-1, 3, 0}, {-1, 1, 0}}, false);   // 0..3
    fixture_add_component({{-1, -1, 0}, {-1, -3, 0}, {1, -3, 0}, {1, -1, 0}}, false);  // 4..7
    fixture_add_component({{5, 1, 0}, {5, 3, 0}, {3, 3, 0}, {3, 1, 0}}, false);   // 8..11
    fixture_add_component({{3, -1, 0}, {3, -3, 0}, {5, -3, 0}, {5, -1, 0}}, false);  // 12..15
    int h0[4] = {0, 3, 4, 7}, h1[4] = {8, 11, 12, 15};
    ASSERT_EQ(create_tangle_holder(h0, 0, 1.0), 1);
    ASSERT_EQ(create_tangle_holder(h1, 0, 1.0), 1);
    run_command("tholder install u");
    run_command("tangle clear");
    sv::tgas = 0;
    std::string out = run_command("tangle 2(-3)u");
    ASSERT_EQ(component_count, 3) << out;
    // Holder 0 got the top tangle -3 (a knot closure), holder 1 the 2 (two
    // components linked once).
    EXPECT_EQ(std::abs(fixture_linking_number(1, 2)), 1) << out;
    EXPECT_EQ(tangle_holder_count, 0) << "the conversion empties the holder table";
    // The trefoil lies about holder 0, left of the Hopf link about holder 1,
    // and so do the centres of the tangle circles.
    auto mean_x = [](int c) {
        double x = 0;
        for (int b = component_table[c].first; b <= component_table[c].last; ++b)
            x += bead_positions[b].x;
        return x / (component_table[c].last - component_table[c].first + 1);
    };
    EXPECT_LT(mean_x(0), mean_x(1));
    EXPECT_LT(mean_x(0), mean_x(2));
    ASSERT_EQ(tangle_circles.size(), 2u);
    EXPECT_LT(tangle_circles[0].centre.x, tangle_circles[1].centre.x);
    EXPECT_GT(tangle_circles[0].count, 0);
    sv::tgas = 1;
    run_command("tangle clear");
}

} // namespace

namespace {

TEST(TangleHolderText, ResetFreesTheTextAndZeroesTheValue)
{
    tangle_holder_text = "holders of the last template";
    tangle_holder_value = 2.5;
    int saved_graphics = graphics_enabled;
    graphics_enabled = 0;  // reset as -nographics runs it
    run_command("reset");
    graphics_enabled = saved_graphics;
    EXPECT_TRUE(tangle_holder_text.empty());
    EXPECT_EQ(tangle_holder_value, 0.0);
}

}  // namespace
