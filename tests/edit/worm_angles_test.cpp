// The worm-angle edit action through synthetic mouse events: quick clicks
// on a worm bead cycle theta, phi and tau (the overlay's help line follows),
// a drag of 108 pixels turns the selected angle by one radian, with Shift
// every later segment of the chain takes the angle too, the release
// rebuilds the link from the worms, and a bead of no worm does nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "command/output_capture.h"
#include "edit/edit.h"
#include "fixtures/links.h"
#include "fixtures/mouse_harness.h"
#include "model/link.h"
#include "tools/tools.h"

namespace {

struct Line {
    int kind;
    std::string text;
};
std::vector<Line> lines;
void record_line(int kind, const char *text, double, double)
{
    lines.push_back({kind, text});
}

class WormAngles : public ::testing::Test {
  protected:
    MouseHarness harness;
    Worm *worm = nullptr;
    void SetUp() override
    {
        fixture_empty_link();
        free_worms(0, 0);
        harness.install();
        Vector origin = {-4, -4, 0};
        worm = new_worm(&origin, 0, 4);
        for (WormSegment &s : worm->segments) {
            s.length = 2;
            s.theta = 0.5;
            s.phi = 0;
            s.tau = 0;
        }
        worm_embed_all();
        edit_action = EDIT_WORM_ANGLES;
        pivot_angle_index = 0;
        pivot_to_end = 0;
        overlay_text_sink = record_line;
    }
    void TearDown() override
    {
        overlay_text_sink = nullptr;
        harness.uninstall();
        reset_edit_hover();
        free_worms(0, 0);
        fixture_empty_link();
        edit_action = EDIT_MOVE;
        pivot_angle_index = 0;
        pivot_to_end = 0;
    }
    int X(int bead) { return harness.px(bead_positions[bead]); }
    int Y(int bead) { return harness.py(bead_positions[bead]); }
    void click(int bead)
    {
        harness.press(X(bead), Y(bead));
        harness.release(X(bead), Y(bead));
    }
    // The help line the overlay draws over the bead with no button held.
    std::string help_over(int bead)
    {
        lines.clear();
        edit_pick_active = 1;
        edit_mouse_released = 1;
        set_edit_hover_drawer();
        hover_kind = HOVER_BEAD;
        hover_index = bead;
        draw_edit_overlay();
        edit_pick_active = 0;
        for (const Line &l : lines)
            if (l.kind == OVERLAY_HELP_LINE)
                return l.text;
        return "";
    }
    std::string info_over(int bead)
    {
        help_over(bead);
        for (const Line &l : lines)
            if (l.kind == OVERLAY_INFO_LINE)
                return l.text;
        return "";
    }
};

}  // namespace

TEST_F(WormAngles, ClicksCycleThetaPhiTauAndTheHelpLineFollows)
{
    OutputCapture quiet;
    ASSERT_EQ(bead_count, 5);
    int b = worm->segments[1].bead;
    ASSERT_EQ(b, 1);
    EXPECT_EQ(help_over(b), "Click and drag to modify theta");
    EXPECT_EQ(info_over(b), "1: theta = 28.647890, phi = 0.000000, tau = 0.000000");
    const char *names[] = {"phi", "tau", "theta"};
    for (int k = 0; k < 3; k++) {
        click(b);
        EXPECT_EQ(hover_index, b) << "the press picked the worm bead";
        EXPECT_EQ(pivot_angle_index, (k + 1) % 3);
        EXPECT_EQ(help_over(b), std::string("Click and drag to modify ") + names[k]);
    }
    EXPECT_EQ(worm->segments[1].theta, 0.5) << "clicks change no angle";
    // The last bead starts no segment: no help, and a click changes nothing.
    EXPECT_EQ(help_over(4), "");
    click(4);
    EXPECT_EQ(pivot_angle_index, 0);
}

TEST_F(WormAngles, DragOfOneHundredEightPixelsTurnsByOneRadian)
{
    OutputCapture quiet;
    std::vector<Vector> before(bead_positions, bead_positions + bead_count);
    int b = 1, x = X(b), y = Y(b);
    harness.press(x, y);
    harness.move(x + 108, y);
    EXPECT_DOUBLE_EQ(worm->segments[1].theta, 1.5);
    harness.move(x - 216, y);
    // 0.5 - 2 reduced into [0, 2 pi).
    EXPECT_NEAR(worm->segments[1].theta, 0.5 - 2 + 2 * M_PI, 1e-12);
    EXPECT_EQ(worm->segments[2].theta, 0.5) << "without Shift only this segment";
    harness.move(x + 108, y);
    harness.release(x + 108, y);
    EXPECT_DOUBLE_EQ(worm->segments[1].theta, 1.5);
    EXPECT_EQ(pivot_angle_index, 0) << "a drag is no click";
    // The link was rebuilt from the worm: the beads before the segment's
    // end stay, the later ones follow the new angle, the lengths stay.
    ASSERT_EQ(bead_count, 5);
    for (int i = 0; i <= 1; i++) {
        EXPECT_DOUBLE_EQ(bead_positions[i].x, before[i].x);
        EXPECT_DOUBLE_EQ(bead_positions[i].y, before[i].y);
    }
    double moved = 0;
    for (int i = 2; i < 5; i++) {
        moved += std::fabs(bead_positions[i].x - before[i].x) + std::fabs(bead_positions[i].y - before[i].y) +
                 std::fabs(bead_positions[i].z - before[i].z);
        const Vector &p = bead_positions[i], &q = bead_positions[i - 1];
        EXPECT_NEAR(std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z)), 2,
                    1e-9);
    }
    EXPECT_GT(moved, 0.1);
    EXPECT_EQ(info_over(1), "1: theta = 85.943669, phi = 0.000000, tau = 0.000000");
}

TEST_F(WormAngles, ShiftCarriesTheAngleToTheEndOfTheChain)
{
    OutputCapture quiet;
    pivot_angle_index = 2;  // tau
    harness.modifiers = GLUT_ACTIVE_SHIFT;
    int x = X(1), y = Y(1);
    harness.press(x, y);
    EXPECT_EQ(pivot_to_end, 1);
    harness.move(x + 54, y);
    harness.release(x + 54, y);
    harness.modifiers = 0;
    EXPECT_EQ(worm->segments[0].tau, 0);
    for (int k = 1; k < 4; k++)
        EXPECT_DOUBLE_EQ(worm->segments[k].tau, 0.5) << "segment " << k;
    EXPECT_EQ(help_over(1), "Click and drag to modify tau (to end)");
}

TEST_F(WormAngles, BeadsOfNoWormAndTheBackgroundDoNothing)
{
    OutputCapture quiet;
    free_worms(0, 0);
    fixture_empty_link();
    fixture_open_chain(5, 2.0, {-4, 0, 0});
    std::vector<Vector> before(bead_positions, bead_positions + bead_count);
    harness.press(harness.px(bead_positions[2]), harness.py(bead_positions[2]));
    harness.move(harness.px(bead_positions[2]) + 100, harness.py(bead_positions[2]));
    harness.release(harness.px(bead_positions[2]) + 100, harness.py(bead_positions[2]));
    EXPECT_EQ(bead_count, 5);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(bead_positions[i].x, before[i].x);
    EXPECT_EQ(help_over(2), "");
    EXPECT_EQ(pivot_segment, nullptr);
}
