// Lissajous knots and lines: positions by their formulas, the knot type of
// a Lissajous knot, the link's name, the complaints, the remembered line
// settings and a refused room check.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "edit/edit.h"
#include "fixtures/capture.h"
#include "fixtures/determinant.h"
#include "fixtures/links.h"
#include "model/link.h"

namespace {

// Gives each test an empty link, default line settings and new_ at 1, so that a construction
// replaces the link instead of adding to it. The settings are globals that outlive a command, so
// TearDown puts them back even when an ASSERT has ended the test early.
class LinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture_empty_link();
        reset_line_settings();
        // Saved before new_ is forced to 1 below; the other order would make TearDown restore the
        // forced value.
        saved_new_ = sv::new_;
        saved_verbose_ = sv::verbose;
        sv::new_ = 1;
    }
    void TearDown() override
    {
        reset_line_settings();
        sv::new_ = saved_new_;
        sv::verbose = saved_verbose_;
    }

private:
    int saved_new_ = 1, saved_verbose_ = 1;
};

// b counts beads over the whole link, so the second of two 15-bead lines starts at b = 15. The
// tolerance is absolute.
void expect_bead(int b, double x, double y, double z)
{
    EXPECT_NEAR(bead_positions[b].x, x, 1e-9) << "bead " << b;
    EXPECT_NEAR(bead_positions[b].y, y, 1e-9) << "bead " << b;
    EXPECT_NEAR(bead_positions[b].z, z, 1e-9) << "bead " << b;
}

}  // namespace

TEST_F(LinesTest, LissajousKnotsFollowTheirFormula)
{
    run_command("lissajous 3 2 5");
    ASSERT_EQ(component_count, 1);
    EXPECT_EQ(bead_count, sv::N_torus);
    EXPECT_TRUE(component_table[0].closed);
    EXPECT_EQ(fixture_check_invariants(), "");
    EXPECT_STREQ(link_name, "Lissajous knot of type (3, 2, 5) with \nphi_x = 0.0000, phi_y = 0.0000");
    const double R = sv::R_torus;
    // Sampling every seventh bead is enough to pin the formula. With both phases 0, bead 0 lies at
    // (R, R, R).
    for (int i = 0; i < bead_count; i += 7) {
        double t = 2 * M_PI * i / bead_count;
        expect_bead(i, R * cos(3 * t), R * cos(2 * t), R * cos(5 * t));
    }

    run_command("lissajous 3 2 5 0.7 0.2 40");
    ASSERT_EQ(bead_count, 40);
    // The phases shift x and y only: bead 0 is now at (R cos 0.7, R cos 0.2, R).
    for (int i = 0; i < 40; i += 3) {
        double t = 2 * M_PI * i / 40;
        expect_bead(i, R * cos(3 * t + 0.7), R * cos(2 * t + 0.2), R * cos(5 * t));
    }

    run_command("2lissajous 3 5 7 2 0.1 0.2 0.3 30");
    ASSERT_EQ(bead_count, 30);
    EXPECT_STREQ(link_name, "2-mode Lissajous knot of type (3, 5, 7, 2) with \nphi_x = 0.1000, phi_y = 0.2000, "
                            "phi_z = 0.3000");
    // z is the mean of two cosines, so the factor 0.5 keeps it within R like the other
    // coordinates.
    for (int i = 0; i < 30; i += 4) {
        double t = 2 * M_PI * i / 30;
        expect_bead(i, R * cos(3 * t + 0.1), R * cos(5 * t + 0.2), 0.5 * R * (cos(7 * t + 0.3) + cos(2 * t)));
    }
}

// The knot 6_1 has determinant 9. Other knots share that value, so this check can rule out a wrong
// type but not prove the right one.
TEST_F(LinesTest, TheLissajousKnotThreeTwoFiveIsSixOne)
{
    for (const char *line : {"lissajous 3 2 5 0.7 0.2", "lissajous 3 2 5 0.7 0.2 300"}) {
        run_command(line);
        long long d = fixture_determinant();
        // A negative result is no determinant, so the link is turned and measured once more; a
        // rotation can't change the knot type.
        if (d < 0) {
            fixture_turn_link(2.0, 3.0, 0.0);
            d = fixture_determinant();
        }
        EXPECT_EQ(d, 9) << line;
    }
}

// new_ is 1 here, so an accepted command would drop the ring. Its 12 beads can only survive if the
// arguments are checked before the old link is cleared.
TEST_F(LinesTest, LissajousComplaintsChangeNothing)
{
    fixture_ring(12, 3.0);
    struct Case {
        const char *line, *output;
    };
    const Case cases[] = {
        {"lissajous 3 2", " *** needs at least 3 arguments\n"},
        {"lissajous 3 2 5 0.7 0.2 9", " *** too few beads\n"},
        {"2lissajous 3 5 7", " *** needs at least 4 arguments\n"},
        {"2lissajous 3 5 7 2 0 0 0 2", " *** too few beads\n"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(run_command(c.line), c.output) << c.line;
        EXPECT_EQ(bead_count, 12) << c.line;
    }
    // These two sit right at the limits: 10 beads pass where 9 were refused, and 3 pass where 2
    // were refused.
    run_command("lissajous 3 2 5 0.7 0.2 10");
    EXPECT_EQ(bead_count, 10);
    run_command("2lissajous 3 5 7 2 0 0 0 3");
    EXPECT_EQ(bead_count, 3);
}

TEST_F(LinesTest, LissajousAddsWithNewOffAndSaysSoWhenVerbose)
{
    fixture_ring(12, 3.0);
    sv::new_ = 0;
    sv::verbose = 1;
    std::string out = run_command("lissajous 3 2 5");
    EXPECT_EQ(out, "Constructing Lissajous knot of type (3, 2, 5) with \nphi_x = 0.0000, phi_y = 0.0000\n");
    EXPECT_EQ(component_count, 2);
    EXPECT_EQ(bead_count, 12 + sv::N_torus);
    EXPECT_EQ(fixture_check_invariants(), "");
    sv::verbose = 0;
    EXPECT_EQ(run_command("lissajous 3 2 5"), "");
}

TEST_F(LinesTest, LinesStartWhereTheirFormSays)
{
    run_command("line");
    ASSERT_EQ(component_count, 1);
    EXPECT_EQ(bead_count, 15);
    EXPECT_FALSE(component_table[0].closed);
    for (int k = 0; k < 15; ++k)
        expect_bead(k, 0, 0, k);

    // The two-point form leaves its step for the lines after it.
    run_command("line 0 0 0 10 0 0");
    // Fifteen beads span 14 steps, so the step is 10/14 and bead 14 lands exactly on the given end
    // point.
    expect_bead(14, 10, 0, 0);
    expect_bead(1, 10.0 / 14, 0, 0);
    sv::new_ = 0;
    // Only a start is given, so the step kept from the line before applies: bead 29 is 14 steps of
    // 10/14 from (0, 1, 0), at (10, 1, 0).
    run_command("line 0 1 0");
    ASSERT_EQ(component_count, 2);
    expect_bead(15, 0, 1, 0);
    expect_bead(29, 10, 1, 0);
    EXPECT_EQ(fixture_check_invariants(), "");
    sv::new_ = 1;

    struct Case {
        const char *line;
        double x, y, z;
    };
    // Cell i of a grid of size n starts at x = i % n - (n - 1) / 2, y = i / n - (n - 1) / 2, with
    // integer division for the row. For n = 4, i = 1 that gives 1 - 1.5 = -0.5 and 0 - 1.5 = -1.5.
    const Case starts[] = {
        {"line grid 3 4", 0, 0, 0},
        {"line grid 3 0", -1, -1, 0},
        {"line grid 3 8", 1, 1, 0},
        {"line grid 4 1", -0.5, -1.5, 0},
        {"line 2 3 4", 2, 3, 4},
    };
    for (const Case &c : starts) {
        run_command(c.line);
        ASSERT_EQ(bead_count, 15) << c.line;
        expect_bead(0, c.x, c.y, c.z);
    }
    // A grid of size 0 complains and still builds, from (0, G, 0).
    EXPECT_EQ(run_command("line grid 0 7"), " *** can't have a grid size of 0\n");
    EXPECT_EQ(bead_count, 15);
    expect_bead(0, 0, 0, 0);
}

TEST_F(LinesTest, TheLineSettingsAreCheckedAndKept)
{
    forget_last_complaint();
    EXPECT_EQ(run_command("line number 1"), " *** number `1' too small\n");
    EXPECT_EQ(line_bead_count, 15);
    EXPECT_EQ(run_command("line direction 0 0 0"), " *** direction can't be null vector\n");
    EXPECT_EQ(line_direction.z, 1.0);
    EXPECT_EQ(run_command("line number 4"), "");
    EXPECT_EQ(run_command("line direction 1 0 2"), "");
    EXPECT_EQ(bead_count, 0);  // the settings forms build nothing
    run_command("line 1 1 1");
    ASSERT_EQ(bead_count, 4);
    // Three steps of (1, 0, 2) from (1, 1, 1) give (4, 1, 7).
    expect_bead(3, 4, 1, 7);
    reset_line_settings();
    EXPECT_EQ(line_bead_count, 15);
    EXPECT_EQ(line_direction.x, 0.0);
    EXPECT_EQ(line_direction.z, 1.0);
}

TEST_F(LinesTest, WithoutGraphicsTheViewFormsDoNothing)
{
    fixture_ring(12, 3.0);
    int saved = graphics_enabled;
    graphics_enabled = 0;
    EXPECT_EQ(run_command("line cursor"), "");
    EXPECT_EQ(run_command("line window 10 10"), "");
    graphics_enabled = saved;
    EXPECT_EQ(bead_count, 12);
}

TEST_F(LinesTest, TheCursorLineStartsOnThePlaneZZero)
{
    int saved = graphics_enabled;
    graphics_enabled = 1;
    run_command("line direction 1 0 0");
    run_command("line cursor");
    // Put back before the ASSERT, which would leave the function on failure and keep graphics on
    // for later tests.
    graphics_enabled = saved;
    ASSERT_EQ(bead_count, 15);
    EXPECT_EQ(bead_positions[0].z, 0.0);
    // Where the line starts in x depends on the cursor, so only the length is checked: 14 steps of
    // 1.
    EXPECT_NEAR(bead_positions[14].x - bead_positions[0].x, 14.0, 1e-12);
}

TEST_F(LinesTest, ARefusedRoomCheckKeepsTheLink)
{
    fixture_ring(12, 3.0);
    // The number itself is accepted; room is checked only when a line is built. The ring must then
    // outlast the refusal although new_ is 1.
    run_command("line number 100000");
    std::string out = run_command("line");
    EXPECT_EQ(out, " *** too many beads (100000) to make construction\n");
    EXPECT_EQ(bead_count, 12);
    EXPECT_EQ(component_count, 1);
}
