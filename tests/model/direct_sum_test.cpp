// The direct sum of `load sum`: two knots become one closed component of
// both bead sets, a failed sum leaves the link as it was, and summing with
// an unknot keeps a component's linking numbers with the others.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "model/link.h"
#include "model/load.h"
#include "model/save.h"
#include "physics/crossings.h"

namespace {


std::vector<Vector> all_beads()
{
    return std::vector<Vector>(bead_positions, bead_positions + bead_count);
}

void expect_same_link(const std::vector<Vector> &before, int components)
{
    ASSERT_EQ(component_count, components);
    ASSERT_EQ(bead_count, (int)before.size());
    for (int i = 0; i < bead_count; ++i) {
        EXPECT_EQ(bead_positions[i].x, before[i].x) << "bead " << i;
        EXPECT_EQ(bead_positions[i].y, before[i].y) << "bead " << i;
        EXPECT_EQ(bead_positions[i].z, before[i].z) << "bead " << i;
    }
    EXPECT_EQ(fixture_check_invariants(), "");
}

// Writes the link as a native file and empties the link.
void save_link_as(const char *name)
{
    OutputCapture quiet;
    ASSERT_EQ(write_knot_file(name), 1);
    fixture_empty_link();
}

}  // namespace

TEST(DirectSum, TwoKnotsBecomeOneClosedComponentOfBothBeadSets)
{
    ScratchFolder folder("dsum");
    fixture_empty_link();
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    int right_beads = bead_count;
    save_link_as("trefoil.qv");
    fixture_figure_eight();
    int left_beads = bead_count;
    {
        OutputCapture quiet;
        load_direct_sum("trefoil.qv", 0, 0);
    }
    ASSERT_EQ(component_count, 1);
    EXPECT_EQ(bead_count, left_beads + right_beads);
    EXPECT_EQ(component_table[0].closed, 1);
    EXPECT_EQ(fixture_check_invariants(), "");
    // The joins span the gap across the origin: no edge longer than the
    // widest of the summands' own edges plus the push-out on both sides.
    double longest = 0;
    for (int i = 0; i < bead_count; ++i) {
        const Vector &p = bead_positions[i], &q = bead_positions[(i + 1) % bead_count];
        double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
        double d2 = dx * dx + dy * dy + dz * dz;
        if (d2 > longest)
            longest = d2;
    }
    EXPECT_LT(longest, 20.0 * 20.0);
}

TEST(DirectSum, FailuresLeaveTheLinkAsItWas)
{
    ScratchFolder folder("dsum");
    fixture_empty_link();
    fixture_ring(12, 4.0);
    save_link_as("ring.qv");

    // An open left summand.
    fixture_open_chain(8);
    fixture_ring(10, 3.0, {20, 0, 0});
    std::vector<Vector> before = all_beads();
    OutputCapture out;
    load_direct_sum("ring.qv", 0, 0);
    EXPECT_NE(out.take().find("Can only do direct sum on closed components."), std::string::npos);
    expect_same_link(before, 2);
    EXPECT_EQ(component_table[0].closed, 0);

    // A component number outside the file's link, and outside the link.
    load_direct_sum("ring.qv", 1, 3);
    EXPECT_NE(out.take().find("Bad value of 3 for component number."), std::string::npos);
    expect_same_link(before, 2);
    load_direct_sum("ring.qv", 2, 0);
    EXPECT_NE(out.take().find("Bad value of 2 for component number."), std::string::npos);
    expect_same_link(before, 2);

    // A file that cannot be read.
    load_direct_sum("missing.qv", 1, 0);
    expect_same_link(before, 2);
}

TEST(DirectSum, SummingWithAnUnknotKeepsLinkingNumbers)
{
    ScratchFolder folder("dsum");
    fixture_empty_link();
    fixture_ring(16, 3.0);
    save_link_as("unknot.qv");

    struct Case {
        const char *name;
        void (*build)();
        int summed;
    } cases[] = {
        {"T(2, 4)", [] { fixture_torus(2, 4, 120); }, 0},
        {"T(2, 4)", [] { fixture_torus(2, 4, 120); }, 1},
        {"Hopf", fixture_linked_squares, 1},
        {"Borromean", fixture_borromean, 2},
    };
    for (const Case &k : cases) {
        fixture_empty_link();
        k.build();
        int n = component_count;
        std::vector<std::vector<int>> before(n, std::vector<int>(n, 0));
        for (int c = 0; c < n; ++c)
            for (int d = c + 1; d < n; ++d)
                before[c][d] = before[d][c] = fixture_linking_number(c, d);
        {
            OutputCapture quiet;
            load_direct_sum("unknot.qv", k.summed, 0);
        }
        ASSERT_EQ(component_count, n) << k.name;
        EXPECT_EQ(fixture_check_invariants(), "") << k.name;
        // The sum is component 0; the others follow in their old order.
        std::vector<int> old_of(n);
        old_of[0] = k.summed;
        for (int c = 0, j = 1; c < n; ++c)
            if (c != k.summed)
                old_of[j++] = c;
        for (int c = 0; c < n; ++c)
            for (int d = c + 1; d < n; ++d)
                EXPECT_EQ(fixture_linking_number(c, d), before[old_of[c]][old_of[d]])
                    << k.name << " summing " << k.summed << ": " << c << ", " << d;
    }
}
