// BFACF moves and sweeps: the three elementary moves (a +2 bump, a corner
// flip, a -2 removal), their projection-preserving BFACFx forms, and the
// selectors that turn the random draws of one attempt into one move.
//
// Local shape of an edge e with direction d between p (of e.prev) and n
// (of e.next):
//
//   straight  d = p = n            ell    d = p or d = n, not U
//   U         d _|_ n, p = -n      crank  d differs from p and n, not U
//
// A bump pushes e one step along v, adding f before it and g after it:
//
//        s1 --e-- s2
//        |        |           f runs s0 -> s1 (direction v)
//        f        g           g runs s2 -> s3 (direction -v)
//        |        |
//   -- s0        s3 --        before: s0 --e-- s3
//
// The edge is drawn uniformly from the movable part of the pool, so a
// polygon of n edges has stationary weight n z^n.
#include "lattice/lattice.h"

#include <array>
#include <cmath>
#include <cstdlib>

// The selector is one piece of straight-line code per attempt that ends in
// a jump to the move it chose (a tail call): the moves are routines of
// their own, so the selector needs no stack frame and saves no registers,
// and a move's frame is set up only for the attempts that reach it.
#define BFACF_INLINE inline __attribute__((always_inline))
#define BFACF_MOVE __attribute__((noinline))

namespace {

inline int32_t site_of(const int32_t *p)
{
    return p[0] + lattice_size.x * p[1] + lattice_size.xy * p[2];
}

inline void add3(int32_t *out, const int32_t *a, const int *b)
{
    out[0] = a[0] + b[0];
    out[1] = a[1] + b[1];
    out[2] = a[2] + b[2];
}

inline bool face_hit(LatticeKnot *knot, int c, const int32_t *s)
{
    bool hit;
    switch (c) {
    case DIR_N: hit = s[1] > lattice_size.y - 2; break;
    case DIR_E: hit = s[0] > lattice_size.x - 2; break;
    case DIR_W: hit = s[0] <= 1; break;
    case DIR_S: hit = s[1] <= 1; break;
    case DIR_U: hit = s[2] > lattice_size.z - 2; break;
    default: hit = s[2] <= 1; break;
    }
    if (__builtin_expect(hit, 0))
        knot->face_hits[c]++;
    return hit;
}

// The pair potential of the energy report: A e^(-kappa d) / d, plus nu for
// a contact (d = 1), with d the lattice distance.
inline double pair_energy(int d)
{
    double e = energy_A * exp(-energy_kappa * d) / d;
    if (d == 1)
        e += energy_nu;
    return e;
}

// Metropolis test of the energy filter: true when the move is refused.
bool energy_refuses(double old_energy, double new_energy)
{
    if (new_energy <= old_energy)
        return false;
    return rand_uniform() > exp(old_energy - new_energy);
}

// Set by KJC while it puts back a U it removed: the restoring bump skips
// the energy filter so that the length is kept.
bool restoring_u = false;

}  // namespace

double lattice_vertex_energy(const LatticeKnot *knot, const int32_t *p, const int32_t *const *skip, int skip_count)
{
    double e = 0;
    for (const LatticeComponent *c = knot->first_component; c; c = c->next) {
        const LatticeEdge *q = c->first_edge;
        for (int i = 0; i < c->edge_count; i++, q = q->next) {
            bool skipped = false;
            for (int k = 0; k < skip_count && !skipped; k++)
                skipped = skip[k][0] == q->start[0] && skip[k][1] == q->start[1] && skip[k][2] == q->start[2];
            int d = abs(q->start[0] - p[0]) + abs(q->start[1] - p[1]) + abs(q->start[2] - p[2]);
            if (!skipped && d > 0)
                e += pair_energy(d);
        }
    }
    return e;
}

// ---------------------------------------------------------------------------
// Elementary moves
// ---------------------------------------------------------------------------

namespace {

// Everything but the bytes of BFACFx; the hook runs after the geometric
// tests and before the energy filter, and may refuse.
//
// Each move is a routine for the attempts without the energy filter, with
// no calls, so it needs no stack frame, and one with the filter; a bump
// whose new site meets a face of the lattice goes on in a third, after the
// recentring.
template <class BondTest, bool Filtered>
int recentre_then_plus_two(LatticeKnot *knot, LatticeComponent *c, LatticeEdge *e, const int *v, int code,
                           BondTest bonds);

template <class BondTest, bool Filtered, bool Recentred = false>
BFACF_MOVE int plus_two_move(LatticeKnot *knot, LatticeComponent *c, LatticeEdge *e, const int *v, int code,
                             BondTest bonds)
{
    if (knot->edge_count > knot->pool_size - 3 || c->edge_count > c->max_edges)
        return 0;
    int32_t s1[3];
    add3(s1, e->start, v);
    if (!Recentred && face_hit(knot, code, s1))
        return recentre_then_plus_two<BondTest, Filtered>(knot, c, e, v, code, bonds);
    uint8_t *occ = knot->occupancy;
    int32_t site1 = site_of(s1), site2 = site1 + direction_site_step[e->direction];
    if (occ[site1] == 1 || occ[site2] == 1)
        return 0;
    int32_t s3[3], s2[3];
    add3(s3, e->start, e->increment);
    add3(s2, s3, v);
    if (!bonds.test(knot, e, s1, s2, code))
        return 0;
    if (Filtered) {
        const int32_t *skip1[2] = {e->start, s2}, *skip2[2] = {s3, s1};
        double new_energy = lattice_vertex_energy(knot, s1, skip1, 2) + lattice_vertex_energy(knot, s2, skip2, 2);
        if (energy_refuses(0.0, new_energy))
            return 0;
    }
    bonds.clear_old(knot, e);
    LatticeEdge *f = knot->edge_pool[knot->edge_count];
    LatticeEdge *g = knot->edge_pool[knot->edge_count + 1];
    LatticeEdge *before = e->prev, *after = e->next;
    f->component = g->component = c;
    f->pinned = g->pinned = 0;
    before->next = f;
    f->prev = before;
    f->next = e;
    e->prev = f;
    e->next = g;
    g->prev = e;
    g->next = after;
    after->prev = g;
    // The ring keeps last.next = first: f before the first edge is the new
    // last edge of a closed component, and the new first edge (from the
    // fixed end) of an open one; g after the last edge is the new last.
    if (c->first_edge == e) {
        if (c->flags & COMPONENT_OPEN)
            c->first_edge = f;
        else
            c->last_edge = f;
    }
    if (c->last_edge == e)
        c->last_edge = g;
    f->increment[0] = v[0];
    f->increment[1] = v[1];
    f->increment[2] = v[2];
    f->direction = code;
    g->increment[0] = -v[0];
    g->increment[1] = -v[1];
    g->increment[2] = -v[2];
    g->direction = direction_opposite[code];
    f->start[0] = e->start[0];
    f->start[1] = e->start[1];
    f->start[2] = e->start[2];
    e->start[0] = s1[0];
    e->start[1] = s1[1];
    e->start[2] = s1[2];
    g->start[0] = s2[0];
    g->start[1] = s2[1];
    g->start[2] = s2[2];
    occ[site1] = 1;
    occ[site2] = 1;
    c->edge_count += 2;
    knot->edge_count += 2;
    knot->plus_two_moves++;
    bonds.set_new(knot, f, e, g);
    return 1;
}

// After a face hit: the knot is moved to the middle of the lattice (when
// auto_centre is on) and the bump goes on from the moved edge.
template <class BondTest, bool Filtered>
__attribute__((noinline, cold)) int recentre_then_plus_two(LatticeKnot *knot, LatticeComponent *c, LatticeEdge *e,
                                                           const int *v, int code, BondTest bonds)
{
    if (!knot->auto_centre || recentre_lattice_knot(knot))
        return 0;
    return plus_two_move<BondTest, Filtered, true>(knot, c, e, v, code, bonds);
}

template <class BondTest>
BFACF_INLINE int plus_two(LatticeKnot *knot, LatticeComponent *c, LatticeEdge *e, const int *v, int code, BondTest bonds)
{
    if (knot->energy_filter && !restoring_u)
        return plus_two_move<BondTest, true>(knot, c, e, v, code, bonds);
    return plus_two_move<BondTest, false>(knot, c, e, v, code, bonds);
}

template <class BondTest, bool Filtered>
BFACF_MOVE int flip_corner_move(LatticeKnot *knot, LatticeEdge *e, BondTest bonds)
{
    LatticeEdge *n = e->next;
    if (e->pinned | n->pinned)
        return 0;
    int32_t corner = site_of(e->start);
    int32_t site = corner + direction_site_step[n->direction];
    uint8_t *occ = knot->occupancy;
    if (occ[site] == 1)
        return 0;
    int32_t s[3];
    add3(s, e->start, n->increment);
    if (!bonds.test_flip(knot, e, s))
        return 0;
    if (Filtered) {
        int32_t far[3];
        add3(far, n->start, n->increment);
        const int32_t *skip_old[3] = {n->start, e->start, far};
        const int32_t *skip_new[3] = {n->start, e->start, far};
        double old_energy = lattice_vertex_energy(knot, n->start, skip_old, 3);
        double new_energy = lattice_vertex_energy(knot, s, skip_new, 3);
        if (energy_refuses(old_energy, new_energy))
            return 0;
    }
    bonds.clear_flip(knot, e);
    int d = e->direction;
    int32_t inc[3] = {e->increment[0], e->increment[1], e->increment[2]};
    e->direction = n->direction;
    e->increment[0] = n->increment[0];
    e->increment[1] = n->increment[1];
    e->increment[2] = n->increment[2];
    n->direction = d;
    n->increment[0] = inc[0];
    n->increment[1] = inc[1];
    n->increment[2] = inc[2];
    occ[corner + direction_site_step[d]] = 0;
    n->start[0] = s[0];
    n->start[1] = s[1];
    n->start[2] = s[2];
    occ[site] = 1;
    knot->zero_moves++;
    bonds.set_flip(knot, e);
    return 1;
}

template <class BondTest>
BFACF_INLINE int flip_corner(LatticeKnot *knot, LatticeEdge *e, BondTest bonds)
{
    if (knot->energy_filter)
        return flip_corner_move<BondTest, true>(knot, e, bonds);
    return flip_corner_move<BondTest, false>(knot, e, bonds);
}

template <class BondTest, bool Filtered>
BFACF_MOVE int minus_two_move(LatticeKnot *knot, LatticeComponent *c, LatticeEdge *e, BondTest bonds)
{
    if (c->edge_count < 5 || c->edge_count < c->min_edges || e->next->pinned || e->prev->pinned)
        return 0;
    LatticeEdge *a = e->prev, *b = e->next;
    if (Filtered) {
        int32_t far[3];
        add3(far, b->start, b->increment);
        const int32_t *skip_e[3] = {e->start, a->start, b->start};
        const int32_t *skip_b[3] = {b->start, e->start, far};
        double old_energy =
            lattice_vertex_energy(knot, e->start, skip_e, 3) + lattice_vertex_energy(knot, b->start, skip_b, 3);
        if (energy_refuses(old_energy, 0.0))
            return 0;
    }
    if (!bonds.test_minus(knot, e))
        return 0;
    bonds.clear_minus(knot, e);
    uint8_t *occ = knot->occupancy;
    occ[site_of(e->start)] = 0;
    occ[site_of(b->start)] = 0;
    remove_edge(knot, c, a);
    remove_edge(knot, c, b);
    add3(e->start, e->prev->start, e->prev->increment);
    knot->minus_two_moves++;
    bonds.set_minus(knot, e);
    return 1;
}

template <class BondTest>
BFACF_INLINE int minus_two(LatticeKnot *knot, LatticeComponent *c, LatticeEdge *e, BondTest bonds)
{
    if (knot->energy_filter)
        return minus_two_move<BondTest, true>(knot, c, e, bonds);
    return minus_two_move<BondTest, false>(knot, c, e, bonds);
}

// BFACF: no bytes.
struct NoBonds {
    bool test(LatticeKnot *, const LatticeEdge *, const int32_t *, const int32_t *, int) const { return true; }
    void clear_old(LatticeKnot *, const LatticeEdge *) const {}
    void set_new(LatticeKnot *, const LatticeEdge *, const LatticeEdge *, const LatticeEdge *) const {}
    bool test_flip(LatticeKnot *, const LatticeEdge *, const int32_t *) const { return true; }
    void clear_flip(LatticeKnot *, const LatticeEdge *) const {}
    void set_flip(LatticeKnot *, const LatticeEdge *) const {}
    bool test_minus(LatticeKnot *, const LatticeEdge *) const { return true; }
    void clear_minus(LatticeKnot *, const LatticeEdge *) const {}
    void set_minus(LatticeKnot *, const LatticeEdge *) const {}
};

// The byte of the projection along z that an edge from p in direction d
// owns: layer 0 for E and W, 1 for N and S, 2 for U and D.
inline int32_t bond_index(const int32_t *p, int d)
{
    int32_t X = lattice_size.x, XY = lattice_size.xy;
    switch (d) {
    case DIR_E: return p[0] + X * p[1];
    case DIR_W: return p[0] - 1 + X * p[1];
    case DIR_N: return p[0] + X * p[1] + XY;
    case DIR_S: return p[0] + X * (p[1] - 1) + XY;
    default: return p[0] + X * p[1] + 2 * XY;
    }
}

struct ProjectionBonds {
    bool test(LatticeKnot *k, const LatticeEdge *e, const int32_t *s1, const int32_t *s2, int code) const
    {
        const uint8_t *b = k->projection_bonds;
        return !b[bond_index(e->start, code)] && !b[bond_index(s1, e->direction)] &&
               !b[bond_index(s2, direction_opposite[code])];
    }
    void clear_old(LatticeKnot *k, const LatticeEdge *e) const { k->projection_bonds[bond_index(e->start, e->direction)] = 0; }
    void set_new(LatticeKnot *k, const LatticeEdge *f, const LatticeEdge *e, const LatticeEdge *g) const
    {
        mark_projection_bond(k, f, 1);
        mark_projection_bond(k, e, 1);
        mark_projection_bond(k, g, 1);
    }
    bool test_flip(LatticeKnot *k, const LatticeEdge *e, const int32_t *s) const
    {
        const uint8_t *b = k->projection_bonds;
        return !b[bond_index(e->start, e->next->direction)] && !b[bond_index(s, e->direction)];
    }
    void clear_flip(LatticeKnot *k, const LatticeEdge *e) const
    {
        mark_projection_bond(k, e, 0);
        mark_projection_bond(k, e->next, 0);
    }
    void set_flip(LatticeKnot *k, const LatticeEdge *e) const
    {
        mark_projection_bond(k, e, 1);
        mark_projection_bond(k, e->next, 1);
    }
    bool test_minus(LatticeKnot *k, const LatticeEdge *e) const
    {
        return !k->projection_bonds[bond_index(e->prev->start, e->direction)];
    }
    void clear_minus(LatticeKnot *k, const LatticeEdge *e) const
    {
        mark_projection_bond(k, e->prev, 0);
        mark_projection_bond(k, e, 0);
        mark_projection_bond(k, e->next, 0);
    }
    void set_minus(LatticeKnot *k, const LatticeEdge *e) const { mark_projection_bond(k, e, 1); }
};

}  // namespace

void mark_projection_bond(LatticeKnot *knot, const LatticeEdge *e, uint8_t value)
{
    if (knot->projection_bonds)
        knot->projection_bonds[bond_index(e->start, e->direction)] = value;
}

void build_projection_bonds(LatticeKnot *knot)
{
    free(knot->projection_bonds);
    knot->projection_bonds = (uint8_t *)calloc(3 * (size_t)lattice_size.xy, 1);
    for (LatticeComponent *c = knot->first_component; c; c = c->next) {
        LatticeEdge *e = c->first_edge;
        for (int i = 0; i < c->edge_count; i++, e = e->next)
            mark_projection_bond(knot, e, 1);
    }
}

int bfacf_plus_two(LatticeKnot *knot, LatticeComponent *c, LatticeEdge *e, const int *v, int code)
{
    return plus_two(knot, c, e, v, code, NoBonds());
}

int bfacf_flip_corner(LatticeKnot *knot, LatticeEdge *e)
{
    return flip_corner(knot, e, NoBonds());
}

int bfacf_minus_two(LatticeKnot *knot, LatticeComponent *c, LatticeEdge *e)
{
    return minus_two(knot, c, e, NoBonds());
}

int bfacfx_plus_two(LatticeKnot *knot, LatticeComponent *c, LatticeEdge *e, const int *v, int code)
{
    if (!knot->projection_bonds)
        build_projection_bonds(knot);
    return plus_two(knot, c, e, v, code, ProjectionBonds());
}

int bfacfx_flip_corner(LatticeKnot *knot, LatticeEdge *e)
{
    if (!knot->projection_bonds)
        build_projection_bonds(knot);
    return flip_corner(knot, e, ProjectionBonds());
}

int bfacfx_minus_two(LatticeKnot *knot, LatticeComponent *c, LatticeEdge *e)
{
    if (!knot->projection_bonds)
        build_projection_bonds(knot);
    return minus_two(knot, c, e, ProjectionBonds());
}

// ---------------------------------------------------------------------------
// Selectors
// ---------------------------------------------------------------------------

namespace {

// The directions of a restricted bump on an edge of direction d between p
// and n: the perpendiculars of d other than n and -p, in table order, one
// record for each (d, p, n).
struct alignas(8) BumpDirections {
    int8_t direction[4];
    int32_t count;
};

constexpr std::array<BumpDirections, 216> make_bump_directions()
{
    std::array<BumpDirections, 216> table{};
    for (int d = 0; d < 6; d++)
        for (int p = 0; p < 6; p++)
            for (int n = 0; n < 6; n++) {
                BumpDirections &b = table[(d * 6 + p) * 6 + n];
                for (int i = 0; i < 4; i++) {
                    int v = direction_perpendicular[d][i];
                    if (v != n && v != direction_opposite[p])
                        b.direction[b.count++] = (int8_t)v;
                }
            }
    return table;
}

constexpr std::array<BumpDirections, 216> bump_directions = make_bump_directions();

// A restricted bump: pick chooses one of the allowed directions uniformly.
template <class Bonds, class Pick>
BFACF_INLINE int restricted_bump(LatticeKnot *k, LatticeComponent *c, LatticeEdge *e, int d, int p, int n, Pick &pick)
{
    const BumpDirections &allowed = bump_directions[(d * 6 + p) * 6 + n];
    int v = allowed.direction[pick(allowed.count)];
    return plus_two(k, c, e, direction_increment[v], v, Bonds());
}

template <class Bonds, class Thresholds, class Pick>
BFACF_INLINE int select_move(LatticeKnot *k, LatticeEdge *e, double u, const Thresholds &t, Pick &pick)
{
    LatticeComponent *c = e->component;
    int d = e->direction, p = e->prev->direction, n = e->next->direction;
    if (d == p) {
        if (d == n) {
            if (u < t.straight) {
                int v = direction_perpendicular[d][pick(4)];
                return plus_two(k, c, e, direction_increment[v], v, Bonds());
            }
            return 0;
        }
        // ell, corner after e
        if (u < t.p_zero)
            return flip_corner(k, e, Bonds());
        if (u < t.ell)
            return restricted_bump<Bonds>(k, c, e, d, p, n, pick);
        return 0;
    }
    if (d == n) {
        // ell, corner before e
        if (u < t.p_zero)
            return flip_corner(k, e->prev, Bonds());
        if (u < t.ell)
            return restricted_bump<Bonds>(k, c, e, d, p, n, pick);
        return 0;
    }
    if (p == direction_opposite[n]) {
        // U
        if (u < t.p_minus)
            return minus_two(k, c, e, Bonds());
        if (u < t.u)
            return restricted_bump<Bonds>(k, c, e, d, p, n, pick);
        return 0;
    }
    // crank
    if (u < t.crank_zero)
        return flip_corner(k, u < t.p_zero ? e->prev : e, Bonds());
    if (u < t.crank)
        return restricted_bump<Bonds>(k, c, e, d, p, n, pick);
    return 0;
}

struct RandomPick {
    int operator()(int count) { return rand_integer(0, count); }
};

// The same draws once the generator's state was found in its regular
// range (rand_state_regular), which every step keeps.
struct RegularPick {
    int operator()(int count) { return rand_integer_regular(0, count); }
};

struct ScriptedPick {
    double w;
    bool *picked;
    int operator()(int count)
    {
        if (picked)
            *picked = true;
        return (int)(w * count);
    }
};

inline LatticeEdge *random_movable_edge(LatticeKnot *k)
{
    return k->edge_pool[rand_integer(k->frozen_count, k->edge_count)];
}

inline bool is_corner(int a, int b)
{
    return direction_corner[a][b];
}

}  // namespace

int bfacf_move(LatticeKnot *knot)
{
    if (knot->frozen_count == knot->edge_count)
        return 0;
    if (__builtin_expect(!rand_state_regular(), 0)) {
        LatticeEdge *e = random_movable_edge(knot);
        double u = rand_uniform();
        RandomPick pick;
        return select_move<NoBonds>(knot, e, u, *e->component, pick);
    }
    LatticeEdge *e = knot->edge_pool[rand_integer_regular(knot->frozen_count, knot->edge_count)];
    double u = rand_uniform_regular();
    RegularPick pick;
    return select_move<NoBonds>(knot, e, u, *e->component, pick);
}

int bfacf_move_scripted(LatticeKnot *knot, LatticeEdge *e, double u, double w, bool *picked)
{
    if (picked)
        *picked = false;
    ScriptedPick pick{w, picked};
    return select_move<NoBonds>(knot, e, u, *e->component, pick);
}

int bfacfq_move(LatticeKnot *knot)
{
    if (knot->edge_count >= knot->length_table_size || knot->frozen_count == knot->edge_count)
        return 0;
    LatticeEdge *e = random_movable_edge(knot);
    double u = rand_uniform();
    RandomPick pick;
    return select_move<NoBonds>(knot, e, u, knot->length_table[e->component->edge_count], pick);
}

int bfacfx_move(LatticeKnot *knot)
{
    if (knot->frozen_count == knot->edge_count)
        return 0;
    if (!knot->projection_bonds)
        build_projection_bonds(knot);
    LatticeEdge *e = random_movable_edge(knot);
    double u = rand_uniform();
    RandomPick pick;
    return select_move<ProjectionBonds>(knot, e, u, *e->component, pick);
}

int kjc_move(LatticeKnot *knot)
{
    if (knot->frozen_count == knot->edge_count)
        return 0;
    LatticeEdge *e = random_movable_edge(knot);
    (void)rand_uniform();
    LatticeComponent *c = e->component;
    int d = e->direction, p = e->prev->direction, n = e->next->direction;
    if (d != p && d != n && p == direction_opposite[n]) {
        if (c->edge_count < 5)
            return 0;
        if (!bfacf_minus_two(knot, c, e))
            return 0;
        int v = direction_perpendicular[d][rand_integer(0, 4)];
        if (bfacf_plus_two(knot, c, e, direction_increment[v], v))
            return 1;
        // Put the removed U back where it was.
        restoring_u = true;
        int r = bfacf_plus_two(knot, c, e, direction_increment[p], p);
        restoring_u = false;
        return r;
    }
    bool before = is_corner(p, d), after = is_corner(d, n);
    if (!before && !after)
        return 0;
    double u2 = rand_uniform();
    if (u2 < 0.5)
        return before ? bfacf_flip_corner(knot, e->prev) : 0;
    return after ? bfacf_flip_corner(knot, e) : 0;
}

int move0_move(LatticeKnot *knot)
{
    if (knot->frozen_count == knot->edge_count)
        return 0;
    LatticeEdge *e = random_movable_edge(knot);
    (void)rand_uniform();
    int d = e->direction, p = e->prev->direction, n = e->next->direction;
    bool before = is_corner(p, d), after = is_corner(d, n);
    if (!before && !after)
        return 0;
    double u2 = rand_uniform();
    if (u2 < 0.5)
        return before ? bfacf_flip_corner(knot, e->prev) : 0;
    return after ? bfacf_flip_corner(knot, e) : 0;
}

// ---------------------------------------------------------------------------
// Pivot
// ---------------------------------------------------------------------------

static long long pivot_counter = 0;
// Draws of a pair before the pivot gives up (a knot may have no pair of
// vertices 4 or more apart along an axis).
constexpr int PIVOT_PAIR_TRIES = 1000;

static bool site_inside(const int32_t *p)
{
    return p[0] >= 1 && p[1] >= 1 && p[2] >= 1 && p[0] <= lattice_size.x - 2 && p[1] <= lattice_size.y - 2 &&
           p[2] <= lattice_size.z - 2;
}

int bfacf_pivot_move(LatticeKnot *knot)
{
    (void)rand_uniform();
    if (knot->frozen_count == knot->edge_count)
        return 0;
    LatticeEdge *a = nullptr, *b = nullptr;
    int axis = -1;
    for (int tries = 0; tries < PIVOT_PAIR_TRIES && axis < 0; tries++) {
        a = random_movable_edge(knot);
        b = random_movable_edge(knot);
        if (a == b || a->component != b->component)
            continue;
        int dx = a->start[0] - b->start[0], dy = a->start[1] - b->start[1], dz = a->start[2] - b->start[2];
        int nonzero = (dx != 0) + (dy != 0) + (dz != 0);
        if (nonzero != 1 || abs(dx) + abs(dy) + abs(dz) < 4)
            continue;
        axis = get_direction_code(dx > 0 ? 1 : dx < 0 ? -1 : 0, dy > 0 ? 1 : dy < 0 ? -1 : 0, dz > 0 ? 1 : dz < 0 ? -1 : 0);
    }
    if (axis < 0)
        return 0;
    int k = rand_integer(1, 8);
    uint8_t *occ = knot->occupancy;
    // The interior vertices of the arc a .. b leave the lattice for the test.
    for (LatticeEdge *e = a->next; e != b; e = e->next)
        occ[site_of(e->start)] = 0;
    int32_t pos[3] = {a->start[0], a->start[1], a->start[2]};
    bool blocked = false;
    for (LatticeEdge *e = a; e != b; e = e->next) {
        int d = e->direction;
        if (e->pinned) {
            blocked = true;
            break;
        }
        if (k <= 3)
            for (int t = 0; t < k; t++)
                d = direction_quarter_turn[axis][d];
        else
            d = direction_axis_reflection(d, direction_perpendicular[axis][k - 4]);
        e->scratch_direction = d;
        add3(pos, pos, direction_increment[d]);
        if (e->next == b)
            break;
        if (!site_inside(pos) || occ[site_of(pos)]) {
            blocked = true;
            break;
        }
    }
    if (blocked) {
        for (LatticeEdge *e = a->next; e != b; e = e->next)
            occ[site_of(e->start)] = 1;
        return 0;
    }
    for (LatticeEdge *e = a; e != b; e = e->next) {
        e->direction = e->scratch_direction;
        for (int t = 0; t < 3; t++)
            e->increment[t] = direction_increment[e->direction][t];
        if (e->next != b) {
            add3(e->next->start, e->start, e->increment);
            occ[site_of(e->next->start)] = 1;
        }
    }
    if (knot->projection_bonds)
        build_projection_bonds(knot);
    if (pivot_counter % 10 == 0)
        recentre_lattice_knot(knot);
    pivot_counter++;
    return 1;
}

// ---------------------------------------------------------------------------
// Counting
// ---------------------------------------------------------------------------

int count_plus_two_directions(const LatticeKnot *knot, const LatticeEdge *e)
{
    int d = e->direction, p = e->prev->direction, n = e->next->direction;
    int count = 0;
    for (int i = 0; i < 4; i++) {
        int v = direction_perpendicular[d][i];
        if (v == n || v == direction_opposite[p])
            continue;
        int32_t s1[3], s2[3];
        add3(s1, e->start, direction_increment[v]);
        add3(s2, e->next->start, direction_increment[v]);
        if (knot->occupancy[site_of(s1)] == 0 && knot->occupancy[site_of(s2)] == 0)
            count++;
    }
    return count;
}

void count_available_moves(const LatticeKnot *knot, int *minus, int *zero, int *plus)
{
    *minus = *zero = *plus = 0;
    if (knot->edge_count == 4) {
        *plus = 12;
        return;
    }
    for (const LatticeComponent *c = knot->first_component; c; c = c->next) {
        const LatticeEdge *e = c->first_edge;
        for (int i = 0; i < c->edge_count; i++, e = e->next) {
            *plus += count_plus_two_directions(knot, e);
            if (direction_corner[e->direction][e->next->direction]) {
                int32_t s[3];
                add3(s, e->start, e->next->increment);
                if (knot->occupancy[site_of(s)] == 0)
                    ++*zero;
                if (e->next->next->direction == direction_opposite[e->direction])
                    ++*minus;
            }
        }
    }
}

void count_local_classes(const LatticeKnot *knot, int *straight, int *u, int *ell, int *crank)
{
    *straight = *u = *ell = *crank = 0;
    for (const LatticeComponent *c = knot->first_component; c; c = c->next) {
        const LatticeEdge *e = c->first_edge;
        for (int i = 0; i < c->edge_count; i++, e = e->next) {
            int d = e->direction, p = e->prev->direction, n = e->next->direction;
            if (d == p && d == n)
                ++*straight;
            else if (direction_corner[d][n] && p == direction_opposite[n])
                ++*u;
            else if (d == p || d == n)
                ++*ell;
            else
                ++*crank;
        }
    }
}
