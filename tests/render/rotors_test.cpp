// Rotors: the point along the track, the phase steps, pulling and moving
// beads during relaxation; and the per-component draw styles seen through
// the capture table (the trough's bands, its bead limit, the styles'
// letters).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "command/command.h"
#include "fixtures/capture.h"
#include "fixtures/capture_table.h"
#include "model/link.h"
#include "physics/forces.h"
#include "physics/relax.h"
#include "render/draw_links.h"
#include "render/rotors.h"

namespace {

class Rotors : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_graphics = graphics_enabled;
        graphics_enabled = 0;
        reset_drawing_state();
        reset_rotors();
    }
    void TearDown() override
    {
        reset_rotors();
        relax_running = 0;
        graphics_enabled = saved_graphics;
        fixture_empty_link();
    }
    int saved_graphics = 1;
};

void expect_near(const Vector &a, const Vector &b, double eps = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

const std::vector<Vector> SQUARE = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};

TEST_F(Rotors, PointLiesUniformlyAlongEachTrackSegment)
{
    struct Case {
        bool closed;
        double phase;
        Vector expected;
    } cases[] = {
        // Closed: s = 4 p; 0.9 is 60 % of the way from point 3 back to 0.
        {true, 0.9, {0, 1.6, 0}},
        {true, 0.0, {0, 0, 0}},
        {true, 0.25, {4, 0, 0}},
        {true, 0.375, {4, 2, 0}},
        // Open: s = 3 p, the last segment ends at point 3.
        {false, 0.5, {4, 2, 0}},
        {false, 0.9, {1.2, 4, 0}},
        {false, 1.0 / 3, {4, 0, 0}},
    };
    for (const Case &c : cases) {
        fixture_empty_link();
        fixture_add_component(SQUARE, c.closed);
        reset_rotors();
        rotor_defaults.phase = c.phase;
        rotor_add("R");
        Rotor *r = find_rotor("R");
        ASSERT_NE(r, nullptr);
        SCOPED_TRACE(testing::Message() << (c.closed ? "closed " : "open ") << c.phase);
        expect_near(r->point, c.expected);
    }
}

TEST_F(Rotors, TracksAreRefusedOutsideTheirLengthAndThePointStays)
{
    // One bead, open: no segment to run along.
    fixture_empty_link();
    fixture_add_component({{1, 2, 3}}, false);
    std::string out = run_command("rotor add R");
    EXPECT_NE(out.find("rotor open error: 0 1"), std::string::npos) << out;
    expect_near(find_rotor("R")->point, {1, 2, 3});
    // A phase of 1 or more is outside the closed track; -1 or less before it.
    fixture_empty_link();
    fixture_add_component(SQUARE, true);
    reset_rotors();
    out = run_command("rotor phase 1.5 add S");
    EXPECT_NE(out.find("rotor closed error: 6 4"), std::string::npos) << out;
    expect_near(find_rotor("S")->point, {0, 0, 0});
    out = run_command("rotor phase -1 add T");
    EXPECT_NE(out.find("rotor error: K less than 0"), std::string::npos) << out;
}

TEST_F(Rotors, PhaseAdvancesByTheRateAndReverseWrapsBelowOne)
{
    fixture_empty_link();
    fixture_add_component(SQUARE, true);
    run_command("rotor period 4 add R");
    Rotor *r = find_rotor("R");
    EXPECT_DOUBLE_EQ(r->rate, 0.25);
    step_rotors();
    EXPECT_DOUBLE_EQ(r->phase, 0.25);
    expect_near(r->point, {4, 0, 0});
    step_rotors();
    step_rotors();
    step_rotors();
    EXPECT_DOUBLE_EQ(r->phase, 0.0);  // a full turn comes back to 0, not 1
    run_command("rotor reverse R");
    step_rotors();
    EXPECT_DOUBLE_EQ(r->phase, 0.75);
    expect_near(r->point, {0, 4, 0});
    run_command("rotor forward R change R 0.1 0");
    EXPECT_DOUBLE_EQ(r->rate, 0.025);
    step_rotors();
    EXPECT_DOUBLE_EQ(r->phase, 0.775);
    // off: still, disabled: still too.
    run_command("rotor off R");
    step_rotors();
    EXPECT_DOUBLE_EQ(r->phase, 0.775);
    run_command("rotor on R disable R");
    step_rotors();
    EXPECT_DOUBLE_EQ(r->phase, 0.775);
}

TEST_F(Rotors, ReverseFromZeroRunsJustBelowOne)
{
    fixture_empty_link();
    fixture_add_component(SQUARE, true);
    run_command("rotor add R reverse R");
    Rotor *r = find_rotor("R");
    step_rotors();
    EXPECT_NEAR(r->phase, 0.99, 1e-12);
    step_rotors();
    EXPECT_NEAR(r->phase, 0.98, 1e-12);
    EXPECT_LT(r->phase, 1.0);
}

// The relaxation step turns the rotors: a moved bead sits on the rotor
// point each step; a pulled one feels the spring toward it.
TEST_F(Rotors, PullAndMoveActDuringRelaxation)
{
    fixture_empty_link();
    fixture_add_component(SQUARE, true);
    // Bead 0 of the chain is carried by the square's rotor.
    run_command("rotor period 8 add R");
    fixture_empty_link();
    fixture_add_component({{0, 0, 9}, {4, 0, 9}, {4, 4, 9}, {0, 4, 9}}, true);
    fixture_open_chain(3, 1.0, {10, 0, 0});
    Rotor *r = find_rotor("R");
    ASSERT_NE(r, nullptr);
    run_command("rotor let R move bead 4");
    EXPECT_EQ(r->attachment, ATTACH_BEAD);
    EXPECT_TRUE(r->flags & ROTOR_MOVE);
    sv::mechforce = sv::elecforce = 0;
    relax_running = program_running = 1;
    Vector before = r->point;
    relax_step();
    EXPECT_EQ(r->anchor_bead, 4);
    // Placed at the point the step started from (forces are off).
    expect_near(bead_positions[4], before, 1e-9);
    EXPECT_DOUBLE_EQ(r->phase, 0.125);
    relax_step();
    expect_near(bead_positions[4], {2, 0, 0}, 1e-9);

    // Pull: the spring force k |d|^2 d toward the point, in bead_forces.
    run_command("rotor let R pull lbead 1");
    EXPECT_EQ(r->attachment, ATTACH_LAST_BEAD);
    Vector p = r->point, b = bead_positions[6];
    rotors_present = 1;
    relax_step();
    EXPECT_EQ(r->anchor_bead, 6);
    Vector d = {p.x - b.x, p.y - b.y, p.z - b.z};
    double k = sv::hooke * 0.05 * length2_vector(&d);
    expect_near(bead_forces[6], {k * d.x, k * d.y, k * d.z}, 1e-9);
    // The bead moved toward the rotor point.
    Vector after = bead_positions[6];
    EXPECT_LT(distance_vector(&after, &p), distance_vector(&b, &p));
}

TEST_F(Rotors, WholeComponentIsPulledOrCarriedByItsCentroid)
{
    fixture_empty_link();
    fixture_add_component(SQUARE, true);
    fixture_open_chain(3, 1.0, {10, 0, 0});
    run_command("rotor add R");
    Rotor *r0 = find_rotor("R0");
    ASSERT_NE(r0, nullptr);
    ASSERT_NE(find_rotor("R1"), nullptr);
    run_command("rotor let R0 move comp 1");
    Vector p = r0->point;
    step_rotor(r0);
    Vector centre = {0, 0, 0};
    for (int b = 4; b < 7; ++b)
        add_vector(&centre, &centre, &bead_positions[b]);
    mult_vector(&centre, &centre, 1.0 / 3);
    expect_near(centre, p, 1e-12);
    expect_near(bead_positions[5], {p.x, p.y, p.z}, 1e-12);  // the middle bead
    EXPECT_EQ(r0->anchor_bead, 4);  // its line goes to the first bead
    // Pull every bead of it.
    run_command("rotor let R0 pull comp 1");
    for (int b = 0; b < bead_count; ++b)
        zero_vector(&bead_forces[b]);
    compute_force_constants();
    Vector q = r0->point;
    step_rotor(r0);
    for (int b = 4; b < 7; ++b) {
        Vector f;
        spring_force_between_points(&bead_positions[b], &q, &f);
        expect_near(bead_forces[b], f, 1e-12);
    }
    expect_near(bead_forces[0], {0, 0, 0});
}

TEST_F(Rotors, OpenAttachesTheNearestEnd)
{
    fixture_empty_link();
    fixture_open_chain(3, 1.0, {0, 0, 0});
    fixture_open_chain(3, 1.0, {0, 5, 0});
    run_command("rotor phase 0.9 add R");
    Rotor *r = find_rotor("R1");  // near (1.8, 5, 0): the last bead of chain 1
    run_command("rotor let R1 pull open 0");
    EXPECT_EQ(r->attachment, ATTACH_LAST_BEAD);
    EXPECT_EQ(r->attachment_index, 1);
    r = find_rotor("R0");
    run_command("rotor phase 0 let R0 move open 7");
    EXPECT_EQ(r->attachment, ATTACH_LAST_BEAD);
    EXPECT_EQ(r->attachment_index, 0);
}

TEST_F(Rotors, ReplacedTrackIsTheWholeLink)
{
    fixture_empty_link();
    fixture_add_component(SQUARE, true);
    run_command("rotor add R");
    fixture_empty_link();
    fixture_open_chain(4, 2.0, {0, 0, 7});
    run_command("rotor replace R");
    Rotor *r = find_rotor("R");
    expect_near(r->track[3], {6, 0, 7});
    fixture_open_chain(2, 1.0);
    std::string out = run_command("rotor replace R");
    EXPECT_NE(out.find("rotor has 4 beads but replacement has 6 beads (must be the same)"), std::string::npos)
        << out;
    expect_near(r->track[3], {6, 0, 7});
}

// ---------------------------------------------------------------------------
// Draw styles
// ---------------------------------------------------------------------------

class DrawStyles : public Rotors {
protected:
    void draw_styles(const char *style)
    {
        for (int c = 0; c < component_count; ++c)
            snprintf(component_table[c].style, sizeof component_table[c].style, "%s", style);
        install_capture_table();
        draw_components_by_style();
        EXPECT_EQ(capture.convention_faults, 0);
    }
    // A closed four-point section, as `trough xsect` installs it.
    static void install_square_section()
    {
        fixture_empty_link();
        fixture_add_component({{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {0, -10, 0}}, true);
        run_command("trough xsect");
        ASSERT_EQ(trough_section.count, 4);
    }
};

TEST_F(DrawStyles, TroughNeedsSevenBeadsAndSweepsOneBandPerStep)
{
    install_square_section();
    sv::ncurve = 3;
    sv::cyl_rad = 0.5;
    struct Case {
        int beads;
        bool closed;
        int polygons;
    } cases[] = {
        // Closed: the range is every bead; bands from the third path point,
        // four quads each (the closed section comes back to point 0).
        {6, true, 0},
        {7, true, (7 * 3 - 2) * 4},
        {12, true, (12 * 3 - 2) * 4},
        // Open: the range runs from the second to the second-last bead.
        {8, false, 0},
        {9, false, (7 * 3 - 2) * 4},
    };
    for (const Case &c : cases) {
        if (c.closed)
            loops_link({circle_points(c.beads, 5)});
        else
            chain_link(c.beads, 1.0);
        draw_styles("x");
        SCOPED_TRACE(testing::Message() << c.beads << (c.closed ? " closed" : " open"));
        EXPECT_EQ((int)capture.polygons.size(), c.polygons);
        EXPECT_TRUE(capture.quads.empty());
    }
}

TEST_F(DrawStyles, TroughRingsLieAtTheSectionTimesTheRadiusAroundThePath)
{
    install_square_section();
    sv::ncurve = 2;
    sv::cyl_rad = 0.5;
    loops_link({circle_points(10, 5)});
    draw_styles("x");
    ASSERT_FALSE(capture.polygons.empty());
    // The section points are 1 from the path (0.1 of 10), times cyl-rad,
    // so every ring point is 0.5 off the path through the ring's centre;
    // the path stays near the circle of radius 5.  The quads of one band
    // share edges: current k of quad k-1 is current k-1 of quad k.
    for (size_t i = 0; i < capture.polygons.size(); ++i) {
        const auto &v = capture.polygons[i].vertices;
        ASSERT_EQ(v.size(), 4u);
        for (const Vector &p : v) {
            double r = std::hypot(p.x, p.y);
            EXPECT_LT(std::fabs(r - 5), 0.5 + 0.5) << i;
        }
        if (i % 4 != 0) {
            const auto &w = capture.polygons[i - 1].vertices;
            EXPECT_EQ(v[0].x, w[3].x);
            EXPECT_EQ(v[1].y, w[2].y);
        }
        // Adjacent corners of a closed section's square lie sqrt 2 * 0.5 apart.
        Vector d;
        sub_vector(&d, &v[1], &v[2]);
        EXPECT_NEAR(length_vector(&d), std::sqrt(2.0) * 0.5, 1e-9) << i;
    }
}

TEST_F(DrawStyles, TroughSectionNeedsThreeToAThousandBeads)
{
    chain_link(2, 1.0);
    std::string out = run_command("trough xsect");
    EXPECT_NE(out.find("bad value of `2' for number of beads"), std::string::npos) << out;
    chain_link(1001, 0.01);
    out = run_command("trough xsect");
    EXPECT_NE(out.find("bad value of `1001' for number of beads"), std::string::npos) << out;
    chain_link(3, 1.0, 5);
    out = run_command("trough xsect");
    EXPECT_NE(out.find("current knot with 3 beads installed as trough cross section"), std::string::npos) << out;
    EXPECT_EQ(trough_section.count, 3);
    EXPECT_TRUE(trough_section.open);
    expect_near(trough_section.points[2], {0.7, 0, 0});
}

TEST_F(DrawStyles, LettersDrawTubesAndCylindersInOrder)
{
    sv::nsegments = 6;
    sv::ncurve = 2;
    loops_link({circle_points(5, 3), circle_points(4, 3, {0, 0, 5})});
    component_table[0].radius = 0.25;
    component_table[1].radius = 0.75;
    // 'c': one cylinder per edge at the component's radius.
    draw_styles("c");
    EXPECT_EQ((int)capture.quads.size(), (5 + 4) * 6);
    EXPECT_EQ(capture.quads.front().component, 0);
    EXPECT_EQ(capture.quads.back().component, 1);
    // 's': the smooth tube, one quad per side per path point; cyl-rad
    // becomes the component's radius.
    draw_styles("s");
    EXPECT_EQ((int)capture.quads.size(), (5 + 4) * 2 * 6);
    EXPECT_DOUBLE_EQ(sv::cyl_rad, 0.75);
    // Both, in the order of the letters; unknown letters are skipped.
    draw_styles("sqc");
    EXPECT_EQ((int)capture.quads.size(), (5 + 4) * 2 * 6 + (5 + 4) * 6);
    // Component 0's first quad is a tube quad; its cylinders follow.
    EXPECT_EQ(capture.quads[5 * 2 * 6].component, 0);
    EXPECT_EQ(capture.quads[5 * 2 * 6 + 5 * 6].component, 1);
    // An open chain's cylinders stop at the last edge; one bead draws none.
    chain_link(4, 1.0);
    fixture_add_component({{0, 9, 0}}, false);
    draw_styles("c");
    EXPECT_EQ((int)capture.quads.size(), 3 * 6);
}

}  // namespace
