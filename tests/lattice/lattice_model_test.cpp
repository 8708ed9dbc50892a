// The lattice model, the elementary moves' rules, the site operations, the
// NEWS strings (against a brute-force canonical form), the z-value table,
// the pair energy and the engine measures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>

#include "common/random.h"
#include "fixtures/capture.h"
#include "fixtures/lattice_knots.h"

namespace {

// Takes its string by value because the canonical form is written over it. The buffer is enlarged
// to NEWS_BUFFER_SIZE first and cut back to the terminating zero after.
std::string canonical(std::string s, bool achiral)
{
    s.resize(NEWS_BUFFER_SIZE);
    canonical_news_string(&s[0], achiral);
    s.resize(strlen(s.c_str()));
    return s;
}

// All 48 signed permutations of the axes as maps of the six letters, with
// their determinants.
struct LetterMap {
    // Indexed by the character code of a letter; only the entries of the six direction letters are
    // filled, the rest stay zero.
    char to[128];
    // 1 for a rotation, -1 for a map that mirrors.
    int det;
};

// Six axis orders times eight sign choices give the 48 maps. Half of them, 24, have determinant 1
// and are the rotations of the cube.
std::vector<LetterMap> all_letter_maps()
{
    std::vector<LetterMap> maps;
    // Has to start in ascending order, because next_permutation stops once it has passed the last
    // ordering; starting elsewhere would skip some.
    int perm[3] = {0, 1, 2};
    do {
        for (int signs = 0; signs < 8; signs++) {
            // Each bit of signs flips one axis: signs = 5 gives {-1, 1, -1}.
            int sign[3] = {signs & 1 ? -1 : 1, signs & 2 ? -1 : 1, signs & 4 ? -1 : 1};
            LetterMap m{};
            // det of the permutation times the signs
            int inversions = (perm[0] > perm[1]) + (perm[0] > perm[2]) + (perm[1] > perm[2]);
            // An odd number of inversions means an odd permutation. For perm {1, 0, 2} there is
            // one inversion, so with no sign flipped det is -1, a mirror.
            m.det = (inversions % 2 ? -1 : 1) * sign[0] * sign[1] * sign[2];
            for (int d = 0; d < 6; d++) {
                int v[3] = {0, 0, 0};
                for (int k = 0; k < 3; k++)
                    v[perm[k]] = sign[k] * direction_increment[d][k];
                // Component k of the step lands on axis perm[k]. With perm {1, 0, 2} and no signs
                // flipped, N, the step (0,1,0), becomes (1,0,0), which is E.
                m.to[(int)direction_name[d][0]] = direction_name[get_direction_code(v[0], v[1], v[2])][0];
            }
            maps.push_back(m);
        }
    } while (std::next_permutation(perm, perm + 3));
    return maps;
}

// Tries each allowed map, both directions of travel and each starting edge, and keeps the smallest
// string. It shares the direction tables with the engine but not the method, so the two can be
// compared. The input may hold only the six direction letters.
std::string brute_force_canonical(const std::string &s, bool achiral)
{
    std::string best = s;
    for (const LetterMap &m : all_letter_maps()) {
        // Mirroring maps count only when mirror images are to be treated as the same knot.
        if (m.det < 0 && !achiral)
            continue;
        std::string t = s;
        for (char &c : t)
            c = m.to[(int)c];
        // The first pass covers the mapped string and the second its reversal, which the end of
        // the first pass leaves in t.
        for (int dir = 0; dir < 2; dir++) {
            for (size_t i = 0; i < t.size(); i++) {
                // Moving the first i letters to the end is the same closed polygon started i edges
                // later.
                std::string r = t.substr(i) + t.substr(0, i);
                best = std::min(best, r);
            }
            // Walking a polygon backwards reverses the order of the steps and also turns each step
            // round: NNES becomes NWSS.
            std::string r(t.rbegin(), t.rend());
            for (char &c : r) {
                // Starts at -1, the code for no direction. The search below must find the letter,
                // since -1 is no index into direction_opposite.
                int d = get_direction_code(0, 0, 0);
                for (int k = 0; k < 6; k++)
                    if (direction_name[k][0] == c)
                        d = k;
                c = direction_name[direction_opposite[d]][0];
            }
            t = r;
        }
    }
    return best;
}

}  // namespace

TEST(LatticeModel, DirectionTables)
{
    // Only a step of length one along a single axis has a code; the zero step, a diagonal and a
    // step of two all give -1.
    EXPECT_EQ(get_direction_code(0, 0, 0), -1);
    EXPECT_EQ(get_direction_code(1, 1, 0), -1);
    EXPECT_EQ(get_direction_code(2, 0, 0), -1);
    EXPECT_EQ(get_direction_code(0, 1, 0), DIR_N);
    EXPECT_EQ(get_direction_code(0, 0, -1), DIR_D);
    EXPECT_EQ(direction_cross(DIR_N, DIR_E), DIR_D);
    EXPECT_EQ(direction_cross(DIR_N, DIR_W), DIR_U);
    EXPECT_EQ(direction_cross(DIR_N, DIR_U), DIR_E);
    EXPECT_EQ(direction_cross(DIR_N, DIR_D), DIR_W);
    // Opposite directions have a zero cross product, hence no direction.
    EXPECT_EQ(direction_cross(DIR_N, DIR_S), -1);
    // Each quarter turn is a rotation about its own direction: it fixes
    // the axis and takes every perpendicular p to the cross product with
    // the axis (right-handed), and four of them are the identity.
    for (int a = 0; a < 6; a++)
        for (int d = 0; d < 6; d++) {
            // Four turns are applied in a row before the single turn is looked at, so a table that
            // is a permutation of the wrong order fails here.
            int t = d;
            for (int k = 0; k < 4; k++)
                t = direction_quarter_turn[a][t];
            EXPECT_EQ(t, d);
            if (d == a || d == direction_opposite[a])
                EXPECT_EQ(direction_quarter_turn[a][d], d);
            else
                EXPECT_EQ(direction_quarter_turn[a][d], direction_cross(a, d)) << a << " " << d;
        }
}

TEST(LatticeModel, OpenComponentIsPinnedFrozenAndKeepsItsEnd)
{
    // The size is set before the knot is made, because the site indices and the extent of the
    // occupancy array follow from lattice_size.
    SmallLattice small(40);
    LatticeKnot *k = new_lattice_knot();
    LatticeComponent *c = lattice_add_component(k, 0, DEFAULT_MAX_EDGES);
    LatticePoints pts = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {4, 1, 0}};
    // Six points add six edges, and the last one is the long step (-4,-1,0) back to the start.
    // init_edge_pool then leaves five edges and marks the component open.
    for (size_t i = 0; i < pts.size(); i++) {
        const auto &a = pts[i], &b = pts[(i + 1) % pts.size()];
        int inc[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        lattice_add_edge(k, c, a.data(), inc);
    }
    int lo[3] = {0, 0, 0}, hi[3] = {4, 1, 0};
    init_edge_pool(k, true, 100, lo, hi);
    EXPECT_TRUE(c->flags & COMPONENT_OPEN);
    EXPECT_EQ(c->edge_count, 5);
    EXPECT_EQ(k->frozen_count, 2);
    EXPECT_TRUE(c->first_edge->pinned && c->last_edge->pinned);
    int32_t end[3];
    // The end point is the start of no edge, so it has to be marked apart from the edges' own
    // sites: five edges, but six occupied sites.
    lattice_open_end(c, end);
    EXPECT_EQ(k->occupancy[lattice_site_index(end)], 1);
    EXPECT_EQ(count_knot_sites_with(k, 1), 6);
    EXPECT_EQ(check_lattice_knot(k), 0);
    // The ends never move; a bump on an end edge is allowed.
    double z = 0.25, d = 1 + 3 * z * z;
    set_component_probabilities(c, 1 / d, (1 + z * z) / (2 * d), z * z / d);
    sRand(3);
    for (int i = 0; i < 200000; i++)
        bfacf_move(k);
    lattice_open_end(c, end);
    // Edges store lattice coordinates; subtracting the knot's origin gives back the coordinates
    // the points were entered with, even if the knot was recentred during the moves.
    EXPECT_EQ(end[0] - k->origin[0], 4);
    EXPECT_EQ(end[1] - k->origin[1], 1);
    EXPECT_EQ(c->first_edge->start[0] - k->origin[0], 0);
    EXPECT_EQ(check_lattice_knot(k), 0);
    int v[3] = {0, 0, 1};
    // The step is passed twice, as a vector and as a direction code, and the two must agree.
    EXPECT_EQ(bfacf_plus_two(k, c, c->first_edge, v, DIR_U), 1);
    EXPECT_EQ(check_lattice_knot(k), 0);
    free_lattice_knot(k);
}

// recentre_lattice_knot returns true when it cannot fit the knot. In a lattice of 12, an extent of
// 10 takes 11 sites and fits; an extent of 11 takes all 12, so the call gives true and leaves the
// origin alone.
TEST(LatticeModel, RecentringAcceptsExtentXMinusTwoOnly)
{
    SmallLattice small(12);
    std::string wide = std::string(10, 'E') + "N" + std::string(10, 'W') + "S";
    LatticeKnot *k = lattice_knot_of_news(wide, 0.2);
    EXPECT_FALSE(recentre_lattice_knot(k));
    EXPECT_EQ(check_lattice_knot(k), 0);
    free_lattice_knot(k);
    std::string wider = std::string(11, 'E') + "N" + std::string(11, 'W') + "S";
    SmallLattice smaller(12);
    LatticeKnot *w = lattice_knot_of_news(wider, 0.2);
    int before = w->origin[0];
    EXPECT_TRUE(recentre_lattice_knot(w));
    EXPECT_EQ(w->origin[0], before);
    free_lattice_knot(w);
}

TEST(LatticeModel, ArcDistanceAndEdgeLookup)
{
    LatticeKnot *k = lattice_knot_of({news_points("NNEESSWW"), news_points("UUEEDDWW")}, 0.2);
    // The second square is in another plane: move it off the first.
    free_lattice_knot(k);
    // The shift puts this square at x from 5 to 7, clear of the first one at 0 to 2.
    LatticePoints b;
    for (const auto &p : news_points("UUEEDDWW"))
        b.push_back({p[0] + 5, p[1], p[2]});
    k = lattice_knot_of({news_points("NNEESSWW"), b}, 0.2);
    int a0[3] = {0, 0, 0}, a4[3] = {2, 2, 0}, a1[3] = {0, 1, 0}, b0[3] = {5, 0, 0}, none[3] = {9, 9, 9};
    // The points are opposite corners of an eight-edge ring, so both ways round are four edges
    // long.
    EXPECT_EQ(arc_distance_between_points(k, a0, a4), 4);
    EXPECT_EQ(arc_distance_between_points(k, a0, a1), 1);
    EXPECT_EQ(arc_distance_between_points(k, a0, b0), ARC_DISTANCE_INFINITE);
    // The two error codes tell which point is off the knot: -1 for the first, -2 for the second.
    EXPECT_EQ(arc_distance_between_points(k, none, a0), -1);
    EXPECT_EQ(arc_distance_between_points(k, a0, none), -2);
    free_lattice_knot(k);
}

// Each damage is undone before the next is done, so that a code can be traced to one cause. The
// wrong direction at the end stays, as the knot is only freed after it.
TEST(LatticeModel, ConsistencyCodes)
{
    LatticeKnot *k = lattice_knot_of_news("NNEESSWW", 0.2);
    EXPECT_EQ(check_lattice_knot(k), 0);
    // An edge must know its own slot: slot 0 now holds an edge that claims slot 5.
    k->edge_pool[0]->pool_index = 5;
    EXPECT_EQ(check_lattice_knot(k), 1);
    k->edge_pool[0]->pool_index = 0;
    k->occupancy[lattice_site_index(k->first_component->first_edge->start)] = 0;
    EXPECT_EQ(check_lattice_knot(k), 8);
    // Marks the knot's sites again from its edges, which were not touched, and so restores the
    // cleared one.
    refill_knot_paths(k);
    k->first_component->first_edge->direction = DIR_S;
    EXPECT_EQ(check_lattice_knot(k), 10);
    free_lattice_knot(k);
}

// Each of the four edges can be pushed in four perpendicular directions. Pushing inwards would
// collapse the square and is not offered, which leaves three bumps for each edge, 12 in all. All
// four edges still count as U shapes.
TEST(BfacfMoves, SquareHasOnlyBumps)
{
    LatticeKnot *k = lattice_knot_of_news("NESW", 0.2);
    int m, z, p;
    count_available_moves(k, &m, &z, &p);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(z, 0);
    EXPECT_EQ(p, 12);
    int s, u, ell, crank;
    count_local_classes(k, &s, &u, &ell, &crank);
    EXPECT_EQ(u, 4);
    free_lattice_knot(k);
}

TEST(BfacfMoves, RingsKeepTheirEndsAfterEveryMove)
{
    LatticeKnot *k = lattice_knot_of_news("NNEESSWW", 0.22);
    LatticeComponent *c = k->first_component;
    int up[3] = {0, 0, 1};
    // The bump puts an edge going up before the first edge and one going down after it. The one
    // before becomes the component's last edge, so the links that close the ring have to be
    // renewed.
    ASSERT_EQ(bfacf_plus_two(k, c, c->first_edge, up, DIR_U), 1);
    EXPECT_EQ(c->last_edge->next, c->first_edge);
    // The new last edge runs up from the origin: push it west.
    ASSERT_EQ(c->last_edge->direction, DIR_U);
    int west[3] = {-1, 0, 0};
    ASSERT_EQ(bfacf_plus_two(k, c, c->last_edge, west, DIR_W), 1);
    EXPECT_EQ(c->last_edge->next, c->first_edge);
    sRand(9);
    // Checked after each single move, so a failure points at the very move that broke the ring.
    for (int i = 0; i < 100000; i++) {
        bfacf_move(k);
        ASSERT_EQ(c->last_edge->next, c->first_edge);
        ASSERT_EQ(c->first_edge->prev, c->last_edge);
    }
    EXPECT_EQ(check_lattice_knot(k), 0);
    free_lattice_knot(k);
}

TEST(BfacfMoves, LengthLimitsOfAComponent)
{
    LatticeKnot *k = lattice_knot_of_news("NEESWW", 0.2);
    LatticeComponent *c = k->first_component;
    // The bottom of the U: the edge E of N E E S W W is not a U; the S
    // edge's neighbours E and W make it one.
    LatticeEdge *u = c->first_edge->next->next->next;
    ASSERT_EQ(u->direction, DIR_S);
    c->min_edges = 7;
    EXPECT_EQ(bfacf_minus_two(k, c, u), 0);
    // The limit is compared with the length before the move: six edges are not below 6, so the
    // removal goes ahead and leaves four. With min_edges at 7 it was refused.
    c->min_edges = 6;
    EXPECT_EQ(bfacf_minus_two(k, c, u), 1);
    EXPECT_EQ(c->edge_count, 4);
    c->max_edges = 3;
    int v[3] = {0, 0, 1};
    EXPECT_EQ(bfacf_plus_two(k, c, c->first_edge, v, DIR_U), 0);
    // The upper limit also looks at the length before the move: a ring of four may still grow to
    // six when max_edges is 4, but not when it is 3.
    c->max_edges = 4;
    EXPECT_EQ(bfacf_plus_two(k, c, c->first_edge, v, DIR_U), 1);
    EXPECT_EQ(check_lattice_knot(k), 0);
    free_lattice_knot(k);
}

TEST(BfacfMoves, FaceHitsRefuseWithoutAutoCentre)
{
    SmallLattice small(10);
    LatticeKnot *k = lattice_knot_of_news("NESW", 0.2);
    // With centring off, the knot can't be shifted away from the face, so a bump that meets it has
    // to be refused and counted.
    k->auto_centre = 0;
    LatticeComponent *c = k->first_component;
    // Push the square up until it meets the top layer.
    int up[3] = {0, 0, 1};
    int made = 0;
    for (int i = 0; i < 10; i++)
        made += bfacf_plus_two(k, c, c->first_edge, up, DIR_U);
    // The count is kept by direction. The lattice has only ten layers, so ten bumps upwards can't
    // all succeed.
    EXPECT_GT(k->face_hits[DIR_U], 0);
    EXPECT_LT(made, 10);
    EXPECT_EQ(check_lattice_knot(k), 0);
    free_lattice_knot(k);
}

TEST(BfacfMoves, BfacfxRefusesAVerticalBumpOnAHorizontalEdge)
{
    LatticeKnot *k = lattice_knot_of_news("NESW", 0.2);
    build_projection_bonds(k);
    LatticeComponent *c = k->first_component;
    int up[3] = {0, 0, 1}, west[3] = {-1, 0, 0};
    // The refused call leaves the knot as it was, so the first edge is still the N edge when the
    // next call pushes it west.
    EXPECT_EQ(bfacfx_plus_two(k, c, c->first_edge, up, DIR_U), 0);
    // The N edge pushed west: a horizontal bump, allowed.
    EXPECT_EQ(bfacfx_plus_two(k, c, c->first_edge, west, DIR_W), 1);
    EXPECT_EQ(check_lattice_knot(k), 0);
    free_lattice_knot(k);
}

TEST(BfacfMoves, KjcKeepsTheLengthWhenTheUCannotGo)
{
    LatticeKnot *k = lattice_knot_of_news("NEESWW", 0.2);
    LatticeComponent *c = k->first_component;
    // No U may be removed from a six-edge ring under this limit. A move that made its bump without
    // the matching removal would show as a longer ring.
    c->min_edges = 100;
    sRand(2);
    for (int i = 0; i < 10000; i++)
        kjc_move(k);
    EXPECT_EQ(c->edge_count, 6);
    // Now removals are allowed, and the length must hold because each one is matched by a bump
    // elsewhere.
    c->min_edges = 0;
    for (int i = 0; i < 100000; i++)
        kjc_move(k);
    EXPECT_EQ(c->edge_count, 6);
    EXPECT_EQ(check_lattice_knot(k), 0);
    free_lattice_knot(k);
}

TEST(BfacfMoves, EnergyFilteringRuns)
{
    LatticeKnot *k = lattice_knot_of_news("NNEESSWW", 0.21);
    // Only consistency is checked, with the two kinds of move taking turns on the same knot.
    k->energy_filter = 1;
    sRand(4);
    for (int i = 0; i < 20000; i++) {
        bfacf_move(k);
        kjc_move(k);
    }
    EXPECT_EQ(check_lattice_knot(k), 0);
    free_lattice_knot(k);
}

// Dilation against its definition worked out site by site: every free site
// (0) next to an interior site holding 1 becomes 1; other values (3 for the
// knot under `dilate curb`, any other byte) neither grow nor are grown
// into, and sites of the outer layer grow nothing.  Random lattices of
// sizes that are no multiple of 8, dense and sparse.
TEST(LatticeSites, DilationMatchesItsDefinition)
{
    // The lattice size is shared by the whole process, so it is kept here and put back at the end.
    LatticeSize saved = lattice_size;
    sRand(11);
    const int sizes[][3] = {{10, 10, 10}, {11, 13, 17}, {29, 12, 10}, {16, 16, 16}};
    for (const auto &size : sizes)
        for (int density : {2, 10, 60}) {
            set_lattice_size(size[0], size[1], size[2]);
            LatticeKnot *k = lattice_knot_of_news("NESW", 0.2);
            const int X = size[0], Y = size[1], Z = size[2];
            for (int32_t i = 0; i < lattice_size.xyz; i++) {
                int r = rand_integer(0, density);
                // Overwrites the knot's own marks as well; the knot serves only as the owner of
                // the occupancy array. Larger densities leave more sites free.
                k->occupancy[i] = r == 0 ? 1 : r == 1 ? 3 : r == 2 ? 200 : 0;
            }
            // Growth is read from the untouched array and written to this copy. Reading from the
            // copy would let a site filled in this pass grow again in the same pass.
            std::vector<uint8_t> want(k->occupancy, k->occupancy + lattice_size.xyz);
            // Staying one layer inside keeps the six neighbours within the array. A neighbour may
            // itself lie in the outer layer and is then filled, though it grows nothing.
            for (int z = 1; z < Z - 1; z++)
                for (int y = 1; y < Y - 1; y++)
                    for (int x = 1; x < X - 1; x++) {
                        if (k->occupancy[lattice_site_index(x, y, z)] != 1)
                            continue;
                        for (int d = 0; d < 6; d++) {
                            int32_t n = lattice_site_index(x + direction_increment[d][0], y + direction_increment[d][1],
                                                           z + direction_increment[d][2]);
                            if (k->occupancy[n] == 0)
                                want[(size_t)n] = 1;
                        }
                    }
            dilate_lattice(k);
            std::vector<uint8_t> got(k->occupancy, k->occupancy + lattice_size.xyz);
            EXPECT_EQ(got, want) << X << " x " << Y << " x " << Z << ", one in " << density;
            // Freed while its own size is still set, before the next round changes it.
            free_lattice_knot(k);
        }
    set_lattice_size(saved.x, saved.y, saved.z);
}

TEST(LatticeSites, BoxesSpheresDilationInversion)
{
    SmallLattice small(20);
    LatticeKnot *k = lattice_knot_of_news("NESW", 0.2);
    // Clears the marks of the knot so that the counts below belong to the boxes alone.
    set_knot_sites(k, 0);
    // Corners far outside the lattice are clipped to it, so this box covers all 8000 sites.
    int a[3] = {-100, -100, -100}, b[3] = {100, 100, 100};
    fill_lattice_box(k, a, b);
    EXPECT_EQ(count_occupied_sites(k), 20 * 20 * 20);
    clear_lattice_box(k, a, b);
    EXPECT_EQ(count_occupied_sites(k), 0);
    int c0[3] = {0, 0, 0};
    // Both corners are included, so equal corners fill exactly one site.
    fill_lattice_box(k, c0, c0);
    dilate_lattice(k);
    EXPECT_EQ(count_occupied_sites(k), 7);
    dilate_lattice(k);
    // Two dilations reach the sites within two lattice steps of the centre: 1 + 6 + 18 = 25.
    EXPECT_EQ(count_occupied_sites(k), 25);
    // A value other than 0 and 1 does not survive: after two inversions this site reads 0, while
    // the 25 sites holding 1 are back.
    k->occupancy[0] = 2;
    invert_lattice(k);
    invert_lattice(k);
    EXPECT_EQ(count_occupied_sites(k), 25);
    EXPECT_EQ(k->occupancy[0], 0);
    clear_lattice_box(k, a, b);
    char message[MESSAGE_BUFFER_SIZE];
    // The radius is exclusive. Counting the six sites at distance exactly 2, such as (2,0,0),
    // would give 33 instead of 27.
    set_lattice_sphere(k, 1, message, 2.0, 0, 0, 0);
    EXPECT_STREQ(message, "filling lattice with sphere of radius 2.00 centered at (0.00, 0.00, 0.00)\n");
    EXPECT_EQ(count_occupied_sites(k), 27);  // |v|^2 < 4: 1 + 6 + 12 + 8
    free_lattice_knot(k);
}

TEST(LatticeSites, TightnessOfTheKnot)
{
    // The tightness test works on the global engine knot, so the current one is set aside and put
    // back once the test's own knot is freed.
    LatticeKnot *saved = bfacf_knot;
    bfacf_knot = nullptr;
    {
        OutputCapture quiet;
        EXPECT_EQ(bfacf_knot_is_tight(), 0);
    }
    bfacf_knot = lattice_knot_of_news("NNEESSWW", 0.2);
    EXPECT_EQ(bfacf_knot_is_tight(), 0);
    // The sides are two edges long, so there is no U to remove, and all four corners flip onto the
    // same site, the middle (1,1,0). Once that is occupied the knot counts as tight, even though
    // outward bumps still have room.
    set_corner_flip_sites(bfacf_knot, 1);
    EXPECT_EQ(bfacf_knot_is_tight(), 1);
    free_lattice_knot(bfacf_knot);
    bfacf_knot = saved;
}

TEST(NewsStrings, CanonicalFormIsTheBruteForceMinimum)
{
    // The space is skipped. D is the smallest letter, E the smallest that can follow it in a
    // square, and U and W then close it.
    EXPECT_EQ(canonical("NE SW", false), "DEUW");
    EXPECT_EQ(canonical("NESW", true), "DEUW");
    // Strings from random walks of the chain: every polygon the chain meets.
    sRand(12);
    LatticeKnot *k = lattice_knot_of_news("NESW", 0.23);
    std::set<std::string> seen;
    // Stops at 40 different strings or after 60 samples, whichever comes first.
    for (int i = 0; i < 60 && seen.size() < 40; i++) {
        for (int j = 0; j < 3000; j++)
            bfacf_move(k);
        std::string s(NEWS_BUFFER_SIZE, '\0');
        get_news_string(&s[0], k);
        s.resize(strlen(s.c_str()));
        // Long strings are passed over to keep the brute force small; at 40 letters it already
        // compares up to 48 * 2 * 40 = 3840 strings. The length is tested first, so a long string
        // is not entered in seen.
        if (s.size() > 40 || !seen.insert(s).second)
            continue;
        for (bool achiral : {false, true})
            EXPECT_EQ(canonical(s, achiral), brute_force_canonical(s, achiral)) << s << " achiral " << achiral;
    }
    // Without this, the test could pass having compared almost nothing.
    EXPECT_GE(seen.size(), 10u);
    free_lattice_knot(k);
}

TEST(NewsStrings, ReversalAndMirrors)
{
    // Any string (the canonical form does not need a closed polygon).
    const std::string trefoil = "NNNEUUWWWDDSSEEENUUUWSSSDDNNNWUEEEDDSSUW";
    std::string reversed(trefoil.rbegin(), trefoil.rend());
    for (char &c : reversed)
        for (int d = 0; d < 6; d++)
            if (direction_name[d][0] == c) {
                c = direction_name[direction_opposite[d]][0];
                // Needed because c has just changed: going on could match the new letter further
                // along and turn it back.
                break;
            }
    EXPECT_EQ(canonical(trefoil, false), canonical(reversed, false));
    std::string mirror = trefoil;
    // Exchanging U and D reflects the polygon in a horizontal plane, so only the achiral form has
    // to agree.
    for (char &c : mirror)
        c = c == 'U' ? 'D' : c == 'D' ? 'U' : c;
    EXPECT_EQ(canonical(trefoil, true), canonical(mirror, true));
}

TEST(ZValues, TableAndLookups)
{
    double z = 0;
    EXPECT_EQ(lookup_z_value(56, "3_1", &z), 1);
    EXPECT_NEAR(z, 0.196565, 1e-6);
    // A trailing s on the type is accepted and gives the same value, while other trailing text, as
    // in 3_1xyz below, is refused.
    EXPECT_EQ(lookup_z_value(56, "3_1s", &z), 1);
    EXPECT_NEAR(z, 0.196565, 1e-6);
    // Lengths are looked up exactly and never interpolated: 57 lies between the entries 56 and 60
    // and still finds nothing.
    EXPECT_EQ(lookup_z_value(57, "3_1", &z), 0);
    EXPECT_EQ(lookup_z_value(400, "3_1", &z), 0);
    EXPECT_EQ(lookup_z_value(100, "0_1", &z), 0);
    EXPECT_EQ(lookup_z_value(100, "3_1xyz", &z), 0);
    const char *types[] = {"3_1", "4_1", "5_1"};
    for (int length : {56, 100, 200, 300}) {
        double v[3];
        for (int i = 0; i < 3; i++)
            ASSERT_EQ(lookup_z_value(length, types[i], &v[i]), 1);
        EXPECT_GT(v[0], v[1]);
        EXPECT_GT(v[1], v[2]);
    }
    // The string is allocated for the caller, who must free it. A type with no entries gives an
    // empty string, not null.
    char *lengths = known_z_lengths("4_1");
    EXPECT_STREQ(lengths, "56 60 65 70 75 80 85 90 95 100 105 110 115 120 124 125 130 135 140 145 150 155 160 165 "
                          "170 175 180 185 190 195 200 300 ");
    free(lengths);
    lengths = known_z_lengths("9_42");
    EXPECT_STREQ(lengths, "100 150 ");
    free(lengths);
    lengths = known_z_lengths("0_1");
    EXPECT_STREQ(lengths, "");
    free(lengths);
}

// The measured table: the knot types of at most eight crossings (prime and
// composite) at every length up to 200, all 92 knotted types at 100 and
// 150, three at 300; values below the critical point, growing with the
// length, and falling with the knot's complexity at one length.
TEST(ZValues, MeasuredTableCoverageAndOrder)
{
    // Must stay in ascending order, since the loop below requires each type's value to rise from
    // one length to the next.
    const int lengths[] = {56,  60,  65,  70,  75,  80,  85,  90,  95,  100, 105, 110, 115, 120, 124, 125,
                           130, 135, 140, 145, 150, 155, 160, 165, 170, 175, 180, 185, 190, 195, 200, 300};
    // Positions 1 to 3 hold 3_1, 4_1 and 5_1, and the check for length 300 relies on that order.
    // 0_1 is listed to show that it has no entry.
    std::vector<std::string> names = {"0_1", "3_1", "4_1", "5_1", "5_2", "6_1", "6_2", "6_3"};
    for (int i = 1; i <= 7; i++)
        names.push_back("7_" + std::to_string(i));
    for (int i = 1; i <= 21; i++)
        names.push_back("8_" + std::to_string(i));
    for (int i = 1; i <= 49; i++)
        names.push_back("9_" + std::to_string(i));
    for (const char *c : {"6c_1", "6c_2", "7c_1", "8c_1", "8c_2", "8c_3", "8c_4", "8c_5"})
        names.push_back(c);
    // 8 + 7 + 21 + 49 + 8 = 93 names, of which 0_1 is never found, hence 92 below.
    ASSERT_EQ(names.size(), 93u);
    // Holds the last value found for each type. A length without an entry leaves it alone, so the
    // next value is still compared with an earlier one.
    std::vector<double> previous(names.size(), 0);
    for (int length : lengths) {
        int found = 0;
        for (size_t c = 0; c < names.size(); c++) {
            double z = 0;
            if (!lookup_z_value(length, names[c].c_str(), &z))
                continue;
            found++;
            EXPECT_GT(z, 0.05) << names[c] << " at " << length;
            EXPECT_LT(z, 0.2134) << names[c] << " at " << length;
            EXPECT_GT(z, previous[c]) << names[c] << " at " << length;
            previous[c] = z;
            bool nine = names[c][0] == '9';
            EXPECT_TRUE(length == 100 || length == 150 || (!nine && length != 300) ||
                        (length == 300 && c <= 3))
                << names[c] << " at " << length;
        }
        // Leaving out the 49 types of nine crossings takes 92 down to 43.
        EXPECT_EQ(found, length == 300 ? 3 : length == 100 || length == 150 ? 92 : 43) << "length " << length;
        double t3, t4, t5, t8;
        ASSERT_EQ(lookup_z_value(length, "3_1", &t3), 1);
        ASSERT_EQ(lookup_z_value(length, "4_1", &t4), 1);
        ASSERT_EQ(lookup_z_value(length, "5_1", &t5), 1);
        EXPECT_GT(t3, t4) << length;
        EXPECT_GT(t4, t5) << length;
        // 8_1 has no entry at 300, so t8 is looked up only at the other lengths.
        if (length != 300) {
            ASSERT_EQ(lookup_z_value(length, "8_1", &t8), 1);
            EXPECT_GT(t5, t8) << length;
        }
    }
    // The 12 given values stay in the table as they are.
    const struct {
        int length;
        const char *name;
        double z;
    } given[] = {{56, "3_1", 0.196565},  {56, "4_1", 0.183241},  {56, "5_1", 0.173507},  {100, "3_1", 0.207998},
                 {100, "4_1", 0.204489}, {100, "5_1", 0.201898}, {200, "3_1", 0.211842}, {200, "4_1", 0.210948},
                 {200, "5_1", 0.210230}, {300, "3_1", 0.212582}, {300, "4_1", 0.212186}, {300, "5_1", 0.211782}};
    for (const auto &g : given) {
        double z = 0;
        ASSERT_EQ(lookup_z_value(g.length, g.name, &z), 1);
        // Compared exactly, not within a tolerance: the table must hold the same numbers as
        // written here.
        EXPECT_EQ(z, g.z) << g.name << " at " << g.length;
    }
}

TEST(ZValues, EnergyReportOfSmallPolygons)
{
    double A = 0.01, kappa = 0.32, nu = -0.26;
    set_energy_A(A);
    set_energy_kappa(kappa);
    set_energy_nu(nu);
    char buffer[MESSAGE_BUFFER_SIZE];
    LatticeKnot *k = lattice_knot_of_news("NESW", 0.2);
    energy_report(k, buffer);
    // Reads the number behind the first "E = " in the report; the 4 is the length of that label.
    double E = atof(strstr(buffer, "E = ") + 4);
    // The expected values add A * exp(-kappa * r) / r over pairs of corners not joined by an edge,
    // with r counted in lattice steps. The square has two such pairs at r = 2, and 2 * A * exp(-2
    // * kappa) / 2 is the value here.
    EXPECT_NEAR(E, A * exp(-2 * kappa), 1e-6);
    free_lattice_knot(k);
    k = lattice_knot_of_news("NEESWW", 0.2);
    energy_report(k, buffer);
    E = atof(strstr(buffer, "E = ") + 4);
    // Nine pairs: one at r = 1, which also brings in nu, six at r = 2 giving 6/2 = 3, and two at r
    // = 3 giving 2/3.
    EXPECT_NEAR(E, A * exp(-kappa) + nu + 3 * A * exp(-2 * kappa) + 2.0 / 3 * A * exp(-3 * kappa), 1e-6);
    // The 52 characters end just after "E = ", so the layout is compared and the energy itself
    // left out.
    EXPECT_EQ(strncmp(buffer, "A = 0.010000, kappa = 0.320000, nu = -0.260000, E = ", 52), 0);
    free_lattice_knot(k);
}

TEST(EngineMeasures, UnitSquare)
{
    LatticeKnot *k = lattice_knot_of_news("NESW", 0.2);
    // Sticks are straight runs of edges; here each edge turns into the next, so each is a stick of
    // its own.
    EXPECT_EQ(lattice_sticks(k), 4);
    EXPECT_DOUBLE_EQ(lattice_stos(k), 1.0);
    EXPECT_DOUBLE_EQ(lattice_vtos(k), 100.0);
    free_lattice_knot(k);
}
