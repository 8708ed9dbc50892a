// The knot drawing pass seen through a capture table of drawing functions,
// without a display: quad counts, ring continuity, the closing offset,
// end caps, mitred joints, hidden components and the head limit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "command/command.h"
#include "fixtures/capture_table.h"
#include "render/draw_links.h"
#include "model/link.h"
#include "render/draw_knot.h"
#include "render/drawing_functions.h"
#include "render/primitives.h"
#include "render/tube_frames.h"

namespace {

class DrawPass : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_graphics = graphics_enabled;
        graphics_enabled = 0;
        reset_drawing_state();
        install_capture_table();
    }
    void TearDown() override
    {
        graphics_enabled = saved_graphics;
        fixture_empty_link();
    }

    void draw(int nsegments, int ncurve)
    {
        sv::nsegments = nsegments;
        sv::ncurve = ncurve;
        install_capture_table();
        draw_knot();
        EXPECT_EQ(capture.convention_faults, 0);
    }

    int saved_graphics = 1;
};

bool same(const Vector &a, const Vector &b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

double distance(const Vector &a, const Vector &b)
{
    return distance_vector(&a, &b);
}

// Distance of p from the line through a along the unit vector t.
double axis_distance(const Vector &p, const Vector &a, const Vector &t)
{
    Vector d, along;
    sub_vector(&d, &p, &a);
    mult_vector(&along, &t, dot_vector(&d, &t));
    sub_vector(&d, &d, &along);
    return length_vector(&d);
}

TEST_F(DrawPass, ClosedTubeEmitsOneQuadPerSidePerPathPoint)
{
    struct Case {
        int beads, ncurve, nsegments;
    } cases[] = {{4, 3, 12}, {6, 1, 6}, {9, 5, 8}, {12, 2, 3}, {5, 4, 2}};
    for (const Case &c : cases) {
        loops_link({circle_points(c.beads, 3)});
        draw(c.nsegments, c.ncurve);
        int expected = c.beads * c.ncurve * c.nsegments;
        EXPECT_EQ((int)capture.quads.size(), expected) << c.beads << " " << c.ncurve << " " << c.nsegments;
        EXPECT_EQ(sv::par_Npoly, expected);
        EXPECT_TRUE(capture.polygons.empty());
        EXPECT_EQ(sv::dirty, 0);
    }
}

TEST_F(DrawPass, SidesAndStepsAreClampedToTheirLimits)
{
    loops_link({circle_points(5, 3)});
    draw(100, 2);
    EXPECT_EQ(sv::nsegments, max_nseg);
    EXPECT_EQ((int)capture.quads.size(), 5 * 2 * max_nseg);
    draw(1, 0);
    EXPECT_EQ(sv::nsegments, 2);
    EXPECT_EQ(sv::ncurve, 1);
    EXPECT_EQ((int)capture.quads.size(), 5 * 1 * 2);
}

// Quads of an open tube: the path points of the two caps and the Bezier
// pieces of the inner beads, less the two points that only start the path.
TEST_F(DrawPass, OpenTubeCountsByEndCapKind)
{
    struct Case {
        int beads, ncurve, nsegments, drecaps;
    } cases[] = {{5, 3, 12, 3}, {5, 9, 8, 3}, {6, 4, 6, 3}, {2, 3, 12, 3}, {5, 3, 2, 3},
                 {5, 3, 12, 1}, {5, 3, 12, 2}, {5, 3, 12, 0}, {7, 2, 5, 2}};
    for (const Case &c : cases) {
        chain_link(c.beads, 1.0);
        sv::drecaps = c.drecaps;
        draw(c.nsegments, c.ncurve);
        int n = c.nsegments, inner = (c.beads - 2) * c.ncurve, cap = c.ncurve < 4 ? 2 : c.ncurve / 2;
        int quads = 0, discs = 0;
        switch (c.drecaps) {
        case 3:
            quads = n * ((cap - 2) + inner + cap);
            discs = n >= 3 ? 2 : 0;
            break;
        case 1: quads = 2 * n + n * (inner - 2); break;
        case 2: quads = n * (inner + 2 * c.ncurve - 2); break;
        default: quads = n * (inner - 2); break;
        }
        SCOPED_TRACE(testing::Message() << c.beads << " beads, ncurve " << c.ncurve << ", nseg " << n
                                        << ", drecaps " << c.drecaps);
        EXPECT_EQ((int)capture.quads.size(), quads);
        EXPECT_EQ((int)capture.polygons.size(), discs);
    }
}

TEST_F(DrawPass, EachQuadStartsOnThePreviousRing)
{
    const int n = 8;
    for (bool closed : {true, false}) {
        if (closed)
            trefoil_link(30);
        else
            chain_link(6, 0.7);
        draw(n, 3);
        const auto &q = capture.quads;
        int along = (int)q.size() - (closed ? n : 0);  // the closing quads join with an offset
        ASSERT_GT(along, 2 * n);
        for (int k = 0; k < along; ++k) {
            int next_in_ring = k - k % n + (k + 1) % n;
            EXPECT_TRUE(same(q[k].vertices[1], q[next_in_ring].vertices[0])) << k;
            EXPECT_TRUE(same(q[k].vertices[2], q[next_in_ring].vertices[3])) << k;
            if (k >= n) {
                EXPECT_TRUE(same(q[k].vertices[0], q[k - n].vertices[3])) << k;
                EXPECT_TRUE(same(q[k].vertices[1], q[k - n].vertices[2])) << k;
            }
        }
    }
}

TEST_F(DrawPass, StraightTubeLiesOnItsCylinderWithOutwardNormals)
{
    chain_link(6, 1.0);
    sv::cyl_rad = 0.3;
    draw(10, 4);
    Vector origin = {0, 0, 0}, x = {1, 0, 0};
    ASSERT_FALSE(capture.quads.empty());
    for (const CapturedPrimitive &q : capture.quads)
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(axis_distance(q.vertices[i], origin, x), 0.3, 1e-12);
            Vector radial = {0, q.vertices[i].y, q.vertices[i].z};
            normalize_vector(&radial, &radial);
            EXPECT_NEAR(dot_vector(&radial, &q.normals[i]), 1.0, 1e-12);
        }
}

// With a twist of a quarter turn over the loop, the last ring meets the
// first three sides round: the closing quads join side i of the first
// ring to side i + 9 of the last (twelve sides, 30 degrees each).
TEST_F(DrawPass, ClosingJoinsTheLastRingToTheFirstAtTheNearestOffset)
{
    const int n = 12, beads = 24;
    loops_link({circle_points(beads, 3)});
    sv::twist = 1000 * (M_PI / 2) / (beads - 1);
    draw(n, 1);
    const auto &q = capture.quads;
    int total = (int)q.size();
    ASSERT_EQ(total, beads * n);
    auto last_ring = [&](int i) { return q[total - 2 * n + i].vertices[3]; };
    auto first_ring = [&](int i) { return q[i].vertices[0]; };
    int k = -1;
    for (int j = 0; j < n; ++j)
        if (same(q[total - n].vertices[0], last_ring(j)))
            k = j;
    EXPECT_EQ(k, 9);
    double best = 1e300;
    int nearest = -1;
    for (int j = 0; j < n; ++j)
        if (distance(first_ring(0), last_ring(j)) < best)
            best = distance(first_ring(0), last_ring(j)), nearest = j;
    EXPECT_EQ(nearest, k);
    for (int i = 0; i < n; ++i) {
        const CapturedPrimitive &c = q[total - n + i];
        EXPECT_TRUE(same(c.vertices[0], last_ring((i + k) % n)));
        EXPECT_TRUE(same(c.vertices[1], last_ring((i + k + 1) % n)));
        EXPECT_LT(distance(c.vertices[3], first_ring(i)), 1e-9);
        EXPECT_LT(distance(c.vertices[2], first_ring((i + 1) % n)), 1e-9);
    }

    sv::match = 1;
    draw(n, 1);
    EXPECT_TRUE(same(capture.quads[total - n].vertices[0], capture.quads[total - 2 * n].vertices[3]));
}

// `test twist` is the twist that closes the tube: drawn again with it, the
// last ring meets the first.
TEST_F(DrawPass, PlanarLoopNeedsNoTwistAndTheMeasuredTwistClosesATwistedOne)
{
    loops_link({circle_points(20, 3)});
    draw(12, 3);
    EXPECT_NEAR(sv::best_twist, 0, 1e-6);

    trefoil_link(40);
    draw(12, 3);
    double before = sv::best_twist;
    ASSERT_GT(before, 1e-3);
    EXPECT_DOUBLE_EQ(fabs(sv::test_twist), before);
    double closing = sv::test_twist;
    sv::twist = closing;
    draw(12, 3);
    EXPECT_LT(sv::best_twist, 0.01 * before);
    // Turned the other way the rings only part further.
    sv::twist = -closing;
    draw(12, 3);
    EXPECT_GT(sv::best_twist, before);
}

// The sense of a primitive's vertices relative to its normal: +1 when
// they turn anticlockwise about it.
double winding(const CapturedPrimitive &p)
{
    Vector a, b, n;
    sub_vector(&a, &p.vertices[1], &p.vertices[0]);
    sub_vector(&b, &p.vertices[2], &p.vertices[1]);
    cross_vector(&n, &a, &b);
    return dot_vector(&n, &p.normals[0]) > 0 ? 1 : -1;
}

TEST_F(DrawPass, EndDiscsCloseTheTubeFacingOutwardsWoundLikeTheTube)
{
    chain_link(5, 1.0);
    sv::cyl_rad = 0.25;
    draw(9, 3);
    ASSERT_EQ(capture.polygons.size(), 2u);
    double tube = winding(capture.quads[0]);
    for (const CapturedPrimitive &q : capture.quads)
        EXPECT_EQ(winding(q), tube);
    const CapturedPrimitive &start = capture.polygons[0], &end = capture.polygons[1];
    Vector first = bead_positions[0], last = bead_positions[4];
    for (const auto &[disc, centre, outward] :
         {std::tuple{&start, first, -1.0}, std::tuple{&end, last, 1.0}}) {
        ASSERT_EQ(disc->vertices.size(), 9u);
        for (size_t i = 0; i < 9; ++i) {
            EXPECT_NEAR(distance(disc->vertices[i], centre), 0.25, 1e-12);
            EXPECT_NEAR(disc->normals[i].x, outward, 1e-12);
        }
        EXPECT_EQ(winding(*disc), tube);
    }
}

// Nearest point to p on the segment from a to b.
Vector nearest_on_segment(const Vector &p, const Vector &a, const Vector &b)
{
    Vector ab, ap, out;
    sub_vector(&ab, &b, &a);
    sub_vector(&ap, &p, &a);
    double len2 = dot_vector(&ab, &ab), t = len2 > 0 ? dot_vector(&ap, &ab) / len2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    mult_vector(&out, &ab, t);
    add_vector(&out, &a, &out);
    return out;
}

// Nearest point to p on the polyline through the beads of component c
// (closed back to its first bead when the component is closed).
Vector nearest_on_component(const Vector &p, int c)
{
    const Component &comp = component_table[c];
    Vector best = bead_positions[comp.first];
    for (int b = comp.first; b <= comp.last; ++b) {
        if (b == comp.last && !comp.closed)
            break;
        Vector q = nearest_on_segment(p, bead_positions[b], bead_positions[bead_next[b]]);
        if (distance(p, q) < distance(p, best))
            best = q;
    }
    return best;
}

// The polygon's own normal by the right-hand rule (Newell's sum): it
// points to the side from which the vertices turn anticlockwise.
Vector right_hand_normal(const std::vector<Vector> &v)
{
    Vector n = {0, 0, 0};
    for (size_t i = 0; i < v.size(); ++i) {
        const Vector &a = v[i], &b = v[(i + 1) % v.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// A surface primitive faces outwards from the path (given as its nearest
// point to a vertex): every normal points away from the path, and the
// vertices turn anticlockwise about every normal, as GL's front faces do.
template <typename Nearest>
void expect_faces_away_from_path(const CapturedPrimitive &q, Nearest nearest, const std::string &what)
{
    Vector turn = right_hand_normal(q.vertices);
    for (size_t i = 0; i < q.vertices.size(); ++i) {
        Vector out, at = nearest(q.vertices[i]);
        sub_vector(&out, &q.vertices[i], &at);
        if (length_vector(&out) > 1e-9) {  // an arrow's tip lies on its axis
            EXPECT_GT(dot_vector(&q.normals[i], &out), 0) << what << ", vertex " << i;
        }
        EXPECT_GT(dot_vector(&q.normals[i], &turn), 0) << what << ", vertex " << i << " turns clockwise";
    }
}

// Every surface the pass emits through the table, on closed, knotted,
// twisted and open paths: quads face away from the bead polyline, wound
// anticlockwise seen from outside; end discs face away from the tube.
TEST_F(DrawPass, SurfacesFaceOutwardsWoundAnticlockwiseSeenFromOutside)
{
    struct Case {
        const char *what;
        int shape;  // 0 circle, 1 trefoil, 2 bent open chain
        uint32_t mode;
        int drecaps;
        double twist;
    } cases[] = {
        {"closed tube", 0, DRAW_SMOOTH, 3, 0},
        {"knotted tube", 1, DRAW_SMOOTH, 3, 0},
        {"twisted tube", 1, DRAW_SMOOTH, 3, 40},
        {"Frenet tube", 1, DRAW_FRENET, 3, 0},
        {"cylinders", 1, DRAW_CYLINDERS, 3, 0},
        {"mitred cylinders", 1, DRAW_MITRED, 3, 0},
        {"all-edge cylinders", 1, DRAW_ALL_EDGES, 3, 0},
        {"open mitred cylinders", 2, DRAW_MITRED, 3, 0},
        {"open tube, round caps", 2, DRAW_SMOOTH, 3, 0},
        {"open tube, cylinder caps", 2, DRAW_SMOOTH, 1, 0},
        {"open tube, extended caps", 2, DRAW_SMOOTH, 2, 0},
    };
    for (const Case &c : cases) {
        if (c.shape == 0)
            loops_link({circle_points(24, 3)});
        else if (c.shape == 1)
            trefoil_link(60);
        else {
            fixture_empty_link();
            fixture_add_component({{0, 0, 0}, {1, 0, 0}, {2, 0.4, 0}, {2.8, 0.6, 0.6}, {3.4, 0.2, 1.3}}, false);
        }
        knot_drawing_mode = c.mode;
        sv::drecaps = c.drecaps;
        sv::twist = c.twist;
        sv::cyl_rad = 0.15;
        draw(12, 4);
        ASSERT_FALSE(capture.quads.empty()) << c.what;
        for (size_t k = 0; k < capture.quads.size(); ++k)
            expect_faces_away_from_path(
                capture.quads[k], [](const Vector &p) { return nearest_on_component(p, 0); },
                std::string(c.what) + ", quad " + std::to_string(k));
        const Component &comp = component_table[0];
        bool round_caps = c.mode == DRAW_SMOOTH && c.shape == 2 && c.drecaps == 3;
        ASSERT_EQ(capture.polygons.size(), round_caps ? 2u : 0u) << c.what;
        for (const CapturedPrimitive &disc : capture.polygons) {
            // The disc closes the end nearer to it, facing away from the
            // neighbouring bead.
            Vector centre = {0, 0, 0}, away;
            for (const Vector &v : disc.vertices)
                add_vector(&centre, &centre, &v);
            mult_vector(&centre, &centre, 1.0 / disc.vertices.size());
            bool at_start =
                distance(centre, bead_positions[comp.first]) < distance(centre, bead_positions[comp.last]);
            int end = at_start ? comp.first : comp.last, neighbour = at_start ? bead_next[end] : bead_prev[end];
            sub_vector(&away, &bead_positions[end], &bead_positions[neighbour]);
            Vector turn = right_hand_normal(disc.vertices);
            for (const Vector &n : disc.normals) {
                EXPECT_GT(dot_vector(&n, &away), 0) << c.what;
                EXPECT_GT(dot_vector(&n, &turn), 0) << c.what << ": the disc turns clockwise";
            }
        }
    }

    // The shaft and head of a vector arrow (drawn only with graphics).
    graphics_enabled = 1;
    install_capture_table();
    Vector base = {1, 2, 3}, v = {0.5, -1, 2}, tip;
    draw_vector_arrow(&base, &v, 2.0, 7, 22, 42, 12);
    graphics_enabled = 0;
    ASSERT_EQ((int)capture.polygons.size(), 2 * sv::nsegments);
    // The axis runs from the base through the shaft's end (base + 2 v) to
    // the head's tip, 42 - 12 arrow units further on.
    mult_vector(&tip, &v, 2.0 + (42 - 12) * sv::ascale / length_vector(&v));
    add_vector(&tip, &base, &tip);
    for (size_t k = 0; k < capture.polygons.size(); ++k)
        expect_faces_away_from_path(
            capture.polygons[k], [&](const Vector &p) { return nearest_on_segment(p, base, tip); },
            "arrow polygon " + std::to_string(k));
}

TEST_F(DrawPass, OneBeadComponentsDrawNothingDegenerate)
{
    fixture_empty_link();
    fixture_add_component({{1, 2, 3}}, false);
    fixture_add_component({{4, 5, 6}}, true);
    knot_drawing_mode = DRAW_SMOOTH | DRAW_CYLINDERS;
    draw(12, 3);
    EXPECT_TRUE(capture.quads.empty());
    EXPECT_TRUE(capture.polygons.empty());
}

TEST_F(DrawPass, MitredJointsLieInTheBisectingPlanes)
{
    for (int shape = 0; shape < 4; ++shape) {
        fixture_empty_link();
        if (shape == 0)
            fixture_square();
        else if (shape == 1)
            fixture_torus(2, 3, 17);
        else if (shape == 2)
            fixture_open_chain(5);
        else
            fixture_add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 1}}, false);
        knot_drawing_mode = DRAW_MITRED;
        sv::cyl_rad = 0.2;
        draw(10, 3);
        const Component &comp = component_table[0];
        int edges = comp.closed ? comp.last - comp.first + 1 : comp.last - comp.first;
        ASSERT_EQ((int)capture.quads.size(), edges * 10);
        for (const CapturedPrimitive &q : capture.quads) {
            int a = q.bead, b = bead_next[a];
            // Corners 0 and 1 at b, 2 and 3 at a: each in the plane through
            // its bead whose normal is the mean of the two edge directions.
            for (int corner = 0; corner < 4; ++corner) {
                int at = corner < 2 ? b : a;
                Vector in, out, plane, d;
                sub_vector(&in, &bead_positions[at], &bead_positions[bead_prev[at]]);
                sub_vector(&out, &bead_positions[bead_next[at]], &bead_positions[at]);
                normalize_vector(&in, &in);
                normalize_vector(&out, &out);
                add_vector(&plane, &in, &out);
                if (!comp.closed && at == comp.first)
                    plane = out;  // the ends of an open chain are cut square
                if (!comp.closed && at == comp.last)
                    plane = in;
                normalize_vector(&plane, &plane);
                sub_vector(&d, &q.vertices[corner], &bead_positions[at]);
                EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z));
                EXPECT_NEAR(dot_vector(&d, &plane), 0, 1e-9);
            }
        }
    }
}

TEST_F(DrawPass, StraightCylindersWinOverMitredOnesAndTheAllEdgeLetter)
{
    fixture_empty_link();
    fixture_square();
    knot_drawing_mode = DRAW_CYLINDERS | DRAW_MITRED | DRAW_ALL_EDGES;
    sv::cyl_rad = 0.5;
    draw(6, 3);
    ASSERT_EQ(capture.quads.size(), 24u);
    for (const CapturedPrimitive &q : capture.quads) {
        Vector a = bead_positions[q.bead], b = bead_positions[bead_next[q.bead]], t;
        sub_vector(&t, &b, &a);
        normalize_vector(&t, &t);
        for (const Vector &v : q.vertices)
            EXPECT_NEAR(axis_distance(v, a, t), 0.5, 1e-12);
    }
}

TEST_F(DrawPass, HiddenComponentsAreSkippedBySurfacesButNotByTheAllEdgeLetter)
{
    loops_link({circle_points(6, 2), circle_points(8, 2, {10, 0, 0})});
    component_table[0].flags |= COMPONENT_HIDDEN;
    for (uint32_t mode : {DRAW_SMOOTH, DRAW_CYLINDERS, DRAW_MITRED}) {
        knot_drawing_mode = mode;
        draw(6, 2);
        ASSERT_FALSE(capture.quads.empty());
        for (const CapturedPrimitive &q : capture.quads)
            EXPECT_EQ(q.component, 1);
    }
    knot_drawing_mode = DRAW_ALL_EDGES;
    draw(6, 2);
    EXPECT_EQ((int)capture.quads.size(), (bead_count - 1) * 6);
}

TEST_F(DrawPass, HeadLimitDrawsOnlyTheFirstBeadsOfEachComponent)
{
    loops_link({circle_points(10, 2)});
    fixture_open_chain(8, 1.0, {5, 0, 0});
    head_limit_on = 1;
    const int n = 6, c = 3;
    for (int head : {0, 2, 5}) {
        head_bead_count = head;
        knot_drawing_mode = DRAW_SMOOTH;
        draw(n, c);
        int closed = 0, open = 0;
        for (const CapturedPrimitive &q : capture.quads)
            ++(q.component == 0 ? closed : open);
        // The closed loop: head + 1 Bezier pieces, never closed.
        EXPECT_EQ(closed, ((head + 1) * c - 2) * n) << head;
        // The open chain: its inner beads up to first + head, and both caps.
        int pieces = head < 1 ? 0 : head;
        EXPECT_EQ(open, ((2 - 2) + pieces * c + 2) * n) << head;
        EXPECT_EQ(capture.polygons.size(), 2u);

        knot_drawing_mode = DRAW_CYLINDERS;
        draw(n, c);
        closed = open = 0;
        for (const CapturedPrimitive &q : capture.quads)
            ++(q.component == 0 ? closed : open);
        EXPECT_EQ(closed, (head + 1) * n);
        EXPECT_EQ(open, (head + 1) * n);
    }
}

TEST_F(DrawPass, ComponentRangeNarrowsTheSmoothTubes)
{
    loops_link({circle_points(5, 2), circle_points(6, 2, {8, 0, 0}), circle_points(7, 2, {16, 0, 0})});
    first_drawn_component = 1;
    last_drawn_component = 1;
    draw(4, 2);
    EXPECT_EQ((int)capture.quads.size(), 6 * 2 * 4);
}

TEST_F(DrawPass, FrenetTubesCoverEveryPathPoint)
{
    fixture_empty_link();
    fixture_square();
    knot_drawing_mode = DRAW_FRENET;
    draw(8, 3);
    EXPECT_EQ((int)capture.quads.size(), 4 * 3 * 8);
    for (const CapturedPrimitive &q : capture.quads)
        for (const Vector &v : q.vertices)
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

TEST_F(DrawPass, PerComponentSettingsReplaceTheGlobalOnes)
{
    loops_link({circle_points(5, 2), circle_points(6, 2, {8, 0, 0})});
    component_table[0].nseg = 5, component_table[0].ncur = 2, component_table[0].radius = 0.4;
    component_table[1].nseg = 7, component_table[1].ncur = 1, component_table[1].radius = 0.6;
    per_component_resolution = per_component_radius = 1;
    draw(12, 3);
    int first = 0, second = 0;
    for (const CapturedPrimitive &q : capture.quads)
        ++(q.component == 0 ? first : second);
    EXPECT_EQ(first, 5 * 2 * 5);
    EXPECT_EQ(second, 6 * 1 * 7);
    EXPECT_EQ(sv::nsegments, 7);
    EXPECT_DOUBLE_EQ(sv::cyl_rad, 0.6);
    EXPECT_DOUBLE_EQ(last_drawn_radii[0], 0.6);
}

TEST_F(DrawPass, ZeroStepsAreSkippedQuietlyUnlessPanicIsAllowed)
{
    std::vector<Vector> c = circle_points(6, 2);
    c.insert(c.begin() + 3, 2, c[3]);
    loops_link({c});
    int complaints = complaint_count;
    draw(6, 1);
    EXPECT_EQ(complaint_count, complaints);
    EXPECT_EQ(sv::Drawing, 1);
    EXPECT_EQ((int)capture.quads.size(), 7 * 6);

    sv::PanicAllow = 1;
    testing::internal::CaptureStdout();
    draw(6, 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Null vector along path."), std::string::npos);
    EXPECT_NE(out.find("Graphics PANIC!  Setting parameter `Draw' to `off'."), std::string::npos);
    EXPECT_EQ(sv::Drawing, 0);
}

TEST_F(DrawPass, NoBeadsLeavesTheViewDirty)
{
    fixture_empty_link();
    sv::dirty = 1;
    draw(12, 3);
    EXPECT_EQ(sv::dirty, 1);
    EXPECT_TRUE(capture.quads.empty());
}

TEST_F(DrawPass, AnchorLinesGoThroughTheTable)
{
    loops_link({circle_points(5, 2)});
    knot_drawing_mode = DRAW_ANCHORS;
    sv::anchor = 1;
    draw(6, 3);
    ASSERT_EQ(capture.lines.size(), 5u);
    for (const CapturedPrimitive &l : capture.lines)
        EXPECT_EQ(l.vertices.size(), 2u);
}

}  // namespace
