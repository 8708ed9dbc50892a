// The Celtic designer's cells and the tracing of its strands (see
// celtic.h for the cell layout and the conventions).
//
// From tertiary point t_k of cell C, with up = k - 1 (mod 4), Na the
// neighbour across edge up and Nb the one across edge k, a strand has six
// moves, tried in this order and named as they look from t0 of an upright
// square cell:
//
//   0 NW  diagonally across edge up to Na      (crosses at m_up)
//   1 SE  diagonally across edge k to Nb       (crosses at m_k)
//   2 N   to t_up of C, across the half-line to m_up
//   3 E   to t_(k+1) of C, across the half-line to m_k
//   4 W   straight across edge up to Na
//   5 S   straight across edge k to Nb
//
// Opposites: 0-1, 2-5, 3-4.  Only the diagonal moves make crossings.
#include <cmath>
#include <string>

#include "common/common.h"
#include "common/settings_vars.h"
#include "tools/celtic.h"
#include "tools/tools.h"

// Holds the designer's shared state and turns cells into strands. celtic_trace_paths clears old
// results, then lets celtic_start_path pick an unvisited tertiary point and celtic_step extend the
// strand until it closes, repeating until no start is left. While stepping, celtic_xing pairs the
// two nodes that cross on an edge through the cells' x slots. celtic_assign_crossings follows when
// the strands are complete, because the two nodes of a crossing may lie on different paths.
// Geometry and neighbour data must be in place before a trace.
std::vector<CelticCell> celtic_cells;
std::vector<CelticPath> celtic_paths;
// One pool serves all paths: a path owns the run from first to first + count - 1, so nodes may be
// appended to the newest path only. Partners and the cells' x slots are indices into this pool.
std::vector<CelticPathNode> celtic_nodes;
int celtic_rows = 0, celtic_columns = 0;
uint32_t celtic_grid_type = CELTIC_TYPE_CIRC;
uint32_t celtic_grid_kind = CELTIC_KIND_RECT;
double celtic_parameter = 0.0;
double celtic_ring_width = 2.0;
double celtic_basis[6] = {1, 0, 0, 0, 1, 0};
int celtic_grid_present = 0;
int celtic_bad_path = 0;
int celtic_step_report = 0;
int celtic_crossings = 0, celtic_nugatories = 0, celtic_smallest = 0;
int celtic_current_cell = -1, celtic_current_tert = 0;
// A previous cell of -1 means that the strand has not moved yet, so there is no direction to turn
// from.
int celtic_previous_cell = -1, celtic_previous_tert = -1;
int celtic_turn_total = 0;
int celtic_current_path = -1;
double celtic_path_hue = CELTIC_FIRST_HUE;
int celtic_hover_cell = -1;
int celtic_hover_primary = 0, celtic_hover_secondary = 0;

static int node_counter = 0;
// Where the search for the next start resumes: every point before it has
// been visited already (visit counts only grow during a trace).
static size_t start_scan_cell = 0;

static const char *const move_names[6] = {"NW", "SE", "N", "E", "W", "S"};
static const int opposite_move[6] = {1, 0, 5, 4, 3, 2};
// Turn of move m (row) after arriving with came-from code c (column);
// NO_TURN marks an impossible pair.
constexpr int NO_TURN = 99;
// The unit is an eighth of a full turn, positive to the left in the upright view. Arriving from W
// and leaving N is 2; arriving from S and leaving N is 0.
static const int turn_table[6][6] = {
    {NO_TURN, 0, NO_TURN, -1, NO_TURN, 1},  {0, NO_TURN, 1, NO_TURN, -1, NO_TURN},
    {NO_TURN, -1, NO_TURN, -2, 2, 0},       {1, NO_TURN, 2, NO_TURN, 0, -2},
    {NO_TURN, 1, -2, 0, NO_TURN, 2},        {-1, NO_TURN, 0, 2, -2, NO_TURN},
};

static void midpoint(Vector *out, const Vector &a, const Vector &b)
{
    out->x = (a.x + b.x) * 0.5;
    out->y = (a.y + b.y) * 0.5;
    out->z = (a.z + b.z) * 0.5;
}

static double distance(const Vector &a, const Vector &b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Must be rerun after a corner changes. For corners (0,0), (2,0), (2,2), (0,2) the centre is
// (1,1), m0 is (1,0), t0 is (0.5,0.5) and the size is (2 + 2) / 10 = 0.4.
void celtic_cell_geometry(CelticCell &cell)
{
    const Vector *c = cell.c;
    cell.centre = {(c[0].x + c[1].x + c[2].x + c[3].x) * 0.25, (c[0].y + c[1].y + c[2].y + c[3].y) * 0.25,
                   (c[0].z + c[1].z + c[2].z + c[3].z) * 0.25};
    for (int k = 0; k < 4; ++k) {
        midpoint(&cell.m[k], c[k], c[(k + 1) % 4]);
        midpoint(&cell.t[k], cell.centre, c[k]);
    }
    // The normal comes from the two edges at corner 0, so it points to the side from which the
    // corners run counterclockwise.
    Vector e1 = {c[1].x - c[0].x, c[1].y - c[0].y, c[1].z - c[0].z};
    Vector e3 = {c[3].x - c[0].x, c[3].y - c[0].y, c[3].z - c[0].z};
    Vector normal = {e1.y * e3.z - e1.z * e3.y, e1.z * e3.x - e1.x * e3.z, e1.x * e3.y - e1.y * e3.x};
    normalize_vector_at(&cell.normal, &normal, __LINE__, __FILE__);
    cell.size = (distance(c[1], c[0]) + distance(c[3], c[0])) / 10.0;
}

// Fills d[k], the cell diagonally across corner k, by walking round that corner both ways. Where a
// neighbour is missing on either side d[k] is left alone, and the first disagreement ends the
// whole check.
void celtic_check_neighbours()
{
    for (CelticCell &cell : celtic_cells) {
        for (int k = 0; k < 4; ++k) {
            int km = (k + 3) % 4;
            int a = cell.n[k], b = cell.n[km];
            if (a < 0 || b < 0)
                continue;
            // Seen from the neighbour, the shared corner is at the other end of the edge, hence
            // one step forward from the facing edge here and one step back below. In an upright
            // grid with k = 0 this is the left neighbour of the cell below against the lower
            // neighbour of the cell on the left.
            int via_a = celtic_cells[a].n[(cell.s[k] + 1) % 4];
            int via_b = celtic_cells[b].n[(cell.s[km] + 3) % 4];
            if (via_a != via_b) {
                complain("!Error, inconsistent neighbour information!!");
                return;
            }
            cell.d[k] = via_a;
        }
    }
}

// Resets what a trace writes into a cell; breaklines and the in-use flag are input and stay.
static void clear_cell_scratch(CelticCell &cell)
{
    for (int k = 0; k < 4; ++k) {
        cell.x[k] = -1;
        cell.visits[k] = 0;
        cell.used[k] = 0;
    }
}

// The cells' x slots index celtic_nodes, so pool and slots have to be emptied together. The hue is
// not reset here; celtic_trace_paths does that.
void celtic_clear_paths()
{
    celtic_paths.clear();
    celtic_nodes.clear();
    node_counter = 0;
    start_scan_cell = 0;
    for (CelticCell &cell : celtic_cells)
        clear_cell_scratch(cell);
    celtic_current_path = -1;
    celtic_current_cell = -1;
    celtic_current_tert = 0;
    celtic_previous_cell = -1;
    celtic_previous_tert = -1;
    celtic_turn_total = 0;
}

void celtic_replace_cells(std::vector<CelticCell> cells)
{
    celtic_cells = std::move(cells);
    celtic_clear_paths();
    // The hover index belonged to the old array and could lie beyond the end of the new one.
    celtic_hover_cell = -1;
    celtic_hover_primary = celtic_hover_secondary = 0;
}

void celtic_new_path()
{
    CelticPath path{};
    // The path is still empty; its nodes will start at the present end of the pool.
    path.first = (int)celtic_nodes.size();
    double r = 1, g = 1, b = 1;
    hsv_to_rgb(&r, &g, &b, celtic_path_hue, 0.8, 1.0);
    path.colour = {r, g, b};
    celtic_path_hue = std::floor(positive_mod(celtic_path_hue + CELTIC_HUE_STEP, 360.0));
    celtic_paths.push_back(path);
    celtic_current_path = (int)celtic_paths.size() - 1;
}

// Needs a current path. The node copies position and normal, so moving a cell later does not move
// nodes already made.
static void append_node(int cell, int tert)
{
    const CelticCell &c = celtic_cells[cell];
    CelticPathNode node{};
    node.partner = -1;
    node.over_under = 0;
    node.position = c.t[tert];
    node.cell = c.index;
    node.tert = tert;
    node.normal = c.normal;
    node.turn = 0;
    node.number = node_counter++;
    celtic_nodes.push_back(node);
    celtic_paths[celtic_current_path].count++;
}

// Returns 1 with a new path holding its first node, or 0 when the cells in use have no unvisited
// point. The start is not marked as visited here; celtic_step does that on leaving it.
int celtic_start_path(int report)
{
    // A start asked for by hand (key n) looks at every cell: cells may
    // have been put back in use since the last start.
    if (report)
        start_scan_cell = 0;
    for (size_t i = start_scan_cell; i < celtic_cells.size(); ++i) {
        const CelticCell &cell = celtic_cells[i];
        if (!cell.in_use)
            continue;
        for (int k = 3; k >= 0; --k) {
            if (cell.visits[k] != 0)
                continue;
            // The scan resumes at this cell, not the next one, because its lower-numbered points
            // may still be unvisited.
            start_scan_cell = i;
            celtic_current_cell = (int)i;
            celtic_current_tert = k;
            celtic_turn_total = 0;
            celtic_previous_cell = -1;
            celtic_previous_tert = -1;
            celtic_new_path();
            append_node((int)i, k);
            celtic_bad_path = 0;
            if (report) {
                snprintf(message_buffer, sizeof message_buffer, "New path started at (%f, %f).\n", cell.t[k].x,
                         cell.t[k].y);
                print_message(message_buffer);
            }
            return 1;
        }
    }
    start_scan_cell = celtic_cells.size();
    if (report)
        print_message("Can't find any new paths.\n");
    return 0;
}

// Returns 0 and leaves *turn as it was for a code out of range or a pair that the table rules out.
int celtic_turning_angle(int move, int came_from, int *turn)
{
    if (move < 0 || move > 5 || came_from < 0 || came_from > 5 || turn_table[move][came_from] == NO_TURN)
        return 0;
    *turn = turn_table[move][came_from];
    return 1;
}

// Links the current path's last node into the crossing record of an edge:
// slot edge_a of cell a and its facing slot edge_b of cell b.
static int celtic_xing(int a, int edge_a, int b, int edge_b)
{
    int &slot_a = celtic_cells[a].x[edge_a];
    int &slot_b = celtic_cells[b].x[edge_b];
    // Both sides of an edge must hold the same record, since a later strand may reach it from
    // either cell.
    if (slot_a != slot_b) {
        complain("celtic_xing(): inconsistent information.");
        return 0;
    }
    int last = (int)celtic_nodes.size() - 1;
    // The first strand over the edge leaves its node index in both slots and the second links the
    // pair. If node 5 came first and node 12 follows, 5 gets partner 12 and 12 gets partner 5.
    if (slot_a < 0) {
        slot_a = slot_b = last;
    } else {
        celtic_nodes[slot_a].partner = last;
        celtic_nodes[last].partner = slot_a;
    }
    return 1;
}

// Makes one move from the current point. Returns 1 after a move, including the one that closes the
// path, and 0 when the path is already complete or an error stops it.
int celtic_step()
{
    if (celtic_current_cell < 0 || celtic_current_cell >= (int)celtic_cells.size()) {
        complain("!no current_cell");
        return 0;
    }
    if (celtic_current_path < 0) {
        print_message("No current path.\n");
        return 0;
    }
    CelticPath &path = celtic_paths[celtic_current_path];
    if (path.closed) {
        if (celtic_step_report)
            print_message("Current path is complete.\n");
        return 0;
    }
    const int ci = celtic_current_cell, k = celtic_current_tert;
    CelticCell &C = celtic_cells[ci];
    const int up = (k + 3) % 4;
    const int na = C.n[up], nb = C.n[k];
    const int sa = C.s[up], sb = C.s[k];
    const int pc = celtic_previous_cell, pt = celtic_previous_tert;

    // Works out from which of the six directions the strand arrived, by matching the previous
    // point with the places those moves would lead to. It stays -1 on the first step.
    int came_from = -1;
    if (pc >= 0) {
        // The two cells run along their shared edge in opposite senses, so the point straight
        // across edge up is t_sa of Na and the diagonal one is t_(sa+1).
        if (pc == na) {
            if (pt == (sa + 1) % 4)
                came_from = 0;
            else if (pt == sa)
                came_from = 4;
            else {
                complain("!Impossible situation A.");
                return 0;
            }
        } else if (pc == nb) {
            if (pt == sb)
                came_from = 1;
            else if (pt == (sb + 1) % 4)
                came_from = 5;
            else {
                complain("!Impossible situation B.");
                return 0;
            }
        } else if (pc == ci && pt == up) {
            came_from = 2;
        } else if (pc == ci && pt == (k + 1) % 4) {
            came_from = 3;
        } else {
            complain("!Impossible situation C.");
            return 0;
        }
    }

    // The tests below only remove moves, and they work in pairs: 0 and 4 both need edge up, 1 and
    // 5 both need edge k.
    bool free_move[6] = {true, true, true, true, true, true};
    auto take = [&](int a, int b) { free_move[a] = free_move[b] = false; };
    if (pc >= 0 && pc == na)
        take(0, 4);
    if (pc >= 0 && pc == nb)
        take(1, 5);
    if (na < 0)
        take(0, 4);
    else {
        // After a diagonal arrival from Na the strand may not double back sharply to N; turn_table
        // has no turn for that pair either. The test for E below is its counterpart.
        if (pc == na && pt == (sa + 1) % 4)
            free_move[2] = false;
        // A primary breakline is looked for on both sides of the edge, here on the neighbour's and
        // further down on this cell's own.
        if (!celtic_cells[na].in_use || celtic_cells[na].p[sa])
            take(0, 4);
    }
    if (nb < 0)
        take(1, 5);
    else {
        if (pc == nb && pt == sb)
            free_move[3] = false;
        if (!celtic_cells[nb].in_use || celtic_cells[nb].p[sb])
            take(1, 5);
    }
    if (C.p[up])
        take(0, 4);
    if (C.p[k])
        take(1, 5);
    // A secondary breakline blocks the half-line from the centre to the edge's midpoint, so the
    // diagonal and the move within the cell go, while the straight move across the edge remains.
    if (C.b[up])
        take(0, 2);
    if (C.b[k])
        take(1, 3);
    // These bits were left by an earlier departure from the same point.
    for (int m = 0; m < 6; ++m)
        if (C.used[k] & (1 << m))
            free_move[m] = false;
    // Having come from another point of this cell, the strand may neither go back nor turn sharply
    // into the neighbouring diagonal.
    if (pc == ci) {
        if (pt == up)
            take(0, 2);
        if (pt == (k + 1) % 4)
            take(1, 3);
    }

    int move = -1;
    // The lowest free number wins, so a strand crosses diagonally wherever it can and runs along a
    // line only when the diagonals are barred.
    for (int m = 0; m < 6 && move < 0; ++m)
        if (free_move[m])
            move = m;
    if (move < 0) {
        print_message("\n\n");
        complain("!Couldn't find a valid move.  Probably due to bad breakline placement.");
        celtic_bad_path = 1;
        path.closed = 1;
        return 0;
    }

    int target_cell = ci, target_tert = k;
    switch (move) {
    case 0: target_cell = na; target_tert = (sa + 1) % 4; break;
    case 1: target_cell = nb; target_tert = sb; break;
    case 2: target_cell = ci; target_tert = up; break;
    case 3: target_cell = ci; target_tert = (k + 1) % 4; break;
    case 4: target_cell = na; target_tert = sa; break;
    default: target_cell = nb; target_tert = (sb + 1) % 4; break;
    }
    celtic_previous_cell = ci;
    celtic_previous_tert = k;
    celtic_current_cell = target_cell;
    celtic_current_tert = target_tert;

    // This has to run before the new node is appended, because celtic_xing takes the last node of
    // the pool, the one being left, as the crossing's node.
    if (move == 0 && !celtic_xing(ci, up, na, sa))
        return 0;
    if (move == 1 && !celtic_xing(ci, k, nb, sb))
        return 0;

    int turn = 0;
    if (came_from >= 0 && !celtic_turning_angle(move, came_from, &turn)) {
        complain("!Impossible turning angle.");
        return 0;
    }

    // A diagonal move uses up all six directions. A straight one leaves the perpendicular pair:
    // after N the bits are 1 + 2 + 4 + 32 = 39, which keeps E and W for another strand passing
    // this point.
    uint8_t used = 1 << 0 | 1 << 1;
    for (int m = 2; m < 6; ++m) {
        bool stays = ((move == 2 || move == 5) && (m == 3 || m == 4)) ||
                     ((move == 3 || move == 4) && (m == 2 || m == 5));
        if (!stays)
            used |= (uint8_t)(1 << m);
    }
    C.used[k] |= (uint8_t)(used | 1 << move | 1 << opposite_move[move]);

    if (target_cell == ci && target_tert == k) {
        snprintf(message_buffer, sizeof message_buffer,
                 "!Position not updated!  current = %d/%d, previous = %d/%d, up/current/previous tert = up = "
                 "%d/%d/%d.\n",
                 target_cell, target_tert, ci, k, up, target_tert, k);
        print_message(message_buffer);
        print_message_d("B: up is %d\n", up);
        print_message_s("Attempted move %s.\n", move_names[move]);
        path.closed = 1;
        celtic_bad_path = 1;
        return 0;
    }

    CelticCell &T = celtic_cells[target_cell];
    if (celtic_step_report) {
        snprintf(message_buffer, sizeof message_buffer,
                 "new point (%f, %f) in cell %d/%d, just moved %s from %d/%d (turned %d/%d), possible moves: ",
                 T.t[target_tert].x, T.t[target_tert].y, T.index, target_tert, move_names[move], C.index, k, turn,
                 celtic_turn_total);
        std::string text = message_buffer;
        for (int m = 0; m < 6; ++m)
            if (free_move[m])
                text += std::string(move_names[m]) + " ";
        text += "\n";
        print_message(text.c_str());
    }

    // The turn happens at the point being left, and that is still the last node.
    celtic_nodes.back().turn = turn;
    celtic_turn_total += turn;
    T.visits[target_tert]++;
    C.visits[k]++;

    // Reaching the first point again closes the path without a new node, so count equals the
    // number of moves. The reference is not used after append_node, which may move the pool.
    CelticPathNode &first = celtic_nodes[path.first];
    if (first.cell == T.index && first.tert == target_tert) {
        if (celtic_step_report)
            print_message("Path completed!\n");
        path.closed = 1;
        // The first node had no turn when the strand left it; it now gets what brings the sum to a
        // multiple of 8. A total of 7 becomes -1 and the first turn 1; a total of -6 becomes 2 and
        // the first turn -2.
        int r = ((celtic_turn_total % 8) + 8) % 8;
        celtic_turn_total = r <= 2 ? r : r - 8;
        first.turn = -celtic_turn_total;
    } else {
        append_node(target_cell, target_tert);
    }
    return 1;
}

// Gives the crossing nodes +1 and -1 alternately along each closed path and the partner the
// opposite sign. Nodes without a partner keep 0 and do not disturb the alternation.
void celtic_assign_crossings()
{
    celtic_crossings = 0;
    celtic_nugatories = 0;
    for (CelticPath &path : celtic_paths) {
        if (!path.closed || path.count == 0)
            continue;
        int start = 0, sign = 1;
        // A path that crosses an earlier one already has signs written from there. Starting at
        // such a node with its sign keeps the two in step; otherwise the walk starts at node 0
        // with +1.
        for (int i = 0; i < path.count; ++i)
            if (celtic_nodes[path.first + i].over_under != 0) {
                start = i;
                sign = celtic_nodes[path.first + i].over_under;
                break;
            }
        for (int j = 0; j < path.count; ++j) {
            CelticPathNode &node = celtic_nodes[path.first + (start + j) % path.count];
            if (node.partner < 0)
                continue;
            // The two nodes of a crossing have opposite signs, so counting at +1 counts the
            // crossing once.
            if (sign == 1)
                celtic_crossings++;
            node.over_under = sign;
            sign = -sign;
            celtic_nodes[node.partner].over_under = sign;
        }
    }
    // An open path counts as size 0; with no paths at all the starting value remains.
    celtic_smallest = 1000000;
    for (const CelticPath &path : celtic_paths) {
        int size = path.closed ? path.count : 0;
        if (size < celtic_smallest)
            celtic_smallest = size;
        if (!path.closed)
            continue;
        for (int i = 0; i < path.count; ++i)
            if (celtic_node_nugatory(path, i, nullptr))
                celtic_nugatories++;
    }
}

// A crossing is nugatory when the strand, leaving it, meets the same
// crossing record again before any other.  The record is the pair of nodes
// of the crossing, so the test holds on any grid, whatever the rounding of
// the midpoints.
bool celtic_node_nugatory(const CelticPath &path, int i, Vector *marker)
{
    // Depends on the signs from celtic_assign_crossings; before that over_under is 0 and the
    // answer is false.
    const CelticPathNode &node = celtic_nodes[path.first + i];
    if (node.over_under == 0)
        return false;
    int found = -1;
    // Going up to j = count brings the search back to node i itself, so it finds something even if
    // this is the path's sole crossing node.
    for (int j = 1; j <= path.count; ++j) {
        int at = path.first + (i + j) % path.count;
        if (celtic_nodes[at].over_under != 0) {
            found = at;
            break;
        }
    }
    int self = path.first + i;
    if (found != self && found != node.partner)
        return false;
    // Leaving node i is the diagonal move over the edge, so the marker goes halfway to the next
    // node.
    if (marker)
        midpoint(marker, node.position, celtic_nodes[path.first + (i + 1) % path.count].position);
    return true;
}

// Rebuilds the strands from the cells. Returns 0 on failure, with the output values not written
// and the paths traced so far still in place.
int celtic_trace_paths(int *segments_out, int *components_out)
{
    if (celtic_cells.empty()) {
        complain("!No cells.");
        return 0;
    }
    // Five moves per cell, against four tertiary points in it: a 4 by 2 grid has a last index of 7
    // and a limit of 40 for 32 points.
    const int limit = 5 * celtic_cells.back().index + 5;
    celtic_path_hue = CELTIC_FIRST_HUE;
    celtic_step_report = 0;
    celtic_clear_paths();
    // Every cell in use gives four nodes: the pool grows once.
    celtic_nodes.reserve(4 * celtic_cells.size());
    int segments = 0, components = 0;
    while (celtic_start_path(0)) {
        if (components >= CELTIC_MAX_STRANDS) {
            complain("!String limit exceeded, aborting!  Probably due to bad breakline pattern.");
            return 0;
        }
        while (celtic_step()) {
            // The count runs over all strands together, so this stops a strand that keeps moving
            // without getting back to its start.
            if (segments >= limit) {
                snprintf(message_buffer, sizeof message_buffer,
                         "!Infinite loop detected!!  Aborting!!  (kount = %d, kount_limit = %d\n", segments + 1,
                         limit);
                print_message(message_buffer);
                return 0;
            }
            segments++;
        }
        // celtic_step returns 0 both for a finished strand and for a dead end; this flag tells
        // them apart.
        if (celtic_bad_path) {
            complain("!Bad path found.");
            return 0;
        }
        components++;
    }
    celtic_assign_crossings();
    if (sv::verbose) {
        std::string text;
        char part[128];
        snprintf(part, sizeof part, "%d knot path segments in %d component", segments, components);
        text += part;
        if (components >= 2)
            text += "s";
        snprintf(part, sizeof part, ", %d crossings, ", celtic_crossings);
        text += part;
        snprintf(part, sizeof part, "%d nugatory crossing", celtic_nugatories);
        text += part;
        if (celtic_nugatories != 1)
            text += "s";
        snprintf(part, sizeof part, ", smallest component %d point", celtic_smallest);
        text += part;
        if (celtic_smallest != 1)
            text += "s";
        text += "\n";
        print_message(text.c_str());
    }
    if (segments_out)
        *segments_out = segments;
    if (components_out)
        *components_out = components;
    return 1;
}

// Packs a cell's state: secondary breaklines in bits 0 to 3, primary ones in bits 4 to 7, and 0xFF
// for a cell not in use. Secondary on edge 1 with primary on edge 2 gives 2 + 64 = 66.
uint8_t celtic_cell_byte(const CelticCell &cell)
{
    if (!cell.in_use)
        return 0xFF;
    uint8_t byte = 0;
    for (int k = 0; k < 4; ++k) {
        if (cell.b[k])
            byte |= (uint8_t)(1 << k);
        if (cell.p[k])
            byte |= (uint8_t)(16 << k);
    }
    return byte;
}

// Bits only switch things on and a zero bit clears nothing, so the cells should start out blank.
// Neighbours and facing edges must already be set, and index must be in range.
void celtic_apply_cell_byte(std::vector<CelticCell> &cells, int index, uint8_t byte)
{
    CelticCell &cell = cells[index];
    if (byte == 0xFF) {
        cell.in_use = 0;
        return;
    }
    for (int k = 0; k < 4; ++k) {
        if (byte & (1 << k))
            cell.b[k] = 1;
        if (byte & (16 << k)) {
            cell.p[k] = 1;
            // A primary line is copied to the neighbour's side of the edge; a secondary bit
            // affects this cell alone.
            if (cell.n[k] >= 0)
                cells[cell.n[k]].p[cell.s[k]] = 1;
        }
    }
}
