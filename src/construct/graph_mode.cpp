// Graph mode: the adjacency tables, the builders `tree` and `penta`, the
// colouring `cgraph`, the representation `graph`, the drawing, the graph
// relaxation step and the graph files (layouts in graph_mode.h).
#include "construct/graph_mode.h"

#include <GL/gl.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "construct/construct.h"
#include "construct/upcalls.h"
#include "edit/edit.h"
#include "edit/motions.h"
#include "model/drawing_state.h"
#include "model/files.h"
#include "model/link.h"

// Keeps a graph whose vertices are the link's beads and whose edges sit in one of two tables, a
// packed matrix of pairs or neighbour lists, as graph_representation selects. The builders and the
// loader fill the current table, place the beads and pass the count to graph_set_bead_count;
// relaxation, drawing and saving then read that same table. The tables must be allocated first,
// for at least bead_capacity entries. Matrix cells are located from the bead count, so table and
// count have to change together.
int graph_representation = ADJACENCY_MATRIX;
// Has room for a full square of entries, though a finished graph of n beads uses only the first
// n(n-1)/2 cells; `tree` needs the square while it grows.
uint16_t *graph_matrix = nullptr;
GraphList *graph_lists = nullptr;
int graph_table_entries = 0;
// Beads with an index above this have z set to 0 after each relaxation step.
int graph_planar_limit = GRAPH_NO_PLANAR_LIMIT;
// While nonzero, matrix drawings take their hues from bead_velocities[].x, which then serves as
// hue storage; a call to graph_relax_steps clears the flag.
int graph_colouring = 0;

// The tag whose colour is in force while a list is drawn (-1 none).
static int graph_current_tag = -1;

// Material slots of the drawing: edges, beads.
constexpr int GRAPH_EDGE_MATERIAL = 7;
constexpr int GRAPH_BEAD_MATERIAL = 1;
// A hue below this has not been set by the colouring.
constexpr double GRAPH_HUE_SET_THRESHOLD = -102.2;
// `tree` grows at most this many beads unless a limit is given.
constexpr int TREE_DEFAULT_ROW = 102;
constexpr int PENTA_DEFAULT_LEVELS = 3;
constexpr int PENTA_RING = 5;
// Levels beyond this cannot fit any bead storage (5 x 2^30 beads).
constexpr int PENTA_MAX_LEVELS = 30;
// `sformat` that saves the positions only.
constexpr int GRAPH_SFORMAT_POSITIONS = 3;

// ---------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------

int graph_allocate_tables(int entries)
{
    // Both new tables must exist before the old ones are freed, so a failed call leaves the
    // previous graph in place. Edges are not carried over: after success both tables are empty.
    if (entries <= 0)
        return 0;
    // Memory grows with the square of the entries: 1000 of them take 1000 x 1000 x 2 = 2,000,000
    // bytes. The zeros from calloc mean "no edge".
    uint16_t *matrix = (uint16_t *)calloc((size_t)entries * (size_t)entries, sizeof(uint16_t));
    GraphList *lists = (GraphList *)malloc((size_t)entries * sizeof(GraphList));
    if (!matrix || !lists) {
        free(matrix);
        free(lists);
        return 0;
    }
    // Each slot becomes 0xFFFF, the empty mark at which the list scans stop.
    memset(lists, 0xFF, (size_t)entries * sizeof(GraphList));
    free(graph_matrix);
    free(graph_lists);
    graph_matrix = matrix;
    graph_lists = lists;
    graph_table_entries = entries;
    return 1;
}

// The test is against bead_capacity, not bead_count, so tables stop being ready once the bead
// arrays outgrow them, however small the current graph is.
int graph_tables_ready()
{
    return graph_matrix && graph_lists && graph_table_entries >= bead_capacity;
}

// Numbers the pairs i < j row by row without gaps. With n = 4, (0,1) is 0, (0,3) is 2, (1,2) is 3
// and (2,3) is 5, the last of 6 cells. The same pair has another index under another n, so a
// filled matrix is readable only with the n it was built with.
long long graph_pair_index(int i, int j, int n)
{
    return (long long)i * (n - 1) - (long long)i * (i - 1) / 2 + (j - i - 1);
}

// A slot packs the neighbour's index in the low bits and the edge's tag above them, so indices
// must be masked out before they are compared.
static int list_neighbour(uint16_t slot)
{
    return slot & GRAPH_NEIGHBOUR_MASK;
}

static int list_tag(uint16_t slot)
{
    return slot >> GRAPH_TAG_SHIFT;
}

// Clears only the table in use, and only the part that a graph of n beads reads.
static void clear_tables(int n)
{
    if (graph_representation == ADJACENCY_MATRIX)
        memset(graph_matrix, 0, (size_t)n * (size_t)n * sizeof(uint16_t));
    else
        memset(graph_lists, 0xFF, (size_t)n * sizeof(GraphList));
}

// Stores one direction of an edge in the first empty slot. Entries therefore stay contiguous,
// which the scans rely on when they stop at the first empty slot. A full list is left as it is.
static void list_add(int i, int j, int tag)
{
    uint16_t *slots = graph_lists[i].slot;
    for (int k = 0; k < GRAPH_LIST_NEIGHBOURS; ++k)
        if (slots[k] == GRAPH_LIST_END) {
            slots[k] = (uint16_t)(j | tag << GRAPH_TAG_SHIFT);
            return;
        }
}

// Joins i and j in the graph of n beads (the current representation).
static void graph_join(int i, int j, int tag, int n)
{
    // The packed matrix has no cell for a bead with itself: with n = 4 the pair (1,1) would
    // compute index 2, which belongs to (0,3).
    if (i == j)
        return;
    if (graph_representation == ADJACENCY_MATRIX) {
        // Only pairs with i < j have a cell, so the order is fixed first. The matrix has no place
        // for the tag and ignores it.
        if (i > j)
            std::swap(i, j);
        graph_matrix[graph_pair_index(i, j, n)] = 1;
    } else {
        // An edge is entered at both ends; loops that want it once skip neighbours with j <= i.
        list_add(i, j, tag);
        list_add(j, i, tag);
    }
}

// Returns 0 for no edge, for a bead paired with itself, for indices outside the graph and when the
// tables are not ready. The list form returns tag + 1, so an edge with tag 0 still counts as true.
int graph_edge(int i, int j)
{
    if (!graph_tables_ready() || i == j || i < 0 || j < 0 || i >= bead_count || j >= bead_count)
        return 0;
    if (graph_representation == ADJACENCY_MATRIX) {
        if (i > j)
            std::swap(i, j);
        return graph_matrix[graph_pair_index(i, j, bead_count)] ? 1 : 0;
    }
    for (int k = 0; k < GRAPH_LIST_SLOTS && graph_lists[i].slot[k] != GRAPH_LIST_END; ++k)
        if (list_neighbour(graph_lists[i].slot[k]) == j)
            return list_tag(graph_lists[i].slot[k]) + 1;
    return 0;
}

// Tests each pair through graph_edge, so it works for both representations but takes quadratic
// time.
int graph_edge_count()
{
    int count = 0;
    for (int i = 0; i < bead_count; ++i)
        for (int j = i + 1; j < bead_count; ++j)
            if (graph_edge(i, j))
                ++count;
    return count;
}

// The graph's beads become the link: one open component over all of them,
// so the link model's upkeep sees a well-formed table.
static void graph_set_bead_count(int n)
{
    bead_count = n;
    component_count = n > 0 ? 1 : 0;
    if (n > 0) {
        // The range is inclusive: n = 5 gives beads 0 to 4. With n = 0 there is no component and
        // the entry is left untouched.
        component_table[0].first = 0;
        component_table[0].last = n - 1;
        component_table[0].closed = 0;
    }
    relink_all_components();
    refresh_link_counts();
}

static void random_position(Vector *p)
{
    p->x = rand_real(-sv::pgsize, sv::pgsize);
    p->y = rand_real(-sv::pgsize, sv::pgsize);
    p->z = rand_real(-sv::pgsize, sv::pgsize);
}

// Complains on its own account, so callers only need to return when it is false.
static bool require_graph_mode()
{
    if (!sv::HVA) {
        complain("!Must be in graph mode.");
        return false;
    }
    if (!graph_tables_ready()) {
        complain("Memory not allocated.");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// `graph`, `cgraph`
// ---------------------------------------------------------------------------

int graph_action(CommandArgs &args)
{
    // Only the selector changes here. Neither table is converted or cleared, so edges stay in the
    // table they were built in and a switch calls for building or loading a graph again. words
    // counts from the command itself, so the first parameter is words[1], while reals and ints
    // start at 0.
    if (args.nargs >= 1) {
        if (match_prefix(args.words[1], "matrix"))
            graph_representation = ADJACENCY_MATRIX;
        else if (match_prefix(args.words[1], "list"))
            graph_representation = ADJACENCY_LIST;
        else
            complain("Unknown parameter, use one of (matrix, list).");
    }
    print_message("Graph representation is ");
    print_message(graph_representation == ADJACENCY_MATRIX ? "ADJACENCY_MATRIX.\n" : "ADJACENCY_LIST.\n");
    return 1;
}

int cgraph_action(CommandArgs &args)
{
    if (!args_real_from(args, 0))
        return 1;
    if (args.nargs >= 1)
        sv::hstart = args.reals[0];
    if (args.nargs >= 2)
        sv::hincr = args.reals[1];
    // Only bead 0 gets a hue now; draw_graph_edges spreads it along the edges as it meets them.
    // The unset value must lie below GRAPH_HUE_SET_THRESHOLD to be recognised there.
    for (int b = 0; b < bead_count; ++b)
        bead_velocities[b].x = b == 0 ? sv::hstart : GRAPH_HUE_UNSET;
    graph_colouring = 1;
    sv::dirty = 1;
    return 1;
}

// ---------------------------------------------------------------------------
// `tree`
// ---------------------------------------------------------------------------

void make_random_tree(double pcon, double pbra, int nroot, int limit_given, int limit)
{
    // A given limit of 0 asks for as much as the arrays allow; the clamps below then keep the row
    // under bead_capacity and at 3 or more.
    int row = limit_given ? (limit == 0 ? bead_capacity : limit) : TREE_DEFAULT_ROW;
    if (row > bead_capacity - 1)
        row = bead_capacity - 1;
    if (row < 3)
        row = 3;
    // Growth stops when next reaches row - 1, so the default row of 102 yields at most 101 beads,
    // numbered 0 to 100.
    int bead_limit = row - 1;
    snprintf(message_buffer, sizeof message_buffer,
             "Constructing a random tree with P (con, bra) =  (%.3g, %.3g).\n", pcon, pbra);
    print_message(message_buffer);
    snprintf(message_buffer, sizeof message_buffer,
             "Number of branches at root is %d.  Bead limit set to %d.\n", nroot, row);
    print_message(message_buffer);

    // Grown in a square table of row length `row`, compacted below.
    uint16_t *square = graph_matrix;
    // The square must start empty because growth only writes ones, and the matrix may still hold
    // an earlier graph.
    memset(square, 0, (size_t)row * (size_t)row * sizeof(uint16_t));
    // Branches still to grow: each root branch, with the branches it
    // sprouts, is finished before the next root branch starts.
    int next = 1, branches = 0, roots_left = nroot;
    std::vector<int> pending;
    // Bead 0 is the root. Sprouted branches are taken from the back of pending, so growth is depth
    // first, and a root branch starts only when pending is empty. With no root branches the tree
    // is the single bead 0.
    while ((roots_left > 0 || !pending.empty()) && next < bead_limit) {
        int p = 0;
        if (!pending.empty()) {
            p = pending.back();
            pending.pop_back();
        } else
            --roots_left;
        double u = 0;
        bool drawn = false;
        while (next < bead_limit) {
            int b = next++;
            square[(size_t)p * row + b] = square[(size_t)b * row + p] = 1;
            p = b;
            // One draw after each new bead decides what follows. With pcon 0.6 and pbra 0.2, a
            // draw of 0.5 adds the next bead to the chain, 0.7 splits it in two and 0.9 ends it.
            u = rand_uniform();
            drawn = true;
            if (!(u < pcon))
                break;
        }
        // If the bead limit cut the chain short, the last draw was below pcon, so no split is
        // recorded. The tip is pushed twice because two branches leave it.
        if (drawn && u >= pcon && u < pcon + pbra) {
            ++branches;
            pending.push_back(p);
            pending.push_back(p);
        }
    }
    print_message_d("Number of binary branches is %d.\n", branches);
    print_message_d("Number of beads is %d.\n", next);
    if (next > 0) {
        snprintf(message_buffer, sizeof message_buffer, "Branch to bead ratio is %.3g\n",
                 (double)branches / next);
        print_message(message_buffer);
    }
    // Packed positions never pass the square cells still to be read.
    int n = next;
    // Compaction happens in place, in ascending order. With row 102 and n = 10, the pair (1,2) is
    // read from cell 104 and written to cell 9, already behind the reading point; another loop
    // order could overwrite cells not yet read.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            graph_matrix[graph_pair_index(i, j, n)] = square[(size_t)i * row + j];
    for (int b = 0; b < n; ++b)
        random_position(&bead_positions[b]);
    // The count set here must be the n used for packing, or later lookups would hit other cells.
    graph_set_bead_count(n);
    graph_planar_limit = GRAPH_NO_PLANAR_LIMIT;
    new_command();
    sv::dirty = sv::locdirty = 1;
}

// `tree PCON PBRA NROOT [LIMIT]`
int tree_action(CommandArgs &args)
{
    if (!sv::HVA) {
        complain("!Must be in graph mode.");
        return 1;
    }
    // The tree is grown directly in graph_matrix, so the list form cannot take part.
    if (graph_representation != ADJACENCY_MATRIX) {
        complain("This command only works for MATRIX repr.");
        return 1;
    }
    if (!graph_tables_ready()) {
        complain("Memory not allocated.");
        return 1;
    }
    if (args.nargs < 3) {
        incorrect_usage("tree");
        return 1;
    }
    make_random_tree(args.reals[0], args.reals[1], args.ints[2], args.nargs >= 4, args.ints[3]);
    return 1;
}

// ---------------------------------------------------------------------------
// `penta`
// ---------------------------------------------------------------------------

void make_penta_graph(int levels, int constrain, int join)
{
    // Ring k has 5 x 2^k beads, so the rings add up to 5 x (2^levels - 1): three levels give 5 +
    // 10 + 20 = 35. The narrowing to int relies on the caller having checked the total against
    // bead_capacity.
    long long total = PENTA_RING * ((1LL << levels) - 1);
    int n = (int)total;
    clear_tables(n);
    graph_planar_limit = GRAPH_NO_PLANAR_LIMIT;
    graph_current_tag = -1;
    for (int b = 0; b < n; ++b)
        random_position(&bead_positions[b]);
    // Index of the first bead of ring k: 0, 5, 15, 35 and so on.
    auto level_start = [](int k) { return PENTA_RING * ((1 << k) - 1); };
    // The outermost ring alone is held in the plane. With three levels the limit is 15 - 1 = 14,
    // so beads 15 to 34 are flattened, from the first relaxation step on; their starting z is
    // still random.
    if (constrain)
        graph_planar_limit = level_start(levels - 1) - 1;
    graph_set_bead_count(n);
    if (join) {
        // Links opposite beads of the outermost ring with tag 1, which sets these edges apart in
        // relaxation and drawing. Three levels give base 15 and s = 20, hence 15-25 up to 24-34.
        int base = level_start(levels - 1), s = PENTA_RING << (levels - 1);
        for (int p = 0; p < s; ++p) {
            int a = base + p, b = base + (p + s / 2) % s;
            // Going round the ring meets an opposite pair from both ends; this keeps the one in
            // ascending order.
            if (a < b) {
                graph_join(a, b, 1, n);
                snprintf(message_buffer, sizeof message_buffer, "Making adjacent: (%d, %d).\n", a, b);
                print_message(message_buffer);
            }
        }
    }
    print_message_d("Number of beads is %d.\n", n);
    for (int k = 0; k < levels; ++k) {
        int base = level_start(k), s = PENTA_RING << k;
        // The modulo closes the ring by joining its last bead to its first.
        for (int p = 0; p < s; ++p)
            graph_join(base + p, base + (p + 1) % s, 0, n);
        if (k + 1 < levels) {
            int child_base = level_start(k + 1);
            // The next ring has two beads for each one here, and those at odd positions are joined
            // inward. From the first ring to the second this gives 6-0, 8-1, 10-2, 12-3 and 14-4.
            for (int p = 1; p < 2 * s; p += 2)
                graph_join(child_base + p, base + p / 2, 0, n);
        }
    }
    new_command();
    centre_link();
    sv::dirty = sv::locdirty = 1;
}

// `penta [N [constrain|join]]`
int penta_action(CommandArgs &args)
{
    if (!require_graph_mode())
        return 1;
    int levels = args.nargs >= 1 ? args.ints[0] : PENTA_DEFAULT_LEVELS;
    int constrain = 0, join = 0;
    if (args.nargs >= 2) {
        // `join` is accepted only with lists, since its edges depend on a tag the matrix cannot
        // hold. Other words are ignored without complaint.
        if (match_prefix(args.words[2], "constrain"))
            constrain = 1;
        else if (graph_representation == ADJACENCY_LIST && match_prefix(args.words[2], "join"))
            join = 1;
    }
    if (levels < 1) {
        complain_d("!bad value `%d' for the number of levels", levels);
        return 1;
    }
    // The level cap is tested before the shift, which would otherwise overflow for large values;
    // -1 then falls into the same refusal as a total beyond the bead arrays.
    long long total = levels > PENTA_MAX_LEVELS ? -1 : PENTA_RING * ((1LL << levels) - 1);
    if (total < 0 || total > bead_capacity) {
        complain_d("!penta %d needs more beads than the bead arrays hold", levels);
        return 1;
    }
    // An index must fit in the low bits of a list slot beside the tag, which bounds the beads
    // lists can name.
    if (graph_representation == ADJACENCY_LIST && total >= GRAPH_LIST_BEAD_LIMIT) {
        snprintf(message_buffer, sizeof message_buffer,
                 "!penta %d needs %lld beads, the list representation holds fewer than %d", levels, total,
                 GRAPH_LIST_BEAD_LIMIT);
        complain(message_buffer);
        return 1;
    }
    make_penta_graph(levels, constrain, join);
    return 1;
}

// ---------------------------------------------------------------------------
// Relaxation
// ---------------------------------------------------------------------------

static void add_pair_force(int i, int j, const Vector &f)
{
    // Equal and opposite forces on the two beads, so pair forces add nothing to the sum over the
    // graph.
    bead_forces[i].x += f.x;
    bead_forces[i].y += f.y;
    bead_forces[i].z += f.z;
    bead_forces[j].x -= f.x;
    bead_forces[j].y -= f.y;
    bead_forces[j].z -= f.z;
}

// Rebuilds bead_forces from scratch for the current positions. The first loop assigns and
// everything after it adds, so it has to come first.
static void graph_forces()
{
    int n = bead_count;
    for (int b = 0; b < n; ++b) {
        bead_forces[b].x = bead_positions[b].x * sv::cent_potential;
        bead_forces[b].y = bead_positions[b].y * sv::cent_potential;
        bead_forces[b].z = bead_positions[b].z * sv::cent_potential;
    }
    if (sv::zforce > 0) {
        print_message("z ");
        for (int b = 0; b < n; ++b)
            bead_forces[b].z += sv::zforce;
    }
    Vector f;
    if (graph_representation == ADJACENCY_MATRIX) {
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                // With the matrix each pair interacts: joined beads through the spring force, the
                // others through the Coulomb force. A step thus costs quadratic time.
                if (graph_matrix[graph_pair_index(i, j, n)])
                    construct_upcalls.spring_force_between_beads(i, j, &f);
                else
                    construct_upcalls.coulomb_force_between_beads(i, j, &f);
                add_pair_force(i, j, f);
            }
        return;
    }
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < GRAPH_LIST_SLOTS && graph_lists[i].slot[k] != GRAPH_LIST_END; ++k) {
            int j = list_neighbour(graph_lists[i].slot[k]);
            // Each edge is stored at both ends, so it is handled only from its lower bead;
            // otherwise its force would count twice. Unjoined beads exert no force on each other
            // in this form.
            if (j <= i || j >= n)
                continue;
            construct_upcalls.rest_length_force_between_beads(i, j, &f);
            // Tagged edges, such as those of `penta ... join`, have their force scaled by
            // sv::spstr.
            if (list_tag(graph_lists[i].slot[k]) != 0) {
                f.x *= sv::spstr;
                f.y *= sv::spstr;
                f.z *= sv::spstr;
            }
            add_pair_force(i, j, f);
        }
}

void graph_relax_steps(int steps)
{
    // Cleared before the early return, so even a call with 0 steps ends the hue colouring.
    graph_colouring = 0;
    if (steps == 0 || program_exiting || !graph_tables_ready())
        return;
    for (int s = 0; s < steps && !program_exiting; ++s) {
        graph_forces();
        // Read again on each step, so a change made during a redraw takes effect at the next one.
        double dt = *construct_upcalls.time_step;
        for (int b = 0; b < bead_count; ++b) {
            Vector d = {bead_forces[b].x * dt, bead_forces[b].y * dt, bead_forces[b].z * dt};
            double len = sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            // Limits how far a bead moves in one step while keeping its direction. With max_dr
            // 0.5, a move of (3, 4, 0) has length 5 and is scaled by 0.1 to (0.3, 0.4, 0).
            if (len > sv::max_dr && len > 0) {
                double k = sv::max_dr / len;
                d.x *= k;
                d.y *= k;
                d.z *= k;
            }
            bead_positions[b].x += d.x;
            bead_positions[b].y += d.y;
            bead_positions[b].z += d.z;
            // Applied after the move, so whatever z the forces gave is discarded.
            if (b > graph_planar_limit)
                bead_positions[b].z = 0;
        }
        // Set before the redraw, because draw_graph_mode clears sv::dirty when it finishes.
        sv::locdirty = sv::dirty = 1;
        // A dstep of 0 or less redraws on each step, and testing it first avoids a modulo by zero.
        // With dstep 10 the view is redrawn at iterations 0, 10, 20.
        if (graphics_enabled && (sv::dstep <= 0 || sv::iteration % sv::dstep == 0))
            construct_upcalls.redisplay_view();
        ++sv::iteration;
    }
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

static void set_knot_hue(double hue)
{
    double r, g, b;
    hsv_to_rgb(&r, &g, &b, hue, sv::saturation, sv::value);
    GLfloat colour[4] = {(GLfloat)r, (GLfloat)g, (GLfloat)b, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, colour);
}

static void draw_edge(int i, int j)
{
    construct_upcalls.draw_cylinder(&bead_positions[i], &bead_positions[j], sv::cyl_rad);
}

static void draw_graph_edges()
{
    int n = bead_count;
    construct_upcalls.use_material(GRAPH_EDGE_MATERIAL);
    if (graph_representation == ADJACENCY_MATRIX) {
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                if (!graph_matrix[graph_pair_index(i, j, n)])
                    continue;
                if (graph_colouring) {
                    // An edge takes the hue of its lower bead.
                    set_knot_hue(bead_velocities[i].x);
                    draw_edge(i, j);
                    // A bead keeps the first hue it receives, one increment past the neighbour
                    // that reached it. With hstart 0 and hincr 10, a chain 0-1-2 gets 0, 10 and
                    // 20. Ascending i matters: a bead's hue must be settled before its own edges
                    // are drawn.
                    if (bead_velocities[j].x < GRAPH_HUE_SET_THRESHOLD)
                        bead_velocities[j].x = bead_velocities[i].x + sv::hincr;
                } else
                    draw_edge(i, j);
            }
        return;
    }
    // Forgetting the last tag makes the first edge set its colour, whatever material state was
    // left behind.
    graph_current_tag = -1;
    bool visible = true;
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < GRAPH_LIST_SLOTS && graph_lists[i].slot[k] != GRAPH_LIST_END; ++k) {
            int j = list_neighbour(graph_lists[i].slot[k]), tag = list_tag(graph_lists[i].slot[k]);
            if (j <= i || j >= n)
                continue;
            // Hue and visibility depend on the tag alone, so both are updated only when it
            // changes. Edges with tag 0 are always drawn, the others only while sv::drwksp is on.
            if (tag != graph_current_tag) {
                set_knot_hue(tag * sv::hincr + sv::hstart);
                graph_current_tag = tag;
                visible = tag == 0 || sv::drwksp;
            }
            if (visible)
                draw_edge(i, j);
        }
}

void draw_graph_mode()
{
    if (!graphics_enabled || !graph_tables_ready())
        return;
    uint32_t m = knot_drawing_mode;
    if (m & DRAW_CYLINDERS)
        draw_graph_edges();
    if (m & DRAW_BEADS) {
        construct_upcalls.use_material(GRAPH_BEAD_MATERIAL);
        for (int b = 0; b < bead_count; ++b)
            construct_upcalls.draw_sphere(&bead_positions[b], sv::bead_radius);
    }
    // The arrows show whatever bead_forces last held; drawing computes no forces itself.
    if (m & DRAW_FORCES)
        for (int b = 0; b < bead_count; ++b)
            construct_upcalls.draw_vector_arrow(&bead_positions[b], &bead_forces[b], sv::fscale, 7, 22, 42, 12);
    sv::dirty = 0;
}

// ---------------------------------------------------------------------------
// Graph files
// ---------------------------------------------------------------------------

static int list_length(int b)
{
    int c = 0;
    while (c < GRAPH_LIST_SLOTS && graph_lists[b].slot[c] != GRAPH_LIST_END)
        ++c;
    return c;
}

int save_graph_file(FILE *stream, const char *name)
{
    int n = bead_count;
    // Positions go out as text and need no tables. load_graph_file reads only the binary layout
    // below.
    if (sv::sformat == GRAPH_SFORMAT_POSITIONS) {
        for (int b = 0; b < n; ++b)
            fprintf(stream, "%f %f %f\n", bead_positions[b].x, bead_positions[b].y, bead_positions[b].z);
        return !ferror(stream);
    }
    if (!graph_tables_ready()) {
        complain("Memory not allocated.");
        return 0;
    }
    bool matrix = graph_representation == ADJACENCY_MATRIX;
    print_message(matrix ? "saving as adjacency maxtrix...\n" : "saving as adjacency list...\n");
    // Binary layout: a 32-bit count, the edges, then three doubles per bead, in the machine's own
    // byte order. The representation is not recorded, so a file must be loaded under the one it
    // was saved with. As a matrix, 10 beads take 4 + 200 + 240 = 444 bytes.
    int32_t count = n;
    fwrite(&count, sizeof count, 1, stream);
    // Writes n x n words although the pairs fill only the first n(n-1)/2; the loader expects this
    // full length.
    if (matrix)
        fwrite(graph_matrix, sizeof(uint16_t), (size_t)n * (size_t)n, stream);
    else
        for (int b = 0; b < n; ++b) {
            // Only neighbours inside the graph, so the file reads back.
            uint16_t kept[GRAPH_LIST_SLOTS], c = 0;
            for (int k = 0; k < list_length(b); ++k)
                if (list_neighbour(graph_lists[b].slot[k]) < n)
                    kept[c++] = graph_lists[b].slot[k];
            fwrite(&c, sizeof c, 1, stream);
            fwrite(kept, sizeof(uint16_t), c, stream);
        }
    for (int b = 0; b < n; ++b) {
        double xyz[3] = {bead_positions[b].x, bead_positions[b].y, bead_positions[b].z};
        fwrite(xyz, sizeof(double), 3, stream);
    }
    // The error flag of a stream stays set, so one test here covers all the writes above. The
    // stream remains open for the caller.
    if (ferror(stream))
        return 0;
    print_message_s("Graph saved to file `%s'.\n", name);
    return 1;
}

// A graph file read whole and checked before anything changes.
struct GraphFileImage {
    int n = 0;
    std::vector<uint16_t> matrix;
    std::vector<GraphList> lists;
    std::vector<double> positions;
};

static void refuse_graph_file(const char *path, const char *why)
{
    std::string text = std::string("!graph file `") + path + "' refused: " + why;
    complain(text.c_str());
}

// Decodes the bytes under the current representation, filling only the image. The running offset
// never passes size, so the unsigned differences size - at cannot wrap.
static bool parse_graph_file(const char *path, const std::vector<unsigned char> &bytes, GraphFileImage &image)
{
    size_t size = bytes.size(), at = 0;
    int32_t n;
    if (size < sizeof n) {
        refuse_graph_file(path, "no bead count");
        return false;
    }
    memcpy(&n, bytes.data(), sizeof n);
    at = sizeof n;
    bool matrix = graph_representation == ADJACENCY_MATRIX;
    // List slots can name only indices below GRAPH_LIST_BEAD_LIMIT, and the loader uses that value
    // less one as its largest count.
    int limit = matrix ? GRAPH_FILE_BEAD_LIMIT : GRAPH_LIST_BEAD_LIMIT - 1;
    if (n <= 0 || n > limit) {
        snprintf(message_buffer2, sizeof message_buffer2, "bead count %d is not between 1 and %d", (int)n, limit);
        refuse_graph_file(path, message_buffer2);
        return false;
    }
    size_t positions_bytes = (size_t)n * 3 * sizeof(double);
    if (matrix) {
        size_t words = (size_t)n * (size_t)n;
        if (size != at + words * sizeof(uint16_t) + positions_bytes) {
            refuse_graph_file(path, "its length does not match its bead count");
            return false;
        }
        image.matrix.resize(words);
        memcpy(image.matrix.data(), bytes.data() + at, words * sizeof(uint16_t));
        at += words * sizeof(uint16_t);
    } else {
        image.lists.resize((size_t)n);
        for (int b = 0; b < n; ++b) {
            GraphList &list = image.lists[(size_t)b];
            // Slots past the stored neighbours must read as empty, or a scan would run on into
            // stray values.
            memset(list.slot, 0xFF, sizeof list.slot);
            uint16_t c;
            if (size - at < sizeof c) {
                refuse_graph_file(path, "a neighbour list is missing");
                return false;
            }
            memcpy(&c, bytes.data() + at, sizeof c);
            at += sizeof c;
            // Checked before the copy, which would otherwise run past the slots of this list.
            if (c > GRAPH_LIST_NEIGHBOURS) {
                snprintf(message_buffer2, sizeof message_buffer2, "bead %d has %d neighbours, more than %d", b,
                         (int)c, GRAPH_LIST_NEIGHBOURS);
                refuse_graph_file(path, message_buffer2);
                return false;
            }
            if (size - at < c * sizeof(uint16_t)) {
                refuse_graph_file(path, "a neighbour list is cut short");
                return false;
            }
            memcpy(list.slot, bytes.data() + at, c * sizeof(uint16_t));
            at += c * sizeof(uint16_t);
            for (int k = 0; k < c; ++k)
                if (list_neighbour(list.slot[k]) >= n) {
                    snprintf(message_buffer2, sizeof message_buffer2, "bead %d has neighbour %d, not below %d", b,
                             list_neighbour(list.slot[k]), (int)n);
                    refuse_graph_file(path, message_buffer2);
                    return false;
                }
        }
        if (size - at != positions_bytes) {
            refuse_graph_file(path, "its length does not match its bead count");
            return false;
        }
    }
    image.positions.resize((size_t)n * 3);
    memcpy(image.positions.data(), bytes.data() + at, positions_bytes);
    // A NaN or infinity would spread through the forces to the other beads.
    for (double x : image.positions)
        if (!std::isfinite(x)) {
            refuse_graph_file(path, "a position is not a finite number");
            return false;
        }
    image.n = n;
    return true;
}

int load_graph_file(const char *path)
{
    if (!require_graph_mode())
        return 0;
    FILE *stream = open_regular_file(path, "rb");
    if (!stream) {
        if (errno != ELOOP)
            complain_s("can't open file `%s'", path);
        return 0;
    }
    // Never more than the largest file its bead count allows, and one byte
    // to see that it goes on.
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    // The first read takes just the four bytes of the count, from which the real cap is worked
    // out.
    size_t got, cap = sizeof(int32_t);
    while (bytes.size() < cap && (got = fread(chunk, 1, std::min(sizeof chunk, cap - bytes.size()), stream)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
        // Runs once, since the new cap is at least 5. A count outside the range leaves the cap at
        // 5, and parse_graph_file then refuses it.
        if (cap == sizeof(int32_t) && bytes.size() >= sizeof(int32_t)) {
            int32_t n;
            memcpy(&n, bytes.data(), sizeof n);
            long long beads = n > 0 && n <= GRAPH_FILE_BEAD_LIMIT ? n : 0;
            long long per_bead = graph_representation == ADJACENCY_MATRIX
                                     ? 2 * beads + 3 * (long long)sizeof(double)
                                     : (long long)sizeof(GraphList) + 3 * (long long)sizeof(double);
            // For 10 beads in matrix form this is 4 + 10 x (20 + 24) + 1 = 445, one more than a
            // proper file; a longer file fills the extra byte and fails the length check.
            cap = (size_t)(sizeof(int32_t) + beads * per_bead + 1);
        }
    }
    bool failed = ferror(stream) != 0;
    fclose(stream);
    if (failed) {
        refuse_graph_file(path, "it could not be read");
        return 0;
    }
    GraphFileImage image;
    if (!parse_graph_file(path, bytes, image))
        return 0;
    int n = image.n;
    // The file has passed its checks by now, so a refused one never causes the arrays to grow.
    // Success is judged by the capacity and the tables afterwards.
    if (n > bead_capacity) {
        allocate_beads(n);
        if (bead_capacity < n || !graph_tables_ready()) {
            complain_d("!can't get memory for %d beads", n);
            return 0;
        }
    }
    // The matrix is copied as packed for n beads, so the count set below has to be this same n.
    if (graph_representation == ADJACENCY_MATRIX)
        memcpy(graph_matrix, image.matrix.data(), image.matrix.size() * sizeof(uint16_t));
    else
        memcpy(graph_lists, image.lists.data(), image.lists.size() * sizeof(GraphList));
    for (int b = 0; b < n; ++b)
        set_vector(&bead_positions[b], image.positions[3 * (size_t)b], image.positions[3 * (size_t)b + 1],
                   image.positions[3 * (size_t)b + 2]);
    graph_set_bead_count(n);
    graph_planar_limit = GRAPH_NO_PLANAR_LIMIT;
    print_message_s("Graph loaded from `%s'.\n", path);
    new_command();
    if (sv::afflag)
        fit_to_radius(1, sv::afsize);
    if (sv::afcentre)
        centre_link();
    sv::dirty = sv::locdirty = 1;
    return 1;
}

int write_graph_file(const char *name, int nargs)
{
    // Neighbours are printed only in the list form; without ready tables the listing shows
    // positions alone.
    bool list = graph_representation == ADJACENCY_LIST && graph_tables_ready();
    for (int b = 0; b < bead_count; ++b) {
        const Vector &p = bead_positions[b];
        snprintf(message_buffer, sizeof message_buffer, "%4d: %4g %4g %4g : ", b, p.x, p.y, p.z);
        print_message(message_buffer);
        if (list)
            for (int k = 0; k < list_length(b); ++k)
                print_message_d("%d ", list_neighbour(graph_lists[b].slot[k]));
        print_message("\n");
    }
    // The listing on its own counts as success when no file is named.
    if (nargs < 1 || !name || !*name)
        return 1;
    OutputFile out;
    if (!open_output_searched(name, "w", out))
        return 0;
    FILE *stream = out.stream;
    if (graph_representation == ADJACENCY_MATRIX)
        for (int b = 0; b < bead_count; ++b)
            fprintf(stream, "%4g %4g %4g\n", bead_positions[b].x, bead_positions[b].y, bead_positions[b].z);
    // Success is reported only once the close has gone through.
    if (!output_close_checked(out, name))
        return 0;
    print_message_s("Data written to file `%s'.\n", name);
    return 1;
}
