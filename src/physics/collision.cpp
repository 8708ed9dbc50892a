// The collision constraint: the plain and the grid scan of the
// self-avoidance test, the move pass, the safety test and their commands.
// Why both scans agree is explained in collision.h.
#include "physics/collision.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/common.h"
#include "model/link.h"
#include "model/segment.h"
#include "physics/integrators.h"
#include "physics/relax.h"

// Guards the movement of beads so that no accepted move brings an edge closer than `close` to an
// edge it must avoid, and checks a standing position by the same rule. Both the move pass and the
// safety check walk the components and hand each bead with a neighbour to a MoveTest, which is
// either the plain or the grid scan. The grid scan reads one shared grid, so a successful build
// has to come before the tests that use it. During a move pass accepted positions go straight into
// bead_positions, so later tests in the pass see them. The command handlers at the end only parse
// words, set the shared mode or switches and report.
int collision_mode = COLLISION_FAST;
// Nonzero means that a component's edges are tested against each other. Component c uses entry c
// mod 6, so components 1, 7 and 13 share one switch.
int selfavoid_switches[SELFAVOID_SWITCH_COUNT] = {1, 1, 1, 1, 1, 1};
CollisionScan collision_scan = COLLISION_SCAN_GRID;

static inline int own_edges_tested(int c)
{
    // The second addition and remainder keep the index in 0..5 for a negative c as well: -1 gives
    // -1, then 5, while 7 gives 1.
    return selfavoid_switches[((c % SELFAVOID_SWITCH_COUNT) + SELFAVOID_SWITCH_COUNT) % SELFAVOID_SWITCH_COUNT];
}

// The first bead of the last edge of the component.
static inline int last_edge(const Component &comp)
{
    // In a closed component the last bead also starts an edge, the one that closes the ring. An
    // open component with beads 10..14 has its last edge starting at 13; with a single bead the
    // result is below comp.first, so loops over its edges run zero times.
    return comp.closed ? comp.last : comp.last - 1;
}

// ---------------------------------------------------------------------------
// The plain scan
// ---------------------------------------------------------------------------

int is_move_self_avoiding(const Vector *q, int b, int n, int c)
{
    const double close = sv::close;
    // Read from the live array, so a neighbour that has already moved in this pass counts at its
    // new place.
    const Vector *pn = &bead_positions[n];
    Vector pa, pb;
    if (own_edges_tested(c)) {
        const Component &own = component_table[c];
        int end = last_edge(own);
        for (int i = own.first; i <= end; ++i) {
            int j = bead_next[i];
            // An edge that shares bead n with the new edge would be at distance zero, and the
            // edges at b are the ones being replaced. For b = 5 and n = 6 this skips the edges
            // starting at 4, 5 and 6.
            if (i == b || i == n || j == b || j == n)
                continue;
            // The comparison is strict: an edge at exactly `close` is accepted.
            if (seg_seg_distance_boxed(q, pn, &bead_positions[i], &bead_positions[j], &pa, &pb) < close)
                return 0;
        }
    }
    // The component's own index is skipped even when its switch is off, so a switched-off
    // component is still tested against the others.
    for (int k = 0; k < component_count; ++k) {
        if (k == c)
            continue;
        const Component &other = component_table[k];
        int end = last_edge(other);
        for (int i = other.first; i <= end; ++i)
            if (seg_seg_distance_boxed(q, pn, &bead_positions[i], &bead_positions[bead_next[i]], &pa, &pb) <
                close)
                return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// The grid scan
// ---------------------------------------------------------------------------
//
// Cells are cubes of side h from the origin corner (ox, oy, oz); cell
// (ix, iy, iz) is entry ix + nx (iy + ny iz).  The edges filed in cell k
// are entries[cell_start[k] .. cell_start[k + 1] - 1], each the first bead
// of its edge.  An edge whose box would cover more than MAX_EDGE_CELLS
// cells is kept in wide_edges instead and offered to every test.

constexpr int MAX_EDGE_CELLS = 64;
constexpr int MIN_GRID_CELLS = 4096;
// The larger of the two limits caps the cell count, so up to 512 edges the fixed 4096 applies and
// above that memory grows with the number of edges.
constexpr int GRID_CELLS_PER_EDGE = 8;
// Relative slack that covers rounding in box and cell arithmetic.
constexpr double GRID_ROUNDING = 1e-9;

// An edge is named by its first bead, which is why the per-edge arrays are indexed by bead. The
// vectors live on between builds and reuse their storage; `valid` is true only after a build has
// run to its end.
struct CollisionGrid {
    bool valid = false;
    double ox = 0, oy = 0, oz = 0, inv_h = 1;
    int nx = 1, ny = 1, nz = 1;
    std::vector<int> cell_start, entries, wide_edges;
    std::vector<int> edge_component;  // per bead: component of the edge it starts
    std::vector<uint32_t> seen;       // per bead: test number that last offered its edge
    std::vector<int64_t> candidates;
    uint32_t test_number = 0;
};

// There is a single grid, so each build replaces the last one, whether it was made for a move pass
// or for the safety test.
static CollisionGrid grid;

// Maps a coordinate to a cell index in 0..count-1, with positions outside the grid put in the end
// cells. The result never decreases as x grows, so overlapping ranges share a cell even beyond the
// grid. With origin 2, inv_h 0.5 and count 4, x = 5 gives cell 1, x = 20 gives cell 3 and x = -1
// gives cell 0.
static inline int cell_coordinate(double x, double origin, double inv_h, int count)
{
    double t = (x - origin) * inv_h;
    // Written as a negation so that a NaN also lands in cell 0. Both clamps come before the cast
    // because converting an out-of-range double to int is undefined.
    if (!(t >= 0.0))
        return 0;
    if (t >= (double)count)
        return count - 1;
    return (int)t;
}

static inline bool finite_vector(const Vector *v)
{
    return std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z);
}

// Both ends of each range are inclusive, so equal ends mean one cell.
struct CellBox {
    int x0, x1, y0, y1, z0, z1;
};

// Needs lo <= hi on each axis; the ranges then come out in order, because cell_coordinate never
// decreases.
static inline CellBox cells_of_box(const Vector &lo, const Vector &hi)
{
    const CollisionGrid &g = grid;
    return CellBox{cell_coordinate(lo.x, g.ox, g.inv_h, g.nx), cell_coordinate(hi.x, g.ox, g.inv_h, g.nx),
                   cell_coordinate(lo.y, g.oy, g.inv_h, g.ny), cell_coordinate(hi.y, g.oy, g.inv_h, g.ny),
                   cell_coordinate(lo.z, g.oz, g.inv_h, g.nz), cell_coordinate(hi.z, g.oz, g.inv_h, g.nz)};
}

// The box of edge i-j widened by w.
static inline void edge_box(int i, int j, double w, Vector *lo, Vector *hi)
{
    const Vector &a = bead_positions[i], &b = bead_positions[j];
    min_vector(lo, &a, &b);
    max_vector(hi, &a, &b);
    lo->x -= w;
    lo->y -= w;
    lo->z -= w;
    hi->x += w;
    hi->y += w;
    hi->z += w;
}

double collision_move_margin()
{
    if (!std::isfinite(sv::max_dr))
        return -1.0;
    // The absolute value makes a negative max_dr usable, and the factor leaves room for rounding:
    // 0.5 becomes 0.5000000005.
    return fabs(sv::max_dr) * (1.0 + GRID_ROUNDING);
}

int collision_grid_build(double margin)
{
    CollisionGrid &g = grid;
    // Cleared first, so each early return below leaves a grid that collision_grid_move_ok will not
    // use.
    g.valid = false;
    if (!(margin >= 0.0) || !std::isfinite(margin) || !std::isfinite(sv::close))
        return 0;
    int n = bead_count;
    // The stamps and the test number are reset together. When the array is already large enough
    // both carry on, and old stamps stay behind the current number.
    if ((int)g.seen.size() < n) {
        g.seen.assign(n, 0);
        g.test_number = 0;
    }
    g.edge_component.resize(n);
    // One slot per bead is enough, since a test accepts an edge at most once and a bead starts at
    // most one edge.
    g.candidates.resize(n);

    int edges = 0;
    double length_sum = 0.0, largest = 0.0;
    // The box starts inside out, so the first bead read sets both corners.
    Vector lo = {INFINITY, INFINITY, INFINITY}, hi = {-INFINITY, -INFINITY, -INFINITY};
    for (int c = 0; c < component_count; ++c) {
        const Component &comp = component_table[c];
        for (int i = comp.first; i <= comp.last; ++i)
            g.edge_component[i] = c;
        int end = last_edge(comp);
        for (int i = comp.first; i <= end; ++i) {
            const Vector &a = bead_positions[i], &b = bead_positions[bead_next[i]];
            if (!finite_vector(&a) || !finite_vector(&b))
                return 0;
            min_vector(&lo, &lo, &a);
            min_vector(&lo, &lo, &b);
            max_vector(&hi, &hi, &a);
            max_vector(&hi, &hi, &b);
            length_sum += distance_vector(&a, &b);
            ++edges;
        }
    }
    g.wide_edges.clear();
    // With only one-bead open components the box is still infinite and the mean length would
    // divide by zero, so a single empty cell is set up instead.
    if (edges == 0) {
        g.nx = g.ny = g.nz = 1;
        g.cell_start.assign(2, 0);
        g.valid = true;
        return 1;
    }
    largest = std::max({fabs(lo.x), fabs(lo.y), fabs(lo.z), fabs(hi.x), fabs(hi.y), fabs(hi.z)});
    // Rounding errors grow with the size of the coordinates, so the extra margin does too: margin
    // 0.5 and largest 1000 add about 1e-6.
    margin += GRID_ROUNDING * (1.0 + largest + margin);

    // A cell holds a typical edge box with its margin and the widening of
    // a test, so most edges and tests meet at most two cells per axis.
    double h = length_sum / edges + 2.0 * margin + fabs(sv::close);
    if (!(h > 0.0))
        h = 1.0;
    g.ox = lo.x - margin;
    g.oy = lo.y - margin;
    g.oz = lo.z - margin;
    double ex = hi.x - lo.x + 2 * margin, ey = hi.y - lo.y + 2 * margin, ez = hi.z - lo.z + 2 * margin;
    // Finite corners can still be so far apart that their difference overflows to infinity.
    if (!std::isfinite(ex) || !std::isfinite(ey) || !std::isfinite(ez))
        return 0;
    double max_cells = std::max((double)MIN_GRID_CELLS, (double)GRID_CELLS_PER_EDGE * edges);
    // Enlarges the cells by a quarter until their number fits; the product is formed in doubles,
    // so it cannot overflow an int before the check. With extents of 99, h = 1 and 100 edges, a
    // million cells shrink in nine steps to 14 per axis, 2744 in all, under the limit of 4096.
    for (;;) {
        double cx = floor(ex / h) + 1, cy = floor(ey / h) + 1, cz = floor(ez / h) + 1;
        if (cx * cy * cz <= max_cells) {
            g.nx = (int)cx;
            g.ny = (int)cy;
            g.nz = (int)cz;
            break;
        }
        h *= 1.25;
    }
    g.inv_h = 1.0 / h;
    int cells = g.nx * g.ny * g.nz;
    g.cell_start.assign(cells + 1, 0);

    // Count, then fill in place behind the running starts.
    for (int pass = 0; pass < 2; ++pass) {
        for (int c = 0; c < component_count; ++c) {
            const Component &comp = component_table[c];
            int end = last_edge(comp);
            for (int i = comp.first; i <= end; ++i) {
                Vector blo, bhi;
                edge_box(i, bead_next[i], margin, &blo, &bhi);
                CellBox cb = cells_of_box(blo, bhi);
                long long span = (long long)(cb.x1 - cb.x0 + 1) * (cb.y1 - cb.y0 + 1) * (cb.z1 - cb.z0 + 1);
                if (span > MAX_EDGE_CELLS) {
                    // Both passes meet the same wide edges, so only the first records them;
                    // otherwise each would be listed twice.
                    if (pass == 0)
                        g.wide_edges.push_back(i);
                    continue;
                }
                for (int z = cb.z0; z <= cb.z1; ++z)
                    for (int y = cb.y0; y <= cb.y1; ++y)
                        for (int x = cb.x0; x <= cb.x1; ++x) {
                            int k = x + g.nx * (y + g.ny * z);
                            if (pass == 0)
                                ++g.cell_start[k + 1];
                            else
                                g.entries[g.cell_start[k]++] = i;
                        }
            }
        }
        if (pass == 0) {
            // Running sums turn counts into starts: cells with 2, 0 and 3 entries give 0, 2, 2, 5.
            // The fill pass moves these to 2, 2, 5, 5, and the shift after both passes restores
            // them.
            for (int k = 0; k < cells; ++k)
                g.cell_start[k + 1] += g.cell_start[k];
            g.entries.resize(g.cell_start[cells]);
        }
    }
    // The fill advanced every start to the next cell's start.
    for (int k = cells; k > 0; --k)
        g.cell_start[k] = g.cell_start[k - 1];
    g.cell_start[0] = 0;
    g.valid = true;
    return 1;
}

// Offers edge i to the test of bead b (neighbour n, component c).
static inline void offer_edge(int i, int b, int n, int c, int own, int *count)
{
    CollisionGrid &g = grid;
    // An edge is filed in each cell its box covers, so one test can meet it several times. The
    // stamp is set before the exclusions below, so an excluded edge is not looked at again either.
    if (g.seen[i] == g.test_number)
        return;
    g.seen[i] = g.test_number;
    int ci = g.edge_component[i];
    if (ci == c) {
        if (!own)
            return;
        int j = bead_next[i];
        if (i == b || i == n || j == b || j == n)
            return;
    }
    // The plain scan's order: own component first, then by edge.
    g.candidates[(*count)++] = ((int64_t)(ci != c) << 32) | (int64_t)i;
}

int collision_grid_move_ok(const Vector *q, int b, int n, int c)
{
    CollisionGrid &g = grid;
    const Vector *pn = &bead_positions[n];
    // Without a valid grid or a finite q no cells can be chosen reliably, so the plain scan
    // answers.
    if (!g.valid || !finite_vector(q))
        return is_move_self_avoiding(q, b, n, c);
    const double close = sv::close;
    Vector lo, hi;
    min_vector(&lo, q, pn);
    max_vector(&hi, q, pn);
    double slack = GRID_ROUNDING * (1.0 + fabs(close) + std::max({fabs(lo.x), fabs(lo.y), fabs(lo.z), fabs(hi.x),
                                                                     fabs(hi.y), fabs(hi.z)}));
    lo.x -= close + slack;
    lo.y -= close + slack;
    lo.z -= close + slack;
    hi.x += close + slack;
    hi.y += close + slack;
    hi.z += close + slack;

    // After 2^32 tests the counter wraps to 0, and old stamps could then match new numbers and
    // hide edges. Clearing them and restarting at 1 keeps 0 meaning not yet offered.
    if (++g.test_number == 0) {
        std::fill(g.seen.begin(), g.seen.end(), 0);
        g.test_number = 1;
    }
    int own = own_edges_tested(c), count = 0;
    // A negative `close` can turn the box inside out, which cells_of_box cannot take. Skipping the
    // cells loses nothing, as no distance is below a negative number.
    if (lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z) {
        CellBox cb = cells_of_box(lo, hi);
        for (int z = cb.z0; z <= cb.z1; ++z)
            for (int y = cb.y0; y <= cb.y1; ++y)
                for (int x = cb.x0; x <= cb.x1; ++x) {
                    int k = x + g.nx * (y + g.ny * z);
                    for (int e = g.cell_start[k], end = g.cell_start[k + 1]; e < end; ++e)
                        offer_edge(g.entries[e], b, n, c, own, &count);
                }
    }
    // Wide edges are filed in no cell, so they have to be offered separately.
    for (int i : g.wide_edges)
        offer_edge(i, b, n, c, own, &count);

    int64_t *cand = g.candidates.data();
    // Short lists use an insertion sort. The keys are distinct, so both branches produce the same
    // order.
    if (count <= 16) {
        for (int a = 1; a < count; ++a) {
            int64_t key = cand[a];
            int k = a - 1;
            while (k >= 0 && cand[k] > key) {
                cand[k + 1] = cand[k];
                --k;
            }
            cand[k + 1] = key;
        }
    } else
        std::sort(cand, cand + count);
    Vector pa, pb;
    for (int a = 0; a < count; ++a) {
        // The low 32 bits hold the edge and the bit above them marks another component. Own edge 7
        // has key 7, while edge 3 of another component has key 4294967299 and so comes later, and
        // the mask gives back 3.
        int i = (int)(cand[a] & 0xffffffff);
        if (seg_seg_distance_boxed(q, pn, &bead_positions[i], &bead_positions[bead_next[i]], &pa, &pb) < close)
            return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// The move pass and the safety test
// ---------------------------------------------------------------------------

using MoveTest = int (*)(const Vector *q, int b, int n, int c);

// Integrates bead b and accepts the move when the new edges to n1 and
// (when n2 >= 0) n2 pass the test.
static inline void try_move(MoveTest test, int b, int n1, int n2, int c)
{
    // The proposal stays in a local until both tests pass, so a refused bead keeps its position.
    Vector q;
    integrate_bead(b, &q);
    if (test(&q, b, n1, c) && (n2 < 0 || test(&q, b, n2, c)))
        bead_positions[b] = q;
    else
        ++stuck_count;
}

void move_beads_with_constraint()
{
    if (collision_mode == COLLISION_ALLOW) {
        for (int b = 0; b < bead_count; ++b)
            integrate_bead(b, &bead_positions[b]);
        return;
    }
    // COLLISION_NONE and COLLISION_FAST run the same pass from here on; any other value moves
    // nothing.
    if (collision_mode != COLLISION_NONE && collision_mode != COLLISION_FAST)
        return;
    MoveTest test = is_move_self_avoiding;
    if (collision_scan == COLLISION_SCAN_GRID) {
        // The grid is built once, before the first move. That is enough because the pass moves
        // each bead at most once, so edges stay within their widened boxes. A negative margin or a
        // failed build leaves the plain scan in place.
        double margin = collision_move_margin();
        if (margin >= 0.0 && collision_grid_build(margin))
            test = collision_grid_move_ok;
    }
    for (int c = 0; c < component_count; ++c) {
        const Component &comp = component_table[c];
        if (comp.closed) {
            for (int b = comp.first; b <= comp.last; ++b)
                try_move(test, b, bead_next[b], bead_prev[b], c);
            continue;
        }
        // The end beads have one neighbour and pass -1 for the second. They go before the interior
        // beads, and since later tests see accepted moves, changing this order can change which
        // moves are refused.
        try_move(test, comp.first, bead_next[comp.first], -1, c);
        // A one-bead component has moved already.
        if (comp.last != comp.first)
            try_move(test, comp.last, bead_prev[comp.last], -1, c);
        for (int b = comp.first + 1; b < comp.last; ++b)
            try_move(test, b, bead_next[b], bead_prev[b], c);
    }
}

// Passes each bead's own position as the proposed one, so an edge is tested from both of its ends,
// and stops at the first failure.
static int position_safe_with(MoveTest test)
{
    for (int c = 0; c < component_count; ++c) {
        const Component &comp = component_table[c];
        if (comp.closed) {
            for (int b = comp.first; b <= comp.last; ++b) {
                const Vector *p = &bead_positions[b];
                if (!test(p, b, bead_next[b], c) || !test(p, b, bead_prev[b], c))
                    return 0;
            }
            continue;
        }
        if (!test(&bead_positions[comp.first], comp.first, bead_next[comp.first], c) ||
            !test(&bead_positions[comp.last], comp.last, bead_prev[comp.last], c))
            return 0;
        for (int b = comp.first + 1; b < comp.last; ++b) {
            const Vector *p = &bead_positions[b];
            if (!test(p, b, bead_next[b], c) || !test(p, b, bead_prev[b], c))
                return 0;
        }
    }
    return 1;
}

// Ignores collision_scan, which lets its answer be compared with that of the grid.
int is_position_safe_plain()
{
    return position_safe_with(is_move_self_avoiding);
}

int is_position_safe()
{
    // Nothing moves during this check, so a margin of 0 is enough.
    if (collision_scan == COLLISION_SCAN_GRID && collision_grid_build(0.0))
        return position_safe_with(collision_grid_move_ok);
    return is_position_safe_plain();
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

void collision_print_mode(const char *lead)
{
    if (!sv::verbose)
        return;
    print_message(lead);
    switch (collision_mode) {
    case COLLISION_ALLOW:
        print_message("allow collisions.");
        break;
    case COLLISION_NONE:
        print_message("no collisions.");
        break;
    case COLLISION_FAST:
        print_message("fast no collisions.");
        break;
    default:
        print_message("unknown.");
    }
    print_message("\n");
}

void collision_set_mode(int mode)
{
    collision_mode = mode;
    collision_print_mode("Collision constraint set to: ");
}

void selfavoid_set_switches(const int *values, int count)
{
    // Entries past count keep their values: a count of 2 changes switches 0 and 1 only, and a
    // count of 0 just prints.
    for (int k = 0; k < count && k < SELFAVOID_SWITCH_COUNT; ++k)
        selfavoid_switches[k] = values[k];
    int *s = selfavoid_switches;
    snprintf(message_buffer, sizeof message_buffer, "%d %d %d %d %d %d\n", s[0], s[1], s[2], s[3], s[4], s[5]);
    print_message(message_buffer);
}

void safe_command()
{
    print_message("Current position is ");
    print_message(is_position_safe() ? "safe.\n" : "not safe.\n");
}

int collision_action(CommandArgs &args)
{
    const char *word = args.words[1];
    // None of the mode constants is 0, so 0 marks that no mode was chosen and the listing leaves
    // the current one alone.
    int mode = 0;
    if (args.nargs < 1 || !word[0]) {
        print_message("\nCollision constraint modes:  a(llow)\n");
        print_message("                             n(one)\n");
        print_message("                             f(ast)\n");
    } else if (match_prefix(word, "allow"))
        mode = COLLISION_ALLOW;
    else if (match_prefix(word, "none"))
        mode = COLLISION_NONE;
    else if (match_prefix(word, "fast"))
        mode = COLLISION_FAST;
    else {
        // The mode is reported in every case; after a refusal as the one
        // that stays, never as one just set.
        complain("!Unknown collision constraint.");
        collision_print_mode("Collision constraint unchanged: ");
        return 1;
    }
    if (mode)
        collision_set_mode(mode);
    else
        collision_print_mode("Collision constraint set to: ");
    return 1;
}

// More than six values change and print nothing.
int selfavoid_action(CommandArgs &args)
{
    if (args.nargs > SELFAVOID_SWITCH_COUNT)
        return 1;
    // All values are parsed into a local array before a switch changes, so one bad value leaves
    // all six as they were.
    int switches[SELFAVOID_SWITCH_COUNT];
    for (int k = 0; k < args.nargs; ++k)
        if (!arg_int(args, k, -INT_MAX, INT_MAX, &switches[k]))
            return 1;
    selfavoid_set_switches(switches, args.nargs);
    return 1;
}

int safe_action(CommandArgs &)
{
    safe_command();
    return 1;
}
