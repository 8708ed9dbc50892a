// Crossings of a projection (conventions in crossings.h).
//
// Every pair of non-adjacent edges is tested: a quick reject on the boxes
// of the two projected edges, then an exact test on the signs of four
// orientations.  An edge a0-a1 meets the line of edge b at parameter
// o(a0) / (o(a0) - o(a1)), o the signed area against b; that parameter lies
// in [0, 1) exactly when o(a0) = 0 and o(a1) != 0, or the two have
// opposite signs.  Two edges sharing a bead compute o of that bead from
// the same numbers, so of the two at most the one starting there claims
// it: a crossing on a bead is found once.  A path that only touches the
// other strand at a bead and turns back to the side it came from does not
// cross it; that is decided from the bead before the edge, past any beads
// doubled on the same point.  Parallel, collinear and zero-length edges
// never cross.
#include "physics/crossings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/common.h"
#include "model/files.h"
#include "model/link.h"
#include "physics/upcalls.h"

CrossingList crossing_list = {nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0};
XingProjection xing_projection = {1 << XING_Z, XING_Z};
int crossing_drawing_mode = 4;
const char *const xing_projection_names[XING_PROJECTION_COUNT] = {"x", "y", "z", "view", "test"};

int32_t crossing_writhe = 0;
int32_t *crossing_component_matrix = nullptr;
int crossing_matrix_size = 0;
uint8_t crossings_between_components_only = 0;
uint8_t crossings_need_closed = 1;
uint8_t crossings_pruned_scan = 1;
uint8_t crossings_turned_projection = 0;

// The projection of the current computation: a matrix for the plain
// projections, the view window's matrices for "view".  Depth per bead is
// kept beside the projected points.
static Mat4 crossing_projection_matrix;
static double *bead_depths = nullptr;

// The turn of a plain projection while crossings_turned_projection is set:
// small, about an axis in the plane, of an angle no lattice direction meets
// evenly.
constexpr double CROSSING_TURN_RADIANS = 0.047;

static const Mat4 identity_mat4 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Quarter turns about y (x' = z, z' = -x) and about x (y' = -z, z' = y),
// column-major, with exact zeros and ones.
static const Mat4 quarter_turn_y = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
static const Mat4 quarter_turn_x = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};

// ---------------------------------------------------------------------------
// The pair predicate
// ---------------------------------------------------------------------------

static inline double orient_2d(double ax, double ay, double bx, double by, double px, double py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

static inline bool meets_half_open(double o0, double o1)
{
    return (o0 == 0.0 && o1 != 0.0) || (o0 > 0.0 && o1 < 0.0) || (o0 < 0.0 && o1 > 0.0);
}

static inline double cross_2d(double ux, double uy, double vx, double vy)
{
    return ux * vy - uy * vx;
}

// Whether the direction x from a bead lies strictly inside the sector swept
// counter-clockwise from direction f to direction t.
static bool in_ccw_sector(double fx, double fy, double tx, double ty, double x, double y)
{
    if (cross_2d(fx, fy, tx, ty) >= 0.0)
        return cross_2d(fx, fy, x, y) > 0.0 && cross_2d(x, y, tx, ty) > 0.0;
    return !(cross_2d(tx, ty, x, y) >= 0.0 && cross_2d(x, y, fx, fy) >= 0.0);
}

// Two paths meeting at a common bead o, one through a_in, o, a_out and the
// other through b_in, o, b_out: whether the second passes from one side of
// the first to the other there rather than touching it.
static bool paths_cross_at_bead(const Vector &a_in, const Vector &o, const Vector &a_out, const Vector &b_in,
                                const Vector &b_out)
{
    double fx = a_out.x - o.x, fy = a_out.y - o.y, tx = a_in.x - o.x, ty = a_in.y - o.y;
    return in_ccw_sector(fx, fy, tx, ty, b_in.x - o.x, b_in.y - o.y) !=
           in_ccw_sector(fx, fy, tx, ty, b_out.x - o.x, b_out.y - o.y);
}

// The last projected bead before bead b, on its path in component c,
// that lies elsewhere in the plane: the bead a path through b comes from,
// past any beads doubled on b (zero-length edges, or edges along the line
// of sight).  Null at the start of an open component, when the way back
// reaches it first, and when every bead of the component lies on b.
static const Vector *path_start_prev(const Vector *P, int b, int c)
{
    if (c < 0 || c >= component_count)
        return nullptr;
    const Component &k = component_table[c];
    int p = b;
    do {
        if (!k.closed && p == k.first)
            return nullptr;
        p = bead_prev[p];
        if (P[p].x != P[b].x || P[p].y != P[b].y)
            return &P[p];
    } while (p != b);
    return nullptr;
}

// Whether edge i of component ci crosses edge j of component cj in the
// plane of the projected beads P, each inside its own [0, 1); the
// fractions along the edges are stored when it does.  When the crossing
// lies on the first bead of an edge, the bead its path comes from (see
// path_start_prev) tells a crossing there from a touch; at the start of an
// open component there is none, and it counts as a crossing.
static inline bool edges_cross_2d(const Vector *P, int i, int ci, int j, int cj, double *ta, double *tb)
{
    const Vector &a0 = P[i], &a1 = P[bead_next[i]], &b0 = P[j], &b1 = P[bead_next[j]];
    if ((a0.x < b0.x && a0.x < b1.x && a1.x < b0.x && a1.x < b1.x) ||
        (a0.x > b0.x && a0.x > b1.x && a1.x > b0.x && a1.x > b1.x) ||
        (a0.y < b0.y && a0.y < b1.y && a1.y < b0.y && a1.y < b1.y) ||
        (a0.y > b0.y && a0.y > b1.y && a1.y > b0.y && a1.y > b1.y))
        return false;
    double oa0 = orient_2d(b0.x, b0.y, b1.x, b1.y, a0.x, a0.y);
    double oa1 = orient_2d(b0.x, b0.y, b1.x, b1.y, a1.x, a1.y);
    if (!meets_half_open(oa0, oa1))
        return false;
    double ob0 = orient_2d(a0.x, a0.y, a1.x, a1.y, b0.x, b0.y);
    double ob1 = orient_2d(a0.x, a0.y, a1.x, a1.y, b1.x, b1.y);
    if (!meets_half_open(ob0, ob1))
        return false;
    if (oa0 == 0.0 && ob0 == 0.0) {
        const Vector *a_prev = path_start_prev(P, i, ci), *b_prev = path_start_prev(P, j, cj);
        if (a_prev && b_prev && !paths_cross_at_bead(*a_prev, a0, a1, *b_prev, b1))
            return false;
    } else if (oa0 == 0.0) {
        const Vector *a_prev = path_start_prev(P, i, ci);
        double op = a_prev ? orient_2d(b0.x, b0.y, b1.x, b1.y, a_prev->x, a_prev->y) : 0.0;
        if ((op > 0.0 && oa1 > 0.0) || (op < 0.0 && oa1 < 0.0))
            return false;
    } else if (ob0 == 0.0) {
        const Vector *b_prev = path_start_prev(P, j, cj);
        double op = b_prev ? orient_2d(a0.x, a0.y, a1.x, a1.y, b_prev->x, b_prev->y) : 0.0;
        if ((op > 0.0 && ob1 > 0.0) || (op < 0.0 && ob1 < 0.0))
            return false;
    }
    // An edge starting on the other edge's line is met at exactly 0 (not -0).
    *ta = oa0 == 0.0 ? 0.0 : oa0 / (oa0 - oa1);
    *tb = ob0 == 0.0 ? 0.0 : ob0 / (ob0 - ob1);
    return true;
}

// ---------------------------------------------------------------------------
// The pruned pair scan
// ---------------------------------------------------------------------------
//
// The plane is cut into square cells about as wide as the typical edge
// (a small multiple of the median side of the edges' boxes), so that a
// curve puts a few edges in each cell it passes whatever its bead count.
// The cells are wrapped onto a table of about as many buckets as there
// are cell entries, the plane laid onto it as tiles, so the memory
// follows the edge count and not the picture's area: a bucket may hold
// the edges of several cells, which costs a few more candidates and
// misses none.  Every edge sits in the cells its box covers; each edge is then
// paired with the later edges that share a bucket with it.  Two boxes
// that overlap share a cell (the cell of a coordinate only grows with the
// coordinate), and a crossing needs overlapping boxes, so no crossing is
// missed.
//
// An edge whose box covers many cells (a long edge among short ones) is
// kept out of the cells: it is paired with every other edge whose box
// overlaps its own.  When the cell entries and those long pairs would
// cost more than a few times the edge count, the cells are doubled until
// they do not; at the size of the whole picture every edge covers at most
// four cells, so the doubling ends.
//
// The candidates of each edge are kept to boxes that overlap (the first
// test of the pair predicate, so the callback loses nothing), sorted and
// kept to the pairs for_each_edge_pair would hand over, so the callback
// sees them in the same order as the plain scan's.
//
//   grid_bucket_start[h] .. grid_bucket_start[h + 1]   entries of bucket h
//   grid_bucket_edges[k]                               an edge number (its
//                                                      index in grid_edges)

// The cell side as a multiple of the median box side of the edges.
constexpr double CROSSING_CELL_EDGE_FACTOR = 1.5;
// Cells along each side of the picture, at most, so cell numbers stay
// small integers whatever the spread of the edge lengths.
constexpr double CROSSING_GRID_MAX_SIDE = 1 << 20;
// An edge whose box covers more cells than this is a long edge.
constexpr long long CROSSING_LONG_EDGE_CELLS = 64;
// The cell entries plus the long edges' pairs allowed per edge.
constexpr long long CROSSING_SCAN_BUDGET = 24;
// Edges whose box sides give the median that sizes the cells, at most.
constexpr int CROSSING_SIDE_SAMPLE = 256;

struct PlaneEdge {
    int bead, component;
    double x0, x1, y0, y1;  // the box of the projected edge
    int cx0, cx1, cy0, cy1; // the cells it covers
    int cells;              // their number, above CROSSING_LONG_EDGE_CELLS for a long edge
    int pair_first, pair_last;  // the edges of its own component it is paired with
};

static std::vector<PlaneEdge> grid_edges;
static std::vector<int> grid_bucket_start, grid_bucket_edges, grid_bucket_fill, grid_entry_buckets, grid_stamp,
    grid_near, grid_long_edges;
static std::vector<double> grid_sides;

// The edges j > i of component c that for_each_edge_pair pairs with edge
// i: first .. last, an empty range when there are none.
static void same_component_pairs(int i, int c, int *first, int *last)
{
    const Component &k = component_table[c];
    *first = 0, *last = -1;
    if (k.last - k.first < 3)
        return;
    int end = component_end_bead(c);
    int stop = bead_prev[i] == end ? bead_prev[end] : end;
    int start = bead_next[bead_next[i]];
    if (start > i)
        *first = start, *last = stop;
}

// The cell of a coordinate already scaled to cells, one of 0..n-1: the
// clamp comes before the conversion, so a NaN or an infinite position (of
// a link moved or scaled too far) lands in an end cell.
static int grid_cell(double t, int n)
{
    if (!(t > 0))
        return 0;
    if (t >= n - 1)
        return n - 1;
    return (int)t;
}

// Whether the boxes of two edges overlap: false exactly when the pair
// predicate's first test rejects the pair (for coordinates that are
// numbers; an edge with a NaN coordinate crosses nothing anyway).
static inline bool boxes_overlap(const PlaneEdge &a, const PlaneEdge &b)
{
    return !(a.x1 < b.x0 || a.x0 > b.x1 || a.y1 < b.y0 || a.y0 > b.y1);
}

// The smaller and the larger of two coordinates, inline (fmin and fmax
// are calls); a NaN is passed over unless it comes first.
static inline double lesser(double a, double b)
{
    return b < a ? b : a;
}

static inline double greater(double a, double b)
{
    return b > a ? b : a;
}

// The bucket of a cell: the plane wrapped onto a table of 2^xbits by
// 2^ybits buckets, as tiles, so cells near each other (the next edges of
// a curve) fall in nearby buckets.
static inline size_t grid_bucket(int cx, int cy, int xbits, int ybits)
{
    return ((size_t)(cy & ((1 << ybits) - 1)) << xbits) | (size_t)(cx & ((1 << xbits) - 1));
}

static void for_each_near_edge_pair(const Vector *P, EdgePairCallback f)
{
    grid_edges.clear();
    for (int c = 0; c < component_count; ++c) {
        const Component &k = component_table[c];
        if (!k.closed && k.first == k.last)
            continue;
        int end = component_end_bead(c);
        for (int i = k.first; i <= end; ++i) {
            const Vector &a = P[i], &b = P[bead_next[i]];
            PlaneEdge e = {i, c, lesser(a.x, b.x), greater(a.x, b.x), lesser(a.y, b.y), greater(a.y, b.y), 0, 0, 0, 0,
                           0, 0, -1};
            same_component_pairs(i, c, &e.pair_first, &e.pair_last);
            grid_edges.push_back(e);
        }
    }
    int E = (int)grid_edges.size();
    if (E < 2)
        return;
    double x0 = P[0].x, x1 = x0, y0 = P[0].y, y1 = y0;
    for (int b = 1; b < bead_count; ++b) {
        x0 = lesser(x0, P[b].x), x1 = greater(x1, P[b].x);
        y0 = lesser(y0, P[b].y), y1 = greater(y1, P[b].y);
    }
    // A picture reaching to infinity is one cell.
    bool finite = std::isfinite(x1 - x0) && std::isfinite(y1 - y0);
    double width = finite ? fmax(x1 - x0, y1 - y0) : 0;

    // The cell side: from the median box side of the edges that have one,
    // over an even sample of at most CROSSING_SIDE_SAMPLE edges.
    grid_sides.clear();
    int stride = std::max(1, E / CROSSING_SIDE_SAMPLE);
    for (int n = 0; n < E; n += stride) {
        const PlaneEdge &e = grid_edges[(size_t)n];
        double d = greater(e.x1 - e.x0, e.y1 - e.y0);
        if (d > 0 && std::isfinite(d))
            grid_sides.push_back(d);
    }
    double side = 0;
    if (!grid_sides.empty()) {
        auto mid = grid_sides.begin() + grid_sides.size() / 2;
        std::nth_element(grid_sides.begin(), mid, grid_sides.end());
        side = CROSSING_CELL_EDGE_FACTOR * *mid;
    }
    side = fmax(side, width / CROSSING_GRID_MAX_SIDE);
    if (!(side > 0))
        side = 1;

    // Doubles the cells until the entries and the long pairs fit the budget.
    int gx = 1, gy = 1;
    long long entries = 0;
    for (;;) {
        gx = finite ? (int)fmin(floor((x1 - x0) / side) + 1, CROSSING_GRID_MAX_SIDE) : 1;
        gy = finite ? (int)fmin(floor((y1 - y0) / side) + 1, CROSSING_GRID_MAX_SIDE) : 1;
        // Scaling by the reciprocal keeps the cell of a coordinate growing
        // with the coordinate, as the division would.
        double scale = 1 / side;
        long long long_edges = 0;
        entries = 0;
        for (PlaneEdge &e : grid_edges) {
            e.cx0 = grid_cell((e.x0 - x0) * scale, gx), e.cx1 = grid_cell((e.x1 - x0) * scale, gx);
            e.cy0 = grid_cell((e.y0 - y0) * scale, gy), e.cy1 = grid_cell((e.y1 - y0) * scale, gy);
            long long n = (long long)(e.cx1 - e.cx0 + 1) * (e.cy1 - e.cy0 + 1);
            e.cells = (int)std::min(n, CROSSING_LONG_EDGE_CELLS + 1);
            if (n > CROSSING_LONG_EDGE_CELLS)
                ++long_edges;
            else
                entries += n;
        }
        if (entries + long_edges * E <= CROSSING_SCAN_BUDGET * E || (gx <= 2 && gy <= 2))
            break;
        side *= 2;
    }

    // The buckets: about one per cell entry, in no more columns and rows
    // than there are of cells.
    int bits = 4;
    while (bits < 30 && (1ll << bits) < entries)
        ++bits;
    int xbits = 0, ybits = 0;
    while (xbits + ybits < bits && ((1 << xbits) < gx || (1 << ybits) < gy)) {
        if ((1 << xbits) < gx && (xbits <= ybits || (1 << ybits) >= gy))
            ++xbits;
        else
            ++ybits;
    }
    size_t buckets = (size_t)1 << (xbits + ybits);
    // The bucket of each entry, edge by edge, then the buckets' edges in
    // edge order.
    grid_long_edges.clear();
    grid_entry_buckets.resize((size_t)entries);
    grid_bucket_start.assign(buckets + 1, 0);
    size_t k = 0;
    for (int n = 0; n < E; ++n) {
        const PlaneEdge &e = grid_edges[(size_t)n];
        if (e.cells > CROSSING_LONG_EDGE_CELLS) {
            grid_long_edges.push_back(n);
            continue;
        }
        for (int y = e.cy0; y <= e.cy1; ++y)
            for (int x = e.cx0; x <= e.cx1; ++x) {
                int h = (int)grid_bucket(x, y, xbits, ybits);
                grid_entry_buckets[k++] = h;
                ++grid_bucket_start[(size_t)h + 1];
            }
    }
    for (size_t b = 1; b <= buckets; ++b)
        grid_bucket_start[b] += grid_bucket_start[b - 1];
    grid_bucket_edges.resize((size_t)entries);
    grid_bucket_fill.assign(grid_bucket_start.begin(), grid_bucket_start.end() - 1);
    k = 0;
    for (int n = 0; n < E; ++n) {
        const PlaneEdge &e = grid_edges[(size_t)n];
        if (e.cells <= CROSSING_LONG_EDGE_CELLS)
            for (int c = 0; c < e.cells; ++c)
                grid_bucket_edges[(size_t)grid_bucket_fill[(size_t)grid_entry_buckets[k++]]++] = n;
    }

    grid_stamp.assign((size_t)E, -1);
    std::vector<int> &near = grid_near;
    k = 0;
    for (int n = 0; n < E; ++n) {
        const PlaneEdge &e = grid_edges[(size_t)n];
        near.clear();
        if (e.cells > CROSSING_LONG_EDGE_CELLS) {
            for (int m = n + 1; m < E; ++m)
                if (boxes_overlap(e, grid_edges[(size_t)m]))
                    near.push_back(m);
        } else {
            for (int c = 0; c < e.cells; ++c) {
                size_t h = (size_t)grid_entry_buckets[k++];
                for (int j = grid_bucket_start[h], stop = grid_bucket_start[h + 1]; j < stop; ++j) {
                    int m = grid_bucket_edges[(size_t)j];
                    if (m > n && grid_stamp[(size_t)m] != n) {
                        grid_stamp[(size_t)m] = n;
                        if (boxes_overlap(e, grid_edges[(size_t)m]))
                            near.push_back(m);
                    }
                }
            }
            for (int m : grid_long_edges)
                if (m > n && boxes_overlap(e, grid_edges[(size_t)m]))
                    near.push_back(m);
            // A handful of candidates: sorted in place.
            for (size_t a = 1; a < near.size(); ++a)
                for (size_t b = a; b > 0 && near[b - 1] > near[b]; --b)
                    std::swap(near[b - 1], near[b]);
        }
        for (int m : near) {
            const PlaneEdge &o = grid_edges[(size_t)m];
            if (o.component == e.component && (o.bead < e.pair_first || o.bead > e.pair_last))
                continue;
            f(e.bead, e.component, o.bead, o.component);
        }
    }
}

// ---------------------------------------------------------------------------
// Validation and storage
// ---------------------------------------------------------------------------

int check_knot_for_crossings()
{
    if (component_count < 1) {
        complain("!nothing loaded (C)");
        return 0;
    }
    if (bead_count > sv::mxbx) {
        snprintf(message_buffer, sizeof message_buffer,
                 "!number of beads (%d) exceeds maximum number allowed (%d) for this operation, try setting mxbx = "
                 "%d\n",
                 bead_count, sv::mxbx, bead_count);
        complain(message_buffer);
        return 0;
    }
    for (int c = 0; c < component_count; ++c) {
        const Component &k = component_table[c];
        if (crossings_need_closed && !k.closed) {
            complain_d("!Can't work with that thing!  Need all components closed!  Component #%d is open!!", c);
            return 0;
        }
        if (k.last - k.first + 1 < 3) {
            complain_d("!Component #%d has too few vertices!  Not bothering any more...", c);
            return 0;
        }
    }
    return 1;
}

void alloc_crossing_arrays(int n)
{
    if (n > 0 && crossing_list.crossing_capacity >= n)
        return;
    free(crossing_list.edge_crossings);
    free(crossing_list.edge_crossing_counts);
    free(crossing_list.projected_beads);
    free(bead_depths);
    crossing_list.edge_crossings = nullptr;
    crossing_list.edge_crossing_counts = nullptr;
    crossing_list.projected_beads = nullptr;
    bead_depths = nullptr;
    crossing_list.crossing_capacity = 0;
    if (n <= 0)
        return;
    int size = n + CROSSING_ARRAY_SPARE;
    crossing_list.edge_crossings = (Crossing **)calloc(size, sizeof(Crossing *));
    crossing_list.edge_crossing_counts = (int32_t *)calloc(size, sizeof(int32_t));
    crossing_list.projected_beads = (Vector *)calloc(size, sizeof(Vector));
    bead_depths = (double *)calloc(size, sizeof(double));
    crossing_list.crossing_capacity = size;
}

void free_crossings()
{
    Crossing *c = crossing_list.head;
    while (c) {
        Crossing *next = c->next;
        free(c);
        c = next;
    }
    crossing_list.head = crossing_list.tail = nullptr;
    crossing_list.crossing_count = 0;
}

double crossing_position_on(const Crossing *c, int e)
{
    return c->over_edge == e ? c->t_over : c->t_under;
}

Crossing *crossing_next_on(const Crossing *c, int e)
{
    return c->over_edge == e ? c->next_on_over : c->next_on_under;
}

static void set_next_on(Crossing *c, int e, Crossing *next)
{
    if (c->over_edge == e)
        c->next_on_over = next;
    else
        c->next_on_under = next;
}

// Inserts the record into edge e's list, before the records of equal
// position.
static void insert_on_edge(Crossing *c, int e)
{
    Crossing **head = &crossing_list.edge_crossings[e];
    double t = crossing_position_on(c, e);
    if (!*head || t <= crossing_position_on(*head, e)) {
        set_next_on(c, e, *head);
        *head = c;
    } else {
        Crossing *at = *head;
        Crossing *after = crossing_next_on(at, e);
        while (after && t > crossing_position_on(after, e)) {
            at = after;
            after = crossing_next_on(at, e);
        }
        set_next_on(c, e, after);
        set_next_on(at, e, c);
    }
    ++crossing_list.edge_crossing_counts[e];
}

Crossing *add_crossing(int over_edge, int under_edge, int sign, double t_over, double t_under, double x, double y)
{
    Crossing *c = (Crossing *)calloc(1, sizeof(Crossing));
    if (!c)
        return nullptr;
    c->id = crossing_list.crossing_count;
    c->over_edge = over_edge;
    c->under_edge = under_edge;
    c->sign = sign;
    c->t_over = t_over;
    c->t_under = t_under;
    c->x = x;
    c->y = y;
    c->mean_z = 0.5 * (bead_positions[over_edge].z + bead_positions[under_edge].z);
    if (crossing_list.tail)
        crossing_list.tail->next = c;
    else
        crossing_list.head = c;
    crossing_list.tail = c;
    ++crossing_list.crossing_count;
    insert_on_edge(c, over_edge);
    insert_on_edge(c, under_edge);
    return c;
}

// ---------------------------------------------------------------------------
// Computing
// ---------------------------------------------------------------------------

void find_pair_crossing(int i, int ci, int j, int cj)
{
    const Vector *P = crossing_list.projected_beads;
    int i1 = bead_next[i], j1 = bead_next[j];
    double ta, tb;
    if (!edges_cross_2d(P, i, ci, j, cj, &ta, &tb))
        return;
    double za = bead_depths[i] + ta * (bead_depths[i1] - bead_depths[i]);
    double zb = bead_depths[j] + tb * (bead_depths[j1] - bead_depths[j]);
    bool a_over = za > zb;
    double ax = P[i1].x - P[i].x, ay = P[i1].y - P[i].y;
    double bx = P[j1].x - P[j].x, by = P[j1].y - P[j].y;
    double turn = a_over ? ax * by - ay * bx : bx * ay - by * ax;
    int sign = turn > 0.0 ? 1 : -1;
    crossing_writhe += sign;
    if (crossing_component_matrix && ci >= 0 && cj >= 0 && ci < crossing_matrix_size && cj < crossing_matrix_size)
        crossing_component_matrix[ci * crossing_matrix_size + cj] += sign;
    if (sv::Debug >= 3)
        printf("xing %d: cyl %d %s%d   %f %f  %d\n", crossing_list.crossing_count, i, a_over ? "over " : "under ", j,
               ta, tb, sign);
    double over_angle = a_over ? atan2(ay, ax) : atan2(by, bx);
    Crossing *c = a_over ? add_crossing(i, j, sign, ta, tb, P[i].x + ta * ax, P[i].y + ta * ay)
                         : add_crossing(j, i, sign, tb, ta, P[i].x + ta * ax, P[i].y + ta * ay);
    if (c)
        c->label_angle = over_angle + M_PI / 4.0;
}

// The projected point and the depth of one bead.
static void project_bead(int b, Vector *plane, double *depth)
{
    Vector q;
    if (xing_projection.index == XING_VIEW) {
        physics_upcalls.project_point(&q, &bead_positions[b]);
        *depth = -q.z;
    } else {
        transform_point_mat4(&q, crossing_projection_matrix, &bead_positions[b]);
        *depth = q.z;
    }
    set_vector(plane, q.x, q.y, 0.0);
}

int compute_crossings()
{
    free_crossings();
    alloc_crossing_arrays(bead_count);
    memcpy(crossing_projection_matrix, identity_mat4, sizeof(Mat4));
    crossing_writhe = 0;
    if (xing_projection.index == XING_X)
        memcpy(crossing_projection_matrix, quarter_turn_y, sizeof(Mat4));
    else if (xing_projection.index == XING_Y)
        memcpy(crossing_projection_matrix, quarter_turn_x, sizeof(Mat4));
    else if (xing_projection.index == XING_VIEW) {
        *physics_upcalls.projection_cache_state = 1;
        physics_upcalls.update_projection_cache();
    }
    if (crossings_turned_projection && xing_projection.index != XING_VIEW) {
        Mat4 turn, turned;
        const Vector axis = {0.8, 0.6, 0.0};
        mat4_rotation(turn, CROSSING_TURN_RADIANS, &axis);
        mat4_multiply(turned, turn, crossing_projection_matrix);
        memcpy(crossing_projection_matrix, turned, sizeof(Mat4));
    }
    double start = elapsed_seconds();
    for (int b = 0; b < bead_count; ++b) {
        project_bead(b, &crossing_list.projected_beads[b], &bead_depths[b]);
        crossing_list.edge_crossings[b] = nullptr;
        crossing_list.edge_crossing_counts[b] = 0;
    }
    if (sv::Debug >= 3)
        printf("\n");
    if (crossings_between_components_only)
        for_each_edge_pair_boxed(find_pair_crossing);
    else if (crossings_pruned_scan)
        for_each_near_edge_pair(crossing_list.projected_beads, find_pair_crossing);
    else
        for_each_edge_pair(find_pair_crossing);
    if (sv::Debug) {
        print_message_f("%f s\n", elapsed_seconds() - start);
        if (sv::Debug >= 3)
            print_crossings();
    }
    return crossing_list.crossing_count;
}

int projection_has_end_on_edges()
{
    if (xing_projection.index == XING_VIEW)
        return 0;
    // The axis seen end-on: x for the x projection, y for y, z otherwise.
    int axis = xing_projection.index == XING_X ? 0 : xing_projection.index == XING_Y ? 1 : 2;
    for (int c = 0; c < component_count; ++c) {
        const Component &k = component_table[c];
        int last = k.closed ? k.last : k.last - 1;
        for (int i = k.first; i <= last; ++i) {
            const Vector &a = bead_positions[i], &b = bead_positions[bead_next[i]];
            double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
            double across = 0;
            for (int j = 0; j < 3; ++j)
                if (j != axis)
                    across += fabs(d[j]);
            if (across == 0 && d[axis] != 0)
                return 1;
        }
    }
    return 0;
}

int count_crossings()
{
    int n = compute_crossings();
    free_crossings();
    return n;
}

// ---------------------------------------------------------------------------
// Listing
// ---------------------------------------------------------------------------

int list_crossings(int print_flag, int wanted_id, double *x, double *y, FILE *file)
{
    if (!check_knot_for_crossings())
        return 0;
    compute_crossings();
    if (file)
        fprintf(file, "%d %d\n", bead_count, component_count);
    int found = 0;
    for (Crossing *c = crossing_list.head; c; c = c->next) {
        if (file || print_flag) {
            char line[256];
            snprintf(line, sizeof line, "%d %d  %d %d  %f %f  %f %f  %d\n", c->id, 0, c->under_edge, c->over_edge,
                     c->t_under, c->t_over, c->x, c->y, c->sign);
            if (file)
                fputs(line, file);
            else
                print_message(line);
        }
        if (wanted_id >= 0 && c->id == wanted_id) {
            found = 1;
            if (x)
                *x = c->x;
            if (y)
                *y = c->y;
        }
    }
    free_crossings();
    if (wanted_id >= 0 && !found)
        complain("No crossing with that ID number.");
    return found;
}

void crossing_write_file(const char *name)
{
    // A failed validation leaves no file behind.
    if (!check_knot_for_crossings())
        return;
    char file_name[WORD_SLOT + 8];
    snprintf(file_name, sizeof file_name, "%s", name);
    add_suffix(".txt", file_name);
    OutputFile out;
    if (!open_output_searched(file_name, "w", out))
        return;
    list_crossings(0, -1, nullptr, nullptr, out.stream);
    if (!output_close_checked(out, file_name))
        return;
    print_message_s("crossing info written to file `%s'\n", file_name);
}

int crossing_action(CommandArgs &args)
{
    const char *word = args.words[1];
    if (args.nargs < 1 || !*word)
        list_crossings(1, -1, nullptr, nullptr, nullptr);
    else
        crossing_write_file(word);
    return 1;
}

int xing_projection_index(const char *name)
{
    for (int k = 0; k < XING_PROJECTION_COUNT; ++k)
        if (strcmp(name, xing_projection_names[k]) == 0)
            return k;
    return -1;
}

void print_xing_projection()
{
    print_message_s("current xing projection is: %s\n", xing_projection_names[xing_projection.index]);
}

void set_xing_projection(int index)
{
    if (index < 0 || index >= XING_PROJECTION_COUNT)
        return;
    if (index == XING_VIEW && !graphics_enabled)
        complain("only settable in graphics mode");
    else {
        xing_projection.index = index;
        xing_projection.mask = 1 << index;
    }
    print_xing_projection();
}

void read_xing_projection_option(const char *word, int nwords)
{
    if (nwords != 1) {
        print_xing_projection();
        return;
    }
    int index = xing_projection_index(word);
    if (index < 0) {
        complain("!unknown option, choose from:  x  y  z  view ");
        print_xing_projection();
        return;
    }
    set_xing_projection(index);
}

void reset_xing_projection()
{
    xing_projection.index = XING_Z;
    xing_projection.mask = 1 << XING_Z;
}

void print_crossings()
{
    printf("\n\n");
    const Crossing *last = nullptr;
    for (int e = 0; e < bead_count && e < crossing_list.crossing_capacity; ++e) {
        const Crossing *c = crossing_list.edge_crossings[e];
        if (!c)
            continue;
        printf("\ncyl %d: ", e);
        for (; c; c = crossing_next_on(c, e)) {
            if (c->over_edge == e)
                printf("over %d (%f) ", c->under_edge, c->t_over);
            else
                printf("under %d (%f) ", c->over_edge, c->t_under);
            last = c;
        }
        printf("x %f  y %f\n", last->x, last->y);
    }
}

// ---------------------------------------------------------------------------
// Crossings along an arbitrary direction
// ---------------------------------------------------------------------------

static int direction_crossing_total;

static void count_direction_pair(int i, int ci, int j, int cj)
{
    if (sv::Debug) {
        char line[48];
        snprintf(line, sizeof line, "%d %d\n", i, j);
        print_message(line);
    }
    const Vector *P = bead_scratch;
    double ta, tb;
    if (edges_cross_2d(P, i, ci, j, cj, &ta, &tb))
        ++direction_crossing_total;
}

int count_projection_crossings(Vector direction)
{
    if (bead_count < 1)
        return 0;
    Vector w = direction, u, v;
    normalize_vector(&w, &direction);
    frame_around_vector(&u, &v, &w);
    for (int b = 0; b < bead_count; ++b)
        set_vector(&bead_scratch[b], dot_vector(&bead_positions[b], &u), dot_vector(&bead_positions[b], &v), 0.0);
    direction_crossing_total = 0;
    // With Debug on every tested pair is printed, so all pairs are tested.
    if (crossings_pruned_scan && !sv::Debug)
        for_each_near_edge_pair(bead_scratch, count_direction_pair);
    else
        for_each_edge_pair(count_direction_pair);
    return direction_crossing_total;
}
