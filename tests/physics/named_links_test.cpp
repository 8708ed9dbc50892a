// The named links of the test fixture against what is known of them,
// measured with the program's crossing and linking routines:
//   - seen along z each is a connected, reduced, alternating diagram with
//     the crossing number of crossings (such a diagram has the fewest
//     crossings of any diagram of its link, and its link does not split),
//     with the writhe of that diagram where it is an invariant (+3 for the
//     right-handed trefoil, -3 for the left, 0 for the amphichiral
//     figure-eight);
//   - along x, y and z every diagram has at least the crossing number of
//     crossings, an even number between any two components, and the same
//     linking numbers (Hopf +-1, Whitehead 0, Borromean 0 for every pair);
//   - mirror images negate the writhe and the linking numbers;
//   - strands that come near each other in space are near along their
//     component, so drawn tubes do not meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "physics/crossings.h"
#include "physics/linking.h"

namespace {

// One passage through a crossing along a component.
struct Visit {
    int crossing;
    bool over;
};

// A diagram as the program's crossing list gives it.  Pairs of components
// c < d are at c * component_count + d.
struct Diagram {
    int crossings = 0;
    int writhe = 0;
    std::vector<std::vector<Visit>> words;  // per component, in bead order
    std::vector<int> between;               // crossings between c and d
    std::vector<int> twice_linking;         // the linking routine's sums of signs
};

struct ProjectionGuard {
    ~ProjectionGuard() { reset_xing_projection(); }
};

int component_of_edge(int e)
{
    for (int c = 0; c < component_count; ++c)
        if (e >= component_table[c].first && e <= component_table[c].last)
            return c;
    return -1;
}

Diagram diagram_along(const char *axis)
{
    {
        OutputCapture quiet;
        set_xing_projection(xing_projection_index(axis));
    }
    int n = component_count;
    Diagram d;
    d.between.assign((size_t)(n * n), 0);
    std::vector<int32_t> matrix((size_t)(n * n), 0);
    crossing_component_matrix = matrix.data();
    crossing_matrix_size = n;
    d.crossings = compute_crossings();
    crossing_component_matrix = nullptr;
    d.writhe = crossing_writhe;
    for (const Crossing *x = crossing_list.head; x; x = x->next) {
        int a = component_of_edge(x->over_edge), b = component_of_edge(x->under_edge);
        if (a != b)
            ++d.between[std::min(a, b) * n + std::max(a, b)];
    }
    d.twice_linking.assign((size_t)(n * n), 0);
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            d.twice_linking[a * n + b] = matrix[a * n + b] + matrix[b * n + a];
    d.words.resize(n);
    for (int c = 0; c < n; ++c)
        for (int e = component_table[c].first; e <= component_table[c].last; ++e)
            for (const Crossing *x = crossing_list.edge_crossings[e]; x; x = crossing_next_on(x, e))
                d.words[c].push_back({x->id, x->over_edge == e});
    free_crossings();
    return d;
}

// Over and under take turns along every component.
bool alternating(const Diagram &d)
{
    for (const std::vector<Visit> &w : d.words)
        for (size_t k = 0; k < w.size(); ++k)
            if (w[k].over == w[(k + 1) % w.size()].over)
                return false;
    return true;
}

// Every component has crossings and the components that cross each other
// join them all.
bool connected(const Diagram &d)
{
    int n = component_count;
    std::vector<bool> reached((size_t)n, false);
    std::vector<int> todo = {0};
    reached[0] = true;
    while (!todo.empty()) {
        int c = todo.back();
        todo.pop_back();
        for (int e = 0; e < n; ++e)
            if (!reached[e] && d.between[std::min(c, e) * n + std::max(c, e)] > 0)
                reached[e] = true, todo.push_back(e);
    }
    for (int c = 0; c < n; ++c)
        if (!reached[c] || d.words[c].empty())
            return false;
    return true;
}

// A crossing is nugatory when one of the two loops it closes along its
// component passes only crossings of that loop with itself: then a circle
// through the crossing cuts the loop off the rest.  A crossing between two
// components never is.
bool reduced(const Diagram &d)
{
    for (const std::vector<Visit> &w : d.words) {
        int n = (int)w.size();
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                if (w[i].crossing != w[j].crossing)
                    continue;
                for (int from : {i, j}) {
                    int to = from == i ? j : i;
                    std::vector<int> seen;
                    for (int k = (from + 1) % n; k != to; k = (k + 1) % n)
                        seen.push_back(w[k].crossing);
                    bool closed_off = true;
                    for (int id : seen)
                        closed_off = closed_off && std::count(seen.begin(), seen.end(), id) == 2;
                    if (closed_off)
                        return false;
                }
            }
    }
    return true;
}

// A turn of the whole link of this test's own: degrees about x, then about y.
void turn_beads(double about_x, double about_y)
{
    double a = about_x * M_PI / 180, b = about_y * M_PI / 180;
    for (int i = 0; i < bead_count; ++i) {
        Vector &p = bead_positions[i];
        double y = p.y * cos(a) - p.z * sin(a), z = p.y * sin(a) + p.z * cos(a);
        p = {p.x * cos(b) + z * sin(b), y, -p.x * sin(b) + z * cos(b)};
    }
}

void mirror_in_z()
{
    for (int i = 0; i < bead_count; ++i)
        bead_positions[i].z = -bead_positions[i].z;
}

struct NamedLink {
    const char *name;
    std::function<void()> build;
    int components;
    int crossing_number;
    std::optional<int> writhe_along_z;  // where the minimal diagram fixes it
    int linking;                        // |linking number| of every pair
    bool tube_room;                     // sized for tubes of the default radius
};

const std::vector<NamedLink> &named_links()
{
    static const std::vector<NamedLink> links = {
        {"right-handed trefoil", [] { fixture_trefoil(FIXTURE_RIGHT_HANDED); }, 1, 3, 3, 0, true},
        {"left-handed trefoil", [] { fixture_trefoil(FIXTURE_LEFT_HANDED); }, 1, 3, -3, 0, true},
        {"figure-eight knot", fixture_figure_eight, 1, 4, 0, 0, true},
        {"Whitehead link", fixture_whitehead, 2, 5, std::nullopt, 0, true},
        {"Borromean rings", fixture_borromean, 3, 6, 0, 0, true},
        // The squares are edge-on along every axis until turned.
        {"Hopf link",
         [] {
             fixture_linked_squares();
             turn_beads(30, 20);
         },
         2, 2, std::nullopt, 1, false},
    };
    return links;
}

void build(const NamedLink &k)
{
    fixture_empty_link();
    k.build();
}

const char *const AXES[] = {"z", "x", "y"};

}  // namespace

TEST(NamedLinks, SeenAlongZEachIsItsMinimalAlternatingDiagram)
{
    ProjectionGuard guard;
    for (const NamedLink &k : named_links()) {
        SCOPED_TRACE(k.name);
        build(k);
        ASSERT_EQ(component_count, k.components);
        ASSERT_TRUE(check_knot_for_crossings());
        Diagram d = diagram_along("z");
        EXPECT_EQ(d.crossings, k.crossing_number);
        EXPECT_TRUE(alternating(d));
        EXPECT_TRUE(connected(d));
        EXPECT_TRUE(reduced(d));
        if (k.writhe_along_z) {
            EXPECT_EQ(d.writhe, *k.writhe_along_z);
        }
        // The writhe command sees the same diagram.
        EXPECT_EQ(linking_writhe(false), d.writhe);
    }
}

TEST(NamedLinks, EveryAxisSeesEnoughCrossingsAndTheSameLinkingNumbers)
{
    ProjectionGuard guard;
    for (const NamedLink &k : named_links()) {
        build(k);
        int n = component_count;
        std::vector<int> linking;
        for (const char *axis : AXES) {
            SCOPED_TRACE(std::string(k.name) + " along " + axis);
            Diagram d = diagram_along(axis);
            EXPECT_GE(d.crossings, k.crossing_number);
            for (int a = 0; a < n; ++a)
                for (int b = a + 1; b < n; ++b) {
                    EXPECT_EQ(d.between[a * n + b] % 2, 0) << a << ", " << b;
                    EXPECT_EQ(std::abs(d.twice_linking[a * n + b]), 2 * k.linking) << a << ", " << b;
                }
            if (linking.empty())
                linking = d.twice_linking;
            EXPECT_EQ(d.twice_linking, linking);
        }
    }
}

TEST(NamedLinks, MirrorImagesNegateWritheAndLinkingNumbers)
{
    ProjectionGuard guard;
    for (const NamedLink &k : named_links()) {
        build(k);
        std::vector<Diagram> before;
        for (const char *axis : AXES)
            before.push_back(diagram_along(axis));
        mirror_in_z();
        for (int v = 0; v < 3; ++v) {
            SCOPED_TRACE(std::string(k.name) + " along " + AXES[v]);
            Diagram d = diagram_along(AXES[v]);
            EXPECT_EQ(d.crossings, before[v].crossings);
            EXPECT_EQ(d.writhe, -before[v].writhe);
            for (size_t p = 0; p < d.twice_linking.size(); ++p)
                EXPECT_EQ(d.twice_linking[p], -before[v].twice_linking[p]);
        }
    }
    // The left-handed trefoil is the right-handed one's mirror image.
    for (const char *axis : AXES) {
        SCOPED_TRACE(axis);
        fixture_empty_link();
        fixture_trefoil(FIXTURE_RIGHT_HANDED);
        Diagram right = diagram_along(axis);
        fixture_empty_link();
        fixture_trefoil(FIXTURE_LEFT_HANDED);
        Diagram left = diagram_along(axis);
        EXPECT_EQ(left.crossings, right.crossings);
        EXPECT_EQ(left.writhe, -right.writhe);
    }
}

TEST(NamedLinks, StrandsNearInSpaceAreNearAlongTheirComponent)
{
    // Beads nearer than two default tube radii lie on one component with
    // at most 1.6 times their distance along it between them (a circle of
    // radius 0.9 keeps to pi / 2 times); no edge is longer than a third of
    // that distance.
    const double near = 2 * COMPONENT_DEFAULT_RADIUS;
    for (const NamedLink &k : named_links()) {
        if (!k.tube_room)
            continue;
        SCOPED_TRACE(k.name);
        build(k);
        std::vector<double> along(bead_count);  // arc length from the component's first bead
        std::vector<double> length(component_count);
        for (int c = 0; c < component_count; ++c) {
            const Component &r = component_table[c];
            double s = 0;
            for (int i = r.first; i <= r.last; ++i) {
                along[i] = s;
                double e = distance_vector(&bead_positions[i], &bead_positions[bead_next[i]]);
                EXPECT_LT(e, near / 3) << "edge " << i;
                s += e;
            }
            length[c] = s;
        }
        int faults = 0;
        for (int i = 0; i < bead_count; ++i)
            for (int j = i + 1; j < bead_count; ++j) {
                double d = distance_vector(&bead_positions[i], &bead_positions[j]);
                if (d >= near)
                    continue;
                int c = component_of_edge(i);
                double arc = fabs(along[j] - along[i]);
                arc = std::min(arc, length[c] - arc);
                if (component_of_edge(j) != c || arc > 1.6 * d)
                    ++faults;
            }
        EXPECT_EQ(faults, 0);
    }
}

TEST(NamedLinks, TheDiagramChecksSeeKinksAndStrandsThatStayAbove)
{
    ProjectionGuard guard;
    // A bow tie: one crossing, nugatory.
    fixture_empty_link();
    fixture_add_component({{-1, -1, 0}, {1, 1, 1}, {1, -1, 0}, {-1, 1, -1}}, true);
    Diagram bow = diagram_along("z");
    EXPECT_EQ(bow.crossings, 1);
    EXPECT_TRUE(alternating(bow));
    EXPECT_FALSE(reduced(bow));
    // A square passing over another twice: not alternating, and two
    // squares apart are not connected.
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true);
    fixture_add_component({{1, -1, 1}, {1, 1, 1}, {3, 1, 1}, {3, -1, 1}}, true);
    Diagram over = diagram_along("z");
    EXPECT_EQ(over.crossings, 2);
    EXPECT_FALSE(alternating(over));
    EXPECT_TRUE(connected(over));
    fixture_empty_link();
    fixture_square(1.0);
    fixture_square(1.0, {5, 0, 0});
    EXPECT_FALSE(connected(diagram_along("z")));
}
