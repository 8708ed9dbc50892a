// Operations on the tangles of the stack: turns, reflections, mirrors,
// sums and products, the numerator closure, duplication, the order of the
// stack and the cube of six tangles (conventions in tangles.h).  The
// calculator checks the number of tangles before it calls any of these.
#include <climits>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "construct/tangles.h"
#include "model/link.h"

// Enters the height flip in mirror_tangle_crossings, where z becomes zlow - z - mirror_offset. At
// 0 the heights 0 and zlow simply change places.
double mirror_offset = 0.0;
// Nonzero makes tangle_sum give the shorter of its two sides new ends at the full height of the
// sum.
int tangle_padding = 0;

// Shifts x and y only, so the heights that tell over from under stay as they are. Updating the
// stored corners is left to the caller.
static void move_tangle(Tangle *t, double dx, double dy)
{
    for (TangleBead *b = t->first; b; b = b->next) {
        b->position.x += dx;
        b->position.y += dy;
    }
}

// Brings the middle of the bounding box to x = y = 0 and hands back the limits after the move;
// either pointer may be null. A box from x = 0 to 3s has c.x = 1.5s and ends up from -1.5s to
// 1.5s.
void centre_tangle(Tangle *t, Vector *min_corner, Vector *max_corner)
{
    Vector lo = {0, 0, 0}, hi = {0, 0, 0};
    if (t->first) {
        // Starting from a real node keeps the origin out of the box when the tangle lies away from
        // it. An empty tangle keeps the zero box.
        lo = hi = t->first->position;
        for (const TangleBead *b = t->first; b; b = b->next) {
            const Vector &p = b->position;
            lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y), lo.z = std::min(lo.z, p.z);
            hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y), hi.z = std::max(hi.z, p.z);
        }
    }
    Vector c;
    midpoint_vector(&c, &hi, &lo);
    move_tangle(t, -c.x, -c.y);
    sub_vector(&lo, &lo, &c);
    sub_vector(&hi, &hi, &c);
    t->min_corner = lo;
    t->max_corner = hi;
    if (min_corner)
        *min_corner = lo;
    if (max_corner)
        *max_corner = hi;
}

// Applied twice it restores each height as long as zlow and mirror_offset are unchanged, because
// zlow - (zlow - z - m) - m = z. The plane positions do not move, so the ends keep their names.
void mirror_tangle_crossings(Tangle *t)
{
    double zlow = tangle_geometry.zlow;
    for (TangleBead *b = t->first; b; b = b->next)
        b->position.z = zlow - b->position.z - mirror_offset;
    t->extent_known = 0;
}

// Two nodes right of the box, at the heights of the NE and SE ends, that
// become the new east ends.
static void extend_east_ends(Tangle *t, double xmax)
{
    double s = tangle_geometry.s;
    TangleBead *ne = t->ends[TANGLE_NE], *se = t->ends[TANGLE_SE];
    if (!ne || !se)
        return;
    // Both ends are known to exist by now, so a tangle that lacks one is left without stray nodes.
    TangleBead *a = new_tangle_bead(t), *b = new_tangle_bead(t);
    set_vector(&a->position, xmax + s, ne->position.y, 0);
    set_vector(&b->position, xmax + s, se->position.y, 0);
    link_tangle_beads(ne, a);
    link_tangle_beads(se, b);
    t->ends[TANGLE_NE] = a;
    t->ends[TANGLE_SE] = b;
}

// Maps (x, y) to (-y, -x). The corners NW (-1, 1) and SE (1, -1) stay in place, while NE (1, 1)
// lands on SW (-1, -1), which is why just those two ends are swapped.
void reflect_tangle_antidiagonal(Tangle *t)
{
    for (TangleBead *b = t->first; b; b = b->next) {
        double x = b->position.x, y = b->position.y;
        b->position.x = -y;
        b->position.y = -x;
    }
    Vector lo, hi;
    centre_tangle(t, &lo, &hi);
    std::swap(t->ends[TANGLE_NE], t->ends[TANGLE_SW]);
    // This has to follow both the centring and the swap: it needs the right edge of the reflected
    // box and the node that is now NE.
    extend_east_ends(t, hi.x);
    t->extent_known = 0;
}

// Moves the nodes of the top tangle in the plane and renames its ends to match. '@' is a quarter
// turn anticlockwise, 'x' negates x, 'y' negates y and 'r' is the antidiagonal reflection, which
// handles its own ends. Other letters change nothing.
void turn_top_tangle(char c)
{
    Tangle *t = tangle_stack.top;
    if (!t)
        return;
    if (c == 'r') {
        reflect_tangle_antidiagonal(t);
        return;
    }
    // New ends NW, NE, SE, SW as old ends of the map.
    static const int quarter[4] = {TANGLE_NE, TANGLE_SE, TANGLE_SW, TANGLE_NW};
    static const int in_y_axis[4] = {TANGLE_NE, TANGLE_NW, TANGLE_SW, TANGLE_SE};
    static const int in_x_axis[4] = {TANGLE_SW, TANGLE_SE, TANGLE_NE, TANGLE_NW};
    const int *order = c == '@' ? quarter : (c == 'x' ? in_y_axis : in_x_axis);
    if (c != '@' && c != 'x' && c != 'y')
        return;
    for (TangleBead *b = t->first; b; b = b->next) {
        double x = b->position.x, y = b->position.y;
        if (c == '@')
            b->position.x = -y, b->position.y = x;
        else if (c == 'x')
            b->position.x = -x;
        else
            b->position.y = -y;
    }
    // The old ends are copied first because the renaming is a permutation: writing in place would
    // overwrite an end that a later entry still has to read.
    TangleBead *old[4] = {t->ends[0], t->ends[1], t->ends[2], t->ends[3]};
    for (int k = 0; k < 4; ++k)
        t->ends[k] = old[order[k]];
    t->extent_known = 0;
}

// Puts a to the right of b, joins the facing ends and leaves the result in b. The nodes of a pass
// to b, and a itself is popped if it is the top of the stack.
void tangle_sum(Tangle *a, Tangle *b)
{
    double s = tangle_geometry.s;
    Vector blo, bhi, alo, ahi;
    centre_tangle(b, &blo, &bhi);
    double hb = bhi.y - blo.y;
    centre_tangle(a, &alo, &ahi);
    double ha = ahi.y - alo.y;
    // Leaves a gap of s between the boxes. If both run from -1.5s to 1.5s, a moves by 1.5s + s +
    // 1.5s = 4s and then spans 2.5s to 5.5s.
    move_tangle(a, bhi.x + s - alo.x, 0);

    // The joins must use the old east ends of b, so they come before those ends are replaced by
    // the east ends of a.
    link_tangle_beads(b->ends[TANGLE_NE], a->ends[TANGLE_NW]);
    link_tangle_beads(b->ends[TANGLE_SE], a->ends[TANGLE_SW]);
    b->ends[TANGLE_NE] = a->ends[TANGLE_NE];
    b->ends[TANGLE_SE] = a->ends[TANGLE_SE];

    if (a->first) {
        if (b->last)
            b->last->next = a->first;
        else
            b->first = a->first;
        b->last = a->last;
    }
    // The nodes now belong to b. Emptying the list of a keeps pop_tangle from deleting them along
    // with it.
    a->first = a->last = nullptr;
    if (tangle_stack.top == a)
        pop_tangle();
    b->extent_known = 0;

    if (!tangle_padding)
        return;
    Vector lo, hi;
    centre_tangle(b, &lo, &hi);
    double h = hi.y - lo.y;
    // A side is padded when its tangle is lower than the sum by more than 0.1s. With ha = 3s and
    // hb = 5s the sum is 5s high, so right holds (2s) and left does not (0).
    bool right = h - ha > 0.1 * s, left = h - hb > 0.1 * s;
    if (right) {
        // The new ends sit s outside the box at its top and bottom, so the next sum meets ends at
        // the full height.
        TangleBead *p = new_tangle_bead(b), *q = new_tangle_bead(b);
        set_vector(&p->position, hi.x + s, hi.y, 0);
        set_vector(&q->position, hi.x + s, lo.y, 0);
        link_tangle_beads(b->ends[TANGLE_NE], p);
        link_tangle_beads(b->ends[TANGLE_SE], q);
        b->ends[TANGLE_NE] = p;
        b->ends[TANGLE_SE] = q;
    }
    if (left) {
        TangleBead *p = new_tangle_bead(b), *q = new_tangle_bead(b);
        set_vector(&p->position, lo.x - s, hi.y, 0);
        set_vector(&q->position, lo.x - s, lo.y, 0);
        link_tangle_beads(b->ends[TANGLE_NW], p);
        link_tangle_beads(b->ends[TANGLE_SW], q);
        b->ends[TANGLE_NW] = p;
        b->ends[TANGLE_SW] = q;
    }
    if (right && left) {
        fputs("padded left and right\n", stdout);
        fflush(stdout);
    }
}

// In a sum the second tangle is the left one and receives the result; for '*' it is reflected
// first. An unknown operator does nothing.
void tangle_binary_operation(char c, Tangle *top, Tangle *second)
{
    if (!top || !second) {
        complain("Null pointer in tangle binary operation.");
        return;
    }
    switch (c) {
    case '#':
        tangle_sum(top, second);
        break;
    case '*':
        reflect_tangle_antidiagonal(second);
        tangle_sum(top, second);
        break;
    case '&':
        // This case does not use the two pointers beyond the null check; the calculator runs the
        // command string instead.
        tangle_calc_apply_silently("@e@e#@@@");
        break;
    default:
        break;
    }
}

// Joins NW to NE and SW to SE by two arcs, each with two new nodes, so that no free end remains.
// Every check comes before the first change, so a refused tangle stays as it was.
void numerator_closure(Tangle *t)
{
    if (!t) {
        complain("No tangles on tangle stack.\n");
        return;
    }
    if (t->free_ends != 4) {
        complain_d("!Tangle has %d free ends, expecting 4.", t->free_ends);
        return;
    }
    const TangleGeometry &g = tangle_geometry;
    TangleBead *nw = t->ends[TANGLE_NW], *ne = t->ends[TANGLE_NE];
    TangleBead *se = t->ends[TANGLE_SE], *sw = t->ends[TANGLE_SW];
    if (!nw || !ne || !se || !sw) {
        complain("!Null bead.");
        return;
    }
    // Also makes a second closure of the same tangle fail the check above.
    t->free_ends = 0;
    TangleBead *p = new_tangle_bead(t), *q = new_tangle_bead(t);
    TangleBead *r = new_tangle_bead(t), *u = new_tangle_bead(t);
    // The arcs pass outside the ends by g.offset in y, and at height zhigh.
    set_vector(&p->position, nw->position.x, nw->position.y + g.offset, g.zhigh);
    set_vector(&q->position, ne->position.x, ne->position.y + g.offset, g.zhigh);
    set_vector(&r->position, sw->position.x, sw->position.y - g.offset, g.zhigh);
    set_vector(&u->position, se->position.x, se->position.y - g.offset, g.zhigh);
    link_tangle_beads(nw, p);
    link_tangle_beads(p, q);
    link_tangle_beads(q, ne);
    link_tangle_beads(sw, r);
    link_tangle_beads(r, u);
    link_tangle_beads(u, se);
    t->extent_known = 0;
}

void duplicate_top_tangle()
{
    Tangle *t = tangle_stack.top;
    if (!t) {
        complain("!No tangle to duplicate.");
        return;
    }
    // Copies and sums could double the nodes with every pair of operators;
    // the stack never holds more than a conversion could take.
    long long nodes = tangle_bead_count(t);
    // The top tangle is counted once above and once more here, which gives the total after
    // copying: 8 nodes on top and 20 below make 8 + 8 + 20 = 36.
    for (const Tangle *u = tangle_stack.top; u; u = u->older)
        nodes += tangle_bead_count(u);
    if (nodes > bead_capacity) {
        complain_d("!too many beads (%d) in tangle", nodes > INT_MAX ? INT_MAX : (int)nodes);
        return;
    }
    Tangle *copy = push_empty_tangle();
    std::unordered_map<const TangleBead *, TangleBead *> copies;
    for (TangleBead *b = t->first; b; b = b->next) {
        // copy_tangle_bead clears the mark on the original as well as on the copy, so the value is
        // saved first and written back to both.
        int mark = b->mark;
        TangleBead *c = copy_tangle_bead(b, copy);
        c->circle = b->circle;
        b->mark = c->mark = mark;
        copies[b] = c;
    }
    // Each edge once: from the node that comes first in the list.
    for (TangleBead *b = t->first; b; b = b->next)
        for (TangleBead *n : b->neighbour) {
            // A null neighbour, or one outside this tangle, has no copy and is passed over.
            auto it = n ? copies.find(n) : copies.end();
            if (it == copies.end())
                continue;
            TangleBead *cb = copies[b], *cn = it->second;
            // The edge turns up again from its other end; linking it then would use up the second
            // slot of both copies.
            if (cn->neighbour[0] == cb || cn->neighbour[1] == cb)
                continue;
            link_tangle_beads(cb, cn);
        }
    for (int k = 0; k < 4; ++k) {
        auto it = t->ends[k] ? copies.find(t->ends[k]) : copies.end();
        if (it == copies.end()) {
            complain("!Null bead.");
            continue;
        }
        copy->ends[k] = it->second;
    }
    copy->holder_scale = t->holder_scale;
}

// Moves one tangle round the stack without changing the count. For A, B, C from the top, '>' gives
// B, C, A and '<' gives C, A, B.
void rotate_tangle_stack(char c)
{
    TangleStack &st = tangle_stack;
    if (st.count < 2)
        return;
    if (c == '>') {
        Tangle *t = st.top;
        st.top = t->older;
        t->older = nullptr;
        st.bottom->older = t;
        st.bottom = t;
    } else if (c == '<') {
        Tangle *t = st.bottom, *above = st.top;
        // The links run only downwards, so the tangle above the bottom must be searched for. With
        // at least two on the stack it exists.
        while (above->older != t)
            above = above->older;
        above->older = nullptr;
        st.bottom = above;
        t->older = st.top;
        st.top = t;
    }
}

void exchange_top_tangles()
{
    TangleStack &st = tangle_stack;
    if (st.count < 2)
        return;
    Tangle *a = st.top, *b = a->older;
    a->older = b->older;
    b->older = a;
    st.top = b;
    // With just two tangles the old top becomes the bottom.
    if (st.bottom == b)
        st.bottom = a;
}

// Lays the top six tangles on the faces of a cube, the top one on face 0, and joins their ends
// across the edges. Afterwards strands run from tangle to tangle, so the caller must convert them
// or restore them.
void place_tangles_on_cube()
{
    constexpr double HALF_ROOT_2 = 0.7071067811865475;
    Tangle *faces[6];
    Tangle *t = tangle_stack.top;
    for (int k = 0; k < 6; ++k, t = t ? t->older : nullptr) {
        if (!t) {
            complain("This can't happen!!");
            return;
        }
        faces[k] = t;
    }
    print_message("Centering tangles ... ");
    TangleBead *ends[6][4];
    for (int k = 0; k < 6; ++k) {
        centre_tangle(faces[k], nullptr, nullptr);
        for (int e = 0; e < 4; ++e)
            ends[k][e] = faces[k]->ends[e];
    }
    print_message("Done.\n");
    print_message("Rotating beads ... ");
    double R = 0.0;
    for (Tangle *f : faces)
        for (TangleBead *b = f->first; b; b = b->next) {
            double x = b->position.x, y = b->position.y;
            // An eighth of a turn points the corners at the sides of the face: NE (1, 1) goes to
            // (0, 1.414) and NW (-1, 1) to (-1.414, 0).
            b->position.x = (x - y) * HALF_ROOT_2;
            b->position.y = (x + y) * HALF_ROOT_2;
            R = std::max(R, std::sqrt(b->position.x * b->position.x + b->position.y * b->position.y));
        }
    print_message("Done.\n");
    // R was the largest distance of a node from the centre of its face. The extra fifth keeps the
    // nodes short of the cube's edges: with 5 the faces lie at distance 6.
    R *= 1.2;
    print_message("Placing beads ... ");
    static const Vector axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int k = 0; k < 6; ++k) {
        // Faces 0 to 5 lie towards +z, -z, +y, -y, +x and -x. Face 0 sends (x, y, z) to (x, y, z +
        // R), and face 2 sends it to (y, z + R, x).
        const Vector &e0 = axes[k], &e1 = axes[(k + 2) % 6], &e2 = axes[(k + 4) % 6];
        for (TangleBead *b = faces[k]->first; b; b = b->next) {
            Vector q = b->position;
            q.z += R;
            set_vector(&b->position, dot_vector(&q, &e0), dot_vector(&q, &e1), dot_vector(&q, &e2));
        }
        faces[k]->extent_known = 0;
    }
    print_message("Done.\n");
    // Tangle, end, tangle, end: the twelve edges of the cube.
    static const int pairs[12][4] = {
        {0, TANGLE_NW, 5, TANGLE_SW}, {0, TANGLE_NE, 2, TANGLE_SE}, {0, TANGLE_SE, 4, TANGLE_NE},
        {0, TANGLE_SW, 3, TANGLE_NW}, {1, TANGLE_NW, 4, TANGLE_SW}, {1, TANGLE_NE, 3, TANGLE_SE},
        {1, TANGLE_SE, 5, TANGLE_NE}, {1, TANGLE_SW, 2, TANGLE_NW}, {2, TANGLE_NE, 4, TANGLE_SE},
        {2, TANGLE_SW, 5, TANGLE_NW}, {3, TANGLE_NE, 5, TANGLE_SE}, {3, TANGLE_SW, 4, TANGLE_NW},
    };
    // Each of the 24 ends occurs once in the table, so every end gets exactly one new neighbour.
    for (const auto &p : pairs)
        link_tangle_beads(ends[p[0]][p[1]], ends[p[2]][p[3]]);
}

void cube_tangles_to_link()
{
    KeptTangles kept = keep_top_tangles(6);
    place_tangles_on_cube();
    // A failed conversion returns before it pops anything, so the node pointers in kept are still
    // valid for the restore.
    if (!tangles_to_link(6))
        restore_top_tangles(kept);
}
