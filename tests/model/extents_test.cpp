// Bead-set extents on links whose boxes, centroids and radii are known.
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/links.h"
#include "model/extents.h"

TEST(Extents, OneBeadHasACornerBoxAndNoDiameter)
{
    fixture_empty_link();
    fixture_add_component({{1, 2, 3}}, false);
    Vector hi, lo, centre;
    get_bounding_box(&hi, &lo);
    EXPECT_EQ(hi.x, 1);
    EXPECT_EQ(lo.y, 2);
    EXPECT_EQ(hi.z, 3);
    EXPECT_EQ(get_knot_diameter(), 0);
    // This radius is measured from the origin, sqrt(1 + 4 + 9), not from the centroid, where a
    // lone bead would give 0.
    EXPECT_DOUBLE_EQ(get_max_bead_radius(), sqrt(14.0));
    double d = -1;
    get_extent_and_centroid(&hi, &lo, &centre, &d);
    EXPECT_EQ(centre.z, 3);
    EXPECT_EQ(d, 0);
    double far, near;
    get_distance_range(&far, &near);   // no edge at all
    EXPECT_EQ(far, 0);
    EXPECT_EQ(near, 0);
}

TEST(Extents, UnitCircleBoxComesMaximumFirst)
{
    fixture_empty_link();
    fixture_ring(4, 1.0);   // beads on the axes
    Vector hi, lo;
    get_bounding_box(&hi, &lo);
    EXPECT_NEAR(hi.x, 1, 1e-12);
    EXPECT_NEAR(hi.y, 1, 1e-12);
    EXPECT_NEAR(lo.x, -1, 1e-12);
    EXPECT_NEAR(lo.y, -1, 1e-12);
    EXPECT_EQ(hi.z, 0);
    EXPECT_NEAR(get_knot_diameter(), 2, 1e-12);
    double far, near;
    // The range is taken along the edges, not just at the beads. Every bead lies at distance 1, so
    // a smaller minimum can only come from within an edge.
    get_distance_range(&far, &near);
    EXPECT_NEAR(far, 1, 1e-12);
    EXPECT_NEAR(near, sqrt(0.5), 1e-12);   // the middle of each edge
}

TEST(Extents, RadialRangeAndEmptyLink)
{
    fixture_empty_link();
    // Nonzero starting values show that an empty link writes zeros to the outputs and does not
    // leave them alone.
    Vector hi = {5, 5, 5}, lo = hi, centre = hi;
    double d = 7;
    get_extent_and_centroid(&hi, &lo, &centre, &d);
    EXPECT_EQ(hi.x, 0);
    EXPECT_EQ(lo.y, 0);
    EXPECT_EQ(centre.z, 0);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(get_max_bead_radius(), 0);
    EXPECT_EQ(get_knot_diameter(), 0);

    fixture_ring(12, 2.0);
    // Spreads z from 0 to 11. The range below stays at 2, so the distance is taken from the z axis
    // and ignores height.
    for (int i = 0; i < bead_count; ++i)
        bead_positions[i].z = i;
    double far, near;
    get_radial_range(&far, &near);
    EXPECT_NEAR(far, 2, 1e-12);
    EXPECT_NEAR(near, 2, 1e-12);
    // The far result may be declined with a null pointer; the call just has to return.
    get_radial_range(nullptr, &near);
}

TEST(Extents, ComponentBoxesAndCentroids)
{
    fixture_empty_link();
    fixture_linked_squares();
    Vector hi, lo, centre = {9, 9, 9};
    get_component_bounding_box(&hi, &lo, 1);
    EXPECT_EQ(hi.x, 2);
    EXPECT_EQ(lo.x, 0);
    EXPECT_EQ(hi.z, 1);
    EXPECT_EQ(lo.z, -1);
    EXPECT_EQ(hi.y, 0);
    get_component_centroid(&centre, 1);
    EXPECT_EQ(centre.x, 1);
    EXPECT_EQ(centre.z, 0);
    // The link has components 0 and 1 only. For number 2 the output must stay as it was, so a
    // caller has to set it beforehand.
    centre = {9, 9, 9};
    get_component_centroid(&centre, 2);
    EXPECT_EQ(centre.x, 9);
    double d;
    get_extent_and_centroid(&hi, &lo, &centre, &d);
    // Both squares have four beads, centred at x = 0 and x = 1, so the mean is 0.5. The extent is
    // the distance from there to the farthest bead, about 1.803.
    EXPECT_DOUBLE_EQ(centre.x, 0.5);
    EXPECT_DOUBLE_EQ(d, sqrt(1.5 * 1.5 + 1));   // bead (2, 0, +-1)
    get_extent_and_centroid(&hi, &lo, &centre, nullptr);
}
