// Integrators, their choice, walls and the sphere container.
#include <gtest/gtest.h>

#include <cmath>

#include "extras/extras.h"
#include "physics/relax_fixture.h"

namespace {

class IntegratorsTest : public RelaxTest {
  protected:
    void one_bead(Vector p, Vector f, Vector v = {0, 0, 0})
    {
        fixture_empty_link();
        fixture_add_component({p}, false);
        bead_forces[0] = f;
        bead_velocities[0] = v;
        compute_force_constants();
    }
};

TEST_F(IntegratorsTest, StepsAreCappedAtMaxDrWithoutLimitingTheVelocity)
{
    Vector out;
    // Small force: s = dt F exactly.
    one_bead({1, 2, 3}, {0.01, -0.02, 0.04});
    step_first_order(0, &out);
    EXPECT_DOUBLE_EQ(out.x, 1 + 0.75 * 0.01);
    EXPECT_DOUBLE_EQ(out.y, 2 - 0.75 * 0.02);
    EXPECT_DOUBLE_EQ(out.z, 3 + 0.75 * 0.04);
    // Large force: the step keeps its direction and has length max-dr.
    one_bead({0, 0, 0}, {3, 4, 12});
    step_first_order(0, &out);
    EXPECT_NEAR(out.x, 3.0 / 13 * 0.1, 1e-15);
    EXPECT_NEAR(out.y, 4.0 / 13 * 0.1, 1e-15);
    EXPECT_NEAR(out.z, 12.0 / 13 * 0.1, 1e-15);
    // The z-only form caps with the full length, then drops x and y.
    step_z_only(0, &out);
    EXPECT_EQ(out.x, 0.0);
    EXPECT_EQ(out.y, 0.0);
    EXPECT_NEAR(out.z, 12.0 / 13 * 0.1, 1e-15);
    // The velocity form: v += dt F, s = dt v capped; v keeps its size.
    one_bead({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    step_velocity(0, &out);
    EXPECT_DOUBLE_EQ(bead_velocities[0].x, 2.75);
    EXPECT_DOUBLE_EQ(out.x, 0.1);
    one_bead({0, 0, 0}, {0.01, 0, 0}, {0.02, 0, 0});
    step_velocity(0, &out);
    EXPECT_DOUBLE_EQ(bead_velocities[0].x, 0.02 + 0.75 * 0.01);
    EXPECT_DOUBLE_EQ(out.x, 0.75 * (0.02 + 0.75 * 0.01));
    // Mass factors scale the time step of the force.
    one_bead({0, 0, 0}, {0.02, 0, 0}, {0, 0, 0});
    bead_mass_factors[0] = 0.5;
    step_first_order_mass(0, &out);
    EXPECT_DOUBLE_EQ(out.x, 0.75 * 0.5 * 0.02);
    step_velocity_mass(0, &out);
    EXPECT_DOUBLE_EQ(bead_velocities[0].x, 0.75 * 0.5 * 0.02);
    bead_mass_factors[0] = 0.0;
    step_first_order_mass(0, &out);
    EXPECT_EQ(out.x, 0.0);
}

TEST_F(IntegratorsTest, ForceTypeChoosesTheIntegratorAndOtherTypesKeepIt)
{
    force_type = FORCE_TYPE_VELOCITY;
    choose_integrator();
    EXPECT_EQ(integrate_bead, step_velocity);
    bead_masses_on = 1;
    choose_integrator();
    EXPECT_EQ(integrate_bead, step_velocity_mass);
    force_type = FORCE_TYPE_FIRST_ORDER;
    choose_integrator();
    EXPECT_EQ(integrate_bead, step_first_order_mass);
    bead_masses_on = 0;
    force_type = FORCE_TYPE_Z_ONLY;
    choose_integrator();
    EXPECT_EQ(integrate_bead, step_z_only);
    EXPECT_EQ(run_command("force 3"), "Force type is 3.\n");
    choose_integrator();
    EXPECT_EQ(integrate_bead, step_z_only);
    EXPECT_EQ(run_command("force"), "Force type is 3.\n");
    sv::verbose = 0;
    EXPECT_EQ(run_command("force 1"), "");
    EXPECT_EQ(force_type, 1);

    // The damping term runs with the velocity form only while velforce is on.
    one_bead({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    sv::velforce = 1;
    sv::velmag = 0.25;
    choose_integrator();
    EXPECT_DOUBLE_EQ(bead_forces[0].x, 0.5);
    sv::velforce = 0;
    choose_integrator();
    EXPECT_DOUBLE_EQ(bead_forces[0].x, 0.5);
}

TEST_F(IntegratorsTest, WallsMirrorBeadsBelowThePlane)
{
    fixture_empty_link();
    fixture_add_component({{0, -12, 0}, {0, -9, 0}, {1, 1, -30}}, false);
    bead_velocities[0] = Vector{0, -1, 0};
    sv::walindex = 1;
    sv::walvalue = -10;
    apply_walls();
    EXPECT_DOUBLE_EQ(bead_positions[0].y, -8);
    EXPECT_DOUBLE_EQ(bead_velocities[0].y, 1);
    EXPECT_DOUBLE_EQ(bead_positions[1].y, -9);
    // Another kind: the reversing sphere, then the z plane.
    sv::walindex = 7;
    bead_velocities[2] = Vector{0, 0, -2};
    apply_walls();
    EXPECT_EQ(sv::walindex, 7);
    EXPECT_DOUBLE_EQ(bead_positions[2].z, 10);
    // Outside the sphere of radius 6 the velocity was reversed, then the
    // plane turned its z back.
    EXPECT_DOUBLE_EQ(bead_velocities[2].z, -2);
}

TEST_F(IntegratorsTest, SphereContainerKeepsMassiveBeadsInsideOrOutside)
{
    utility_sphere.centre = Vector{1, 0, 0};
    utility_sphere.radius = 2.0;
    fixture_empty_link();
    fixture_add_component({{5, 0, 0}, {1, 0, 0}, {1.5, 0, 0}, {-9, 0, 0}}, false);
    bead_mass_factors[3] = 0.0;  // pinned: the container leaves it
    sv::walindex = SPHERE_KEEP_INSIDE;
    apply_walls();
    EXPECT_DOUBLE_EQ(bead_positions[0].x, 1 + 1.99);
    EXPECT_DOUBLE_EQ(bead_positions[3].x, -9);
    sv::walindex = SPHERE_KEEP_OUTSIDE;
    apply_sphere_container();
    EXPECT_DOUBLE_EQ(bead_positions[2].x, 1 + 2.01);
    // A bead at the centre has no direction to move along: it stays.
    EXPECT_DOUBLE_EQ(bead_positions[1].x, 1);
    EXPECT_FALSE(std::isnan(bead_positions[1].y));
    utility_sphere.radius = 0.0;
    sv::walindex = SPHERE_KEEP_INSIDE;
    apply_sphere_container();
    EXPECT_DOUBLE_EQ(bead_positions[1].x, 1);
    // 103 reverses velocities outside; 104 sends beads outside home.
    utility_sphere.radius = 2.0;
    bead_positions[0] = Vector{5, 0, 0};
    bead_positions[3] = Vector{-9, 0, 0};
    bead_velocities[0] = Vector{1, 2, 3};
    sv::walindex = SPHERE_REVERSE;
    apply_sphere_container();
    EXPECT_DOUBLE_EQ(bead_velocities[0].z, -3);
    sv::walindex = SPHERE_SEND_HOME;
    sv::par0 = 0.5;
    apply_sphere_container();
    EXPECT_DOUBLE_EQ(bead_velocities[3].x, 0.5);
    utility_sphere.centre = Vector{0, 0, 0};
    utility_sphere.radius = 6.0;
}

}  // namespace

namespace {

class VelocityCommandTest : public RelaxTest {
  protected:
    void SetUp() override
    {
        RelaxTest::SetUp();
        fixture_empty_link();
        fixture_open_chain(4, 1.0, {1, 0, 0});   // beads 0-3
        fixture_square(2.0, {0, 5, 0});          // beads 4-7
        fixture_open_chain(2, 1.0, {0, 0, 3});   // beads 8-9
    }
    static Vector v(int i) { return bead_velocities[i]; }
};

TEST_F(VelocityCommandTest, SetsTheChosenBeadsAndComplainsOfBadRanges)
{
    EXPECT_EQ(run_command("velocity 1 2 3"), "");
    for (int i = 0; i < bead_count; ++i)
        EXPECT_EQ(v(i).y, 2.0);
    EXPECT_EQ(run_command("velocity -1 0 0 bead 7"), "");
    EXPECT_EQ(v(7).x, -1.0);
    EXPECT_EQ(v(6).x, 1.0);
    run_command("velocity 0 0 9 bead 3 1");
    EXPECT_EQ(v(1).z, 9.0);
    EXPECT_EQ(v(3).z, 9.0);
    EXPECT_EQ(v(4).z, 3.0);
    // The last option wins.
    run_command("velocity 5 5 5 bead 0 comp 2");
    EXPECT_EQ(v(0).x, 1.0);
    EXPECT_EQ(v(8).x, 5.0);
    run_command("velocity radial 2 comp last");
    EXPECT_DOUBLE_EQ(v(9).x, 2.0 / sqrt(10.0));
    EXPECT_DOUBLE_EQ(v(9).z, 6.0 / sqrt(10.0));
    EXPECT_DOUBLE_EQ(v(8).z, 2.0);
    run_command("velocity r 4 comp 1 0");
    EXPECT_DOUBLE_EQ(v(0).x, 4.0);
    EXPECT_DOUBLE_EQ(v(4).y, 4.0 * 4 / sqrt(17.0));

    struct Case {
        const char *line, *said;
    } cases[] = {
        {"velocity 1 2 3 comp 5", " *** Component numbers 5 to 5 out of range\n"},
        {"velocity 1 2 3 comp -1 2", " *** Component numbers -1 to 2 out of range\n"},
        {"velocity 1 2 3 bead 2 10", " *** Bead numbers 2 to 10 out of range\n"},
        {"velocity 1 2 3 bead", " *** Missing a parameter\n"},
        {"velocity radial 1 comp x", " *** Missing a parameter\n"},
        {"velocity 1 2 3 spin 4", " *** Unknown option `spin'\n"},
        {"velocity 1 2", " *** Missing a parameter\n"},
        {"velocity fast 1 2", " *** Unknown option `fast'\n"},
        {"velocity radial", " *** Missing a parameter\n"},
    };
    for (const Case &c : cases) {
        forget_last_complaint();
        EXPECT_EQ(run_command(c.line), c.said) << c.line;
    }
    // Nothing changed after a complaint.
    EXPECT_DOUBLE_EQ(v(0).x, 4.0);
}

}  // namespace
