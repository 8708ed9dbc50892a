// The segment-pair force against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "physics/relax_fixture.h"
#include "physics/symmforce.h"

namespace {

class SymmforceTest : public RelaxTest {};

TEST_F(SymmforceTest, SideBySideSegmentsPushApartWithoutTurning)
{
    Vector c{0, 0, 0}, d{1, 0, 0}, e{0, 1, 0}, f{1, 1, 0}, fe, ff;
    // alpha = beta = 90 degrees, rho = 1: K = 1, radial push 0.01 sytmag K / rho.
    sv::sytmag = 2.0;
    double m = segment_pair_force(&c, &d, &e, &f, &fe, &ff, 1);
    EXPECT_DOUBLE_EQ(m, 1.0);
    for (const Vector *v : {&fe, &ff}) {
        EXPECT_EQ(v->x, 0.0);
        EXPECT_DOUBLE_EQ(v->y, 0.02);
        EXPECT_EQ(v->z, 0.0);
    }
}

TEST_F(SymmforceTest, ATiltedSegmentIsTurnedTowardPerpendicular)
{
    // e-f at 45 degrees above c-d: rho = 1.5, K = sqrt 2 / 2.25, cos beta
    // = 1/sqrt 2, and the turn acts along (-1, 1, 0)/sqrt 2 on f.
    Vector c{0, 0, 0}, d{1, 0, 0}, e{0, 1, 0}, f{1, 2, 0}, fe, ff;
    segment_pair_force(&c, &d, &e, &f, &fe, &ff, 0);
    double K = sqrt(2.0) / 2.25, turn = K / sqrt(2.0) / sqrt(2.0);
    double radial = K / 1.5;
    EXPECT_NEAR(ff.x, 0.01 * -turn, 1e-15);
    EXPECT_NEAR(ff.y, 0.01 * (radial + turn), 1e-15);
    EXPECT_NEAR(fe.x, 0.01 * turn, 1e-15);
    EXPECT_NEAR(fe.y, 0.01 * (radial - turn), 1e-15);
    EXPECT_EQ(ff.z, 0.0);
}

TEST_F(SymmforceTest, DegeneratePairsExertNothing)
{
    struct Case {
        Vector c, d, e, f;
        const char *what;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {4, 0, 0}, "acting segment along the joining line"},
        {{0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, "midpoints coincide"},
        {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, "acting edge of no length"},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, "acted-on edge of no length"},
    };
    for (const Case &k : cases) {
        Vector fe{9, 9, 9}, ff{9, 9, 9};
        EXPECT_EQ(segment_pair_force(&k.c, &k.d, &k.e, &k.f, &fe, &ff, 1), 0.0) << k.what;
        EXPECT_EQ(length_vector(&fe) + length_vector(&ff), 0.0) << k.what;
    }
    // In a link with coincident beads the term stays finite.
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true);
    for (int i = 0; i < bead_count; ++i)
        zero_vector(&bead_forces[i]);
    apply_segment_force();
    for (int i = 0; i < bead_count; ++i)
        EXPECT_TRUE(std::isfinite(length_vector(&bead_forces[i]))) << i;
}

}  // namespace
