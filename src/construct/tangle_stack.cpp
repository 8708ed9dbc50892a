// Tangles, their nodes and the tangle stack; the elementary tangles and
// twists; the conversion of tangles into the link (conventions in
// tangles.h).
#include "construct/tangles.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "edit/edit.h"
#include "edit/motions.h"
#include "model/extents.h"
#include "model/link.h"
#include "model/primitives.h"
#include "model/snapshot.h"

// From top to bottom the tangles are chained through older. The two pointers are null together
// when the count is 0, and older of the bottom tangle is null.
TangleStack tangle_stack = {nullptr, 0, nullptr};
TangleGeometry tangle_geometry = {0.6, -0.6, 0.6, 2.0};

// The serial number of the next tangle; never reset.
static int next_tangle_serial = 1;

// ---------------------------------------------------------------------------
// Nodes
// ---------------------------------------------------------------------------

TangleBead *new_tangle_bead(Tangle *t)
{
    // New nodes go at the tail of the list. restore_top_tangles depends on this: whatever follows
    // the kept last node was added later.
    TangleBead *b = new TangleBead();
    if (t->last)
        t->last->next = b;
    else
        t->first = b;
    t->last = b;
    return b;
}

static TangleBead *new_tangle_bead_at(Tangle *t, double x, double y, double z)
{
    TangleBead *b = new_tangle_bead(t);
    set_vector(&b->position, x, y, z);
    return b;
}

// Gives the first free slot, 0 or 1, or -1 when the node already has two neighbours.
static int empty_slot(const TangleBead *b)
{
    return !b->neighbour[0] ? 0 : (!b->neighbour[1] ? 1 : -1);
}

// Makes a mutual link, or none at all: both slots are found before either is written. A null or
// full node is passed over without a message.
void link_tangle_beads(TangleBead *a, TangleBead *b)
{
    if (!a || !b)
        return;
    int i = empty_slot(a), j = empty_slot(b);
    if (i < 0 || j < 0)
        return;
    a->neighbour[i] = b;
    b->neighbour[j] = a;
}

// One step along a strand, away from previous. With neighbours P and Q, coming from P leads to Q
// and coming from Q leads to P. At the end of an open strand the result is null. A null previous
// starts the walk through the first slot in use.
TangleBead *next_tangle_bead(TangleBead *node, TangleBead *previous)
{
    if (!previous)
        return node->neighbour[0] ? node->neighbour[0] : node->neighbour[1];
    return node->neighbour[0] != previous ? node->neighbour[0] : node->neighbour[1];
}

static int neighbour_count(const TangleBead *b)
{
    return (b->neighbour[0] != nullptr) + (b->neighbour[1] != nullptr);
}

// Finds a node from which one walk covers the whole strand: an end if the strand is open, the
// given node itself if it is a loop. An isolated node gives a complaint and null.
TangleBead *find_chain_start(TangleBead *node)
{
    int n = neighbour_count(node);
    if (n == 1)
        return node;
    if (n == 0) {
        complain("!Bead has no neighbours!");
        return nullptr;
    }
    TangleBead *previous = nullptr, *b = node;
    for (;;) {
        TangleBead *next = next_tangle_bead(b, previous);
        if (!next)
            return b;
        // Back at the node where the walk began, so the strand has no end and any of its nodes
        // will do.
        if (next == node)
            return node;
        previous = b;
        b = next;
    }
}

int tangle_bead_count(const Tangle *t)
{
    int n = 0;
    for (const TangleBead *b = t->first; b; b = b->next)
        ++n;
    return n;
}

// Marks the nodes of n tangles from list downwards and returns how many there were. The caller
// should make sure that n tangles exist; running out of them gives 0.
int mark_beads_in_tangles(Tangle *list, int n)
{
    int marked = 0;
    Tangle *t = list;
    for (int k = 0; k < n; ++k, t = t->older) {
        if (!t) {
            complain("!mark_beads_in_tangles (): null TanglePtr");
            return 0;
        }
        for (TangleBead *b = t->first; b; b = b->next, ++marked)
            b->mark = 1;
    }
    return marked;
}

// The search goes tangle by tangle from list and, within each, in list order, which fixes the
// order in which the conversion finds its strands.
TangleBead *find_first_marked_bead_in_tangles(Tangle *list, int n)
{
    Tangle *t = list;
    for (int k = 0; k < n; ++k, t = t->older) {
        if (!t) {
            complain("!find_first_marked_bead_in_tangles (): null TanglePtr");
            return nullptr;
        }
        for (TangleBead *b = t->first; b; b = b->next)
            if (b->mark)
                return b;
    }
    return nullptr;
}

TangleBead *first_marked_tangle_bead(Tangle *t)
{
    for (TangleBead *b = t->first; b; b = b->next)
        if (b->mark)
            return b;
    return nullptr;
}

TangleBead *first_unmarked_tangle_bead(Tangle *t)
{
    for (TangleBead *b = t->first; b; b = b->next)
        if (!b->mark)
            return b;
    return nullptr;
}

int mark_tangle_beads(Tangle *t)
{
    return mark_beads_in_tangles(t, 1);
}

// Copies the position and clears the marks of both nodes. Neighbours and circle are left to the
// caller, since the copies of the neighbours may not exist yet.
TangleBead *copy_tangle_bead(TangleBead *node, Tangle *t)
{
    if (!node) {
        complain("!Null bead.");
        return nullptr;
    }
    TangleBead *b = new_tangle_bead(t);
    b->position = node->position;
    b->mark = node->mark = 0;
    return b;
}

// ---------------------------------------------------------------------------
// The stack
// ---------------------------------------------------------------------------

Tangle *push_empty_tangle()
{
    // The new tangle claims four free ends although it has no nodes; whoever pushes it must make
    // the nodes and set the ends.
    Tangle *t = new Tangle();
    t->serial = next_tangle_serial++;
    t->free_ends = 4;
    t->older = tangle_stack.top;
    // Only a push onto an empty stack changes the bottom.
    if (!tangle_stack.top)
        tangle_stack.bottom = t;
    tangle_stack.top = t;
    ++tangle_stack.count;
    return t;
}

// Deletes the top tangle with the nodes still in its list and returns how many tangles are left.
// The result 0 means the stack is now empty, whether or not there was anything to pop.
int pop_tangle()
{
    Tangle *t = tangle_stack.top;
    if (!t)
        return 0;
    for (TangleBead *b = t->first; b;) {
        // The link must be read before its node is deleted.
        TangleBead *next = b->next;
        delete b;
        b = next;
    }
    tangle_stack.top = t->older;
    if (--tangle_stack.count == 0)
        tangle_stack.bottom = nullptr;
    delete t;
    return tangle_stack.count;
}

void clear_tangle_stack()
{
    // The loop also ends at once on an empty stack, where pop_tangle returns 0.
    while (pop_tangle() > 0) {
    }
}

void print_tangle_stack()
{
    if (!tangle_stack.top) {
        print_message("NULL\n");
        return;
    }
    for (Tangle *t = tangle_stack.top; t; t = t->older) {
        snprintf(message_buffer, sizeof message_buffer, "%d (%d beads) --> ", t->serial, tangle_bead_count(t));
        print_message(message_buffer);
    }
    print_message("NULL\n");
    snprintf(message_buffer, sizeof message_buffer, "first_tangle = %d, last_tangle = %d\n", tangle_stack.top->serial,
             tangle_stack.bottom->serial);
    print_message(message_buffer);
}

// Records position, neighbours and circle of each node in the top n tangles, by pointer and not as
// a copy, so the record is of use only while those nodes live. The last node of the top tangle
// marks where later additions begin.
KeptTangles keep_top_tangles(int n)
{
    KeptTangles kept{{}, n, tangle_stack.top ? tangle_stack.top->last : nullptr};
    Tangle *t = tangle_stack.top;
    for (int k = 0; k < n && t; ++k, t = t->older)
        for (TangleBead *b = t->first; b; b = b->next)
            kept.nodes.push_back({b, b->position, {b->neighbour[0], b->neighbour[1]}, b->circle});
    return kept;
}

// Undoes changes to nodes made since keep_top_tangles, provided the same tangles are still on top
// of the stack. Extra nodes are removed from the top tangle only. The ends are not part of the
// record.
void restore_top_tangles(const KeptTangles &kept)
{
    Tangle *top = tangle_stack.top;
    if (!top)
        return;
    // Nodes the operation added to the top tangle go first: the kept
    // neighbours never name them.
    TangleBead *b = kept.top_last ? kept.top_last->next : top->first;
    while (b) {
        TangleBead *next = b->next;
        delete b;
        b = next;
    }
    // The list has to be cut here, or it would run on into the deleted nodes. Without a kept last
    // node the tangle was empty before and becomes so again.
    if (kept.top_last)
        kept.top_last->next = nullptr;
    else
        top->first = nullptr;
    top->last = kept.top_last;
    for (const KeptTangles::Node &k : kept.nodes) {
        k.node->position = k.position;
        k.node->neighbour[0] = k.neighbour[0];
        k.node->neighbour[1] = k.neighbour[1];
        k.node->circle = k.circle;
        k.node->mark = 0;
    }
    Tangle *t = top;
    // The nodes have moved back, so any extent worked out in between no longer fits.
    for (int k = 0; k < kept.n && t; ++k, t = t->older)
        t->extent_known = 0;
}

// ---------------------------------------------------------------------------
// Elementary tangles and twists
// ---------------------------------------------------------------------------

Tangle *push_elementary_tangle(int kind)
{
    // Builds eight nodes in a square of side 3s: the ends at the corners and q1, q2, q3, q4
    // inside, at upper left, upper right, lower right and lower left. Each end is tied to its
    // nearest inner node, and kind decides how the inner ones are paired.
    const TangleGeometry &g = tangle_geometry;
    double s = g.s;
    Tangle *t = push_empty_tangle();
    TangleBead *nw = new_tangle_bead_at(t, 0, 3 * s, 0);
    TangleBead *ne = new_tangle_bead_at(t, 3 * s, 3 * s, 0);
    TangleBead *se = new_tangle_bead_at(t, 3 * s, 0, 0);
    TangleBead *sw = new_tangle_bead_at(t, 0, 0, 0);
    TangleBead *q2 = new_tangle_bead_at(t, 2 * s, 2 * s, 0);
    TangleBead *q3 = new_tangle_bead_at(t, 2 * s, s, 0);
    TangleBead *q4 = new_tangle_bead_at(t, s, s, 0);
    TangleBead *q1 = new_tangle_bead_at(t, s, 2 * s, 0);
    t->ends[TANGLE_NW] = nw;
    t->ends[TANGLE_NE] = ne;
    t->ends[TANGLE_SE] = se;
    t->ends[TANGLE_SW] = sw;
    link_tangle_beads(nw, q1);
    link_tangle_beads(se, q3);
    link_tangle_beads(sw, q4);
    link_tangle_beads(ne, q2);
    switch (kind) {
    // A crossing: the strand from NW to SE is put at zlow between its ends, while the one from SW
    // to NE stays at 0.
    case 1:
        link_tangle_beads(q1, q3);
        link_tangle_beads(q2, q4);
        q1->position.z = q3->position.z = g.zlow;
        break;
    // Two upright strands, NW to SW and NE to SE.
    case 2:
        link_tangle_beads(q1, q4);
        link_tangle_beads(q2, q3);
        break;
    // Joins the same ends as the default kind, but with the inner nodes moved out to the top and
    // bottom sides, so both strands are straight.
    case 3:
        set_vector(&q1->position, s, 3 * s, 0);
        set_vector(&q2->position, 2 * s, 3 * s, 0);
        set_vector(&q3->position, 2 * s, 0, 0);
        set_vector(&q4->position, s, 0, 0);
        link_tangle_beads(q1, q2);
        link_tangle_beads(q3, q4);
        break;
    default:
        link_tangle_beads(q1, q2);
        link_tangle_beads(q3, q4);
        break;
    }
    return t;
}

// Adds one crossing on the right with six nodes. The heights 0 to 3s are absolute and match the
// square of push_elementary_tangle, so the tangle should still lie where that put it. Each twist
// adds 3s in width: east ends at 3s move to 6s, then 9s.
void add_horizontal_twist(Tangle *t)
{
    const TangleGeometry &g = tangle_geometry;
    double s = g.s;
    TangleBead *ne = t->ends[TANGLE_NE], *se = t->ends[TANGLE_SE];
    if (!ne || !se)
        return;
    double m = std::max(ne->position.x, se->position.x);
    TangleBead *a1 = new_tangle_bead_at(t, m + s, 2 * s, g.zlow);
    TangleBead *a2 = new_tangle_bead_at(t, m + 2 * s, s, g.zlow);
    TangleBead *a3 = new_tangle_bead_at(t, m + 3 * s, 0, 0);
    TangleBead *b1 = new_tangle_bead_at(t, m + s, s, 0);
    TangleBead *b2 = new_tangle_bead_at(t, m + 2 * s, 2 * s, 0);
    TangleBead *b3 = new_tangle_bead_at(t, m + 3 * s, 3 * s, 0);
    link_tangle_beads(ne, a1);
    link_tangle_beads(a1, a2);
    link_tangle_beads(a2, a3);
    link_tangle_beads(se, b1);
    link_tangle_beads(b1, b2);
    link_tangle_beads(b2, b3);
    // The two strands have crossed: the one that left NE arrives at the bottom, so it supplies the
    // new SE end.
    t->ends[TANGLE_SE] = a3;
    t->ends[TANGLE_NE] = b3;
    t->extent_known = 0;
}

// Adds one crossing below, placed relative to the south ends. With '+' the strand from SW passes
// at zlow, with any other sign the strand from SE does.
void add_vertical_twist(char sign, Tangle *t)
{
    const TangleGeometry &g = tangle_geometry;
    double s = g.s;
    TangleBead *sw = t->ends[TANGLE_SW], *se = t->ends[TANGLE_SE];
    if (!sw || !se)
        return;
    // About a third of the way from SW to SE. For ends at x = 0 and 3s this is 0.999s, so the new
    // ends, at a - s and a + 2s, fall nearly under the old ones.
    double a = 0.667 * sw->position.x + 0.333 * se->position.x;
    double b = std::min(sw->position.y, se->position.y);
    double z_west = sign == '+' ? g.zlow : 0.0, z_east = sign == '+' ? 0.0 : g.zlow;
    TangleBead *w1 = new_tangle_bead_at(t, a, b - s, z_west);
    TangleBead *w2 = new_tangle_bead_at(t, a + s, b - 2 * s, z_west);
    TangleBead *w3 = new_tangle_bead_at(t, a + 2 * s, b - 3 * s, 0);
    TangleBead *e1 = new_tangle_bead_at(t, a + s, b - s, z_east);
    TangleBead *e2 = new_tangle_bead_at(t, a, b - 2 * s, z_east);
    TangleBead *e3 = new_tangle_bead_at(t, a - s, b - 3 * s, 0);
    link_tangle_beads(sw, w1);
    link_tangle_beads(w1, w2);
    link_tangle_beads(w2, w3);
    link_tangle_beads(se, e1);
    link_tangle_beads(e1, e2);
    link_tangle_beads(e2, e3);
    t->ends[TANGLE_SE] = w3;
    t->ends[TANGLE_SW] = e3;
    t->extent_known = 0;
}

// The digit counts crossings, and the elementary tangle already has one: '3' adds two twists.
// Other kinds ignore the digit.
Tangle *push_twist_tangle(char c, int kind)
{
    Tangle *t = push_elementary_tangle(kind);
    if (kind == 1 && c >= '1' && c <= '9')
        for (int i = 0; i < c - '1'; ++i)
            add_horizontal_twist(t);
    // Applies to every kind, not just to the twisted ones.
    if (tangle_sense == TANGLE_SENSE_BIOLOGY)
        tangle_calc_apply('Z');
    return t;
}

// Nodes of the integer tangle n: the kind-1 tangle and six per twist.
static long long integer_tangle_nodes(int n)
{
    // Widening before the sign change keeps the most negative int in range. For n = -3, m is 3 and
    // the result 8 + 6 * 2 = 20. Zero has no meaning here and is handled by the caller.
    long long m = n < 0 ? -(long long)n : n;
    return 8 + 6 * (m - 1);
}

void tangle_calc_push_integer(int n)
{
    if (n == 0) {
        tangle_calc_apply('0');
        return;
    }
    // A tangle that no conversion could take is refused before it is
    // built: its nodes would be made one by one.
    long long nodes = integer_tangle_nodes(n);
    if (nodes > bead_capacity) {
        complain_d("!too many beads (%d) in tangle", nodes > INT_MAX ? INT_MAX : (int)nodes);
        return;
    }
    Tangle *t = push_elementary_tangle(1);
    int twists = (n < 0 ? -n : n) - 1;
    for (int i = 0; i < twists; ++i)
        add_horizontal_twist(t);
    // A negative n and the biology sense each call for 'Z', and together they cancel, so it is
    // applied only when exactly one of them holds.
    if ((n < 0) != (tangle_sense == TANGLE_SENSE_BIOLOGY))
        tangle_calc_apply('Z');
}

// ---------------------------------------------------------------------------
// Conversion into the link
// ---------------------------------------------------------------------------

// One strand as the conversion walks it.
struct TangleChain {
    std::vector<Vector> points;
    // Set when the walk came back to its start; the first point is not repeated at the end of
    // points.
    bool closed;
};

// Walks every marked node of the top n tangles into chains, clearing the
// marks, in the order of their first marked node.
static std::vector<TangleChain> collect_tangle_chains(int n)
{
    // Each round clears at least one mark, so the loop ends. The walk follows neighbours and not
    // lists, so a strand that runs through several linked tangles becomes one chain.
    std::vector<TangleChain> chains;
    for (;;) {
        TangleBead *first = find_first_marked_bead_in_tangles(tangle_stack.top, n);
        if (!first)
            break;
        TangleBead *start = find_chain_start(first);
        if (!start) {
            // An isolated node yields no chain. Its mark must still go, or the same node would be
            // found again without end.
            first->mark = 0;
            continue;
        }
        TangleChain chain{{}, false};
        TangleBead *previous = nullptr, *b = start;
        for (;;) {
            chain.points.push_back(b->position);
            b->mark = 0;
            TangleBead *next = next_tangle_bead(b, previous);
            if (!next)
                break;
            if (next == start) {
                chain.closed = true;
                break;
            }
            previous = b;
            b = next;
        }
        chains.push_back(std::move(chain));
    }
    return chains;
}

// For a conversion that gives up before collect_tangle_chains has cleared the marks. It stops
// quietly if there are fewer than n tangles.
static void unmark_tangles(int n)
{
    Tangle *t = tangle_stack.top;
    for (int k = 0; k < n && t; ++k, t = t->older)
        for (TangleBead *b = t->first; b; b = b->next)
            b->mark = 0;
}

// The tangle circles of the last template placement: each centre becomes
// the centroid of the nodes placed in it (a template conversion does not
// centre the link, so no shift follows).
static void record_tangle_circle_centres(int n)
{
    if (tangle_circles.empty())
        return;
    std::vector<Vector> sums(tangle_circles.size(), Vector{0.0, 0.0, 0.0});
    for (TangleCircle &c : tangle_circles)
        c.count = 0;
    Tangle *t = tangle_stack.top;
    for (int k = 0; k < n && t; ++k, t = t->older)
        for (TangleBead *b = t->first; b; b = b->next) {
            // A circle number counts from 1; zero, negative or too large means that the node
            // belongs to no circle.
            if (b->circle <= 0 || b->circle > (int)tangle_circles.size())
                continue;
            add_vector(&sums[(size_t)b->circle - 1], &sums[(size_t)b->circle - 1], &b->position);
            tangle_circles[(size_t)b->circle - 1].count += 1;
        }
    // A circle that received no node keeps its old centre, which also avoids a division by zero.
    // Three nodes at x = 1, 2 and 6 give 9 / 3 = 3.
    for (size_t i = 0; i < tangle_circles.size(); ++i)
        if (tangle_circles[i].count > 0)
            mult_vector(&tangle_circles[i].centre, &sums[i], 1.0 / tangle_circles[i].count);
}

// Replaces the whole link by the strands of the top n tangles and pops them. Returns 1 on success;
// each return of 0 comes before the link is touched or a tangle popped, which cube_tangles_to_link
// needs for its restore.
int tangles_to_link(int n)
{
    if (tangle_stack.count == 0) {
        complain("!no tangles on tangle stack\n");
        return 0;
    }
    if (n > tangle_stack.count) {
        complain("!too few tangles to perform operation");
        return 0;
    }
    int marked = mark_beads_in_tangles(tangle_stack.top, n);
    if (marked > bead_capacity) {
        unmark_tangles(n);
        complain_d("!too many beads (%d) in tangle", marked);
        return 0;
    }
    record_tangle_circle_centres(n);
    // The chains hold copies of the positions, so they outlast the tangles popped below.
    std::vector<TangleChain> chains = collect_tangle_chains(n);
    int beads = 0;
    for (const TangleChain &c : chains)
        beads += (int)c.points.size();
    if (!check_room_for_construction(beads, (int)chains.size(), 1))
        return 0;

    // Must come before the deletion, so that undo brings back the old link.
    save_undo_point();
    delete_all_components();
    for (const TangleChain &c : chains) {
        // Each chain is written just past the beads in use, and append_component then takes it in
        // as a component, so the place is worked out afresh every time.
        Vector *out = bead_positions + bead_count;
        for (size_t i = 0; i < c.points.size(); ++i)
            out[i] = c.points[i];
        append_component((int)c.points.size(), c.closed ? 1 : 0);
    }
    for (int k = 0; k < n; ++k)
        pop_tangle();

    relink_all_components();
    if (!template_mode)
        centre_link();
    new_command();
    tangle_holder_count = 0;
    // Splitting goes before the jitter, so the jitter works on the beads as split.
    if (sv::tgas) {
        SplitOptions split;
        split.mode = SPLIT_BY_LENGTH;
        split.length = sv::tgvas;
        split_edges(split);
    }
    if (sv::tgfuzz > 0.0)
        jitter_all_beads(sv::tgfuzz);
    sv::locdirty = sv::dirty = 1;
    return 1;
}
