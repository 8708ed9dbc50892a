// Rigid motions, centring and scaling on small links with known results.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "edit/motions.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "model/extents.h"
#include "render/render.h"

namespace {

// The angle unit and the rotation senses are globals that outlive a test. A test that changes them
// declares this guard first, so its destructor runs last and the next test starts from degrees and
// the reset senses. It runs even when the test returns early, and its own capture takes whatever
// the reset prints.
struct UnitGuard {
    ~UnitGuard()
    {
        OutputCapture quiet;
        rotation_angle_unit = 1.0;
        reset_rotation_senses();
    }
};

// The tolerance is absolute and has to be above zero: a quarter turn computed with sine and cosine
// leaves residues near 1e-16 where the exact answer is 0.
void expect_near(const Vector &v, double x, double y, double z, const char *what)
{
    EXPECT_NEAR(v.x, x, 1e-12) << what;
    EXPECT_NEAR(v.y, y, 1e-12) << what;
    EXPECT_NEAR(v.z, z, 1e-12) << what;
}

}  // namespace

TEST(Motions, AboutTurnsRightHandedUnlessTheSenseIsLeft)
{
    UnitGuard guard;
    OutputCapture out;
    fixture_empty_link();
    fixture_add_component({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}}, true);
    about_all_components('z', 0, 90);
    expect_near(bead_positions[0], 0, 1, 0, "about z 90");
    set_rotation_sense(2, 'L');
    EXPECT_EQ(out.take(), "rotation senses set to R R L\n");
    // With z now left-handed, this turn takes (0, 1, 0) back to (1, 0, 0), and the command below
    // takes that on to (0, -1, 0). The function and the command thus have to obey the same sense.
    about_all_components('z', 0, 90);
    run_command("about z 90");
    expect_near(bead_positions[0], 0, -1, 0, "two left quarter turns back and on");
    // Without an axis number the three axes are set one after another, with a report after each.
    // Only the third step changes the L, hence two identical lines before R R R.
    EXPECT_EQ(run_command("rotsense r"),
              "rotation senses set to R R L\nrotation senses set to R R L\nrotation senses set to R R R\n");
    EXPECT_EQ(run_command("rotsense q L"), " *** unknown option\n");
    // Axes count from 0, so 1 is the middle letter. The sense may be a whole word in lower case.
    EXPECT_EQ(run_command("rotsense 1 left"), "rotation senses set to R L R\n");
    // Each axis turns (a, b) right-handedly: x y->z, y z->x, z x->y.
    reset_rotation_senses();
    fixture_empty_link();
    // Bead 0 starts on y so that the two turns chain: about x it goes to z, and about y from z to
    // x. A wrong sense on either axis would show as a minus sign.
    fixture_add_component({{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, true);
    about_all_components('x', 0, 90);
    expect_near(bead_positions[0], 0, 0, 1, "x");
    about_all_components('y', 0, 90);
    expect_near(bead_positions[0], 1, 0, 0, "y");
    about_all_components('q', 0, 30);
    // Drops the text gathered so far, including the first complaint about axis q, so that the
    // repeated call is checked on its own and must complain again.
    out.take();
    about_all_components('q', 0, 30);
    EXPECT_EQ(out.take(), " *** unknown axis of rotation\n");
    EXPECT_EQ(run_command("about z"), " *** needs more arguments\n");
    // The number after the angle selects a component. With only component 0 present, 5 is refused
    // here, whereas `translate to' clamps such a number to the last component.
    EXPECT_EQ(run_command("about z 10 5"), " *** no component with that number\n");
}

TEST(Motions, AngleUnits)
{
    UnitGuard guard;
    OutputCapture out;
    fixture_empty_link();
    fixture_add_component({{0, 1, 0}, {0, 2, 0}, {0, 2, 1}}, true);
    EXPECT_EQ(run_command("about inunits 1t"),
              "angle units are 360.000000 degrees / 1.000000 turns / 24.000000 hours / 6.283185 radians\n");
    // The unit is now 360 degrees, so 0.25 means 90 degrees and bead 0 goes from y to z. Only the
    // command applies the unit; about_all_components takes plain degrees.
    run_command("about x 0.25");
    expect_near(bead_positions[0], 0, 0, 1, "a quarter turn");
    about_all_components('x', 0, 90);   // degrees, whatever the unit
    expect_near(bead_positions[0], 0, -1, 0, "90 degrees");
    // A lone digit brings up the usage text and leaves the unit alone, while the two-digit 12
    // further down is accepted as degrees.
    EXPECT_EQ(run_command("about inunits 5"),
              "example usages:\nrotate inunits 1d\nrotate inunits 1t\nrotate inunits 1h\nrotate inunits 1r\n"
              "where `1' can be any number and can use `about' instead of `rotate'\n");
    EXPECT_EQ(rotation_angle_unit, 360.0);
    // An hour is 15 degrees, so 2h gives a unit of 30.
    run_command("about inunits 2h");
    EXPECT_EQ(rotation_angle_unit, 30.0);
    run_command("about inunits 1r");
    EXPECT_NEAR(rotation_angle_unit, 180 / M_PI, 1e-12);
    run_command("about inunits 12");
    EXPECT_EQ(rotation_angle_unit, 12.0);
    EXPECT_EQ(run_command("about inunits 3q"), " *** unknown unit `q', use one of :d r h t\n");
    EXPECT_EQ(rotation_angle_unit, 12.0);
    // With no value the command only reports: 12 / 360 turns, 12 / 15 hours and 12 * pi / 180
    // radians.
    EXPECT_EQ(run_command("about inunits"),
              "angle units are 12.000000 degrees / 0.033333 turns / 0.800000 hours / 0.209440 radians\n");
    set_angle_unit(15);
    // Only the line from set_angle_unit is expected, although many commands ran before it: what
    // run_command returns does not also end up in the outer capture.
    EXPECT_EQ(out.take(), "angle units are 15.000000 degrees / 0.041667 turns / 1.000000 hours / 0.261799 radians\n");
}

TEST(Motions, ComponentsTurnAboutTheirOwnCentres)
{
    fixture_empty_link();
    fixture_square(2.0, {5, 0, 0});
    fixture_square(2.0, {-3, 4, 1});
    Vector hi0, lo0, hi1, lo1;
    about_all_components('z', 3, 30);   // each about its box centre
    get_component_bounding_box(&hi0, &lo0, 0);
    get_component_bounding_box(&hi1, &lo1, 1);
    EXPECT_NEAR((hi0.x + lo0.x) / 2, 5, 1e-12);
    EXPECT_NEAR((hi1.y + lo1.y) / 2, 4, 1e-12);
    // The corners of a side 2 square lie sqrt(2) from its centre. After 30 degrees one of them
    // stands 15 degrees from the x axis, so the box is 2 * sqrt(2) * cos(15), about 2.73, wide.
    EXPECT_NEAR(hi0.x - lo0.x, 2 * sqrt(2.0) * cos(M_PI / 12), 1e-12);
    Vector c;
    // The angle is read in the current unit, so this line needs the unit to be 1, as UnitGuard
    // leaves it.
    run_command("about yc 90 last");   // the last component about its mean
    get_component_centroid(&c, 1);
    expect_near(c, -3, 4, 1, "mean stays");
    about_component(0, 'z', 1, 180);   // about its first bead
    get_component_centroid(&c, 0);
    Vector first = bead_positions[0];
    // A half turn about a point p sends c to 2p - c, and the mean had x = 5 before. Reading the
    // first bead after the turn is fine, since it is the pivot and stays put.
    EXPECT_NEAR(c.x, 2 * first.x - 5, 1e-9);
}

TEST(Motions, CentringForms)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_add_component({{1, 1, 1}, {5, 1, 1}, {5, 3, 7}}, true);
    Vector hi, lo;
    // The box runs from (1, 1, 1) to (5, 3, 7), so its centre (3, 2, 4) goes to the origin. The
    // corners handed back are those after the move, plus and minus half the size.
    centre_command(CENTRE_BOX, &hi, &lo);
    expect_near(hi, 2, 1, 3, "box after");
    expect_near(lo, -2, -1, -3, "box after");
    translate_link(1, 1, 1);
    centre_command(CENTRE_XY, nullptr, nullptr);
    // The translation had put bead 0 at (-1, 0, -2). Centring in x and y undoes its first two
    // parts and leaves z at -2.
    expect_near(bead_positions[0], -2, -1, -2, "xy keeps z");
    centre_command(CENTRE_MASS, nullptr, nullptr);
    Vector c;
    get_component_centroid(&c, 0);
    expect_near(c, 0, 0, 0, "mass");
    out.take();
    fixture_empty_link();
    fixture_open_chain(3, 1.0, {10, 0, 0});
    fixture_square(2.0);
    fixture_square(2.0, {0, 0, 4});
    // A complaint equal to the last one is not printed again, so one left by an earlier test could
    // swallow the warning expected here.
    forget_last_complaint();
    std::string said = run_command("centre e");
    // Ends: (10 + 12 + 2 * (-1) + 2 * (-1)) / 6 in x; the warning once (the
    // second is the same complaint again).
    EXPECT_NEAR(bead_positions[0].x, 10 - 18.0 / 6, 1e-12);
    EXPECT_EQ(said, " *** not valid for closed components\n");
}

TEST(Motions, TranslationForms)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_square(2.0);
    fixture_square(2.0, {4, 0, 0});
    fixture_square(2.0, {8, 0, 0});
    // Bead 0 lands on the target and the other components take the same shift. Bead 8 is the first
    // bead of the third square, 8 units along x.
    run_command("translate to 1 2 3");
    expect_near(bead_positions[0], 1, 2, 3, "to");
    expect_near(bead_positions[8], 9, 2, 3, "to moves all");
    run_command("translate to 0 0 0 9");
    expect_near(bead_positions[8], 0, 0, 0, "to, component clamped to the last");
    expect_near(bead_positions[0], 1, 2, 3, "others stay");
    run_command("translate 1 0 0 last");
    expect_near(bead_positions[8], 1, 0, 0, "last only");
    // A plain translation ignores a component number that does not exist, unlike the `to' form
    // above, which clamps 9 to 2.
    run_command("translate 1 0 0 7");
    expect_near(bead_positions[8], 1, 0, 0, "no such component");
    run_command("translate 0 0 -3");
    expect_near(bead_positions[0], 1, 2, 0, "all");
    run_command("translate bcomp 1 0 0 0");
    expect_near(bead_positions[4], 0, 0, 0, "first bead of 1");
    run_command("translate ecomp 0 1 1 1");
    expect_near(bead_positions[3], 1, 1, 1, "last bead of 0");
    EXPECT_EQ(run_command("translate bcomp 3 0 0 0"), " *** No component with index number `3'\n");
    run_command("translate bead 5 0 0 0");
    expect_near(bead_positions[5], 0, 0, 0, "bead");
    EXPECT_EQ(run_command("translate bead 12 0 0 0"), " *** No bead with index number `12'\n");
    sv::cyl_rad = 0.5;
    run_command("translate to plane 2");
    double zmin = 1e9;
    for (int b = 0; b < bead_count; ++b)
        zmin = fmin(zmin, bead_positions[b].z);
    // The lowest bead centre ends one cylinder radius above the plane, 2 + 0.5, so that the tube
    // rests on it rather than being cut by it.
    EXPECT_NEAR(zmin, 2.5, 1e-12);
    sv::cyl_rad = 0.9;
    fixture_empty_link();
    fixture_add_component({{0.25, 0, 0}, {3, 4, 0}, {0, 0, 0}}, true);
    // Each bead moves 5 outwards along its own direction: (3, 4, 0), at distance 5, goes to
    // distance 10. A bead at the origin has no direction and has to be left alone.
    run_command("translate radially 5");
    expect_near(bead_positions[1], 6, 8, 0, "radially");
    expect_near(bead_positions[2], 0, 0, 0, "origin stays");
    // The radial move left bead 0 at x = 5.25, so a shift of -0.25 puts it on 5. The second call
    // finds nothing to shift and prints nothing.
    EXPECT_EQ(run_command("translate to lattice"), "translated by (-0.250000, 0.000000, 0.000000) to cubic lattice\n");
    EXPECT_EQ(run_command("translate to lattice"), "");
}

TEST(Motions, ScalingAndStretching)
{
    fixture_empty_link();
    fixture_add_component({{-1, 0.5, 0}, {0.5, 1, 2}, {2, -1, 0}}, true);
    fixture_square(2.0, {5, 5, 5});
    run_command("scale -1");
    expect_near(bead_positions[1], -0.5, -1, -2, "mirror through the origin");
    // Bead 3 is the square's first corner, (4, 4, 5) at the start and (-4, -4, -5) after the
    // mirror. The factors 2, 1 and 0.5 then apply per axis.
    run_command("scale 2 1 0.5 last");
    expect_near(bead_positions[3], -8, -4, -2.5, "last component");
    expect_near(bead_positions[1], -0.5, -1, -2, "first untouched");
    EXPECT_EQ(run_command("scale keep 0"), " *** Scale factor must be positive\n");
    EXPECT_EQ(run_command("scale wide 2"), " *** Unknown option, choose from: keep\n");
    EXPECT_EQ(run_command("scale"), " *** Wrong number of arguments.\n");
    double scale = sv::scale, rad = sv::cyl_rad, bead = sv::bead_radius;
    knot_drawing_mode = 18;
    run_command("scale keep 2");
    // The link and both radii double while the view scale halves, so the picture keeps its size
    // and proportions.
    EXPECT_DOUBLE_EQ(sv::scale, scale / 2);
    EXPECT_DOUBLE_EQ(sv::cyl_rad, rad * 2);
    EXPECT_DOUBLE_EQ(sv::bead_radius, bead * 2);
    expect_near(bead_positions[1], -1, -2, -4, "keep scales the link");
    sv::scale = scale, sv::cyl_rad = rad, sv::bead_radius = bead;
    knot_drawing_mode = 1;

    fixture_empty_link();
    fixture_add_component({{-1, 0, 0}, {0.5, 0, 0}, {3, 0, 0}}, true);
    // The stretch of 0..1 by 2 holds x = 0 fixed: -1 lies before it and stays, 0.5 inside goes to
    // 1, and 3 beyond it shifts by the added length 1 to 4.
    run_command("stretch x 0 1 2");
    EXPECT_EQ(bead_positions[0].x, -1);
    EXPECT_EQ(bead_positions[1].x, 1);
    EXPECT_EQ(bead_positions[2].x, 4);
    fixture_empty_link();
    fixture_add_component({{-1, 0, 0}, {0.5, 0, 0}, {3, 0, 0}}, true);
    // With the ends swapped, x = 1 is the fixed end and the pull goes to the left: 3 stays, 0.5
    // goes to 1 - 0.5 * 2 = 0, and -1 shifts by -1 to -2.
    run_command("stretch x 1 0 2");
    EXPECT_EQ(bead_positions[0].x, -2);
    EXPECT_EQ(bead_positions[1].x, 0);
    EXPECT_EQ(bead_positions[2].x, 3);
    run_command("stretch 1 0 1 3");
    EXPECT_EQ(bead_positions[0].y, 0);
    EXPECT_EQ(run_command("stretch w 0 1 2"), " *** Usage: stretch [x|y|z] v1 v2 factor\n");
    EXPECT_EQ(run_command("stretch x 0 1"), " *** Usage: stretch [x|y|z] v1 v2 factor\n");
}
