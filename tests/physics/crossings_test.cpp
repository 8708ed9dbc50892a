// Crossings of a projection: counts, signs and over/under against links
// whose diagrams are known, the half-open rule at beads, the projections,
// the per-edge lists and the validation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "edit/motions.h"
#include "model/primitives.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "physics/crossings.h"
#include "physics/linking.h"

namespace {

int writhe_of_projection()
{
    compute_crossings();
    int w = crossing_writhe;
    free_crossings();
    return w;
}

struct ProjectionGuard {
    ~ProjectionGuard() { reset_xing_projection(); }
};

}  // namespace

TEST(Crossings, TorusKnotsGiveTheirBraidDiagram)
{
    // Seen along z, T(p, q) is the closed p-braid (sigma_1 .. sigma_{p-1})^q:
    // q (p - 1) crossings of one sign.
    const int pairs[][2] = {{2, 3}, {3, 2}, {2, 5}, {3, 4}, {3, 5}, {4, 3}, {5, 2}, {2, 4}, {4, 6}};
    for (const auto &pq : pairs) {
        int p = pq[0], q = pq[1];
        fixture_empty_link();
        fixture_torus(p, q, 40 * (p + q) / std::gcd(p, q));
        ASSERT_TRUE(check_knot_for_crossings());
        int n = compute_crossings();
        int w = crossing_writhe;
        int positive = 0;
        for (Crossing *c = crossing_list.head; c; c = c->next)
            positive += c->sign > 0;
        free_crossings();
        EXPECT_EQ(n, q * (p - 1)) << "T(" << p << ", " << q << ")";
        EXPECT_EQ(w, -q * (p - 1)) << "T(" << p << ", " << q << ")";
        EXPECT_EQ(positive, 0);
    }
}

TEST(Crossings, MirrorImageNegatesAndRotationsOfTheViewKeepTheWrithe)
{
    fixture_empty_link();
    fixture_torus(2, 5, 140);
    EXPECT_EQ(writhe_of_projection(), -5);
    for (int b = 0; b < bead_count; ++b)
        bead_positions[b].z = -bead_positions[b].z;
    EXPECT_EQ(writhe_of_projection(), 5);
    // A turn in the plane of the diagram, a translation, and a half turn
    // about x (which reflects the diagram and swaps over and under) keep it.
    rotate_component(0, 'z', 0, 37.0);
    EXPECT_EQ(writhe_of_projection(), 5);
    translate_link(3.0, -2.0, 7.5);
    EXPECT_EQ(writhe_of_projection(), 5);
    rotate_component(0, 'x', 0, 180.0);
    EXPECT_EQ(writhe_of_projection(), 5);
}

TEST(Crossings, ReversingOneStrandFlipsItsCrossingsReversingBothKeepsThem)
{
    fixture_empty_link();
    fixture_linked_squares();
    EXPECT_EQ(writhe_of_projection(), -2);
    reverse_bead_order(0, 0, false);
    EXPECT_EQ(writhe_of_projection(), 2);
    reverse_bead_order(1, 1, false);
    EXPECT_EQ(writhe_of_projection(), -2);
}

TEST(Crossings, CrossingOnBeadsOfBothStrandsIsFoundOnce)
{
    fixture_empty_link();
    fixture_squares_crossing_on_beads();
    ASSERT_TRUE(check_knot_for_crossings());
    ASSERT_EQ(compute_crossings(), 2);
    const Crossing *c0 = crossing_list.head, *c1 = c0->next;
    // Each on the edges that start at the shared beads, at position 0.
    EXPECT_EQ(c0->under_edge, 1);   // A's bead (1, 0, 0)
    EXPECT_EQ(c0->over_edge, 7);    // B's bead (1, 0, 1)
    EXPECT_EQ(c0->t_over, 0.0);
    EXPECT_EQ(c0->t_under, 0.0);
    EXPECT_EQ(c1->over_edge, 3);    // A's bead (2, 1, 0)
    EXPECT_EQ(c1->under_edge, 9);   // B's bead (2, 1, -1)
    EXPECT_EQ(c0->x, 1.0);
    EXPECT_EQ(c0->y, 0.0);
    EXPECT_EQ(c0->sign, -1);
    EXPECT_EQ(c1->sign, -1);
    EXPECT_EQ(crossing_writhe, -2);
    free_crossings();
    EXPECT_EQ(count_projection_crossings({0, 0, 1}), 2);
}

TEST(Crossings, CrossingOnABeadOfOneStrandIsFoundOnce)
{
    fixture_empty_link();
    // A's bead (1, 0) lies inside B's edge from (1, -1) to (1, 1); a
    // tangency at a bead (A turning back at B's edge) is no crossing.
    fixture_add_component({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true);
    fixture_add_component({{1, -1, 1}, {1, 1, 1}, {3, 1, 1}, {3, -1, 1}}, true);
    EXPECT_EQ(count_crossings(), 2);
    EXPECT_EQ(writhe_of_projection(), 0);   // B passes over A twice
}

TEST(Crossings, TouchingAtABeadIsNoCrossing)
{
    // Pairs of squares-like loops (A at depth 0, B at depth 1) that meet at
    // one point of the plane without passing through each other.
    using Path = std::vector<Vector>;
    const struct {
        const char *what;
        Path a, b;
    } cases[] = {
        {"A's bead on B's edge, from outside B", {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}},
         {{1, -2, 1}, {1, 2, 1}, {3, 2, 1}, {3, -2, 1}}},
        {"A's bead on B's edge, from inside B", {{2, -1, 0}, {1, 0, 0}, {2, 1, 0}, {2.5, 0, 0}},
         {{1, -2, 1}, {1, 2, 1}, {3, 2, 1}, {3, -2, 1}}},
        {"a shared bead, one loop above the other", {{0, 0, 0}, {1, -1, 0}, {0, -2, 0}, {-1, -1, 0}},
         {{0, 0, 1}, {-1, 1, 1}, {0, 2, 1}, {1, 1, 1}}},
        {"a shared bead, one loop inside the other's corner", {{0, 0, 0}, {2, 1, 0}, {3, 0, 0}, {2, -1, 0}},
         {{0, 0, 1}, {2, 0.5, 1}, {2, -0.5, 1}}},
    };
    for (const auto &k : cases)
        for (int order = 0; order < 2; ++order)
            for (int reversed = 0; reversed < 4; ++reversed) {
                Path a = k.a, b = k.b;
                if (reversed & 1)
                    std::reverse(a.begin(), a.end());
                if (reversed & 2)
                    std::reverse(b.begin(), b.end());
                fixture_empty_link();
                fixture_add_component(order ? b : a, true);
                fixture_add_component(order ? a : b, true);
                EXPECT_EQ(count_crossings(), 0) << k.what << ", order " << order << ", reversed " << reversed;
                EXPECT_EQ(count_projection_crossings({0, 0, 1}), 0) << k.what;
            }
}

namespace {

struct Strand {
    std::vector<Vector> points;
    bool closed;
};

void set_strands(const std::vector<Strand> &link)
{
    fixture_empty_link();
    for (const Strand &s : link)
        fixture_add_component(s.points, s.closed);
}

// What the diagram of the z projection shows, whatever the numbering of
// the beads: the crossing points and signs in the order found, by the
// pruned and by the plain scan, the writhe, and the count along z.
struct Diagram {
    std::vector<std::vector<double>> plain, pruned;
    int writhe, along_z;
    bool operator==(const Diagram &o) const
    {
        return plain == o.plain && pruned == o.pruned && writhe == o.writhe && along_z == o.along_z;
    }
};

Diagram diagram_of_link()
{
    Diagram d;
    for (int pruned = 0; pruned < 2; ++pruned) {
        crossings_pruned_scan = pruned;
        compute_crossings();
        auto &list = pruned ? d.pruned : d.plain;
        for (Crossing *c = crossing_list.head; c; c = c->next)
            list.push_back({c->x, c->y, (double)c->sign});
        d.writhe = crossing_writhe;
        free_crossings();
    }
    d.along_z = count_projection_crossings({0, 0, 1});
    crossings_pruned_scan = 1;
    return d;
}

std::string describe(const Diagram &d)
{
    std::string out = std::to_string(d.plain.size()) + " crossings (pruned scan " + std::to_string(d.pruned.size()) +
                      ", along z " + std::to_string(d.along_z) + "), writhe " + std::to_string(d.writhe) + ":";
    for (const auto &c : d.plain)
        out += " (" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ") " + std::to_string((int)c[2]);
    return out;
}

}  // namespace

TEST(Crossings, DoubledBeadsChangeNoCrossing)
{
    // Repeating a bead on its own point (a zero-length edge), or just above
    // it (an edge along the line of sight), leaves the diagram as it was:
    // a touch stays a touch, a crossing through the bead stays one crossing
    // with its sign.  Every bead of each link is doubled and tripled in turn.
    using Path = std::vector<Vector>;
    const Path B = {{1, -2, 1}, {1, 2, 1}, {3, 2, 1}, {3, -2, 1}};
    struct Case {
        const char *what;
        std::vector<Strand> link;
        int crossings, writhe;
    };
    const std::vector<Case> cases = {
        {"touching B's edge from outside", {{B, true}, {{{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}, true}}, 0, 0},
        {"touching B's edge from inside", {{B, true}, {{{2, -1, 0}, {1, 0, 0}, {2, 1, 0}, {2.5, 0, 0}}, true}}, 0, 0},
        {"touching at a shared bead",
         {{{{0, 0, 0}, {1, -1, 0}, {0, -2, 0}, {-1, -1, 0}}, true}, {{{0, 0, 1}, {-1, 1, 1}, {0, 2, 1}, {1, 1, 1}}, true}},
         0, 0},
        {"touching inside a corner",
         {{{{0, 0, 0}, {2, 1, 0}, {3, 0, 0}, {2, -1, 0}}, true}, {{{0, 0, 1}, {2, 0.5, 1}, {2, -0.5, 1}}, true}}, 0, 0},
        {"passing under B's edge at a bead and over its other edge",
         {{B, true}, {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 2}, {4, 0, 2}, {4, -3, 2}, {0, -3, 2}}, true}}, 2, -2},
        {"passing B's edge twice at beads, below both times",
         {{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true},
          {{{1, -1, 1}, {1, 1, 1}, {3, 1, 1}, {3, -1, 1}}, true}},
         2, 0},
        {"an open strand from a bead on B's edge out of B, and one ending on it",
         {{B, true}, {{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}, false}, {{{-1, 1.5, 0}, {0, 1.5, 0}, {1, 1.5, 0}}, false}}, 1,
         1},
        // fixture_squares_crossing_on_beads: both crossings on a bead of each.
        {"crossing at beads of both strands",
         {{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {0, 2, 0}}, true},
          {{{1, -1, 1}, {1, 0, 1}, {1, 1, 0}, {2, 1, -1}, {3, 1, -1}, {3, -1, 0}}, true}},
         2, -2},
    };
    for (const auto &k : cases) {
        set_strands(k.link);
        const Diagram base = diagram_of_link();
        EXPECT_EQ((int)base.plain.size(), k.crossings) << k.what << ": " << describe(base);
        EXPECT_EQ(base.writhe, k.writhe) << k.what;
        EXPECT_EQ(base.plain, base.pruned) << k.what;
        for (int b = 0; b < bead_count; ++b)
            for (int copies = 1; copies <= 2; ++copies)
                for (double lift : {0.0, 0.01}) {
                    std::vector<Strand> link = k.link;
                    int c = component_of_bead(b);
                    Path &path = link[(size_t)c].points;
                    int at = b - component_table[c].first;
                    Vector copy = path[(size_t)at];
                    copy.z += lift;
                    path.insert(path.begin() + at + 1, (size_t)copies, copy);
                    set_strands(link);
                    Diagram d = diagram_of_link();
                    EXPECT_EQ(d.plain, d.pruned) << k.what << ", bead " << b;
                    EXPECT_TRUE(d == base) << k.what << ", bead " << b << " repeated " << copies << " times, lift "
                                           << lift << ": " << describe(d) << " against " << describe(base);
                    set_strands(k.link);
                }
    }
    // A component all of whose beads lie on one point has no edge to cross.
    set_strands(cases[0].link);
    const Diagram touch = diagram_of_link();
    for (bool closed : {true, false}) {
        set_strands(cases[0].link);
        fixture_add_component({{1, 0, 2}, {1, 0, 2}, {1, 0, 2}}, closed);
        EXPECT_TRUE(diagram_of_link() == touch) << (closed ? "closed" : "open");
    }
}

TEST(Crossings, TouchAtADoubledBeadLeavesTheLinkingNumbersEven)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_add_component({{1, -2, 1}, {1, 2, 1}, {3, 2, 1}, {3, -2, 1}}, true);
    fixture_add_component({{0, -1, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}, true);
    EXPECT_EQ(linking_numbers({.report = LINKING_MATRIX}), 0);
    EXPECT_EQ(out.take(), "         0    1\n"
                          "   0:    0    0\n"
                          "   1:         0\n"
                          "total linking numbers are 0 (signed) and 0 (unsigned)\n"
                          "writhe is 0\n");
    EXPECT_EQ(linking_writhe(true), 0);
    EXPECT_EQ(out.take(), "writhe is 0\n");
}

TEST(Crossings, PlanarLinkPutsTheSecondEdgeOver)
{
    fixture_empty_link();
    fixture_square(2.0);
    fixture_add_component({{0, -2, 0}, {3, -2, 0}, {3, 0.5, 0}, {0, 0.5, 0}}, true);
    compute_crossings();
    ASSERT_EQ(crossing_list.crossing_count, 2);
    for (Crossing *c = crossing_list.head; c; c = c->next)
        EXPECT_GE(c->over_edge, 4) << "crossing " << c->id;
    free_crossings();
}

TEST(Crossings, EdgeListsAreSortedAndTheRecordsComplete)
{
    fixture_empty_link();
    // A long edge of A crossed by four strands of B.
    fixture_add_component({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}, true);
    fixture_add_component({{7, -1, 1}, {7, 1, 1}, {4, 1, 1}, {4, -1, 1}, {1, -1, 1}, {1, 1, 1}, {0.5, 1, 1},
                           {0.5, -2, 1}, {7.5, -2, 1}},
                          true);
    int n = compute_crossings();
    ASSERT_EQ(n, 4);
    EXPECT_EQ(crossing_list.edge_crossing_counts[0], 4);
    double last = -1;
    int seen = 0;
    for (Crossing *c = crossing_list.edge_crossings[0]; c; c = crossing_next_on(c, 0), ++seen) {
        double t = crossing_position_on(c, 0);
        EXPECT_GT(t, last);
        last = t;
        EXPECT_EQ(c->under_edge, 0);
        EXPECT_NEAR(c->mean_z, 0.5, 1e-12);
        EXPECT_NEAR(c->x, 10 * t, 1e-12);
    }
    EXPECT_EQ(seen, 4);
    int id = 0;
    for (Crossing *c = crossing_list.head; c; c = c->next)
        EXPECT_EQ(c->id, id++);
    EXPECT_EQ(crossing_list.tail->id, 3);
    free_crossings();
    EXPECT_EQ(crossing_list.head, nullptr);
    EXPECT_EQ(crossing_list.crossing_count, 0);
}

TEST(Crossings, EqualPositionsGoBeforeOlderRecords)
{
    fixture_empty_link();
    fixture_ring(8, 3.0);
    free_crossings();
    alloc_crossing_arrays(bead_count);
    for (int e = 0; e < bead_count; ++e)
        crossing_list.edge_crossings[e] = nullptr, crossing_list.edge_crossing_counts[e] = 0;
    Crossing *a = add_crossing(0, 4, 1, 0.5, 0.2, 0, 0);
    Crossing *b = add_crossing(0, 5, 1, 0.5, 0.3, 0, 0);
    Crossing *c = add_crossing(6, 0, -1, 0.1, 0.7, 0, 0);
    EXPECT_EQ(crossing_list.edge_crossings[0], b);
    EXPECT_EQ(crossing_next_on(b, 0), a);
    EXPECT_EQ(crossing_next_on(a, 0), c);
    EXPECT_EQ(crossing_list.edge_crossing_counts[0], 3);
    EXPECT_EQ(c->id, 2);
    free_crossings();
}

TEST(Crossings, QuarterTurnProjectionsSeeTheTurnedDiagram)
{
    ProjectionGuard guard;
    // T(3, 4) turned so that each quarter-turn projection sees exactly what
    // z saw of the unturned knot: (x, y, z) -> (-z, y, x) for "x" and
    // (x, z, -y) for "y".
    fixture_empty_link();
    fixture_torus(3, 4, 140);
    int n = count_crossings(), w = writhe_of_projection();
    rotate_component(0, 'y', 0, -90.0);
    set_xing_projection(XING_X);
    EXPECT_EQ(count_crossings(), n);
    EXPECT_EQ(writhe_of_projection(), w);
    rotate_component(0, 'y', 0, 90.0);
    rotate_component(0, 'x', 0, -90.0);
    set_xing_projection(XING_Y);
    EXPECT_EQ(count_crossings(), n);
    EXPECT_EQ(writhe_of_projection(), w);
    rotate_component(0, 'x', 0, 90.0);
    set_xing_projection(XING_TEST);
    EXPECT_EQ(writhe_of_projection(), w);
}

TEST(Crossings, ProjectionChoiceAndItsComplaints)
{
    ProjectionGuard guard;
    OutputCapture out;
    set_xing_projection(XING_Y);
    EXPECT_EQ(out.take(), "current xing projection is: y\n");
    // The option of the code commands takes exact names and one word only.
    read_xing_projection_option("vie", 1);
    EXPECT_EQ(out.take(), " *** unknown option, choose from:  x  y  z  view \ncurrent xing projection is: y\n");
    int saved_graphics = graphics_enabled;
    graphics_enabled = 0;
    set_xing_projection(XING_VIEW);
    graphics_enabled = saved_graphics;
    EXPECT_EQ(out.take(), " *** only settable in graphics mode\ncurrent xing projection is: y\n");
    read_xing_projection_option("x", 2);
    EXPECT_EQ(out.take(), "current xing projection is: y\n");
    read_xing_projection_option("test", 1);
    EXPECT_EQ(out.take(), "current xing projection is: test\n");
    EXPECT_EQ(xing_projection.mask, 16);
}

TEST(Crossings, ValidationNamesTheFirstFailingComponent)
{
    OutputCapture out;
    fixture_empty_link();
    EXPECT_EQ(check_knot_for_crossings(), 0);
    EXPECT_EQ(out.take(), " *** nothing loaded (C)\n");
    fixture_square();
    fixture_add_component({{5, 5, 0}, {6, 5, 0}}, true);
    fixture_open_chain(2, 1.0, {9, 9, 0});
    EXPECT_EQ(check_knot_for_crossings(), 0);
    EXPECT_EQ(out.take(), " *** Component #1 has too few vertices!  Not bothering any more...\n");
    component_table[1].closed = 0;
    EXPECT_EQ(check_knot_for_crossings(), 0);
    EXPECT_EQ(out.take(), " *** Can't work with that thing!  Need all components closed!  Component #1 is open!!\n");
    int saved = sv::mxbx;
    sv::mxbx = 5;
    EXPECT_EQ(check_knot_for_crossings(), 0);
    EXPECT_EQ(out.take(), " *** number of beads (8) exceeds maximum number allowed (5) for this operation, try "
                          "setting mxbx = 8\n\n");
    sv::mxbx = saved;
}

TEST(Crossings, ListingAndWantedIds)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_linked_squares();
    double x = 0, y = 0;
    EXPECT_EQ(list_crossings(0, 1, &x, &y, nullptr), 1);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(out.take(), "");
    EXPECT_EQ(list_crossings(0, -1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(list_crossings(0, 7, &x, &y, nullptr), 0);
    EXPECT_EQ(out.take(), " *** No crossing with that ID number.\n");
    list_crossings(1, -1, nullptr, nullptr, nullptr);
    EXPECT_EQ(out.take(), "0 0  4 1  0.500000 0.500000  1.000000 0.000000  -1\n"
                          "1 0  1 6  0.500000 0.500000  1.000000 0.000000  -1\n");
    EXPECT_EQ(crossing_list.head, nullptr);
}

TEST(Crossings, ArraysGrowWithSpareEntriesAndAreFreedByZero)
{
    alloc_crossing_arrays(0);
    EXPECT_EQ(crossing_list.crossing_capacity, 0);
    alloc_crossing_arrays(10);
    EXPECT_EQ(crossing_list.crossing_capacity, 30);
    alloc_crossing_arrays(5);
    EXPECT_EQ(crossing_list.crossing_capacity, 30);
    alloc_crossing_arrays(0);
    EXPECT_EQ(crossing_list.projected_beads, nullptr);
}

TEST(Crossings, DirectionCountMatchesTheProjections)
{
    fixture_empty_link();
    fixture_torus(2, 7, 180);
    EXPECT_EQ(count_projection_crossings({0, 0, 1}), 7);
    EXPECT_EQ(count_projection_crossings({0, 0, -4}), 7);
    Vector before = bead_positions[3];
    count_projection_crossings({1, 2, 0.5});
    EXPECT_EQ(bead_positions[3].x, before.x);
    fixture_empty_link();
    EXPECT_EQ(count_projection_crossings({0, 0, 1}), 0);
}

namespace {

struct Record {
    int id, over, under, sign;
    double t_over, t_under, x, y;
    bool operator==(const Record &o) const
    {
        return id == o.id && over == o.over && under == o.under && sign == o.sign && t_over == o.t_over &&
               t_under == o.t_under && x == o.x && y == o.y;
    }
};

std::vector<Record> records(bool pruned)
{
    crossings_pruned_scan = pruned;
    compute_crossings();
    std::vector<Record> out;
    for (Crossing *c = crossing_list.head; c; c = c->next)
        out.push_back({c->id, c->over_edge, c->under_edge, c->sign, c->t_over, c->t_under, c->x, c->y});
    free_crossings();
    crossings_pruned_scan = 1;
    return out;
}

}  // namespace

TEST(Crossings, PrunedScanFindsTheSameRecordsInTheSameOrder)
{
    auto check = [](const char *what) {
        std::vector<Record> plain = records(false), pruned = records(true);
        EXPECT_FALSE(plain.empty()) << what;
        EXPECT_TRUE(plain == pruned) << what << ": " << plain.size() << " against " << pruned.size();
        crossings_pruned_scan = 1;
        int n = count_projection_crossings({0.2, -0.4, 1});
        crossings_pruned_scan = 0;
        EXPECT_EQ(count_projection_crossings({0.2, -0.4, 1}), n) << what;
        crossings_pruned_scan = 1;
    };
    fixture_empty_link();
    fixture_torus(5, 8, 400);
    check("T(5, 8)");
    rotate_component(0, 'x', 0, 75);
    check("T(5, 8) turned");
    fixture_empty_link();
    fixture_squares_crossing_on_beads();
    fixture_torus(3, 3, 60);
    fixture_open_chain(9, 0.7, {-3, -0.2, 0.3});
    check("mixed link with crossings on beads and an open chain");
    // The same with every bead doubled, and a touch at a doubled bead.
    fixture_empty_link();
    fixture_squares_crossing_on_beads();
    std::vector<Strand> doubled;
    for (int c = 0; c < component_count; ++c) {
        Strand s{{}, true};
        for (int b = component_table[c].first; b <= component_table[c].last; ++b)
            s.points.insert(s.points.end(), 2, bead_positions[b]);
        doubled.push_back(s);
    }
    set_strands(doubled);
    fixture_add_component({{0, -1, 0.5}, {1, 0, 0.5}, {1, 0, 0.5}, {0, 1, 0.5}, {-1, 0, 0.5}}, true);
    check("doubled beads at crossings and at a touch");
    // A random walk: short edges, many self-crossings, one long closing edge.
    fixture_empty_link();
    std::vector<Vector> walk;
    Vector p = {0, 0, 0};
    for (int i = 0; i < 500; ++i) {
        walk.push_back(p);
        p.x += sin(i * 1.7) + 0.3 * cos(i * 0.11);
        p.y += cos(i * 2.3);
        p.z += sin(i * 0.7);
    }
    fixture_add_component(walk, true);
    check("random walk");
}

TEST(Crossings, CellScanMatchesEveryPairOnUnevenAndDegenerateLinks)
{
    // The cells are sized by the edges, so links whose edges differ wildly
    // in length, or whose picture leaves the cells nothing to separate, are
    // where a pair could be missed: each is compared with the plain scan
    // over every pair (records(false)), record by record.
    struct Case {
        const char *what;
        std::vector<Strand> link;
    };
    auto ring = [](int n, double r, double wobble, double z) {
        std::vector<Vector> p;
        for (int i = 0; i < n; ++i) {
            double t = 2 * M_PI * i / n;
            double s = r + wobble * sin(7 * t);
            p.push_back({s * cos(t), s * sin(t), z + sin(3 * t)});
        }
        return p;
    };
    // The star polygon {n/k}: every edge reaches across the picture.
    auto star = [](int n, int k, double r, double z) {
        std::vector<Vector> p;
        for (int i = 0; i < n; ++i) {
            double t = 2 * M_PI * i * k / n + 0.1;
            p.push_back({r * cos(t), r * sin(t), z + 0.3 * cos(5.0 * i)});
        }
        return p;
    };
    // A spiral whose edges shrink geometrically from 10 to 1e-7.
    std::vector<Vector> spiral;
    for (int i = 0; i < 400; ++i) {
        double r = 10 * pow(1e-8, i / 400.0);
        spiral.push_back({r * cos(0.9 * i), r * sin(0.9 * i), 0.01 * i});
    }
    spiral.push_back({5, -12, 2});
    // Beads on one line of the projection (x = 0), going up and down in z,
    // so edges overlap along the line; a zigzag crosses the line.
    std::vector<Vector> on_a_line, zigzag;
    for (int i = 0; i < 60; ++i)
        on_a_line.push_back({0, (double)(i % 20) - 0.5 * (i / 20), (double)i});
    for (int i = 0; i < 40; ++i)
        zigzag.push_back({i % 2 ? 1.0 : -1.0, -10 + 0.6 * i, 0.5});
    // Most edges of zero length (beads repeated many times), a few not.
    std::vector<Vector> doubled;
    for (const Vector &v : ring(12, 3, 0.5, 0))
        doubled.insert(doubled.end(), 9, v);
    const std::vector<Case> cases = {
        {"a fine ring crossed by the long edges of a star", {{ring(600, 3, 0.4, 0), true}, {star(11, 4, 5, 2), true}}},
        {"star polygons only: every bead in one or two cells",
         {{star(31, 13, 1, 0), true}, {star(17, 7, 0.8, 1), true}}},
        {"edge lengths from 10 to 1e-7 and one edge back across", {{spiral, true}, {ring(50, 2, 0.3, -1), true}}},
        {"collinear beads in the projection and a zigzag across", {{on_a_line, false}, {zigzag, false}}},
        {"mostly zero-length edges", {{doubled, true}, {star(9, 2, 3.5, 1), true}}},
        {"a far bead: one edge spans a million times the rest",
         {{ring(300, 1, 0.2, 0), true}, {{{0, 0, 3}, {1e6, 1e6, 3}, {0.5, -0.2, 4}}, true}}},
    };
    for (const Case &k : cases) {
        fixture_empty_link();
        for (const Strand &s : k.link)
            fixture_add_component(s.points, s.closed);
        std::vector<Record> plain = records(false), pruned = records(true);
        EXPECT_FALSE(plain.empty()) << k.what;
        EXPECT_TRUE(plain == pruned) << k.what << ": " << plain.size() << " crossings against " << pruned.size();
        crossings_pruned_scan = 0;
        int n = count_projection_crossings({0.3, -0.1, 1});
        crossings_pruned_scan = 1;
        EXPECT_EQ(count_projection_crossings({0.3, -0.1, 1}), n) << k.what;
    }
    // A big curve: 5,000 beads of T(5, 13), turned, where the cells are
    // many times finer than the picture.
    fixture_empty_link();
    fixture_torus(5, 13, 5000);
    rotate_component(0, 'x', 0, 70);
    std::vector<Record> plain = records(false), pruned = records(true);
    EXPECT_FALSE(plain.empty());
    EXPECT_TRUE(plain == pruned) << plain.size() << " against " << pruned.size();
}
