// Making the Celtic designer's grids and changing them as a whole:
// rectangular and circular grids, the border grid, random and radial
// choices of cells and breaklines, clearing, the geometric transforms,
// mirroring and the rotation of one cell.
//
// A rectangular grid has 2 x 2 cells centred on the origin, row 0 at the
// top, edge 0 a cell's lower edge.  A circular grid has its row 0 as the
// outermost ring and edge 0 of a cell on the ring's inner arc; the columns
// wrap round.  Both number their cells row by row.
#include <cmath>
#include <cstring>

#include "common/common.h"
#include "common/random.h"
#include "tools/celtic.h"
#include "tools/celtic_upcalls.h"
#include "tools/tools.h"

// Builds the designer's cell array and then changes it in place. celtic_make_grid fills a local
// array with corners, neighbour indices and facing edges, hands it to celtic_replace_cells and has
// celtic_check_neighbours derive the diagonal neighbours. The other functions edit the shared
// celtic_cells: they switch cells or breaklines, or move corners and then rerun
// celtic_cell_geometry, because centres, midpoints and normals are stored in the cell.
// celtic_make_grid does not trace, so its caller has to ask for the strands.
void celtic_auto_trace()
{
    if (celtic_auto_diagram)
        celtic_trace_paths(nullptr, nullptr);
}

static void polar(Vector *v, double r, double phi)
{
    *v = {r * std::cos(phi), r * std::sin(phi), 0.0};
}

// Minus one stands for no neighbour in n and d and no crossing record in x, since zero would name
// cell 0 or node 0. Breaklines, visit counts and used moves start at zero.
static CelticCell blank_cell()
{
    CelticCell cell{};
    for (int k = 0; k < 4; ++k)
        cell.n[k] = cell.d[k] = cell.x[k] = -1;
    cell.in_use = 1;
    return cell;
}

// n says how many arguments count: below 3 the grid is a by a, from 4 on p is kept in
// celtic_parameter, and w is taken when n is 5 and w is positive. Refused sizes return 0 with the
// old grid untouched.
int celtic_make_grid(int a, int b, uint32_t kind, int n, double p, double w)
{
    int rows = n >= 3 ? b : a, columns = a;
    // A ring needs three columns so that a cell's left and right neighbours are different cells.
    // The product is formed in long long because it could overflow an int before the comparison.
    if (a < 1 || rows < 1 || (kind == CELTIC_KIND_CIRC && a < 3) ||
        (long long)rows * (long long)columns > CELTIC_MAX_CELLS) {
        complain("!bad value for parameter");
        return 0;
    }
    celtic_rows = rows;
    celtic_columns = columns;
    celtic_grid_kind = kind;
    celtic_grid_present = 1;
    if (n >= 4) {
        celtic_parameter = p;
        if (w > 0 && n == 5)
            celtic_ring_width = w;
    }
    if (kind == CELTIC_KIND_RECT)
        celtic_grid_type = CELTIC_TYPE_RECT;
    else if (kind == CELTIC_KIND_CIRC)
        celtic_grid_type = CELTIC_TYPE_CIRC;

    std::vector<CelticCell> cells((size_t)rows * columns, blank_cell());
    const bool circular = kind == CELTIC_KIND_CIRC;
    const double delta = 2 * M_PI / columns;
    // With 3 rows, ring width 2 and p 3 this is 9, so the rows span radii 9 to 7, 7 to 5 and 5 to
    // 3: p is the radius of the hole.
    const double r0 = rows * celtic_ring_width + p;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            CelticCell &cell = cells[(size_t)i * columns + j];
            int index = i * columns + j;
            if (i > 0)
                cell.n[2] = index - columns;
            if (i < rows - 1)
                cell.n[0] = index + columns;
            if (j > 0)
                cell.n[3] = index - 1;
            else if (circular)
                cell.n[3] = index + columns - 1;
            if (j < columns - 1)
                cell.n[1] = index + 1;
            else if (circular)
                cell.n[1] = index - columns + 1;
            if (kind == CELTIC_KIND_RECT) {
                // With 4 columns and 2 rows, cell 0 has its lower left corner at (-4, 0) and cell
                // 7 at (2, -2), so the grid spans -4 to 4 by -2 to 2.
                double x = -columns + 2.0 * j, y = rows - 2.0 - 2.0 * i;
                cell.c[0] = {x, y, 0};
                cell.c[1] = {x + 2, y, 0};
                cell.c[2] = {x + 2, y + 2, 0};
                cell.c[3] = {x, y + 2, 0};
            } else if (circular) {
                // Columns start at the bottom of the ring and run clockwise. With the inner arc
                // first, the corners are still in counterclockwise order, so the normals point
                // along +z as in the rectangular grid.
                double theta = -M_PI / 2 - j * delta;
                double outer = r0 - i * celtic_ring_width, inner = outer - celtic_ring_width;
                polar(&cell.c[0], inner, theta);
                polar(&cell.c[1], inner, theta - delta);
                polar(&cell.c[2], outer, theta - delta);
                polar(&cell.c[3], outer, theta);
            }
            celtic_cell_geometry(cell);
            // s[k] is the number the neighbour across edge k gives to the shared edge: edge 0 lies
            // on edge 2 of the cell in the next row, edge 1 on edge 3 of the cell in the next
            // column.
            cell.s[0] = 2;
            cell.s[1] = 3;
            cell.s[2] = 0;
            cell.s[3] = 1;
            cell.index = index;
        }
    // The check works on celtic_cells, so the new cells must be installed first.
    celtic_replace_cells(std::move(cells));
    celtic_check_neighbours();
    return 1;
}

// Missing numbers default to 12 columns, as many rows, a border 2 wide and parameter 4. The middle
// is switched off, not removed: by default rows and columns 2 to 9, which leaves 80 of the 144
// cells in use.
void celtic_border_grid(int count, const double *numbers)
{
    int N = count >= 1 ? (int)numbers[0] : 12;
    int M = count >= 2 ? (int)numbers[1] : N;
    int W = count >= 3 ? (int)numbers[2] : 2;
    double P = count >= 4 ? numbers[3] : 4.0;
    if (!celtic_make_grid(N, M, CELTIC_KIND_RECT, 4, P, -1))
        return;
    for (CelticCell &cell : celtic_cells) {
        int row = cell.index / celtic_columns, column = cell.index % celtic_columns;
        if (W <= column && column < N - W && W <= row && row < M - W)
            cell.in_use = 0;
    }
}

// Sets (on) or clears one kind of breakline on edge k of the cell and on
// the neighbour's facing side.
static void set_edge_breakline(CelticCell &cell, int k, bool primary, uint8_t on)
{
    // There is no test for a missing neighbour here, so n[k] must have been checked by the caller.
    CelticCell &other = celtic_cells[cell.n[k]];
    if (primary) {
        cell.p[k] = other.p[cell.s[k]] = on;
    } else {
        cell.b[k] = other.b[cell.s[k]] = on;
    }
}

void celtic_random(const char *word, int count, double probability)
{
    int which = match_prefix(word, "active") ? 0 : match_prefix(word, "secondary") ? 1
                                               : match_prefix(word, "primary")     ? 2
                                                                                   : -1;
    if (which < 0)
        return;
    static const double defaults[3] = {0.8, 0.2, 0.2};
    double chance = count >= 2 ? probability : defaults[which];
    for (CelticCell &cell : celtic_cells) {
        if (which == 0) {
            cell.in_use = rand_uniform() < chance ? 1 : 0;
            continue;
        }
        if (!cell.in_use)
            continue;
        bool primary = which == 2;
        for (int k = 0; k < 4; ++k) {
            if (cell.n[k] < 0 || !celtic_cells[cell.n[k]].in_use)
                continue;
            // An edge is drawn for twice, once from each of its cells, and the later draw decides
            // whether the chosen line stands. A hit removes the other kind from the edge; a miss
            // leaves the other kind as it was.
            if (rand_uniform() < chance) {
                set_edge_breakline(cell, k, primary, 1);
                set_edge_breakline(cell, k, !primary, 0);
            } else {
                set_edge_breakline(cell, k, primary, 0);
            }
        }
    }
    celtic_auto_trace();
}

// Bit 1 clears primary breaklines, bit 2 secondary ones, and bit 4 puts the cells back in use; 3
// therefore clears both kinds of line and leaves switched-off cells off.
void celtic_clear_breaklines(int mask)
{
    for (CelticCell &cell : celtic_cells)
        for (int k = 0; k < 4; ++k) {
            if (mask & 1)
                cell.p[k] = 0;
            if (mask & 2)
                cell.b[k] = 0;
            if (mask & 4)
                cell.in_use = 1;
        }
    celtic_redisplay(0);
    celtic_auto_trace();
}

void celtic_clear(const char *word)
{
    if (match_prefix(word, "all"))
        celtic_clear_breaklines(3);
    else if (match_prefix(word, "secondary"))
        celtic_clear_breaklines(2);
    else if (match_prefix(word, "primary"))
        celtic_clear_breaklines(1);
    else if (match_prefix(word, "active"))
        celtic_clear_breaklines(4);
    else
        celtic_clear_breaklines(7);
}

// The distance is measured in space from (xc, yc, 0). Both bounds are strict, so with rmin 2 and
// rmax 5 a centre at exactly 2 or 5 counts as outside.
void celtic_inside_outside(char which, double rmin, double rmax, double xc, double yc, int value)
{
    for (CelticCell &cell : celtic_cells) {
        double d = std::hypot(cell.centre.x - xc, cell.centre.y - yc);
        d = std::sqrt(d * d + cell.centre.z * cell.centre.z);
        bool inside = rmin < d && d < rmax;
        if ((which == 'i' && inside) || (which == 'o' && !inside))
            cell.in_use = (uint8_t)(value != 0);
    }
    celtic_auto_trace();
}

// Applies f to every corner, recomputes the geometry and makes the grid a
// general mesh.
template <class F> static void transform_corners(F f)
{
    for (CelticCell &cell : celtic_cells) {
        for (Vector &c : cell.c)
            f(c);
        celtic_cell_geometry(cell);
    }
    celtic_grid_type = CELTIC_TYPE_MESH;
}

// A positive angle turns the grid clockwise: at 90 degrees (1, 0) goes to (0, -1).
void celtic_rotate_grid(double angle)
{
    double theta = angle * M_PI / 180.0, c = std::cos(theta), s = std::sin(theta);
    transform_corners([&](Vector &v) {
        double x = v.x * c + v.y * s, y = v.y * c - v.x * s;
        v.x = x;
        v.y = y;
    });
}

void celtic_translate_grid(double dx, double dy)
{
    transform_corners([&](Vector &v) {
        v.x += dx;
        v.y += dy;
    });
}

void celtic_scale_grid(double sx, double sy, double sz)
{
    transform_corners([&](Vector &v) {
        v.x *= sx;
        v.y *= sy;
        v.z *= sz;
    });
}

// Moves the corners along their rays from the origin to radius r, so (3, 4, 0) with r 10 becomes
// (6, 8, 0). A corner at the origin has no direction and stays put.
void celtic_sproject(double r)
{
    transform_corners([&](Vector &v) {
        double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (len == 0.0)
            return;
        v.x *= r / len;
        v.y *= r / len;
        v.z *= r / len;
    });
}

// The corner numbering is kept, so mirroring in one axis reverses its sense and the recomputed
// normal changes sign. Neighbours and breaklines go by edge number and need no change.
void celtic_mirror_grid(char axis)
{
    for (CelticCell &cell : celtic_cells) {
        for (Vector &c : cell.c) {
            if (axis == 'x')
                c.x = -c.x;
            else if (axis == 'y')
                c.y = -c.y;
        }
        celtic_cell_geometry(cell);
    }
    celtic_auto_trace();
}

// Renumbers the cell one step without moving it: what was corner or edge k + 1 becomes k, and 0
// becomes 3.
void celtic_rotate_cell(int index)
{
    if (index < 0 || index >= (int)celtic_cells.size())
        return;
    CelticCell &cell = celtic_cells[index];
    Vector c0 = cell.c[0];
    for (int k = 0; k < 3; ++k)
        cell.c[k] = cell.c[k + 1];
    cell.c[3] = c0;
    celtic_cell_geometry(cell);
    // The neighbours' facing numbers must follow, 2 becoming 1 and 0 becoming 3. This looks them
    // up through the old n and s, so it has to come before those are shifted.
    for (int k = 0; k < 4; ++k)
        if (cell.n[k] >= 0) {
            int8_t &back = celtic_cells[cell.n[k]].s[cell.s[k]];
            back = (int8_t)((back + 3) % 4);
        }
    auto shift = [](auto &a) {
        auto first = a[0];
        for (int k = 0; k < 3; ++k)
            a[k] = a[k + 1];
        a[3] = first;
    };
    shift(cell.s);
    shift(cell.p);
    shift(cell.b);
    shift(cell.n);
    shift(cell.d);
    // Crossing records, visit counts and used moves are still in the old numbering; they are wiped
    // instead of shifted.
    celtic_clear_paths();
    celtic_check_neighbours();
}

void celtic_rotate_random_cell()
{
    if (celtic_cells.empty())
        return;
    int index = rand_integer(0, celtic_cells.back().index + 1);
    print_message_d("rotating cell #%d\n", index);
    celtic_rotate_cell(index);
}

void celtic_dual()
{
    celtic_grid_type = CELTIC_TYPE_MESH;
}
