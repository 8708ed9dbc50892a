// The collision constraint: the grid scan against the plain scan on random
// moves of random links, and the rules of the test itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "physics/relax_fixture.h"

namespace {

using Lcg = FixtureLcg;

// Tangled random walks in a small box: their strands come close to each
// other and to themselves, so many moves are refused.
void random_link(Lcg &g)
{
    std::vector<FixtureChain> chains;
    int components = 1 + (int)(g.uniform() * 4);
    for (int c = 0; c < components; ++c) {
        int beads = 1 + (int)(g.uniform() * 120);
        Vector from{g.range(-2, 2), g.range(-2, 2), g.range(-2, 2)};
        chains.push_back(fixture_random_walk(g, beads, g.range(0.3, 1.0), from, g.uniform() < 0.6));
    }
    fixture_set_link(chains);
}

void random_forces(Lcg &g, double size)
{
    for (int i = 0; i < bead_count; ++i)
        bead_forces[i] = Vector{g.range(-size, size), g.range(-size, size), g.range(-size, size)};
}

void random_settings(Lcg &g)
{
    const double closes[] = {0.12, 0.3, 0.6, 0.05};
    const double steps[] = {0.1, 0.05, 0.4, 1.5};
    sv::close = closes[(int)(g.uniform() * 4)];
    sv::max_dr = steps[(int)(g.uniform() * 4)];
    for (int &s : selfavoid_switches)
        s = g.uniform() < 0.8;
}

std::vector<Vector> positions()
{
    return std::vector<Vector>(bead_positions, bead_positions + bead_count);
}

void set_positions(const std::vector<Vector> &p)
{
    std::copy(p.begin(), p.end(), bead_positions);
}

bool same_bits(const std::vector<Vector> &a, const std::vector<Vector> &b)
{
    return a.size() == b.size() && memcmp(a.data(), b.data(), a.size() * sizeof(Vector)) == 0;
}

class CollisionTest : public RelaxTest {};

TEST_F(CollisionTest, GridAndPlainPassesMakeTheSameMoves)
{
    Lcg g{20261221};
    int accepted = 0, refused = 0;
    for (int trial = 0; trial < 60; ++trial) {
        random_link(g);
        random_settings(g);
        compute_force_constants();
        bool velocity = trial % 3 == 0;
        integrate_bead = velocity ? step_velocity : step_first_order;
        for (int round = 0; round < 3; ++round) {
            random_forces(g, 0.6);
            std::vector<Vector> start = positions();
            std::vector<Vector> v0(bead_velocities, bead_velocities + bead_count);

            collision_scan = COLLISION_SCAN_PLAIN;
            stuck_count = 0;
            move_beads_with_constraint();
            std::vector<Vector> plain = positions();
            int plain_stuck = stuck_count;

            set_positions(start);
            std::copy(v0.begin(), v0.end(), bead_velocities);
            collision_scan = COLLISION_SCAN_GRID;
            stuck_count = 0;
            move_beads_with_constraint();

            ASSERT_TRUE(same_bits(positions(), plain)) << "trial " << trial << " round " << round;
            ASSERT_EQ(stuck_count, plain_stuck) << "trial " << trial;
            refused += stuck_count;
            accepted += bead_count - stuck_count;
        }
    }
    // Both kinds of decision were exercised, many times.
    EXPECT_GT(accepted, 1000);
    EXPECT_GT(refused, 1000);
}

TEST_F(CollisionTest, GridTestAgreesWithPlainAfterMovesWithinTheMargin)
{
    Lcg g{77};
    int refusals = 0, queries = 0;
    for (int trial = 0; trial < 40; ++trial) {
        random_link(g);
        random_settings(g);
        double margin = collision_move_margin();
        ASSERT_TRUE(collision_grid_build(margin));
        // Beads move after the build, each by at most the margin (some by
        // exactly max-dr), as they do during a pass.
        for (int i = 0; i < bead_count; ++i) {
            if (g.uniform() < 0.5)
                continue;
            Vector d{g.range(-1, 1), g.range(-1, 1), g.range(-1, 1)};
            double len = length_vector(&d);
            if (len > 0)
                mult_vector(&d, &d, (g.uniform() < 0.3 ? 1.0 : g.uniform()) * sv::max_dr / len);
            add_vector(&bead_positions[i], &bead_positions[i], &d);
        }
        for (int k = 0; k < 400; ++k) {
            int b = (int)(g.uniform() * bead_count);
            int n = g.uniform() < 0.5 ? bead_next[b] : bead_prev[b];
            int c = component_of_bead(b);
            Vector q = bead_positions[b];
            double reach = g.uniform() < 0.1 ? 50.0 : 2.0 * sv::max_dr;
            q.x += g.range(-reach, reach);
            q.y += g.range(-reach, reach);
            q.z += g.range(-reach, reach);
            int plain = is_move_self_avoiding(&q, b, n, c);
            ASSERT_EQ(collision_grid_move_ok(&q, b, n, c), plain) << "trial " << trial << " bead " << b;
            refusals += !plain;
            ++queries;
        }
    }
    EXPECT_GT(refusals, queries / 10);
    EXPECT_LT(refusals, queries * 9 / 10);
}

TEST_F(CollisionTest, SafetyTestsAgreeAndFallBackOnUndefinedCoordinates)
{
    Lcg g{5};
    int safe = 0, unsafe = 0;
    for (int trial = 0; trial < 80; ++trial) {
        random_link(g);
        random_settings(g);
        int plain = is_position_safe_plain();
        ASSERT_EQ(is_position_safe(), plain) << "trial " << trial;
        (plain ? safe : unsafe)++;
    }
    EXPECT_GT(safe, 5);
    EXPECT_GT(unsafe, 5);

    // A coordinate that is not a number leaves the grid out; the plain
    // answer stands.
    random_link(g);
    bead_positions[0].x = NAN;
    EXPECT_FALSE(collision_grid_build(0.1));
    EXPECT_EQ(is_position_safe(), is_position_safe_plain());
    sv::max_dr = INFINITY;
    EXPECT_LT(collision_move_margin(), 0.0);
}

TEST_F(CollisionTest, AnOpenComponentHasNoClosingEdge)
{
    // A U whose open ends face each other across x = 0, and a bar through
    // the gap between them: safe while the U is open, not once it is closed.
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, false);
    fixture_add_component({{0, 0.5, -1}, {0, 0.5, 1}}, false);
    EXPECT_EQ(is_position_safe(), 1);
    EXPECT_EQ(is_position_safe_plain(), 1);
    component_table[0].closed = 1;
    EXPECT_EQ(is_position_safe(), 0);
    EXPECT_EQ(is_position_safe_plain(), 0);
    // Only the new edge to the named neighbour is tested.
    component_table[0].closed = 0;
    Vector q{0.0, 0.55, 0.0};
    EXPECT_EQ(is_move_self_avoiding(&q, 0, 1, 0), 0);  // the edge to bead 1 passes the bar
    Vector r{0.5, 0.0, 0.3};
    EXPECT_EQ(is_move_self_avoiding(&r, 0, 1, 0), 1);
}

TEST_F(CollisionTest, TheSelfAvoidanceSwitchOfAComponentSkipsItsOwnEdges)
{
    // A hairpin: moving bead 2 onto the far strand meets only the
    // component's own edges.
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0.5, 0}, {1, 0.5, 0}, {0, 0.5, 0}}, false);
    Vector q{1.5, 0.45, 0.0};
    EXPECT_EQ(is_move_self_avoiding(&q, 1, 0, 0), 0);
    selfavoid_switches[0] = 0;
    EXPECT_EQ(is_move_self_avoiding(&q, 1, 0, 0), 1);
    EXPECT_EQ(is_position_safe(), 1);
    // Switch c mod 6 serves component c.
    selfavoid_switches[0] = 1;
    EXPECT_EQ(run_command("selfavoid 1 1 1 1 1 1 1"), "");
    EXPECT_EQ(run_command("selfavoid 0"), "0 1 1 1 1 1\n");
    EXPECT_EQ(run_command("selfavoid 1 0"), "1 0 1 1 1 1\n");
    EXPECT_EQ(run_command("selfavoid"), "1 0 1 1 1 1\n");
}

TEST_F(CollisionTest, MovesAreRefusedOnlyWhereAnEdgeComesTooClose)
{
    // Two parallel strands 0.3 apart; pushing one toward the other stops
    // at `close` and every refusal is counted.
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false);
    fixture_add_component({{0, 0.3, 0}, {1, 0.3, 0}, {2, 0.3, 0}}, false);
    compute_force_constants();
    for (int i = 0; i < 3; ++i)
        bead_forces[i] = Vector{0, 1, 0};
    for (int i = 3; i < 6; ++i)
        zero_vector(&bead_forces[i]);
    relax_running = program_running = 1;
    for (CollisionScan scan : {COLLISION_SCAN_PLAIN, COLLISION_SCAN_GRID}) {
        collision_scan = scan;
        for (int i = 0; i < 3; ++i)
            bead_positions[i].y = 0.0;
        stuck_count = 0;
        move_beads_with_constraint();  // to y = 0.1, 0.2 apart: accepted
        EXPECT_EQ(stuck_count, 0);
        move_beads_with_constraint();  // to 0.2, 0.1 apart: refused
        EXPECT_EQ(stuck_count, 3);
        EXPECT_DOUBLE_EQ(bead_positions[1].y, 0.1);
    }
    // Without the constraint every move is made.
    collision_mode = COLLISION_ALLOW;
    move_beads_with_constraint();
    EXPECT_DOUBLE_EQ(bead_positions[1].y, 0.2);
    // Other modes move nothing.
    collision_mode = 3;
    move_beads_with_constraint();
    EXPECT_DOUBLE_EQ(bead_positions[1].y, 0.2);
}

}  // namespace
