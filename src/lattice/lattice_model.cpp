// The lattice knot model: the lattice and its size, the six directions and
// their tables, the edge pool, placing and recentring the knot, and the
// consistency checks.
//
// Directions: 0 N +y, 1 E +x, 2 W -x, 3 S -y, 4 U +z, 5 D -z.  The order
// of each perpendicular list decides which direction a random draw picks.
#include "lattice/lattice.h"

#include <cstdlib>
#include <cstring>

// Maintains a knot as edges held in three views that must agree: a doubly linked ring per
// component, a pool array indexed by slot, and an occupancy byte per lattice site. Components and
// edges are built first, then init_edge_pool moves the edges into one block, sizes the occupancy
// from the current lattice size and places the knot, so the size has to be set before it. From
// then on edge starts are absolute sites, and subtracting the knot's origin gives its own
// coordinates. The pool keeps live edges in its first edge_count slots, with frozen edges in front
// of them. check_lattice_knot tests that the views agree.
LatticeSize lattice_size = {LATTICE_DEFAULT_SIZE, LATTICE_DEFAULT_SIZE, LATTICE_DEFAULT_SIZE,
                            LATTICE_DEFAULT_SIZE * LATTICE_DEFAULT_SIZE,
                            LATTICE_DEFAULT_SIZE * LATTICE_DEFAULT_SIZE * LATTICE_DEFAULT_SIZE};
LatticeKnot *bfacf_knot = nullptr;
bool bfacf_knot_not_in_view = false;
// Change in site index for one step in each direction, in direction order. It has to match
// lattice_size, so set_lattice_size writes both together.
int32_t direction_site_step[6] = {LATTICE_DEFAULT_SIZE, 1, -1, -LATTICE_DEFAULT_SIZE,
                                  LATTICE_DEFAULT_SIZE * LATTICE_DEFAULT_SIZE,
                                  -LATTICE_DEFAULT_SIZE * LATTICE_DEFAULT_SIZE};

// Example: size 10, 20, 30 gives a north step of 10, an up step of 200 and 6000 sites. The
// products are plain int, so the caller must keep x * y * z in range. A knot's existing occupancy
// is not resized here, and its old site indexes no longer apply once the strides change.
void set_lattice_size(int x, int y, int z)
{
    const int32_t steps[6] = {x, 1, -1, -x, x * y, -x * y};
    for (int d = 0; d < 6; d++)
        direction_site_step[d] = steps[d];
    lattice_size.x = x;
    lattice_size.y = y;
    lattice_size.z = z;
    lattice_size.xy = x * y;
    lattice_size.xyz = x * y * z;
}

// Unit step of each direction, indexed by direction code. get_direction_code searches this table
// in reverse, and check_lattice_knot compares stored increments with it.
const int direction_increment[6][3] = {{0, 1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
// Row d: where a quarter turn about d sends N E W S U D.
const int direction_quarter_turn[6][6] = {
    {DIR_N, DIR_D, DIR_U, DIR_S, DIR_E, DIR_W}, {DIR_U, DIR_E, DIR_W, DIR_D, DIR_S, DIR_N},
    {DIR_D, DIR_E, DIR_W, DIR_U, DIR_N, DIR_S}, {DIR_N, DIR_U, DIR_D, DIR_S, DIR_W, DIR_E},
    {DIR_W, DIR_N, DIR_S, DIR_E, DIR_U, DIR_D}, {DIR_E, DIR_S, DIR_N, DIR_W, DIR_U, DIR_D},
};
const char *const direction_name[6] = {"North", "East", "West", "South", "Up", "Down"};

#define P true
#define _ false
// True where the two directions are perpendicular, so an edge pair with them forms a corner. Equal
// and opposite directions give false.
const bool direction_corner[6][6] = {
    {_, P, P, _, P, P}, {P, _, _, P, P, P}, {P, _, _, P, P, P},
    {_, P, P, _, P, P}, {P, P, P, P, _, _}, {P, P, P, P, _, _},
};
#undef P
#undef _

// Both arguments index the tables unchecked and must be 0 to 5. Perpendicular unit steps have a
// unit cross product, so the lookup finds a code; parallel ones would give the zero vector and
// return -1 early. Example: north (0,1,0) cross east (1,0,0) is (0,0,-1), which is down.
int direction_cross(int a, int b)
{
    if (!direction_corner[a][b])
        return -1;
    const int *u = direction_increment[a], *v = direction_increment[b];
    return get_direction_code(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
}

// Returns -1 for a vector that is no unit step along an axis, including zero and longer steps.
// Callers that index tables with the result have to test for that first.
int get_direction_code(int dx, int dy, int dz)
{
    for (int d = 0; d < 6; d++)
        if (direction_increment[d][0] == dx && direction_increment[d][1] == dy && direction_increment[d][2] == dz)
            return d;
    return -1;
}

// Only the component along the mirror axis changes sign. With up as the axis, down becomes up
// while north stays north; passing down as the axis gives the same results.
int direction_axis_reflection(int d, int axis_direction)
{
    if (d == axis_direction || d == direction_opposite[axis_direction])
        return direction_opposite[d];
    return d;
}

// ---------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------

LatticeKnot *new_lattice_knot()
{
    // The zero fill matters: later code relies on null list heads, zero counts and a frozen_count
    // of 0.
    return (LatticeKnot *)calloc(1, sizeof(LatticeKnot));
}

// Components are appended at the tail, so list order is creation order. init_edge_pool numbers the
// components and lays out their edges in that order.
LatticeComponent *lattice_add_component(LatticeKnot *knot, int min_edges, int max_edges)
{
    LatticeComponent *c = (LatticeComponent *)calloc(1, sizeof(LatticeComponent));
    c->min_edges = min_edges;
    c->max_edges = max_edges;
    c->knot = knot;
    c->prev = knot->last_component;
    if (knot->last_component)
        knot->last_component->next = c;
    else
        knot->first_component = c;
    knot->last_component = c;
    knot->component_count++;
    return c;
}

// Edges built before the pool exists are single allocations; init_edge_pool
// moves them into the pool's block.
LatticeEdge *lattice_add_edge(LatticeKnot *knot, LatticeComponent *c, const int *start, const int *increment)
{
    LatticeEdge *e = (LatticeEdge *)calloc(1, sizeof(LatticeEdge));
    for (int k = 0; k < 3; k++) {
        e->start[k] = start[k];
        e->increment[k] = increment[k];
    }
    // An edge that is no unit step gets -1 here. Such an edge may only be the closing one of an
    // open component, which init_edge_pool takes out again.
    e->direction = get_direction_code(increment[0], increment[1], increment[2]);
    e->component = c;
    if (c->last_edge) {
        // The new edge goes between the last and the first, so the ring is closed after each call.
        // Whether its start meets the end of the previous edge is not tested here.
        e->prev = c->last_edge;
        e->next = c->first_edge;
        c->last_edge->next = e;
        c->first_edge->prev = e;
    } else {
        c->first_edge = e;
        e->prev = e->next = e;
    }
    c->last_edge = e;
    c->edge_count++;
    knot->edge_count++;
    return e;
}

// The final vertex of an open component starts no edge, so loops over edge starts miss it and
// callers handle it through this function. The component must have at least one edge.
void lattice_open_end(const LatticeComponent *c, int32_t *p)
{
    const LatticeEdge *l = c->last_edge;
    for (int k = 0; k < 3; k++)
        p[k] = l->start[k] + l->increment[k];
}

// Takes absolute coordinates and does no range check, so the point must lie inside the lattice.
static void mark_site(LatticeKnot *knot, const int32_t *p, uint8_t v)
{
    knot->occupancy[lattice_site_index(p)] = v;
}

// Chooses the origin so that the knot's point centre lands on the middle site: with size 100 and
// centre 3 the origin is 47, and 3 goes to 50. Edge starts must be relative on entry, because the
// origin is added to them; a second call without subtracting it first would shift the knot twice.
// Open ends are left for the caller to mark.
void place_knot_in_lattice(LatticeKnot *knot, const int *centre)
{
    knot->origin[0] = lattice_size.x / 2 - centre[0];
    knot->origin[1] = lattice_size.y / 2 - centre[1];
    knot->origin[2] = lattice_size.z / 2 - centre[2];
    knot->max_extent[0] = lattice_size.x - 2;
    knot->max_extent[1] = lattice_size.y - 2;
    knot->max_extent[2] = lattice_size.z - 2;
    for (LatticeComponent *c = knot->first_component; c; c = c->next) {
        LatticeEdge *e = c->first_edge;
        // The ring has no null end, so the walk is bounded by edge_count.
        for (int i = 0; i < c->edge_count; i++, e = e->next) {
            for (int k = 0; k < 3; k++)
                e->start[k] += knot->origin[k];
            mark_site(knot, e->start, 1);
        }
    }
}

// Swaps two slots and restores the rule that an edge's pool_index is its own slot. Equal slots are
// harmless.
static void swap_pool_entries(LatticeKnot *knot, int a, int b)
{
    LatticeEdge *t = knot->edge_pool[a];
    knot->edge_pool[a] = knot->edge_pool[b];
    knot->edge_pool[b] = t;
    knot->edge_pool[a]->pool_index = a;
    knot->edge_pool[b]->pool_index = b;
}

// Frozen edges fill slots 0 to frozen_count - 1. With two frozen, an edge in slot 7 trades places
// with slot 2 and the block grows to three. An edge already in the block is left alone.
void freeze_edge(LatticeKnot *knot, LatticeEdge *e)
{
    if (e->pool_index < knot->frozen_count)
        return;
    swap_pool_entries(knot, e->pool_index, knot->frozen_count);
    knot->frozen_count++;
}

// The reverse of freeze_edge: the edge moves to the last frozen slot, then the block shrinks past
// it. The other frozen edges stay contiguous.
void thaw_edge(LatticeKnot *knot, LatticeEdge *e)
{
    if (e->pool_index >= knot->frozen_count)
        return;
    swap_pool_entries(knot, e->pool_index, knot->frozen_count - 1);
    knot->frozen_count--;
}

// Call once, after building. The pool holds pool_size edges from here on, and a knot with more
// edges than that ends the program with status 11. With keep_coordinates the knot's (0,0,0) goes
// to the middle site and the box is not read; otherwise the middle of the box goes there.
void init_edge_pool(LatticeKnot *knot, bool keep_coordinates, int pool_size, const int *box_min, const int *box_max)
{
    if (knot->edge_count > pool_size) {
        fprintf(stderr, "yikes! %d %d\n", knot->edge_count, pool_size);
        exit(11);
    }
    knot->auto_centre = 1;
    knot->pool_size = pool_size;
    knot->edge_pool = (LatticeEdge **)calloc((size_t)pool_size, sizeof(LatticeEdge *));
    knot->edge_store = (LatticeEdge *)calloc((size_t)pool_size, sizeof(LatticeEdge));
    // The built edges move into the block, in component order, relinked.
    int n = 0, number = 0;
    for (LatticeComponent *c = knot->first_component; c; c = c->next) {
        c->number = number++;
        LatticeEdge *e = c->first_edge;
        int first = n;
        for (int i = 0; i < c->edge_count; i++) {
            // The successor has to be read before the edge is freed.
            LatticeEdge *next = e->next;
            knot->edge_store[n] = *e;
            knot->edge_store[n].component = c;
            free(e);
            n++;
            e = next;
        }
        // The copied links still point at the freed allocations, so they are rebuilt from
        // positions in the block. For four edges, the next of 3 wraps to 0 and the prev of 0 to 3;
        // adding count keeps the remainder from going negative.
        int count = n - first;
        for (int i = 0; i < count; i++) {
            LatticeEdge *s = &knot->edge_store[first + i];
            s->next = &knot->edge_store[first + (i + 1) % count];
            s->prev = &knot->edge_store[first + (i + count - 1) % count];
        }
        c->first_edge = count ? &knot->edge_store[first] : nullptr;
        c->last_edge = count ? &knot->edge_store[n - 1] : nullptr;
    }
    // Slots past edge_count hold spare edges. The id equals the position in the block and stays
    // with the edge, while pool_index changes with each swap. Both must be set before the removing
    // and freezing below.
    for (int i = 0; i < pool_size; i++) {
        knot->edge_pool[i] = &knot->edge_store[i];
        knot->edge_pool[i]->pool_index = i;
        knot->edge_pool[i]->id = i;
    }
    // Zero means an empty site, so the lattice starts without obstacles.
    knot->occupancy = (uint8_t *)calloc((size_t)lattice_size.xyz, 1);
    int centre[3] = {0, 0, 0};
    if (!keep_coordinates)
        for (int k = 0; k < 3; k++)
            centre[k] = (box_min[k] + box_max[k]) / 2;
    place_knot_in_lattice(knot, centre);
    for (LatticeComponent *c = knot->first_component; c; c = c->next) {
        LatticeEdge *last = c->last_edge;
        if (!last)
            continue;
        int32_t end[3];
        for (int k = 0; k < 3; k++)
            end[k] = last->start[k] + last->increment[k];
        // A component counts as closed only if its last edge has length one and ends on the first
        // edge's start.
        int d = abs(last->increment[0]) + abs(last->increment[1]) + abs(last->increment[2]);
        if (d == 1 && end[0] == c->first_edge->start[0] && end[1] == c->first_edge->start[1] &&
            end[2] == c->first_edge->start[2])
            continue;
        // The closing edge is no unit step: an open component.
        c->flags |= COMPONENT_OPEN;
        // After this the last edge is the one before the closing edge. The ring pointers still
        // join last to first, although their coordinates no longer meet.
        remove_edge(knot, c, last);
        lattice_open_end(c, end);
        mark_site(knot, end, 1);
        c->first_edge->pinned = 1;
        c->last_edge->pinned = 1;
        // The pinned ends move into the frozen block at the front of the pool.
        freeze_edge(knot, c->first_edge);
        freeze_edge(knot, c->last_edge);
    }
}

// Edges live in edge_store and go with it as one block, so none is freed singly. Null is accepted.
void free_lattice_knot(LatticeKnot *knot)
{
    if (!knot)
        return;
    LatticeComponent *c = knot->first_component;
    while (c) {
        LatticeComponent *n = c->next;
        free(c);
        c = n;
    }
    free(knot->edge_pool);
    free(knot->edge_store);
    free(knot->occupancy);
    free(knot->projection_bonds);
    free(knot->length_table);
    free(knot->site_map);
    free(knot);
}

// ---------------------------------------------------------------------------
// Where the knot is
// ---------------------------------------------------------------------------

bool note_face_hit(LatticeKnot *knot, int direction, const int32_t *s)
{
    // Takes an absolute site. With size 100, coordinate 99 counts as a hit on the upper face, and
    // 0 or 1 on the lower one. Hits are tallied per direction.
    bool hit;
    switch (direction) {
    case DIR_N: hit = s[1] > lattice_size.y - 2; break;
    case DIR_E: hit = s[0] > lattice_size.x - 2; break;
    case DIR_W: hit = s[0] <= 1; break;
    case DIR_S: hit = s[1] <= 1; break;
    case DIR_U: hit = s[2] > lattice_size.z - 2; break;
    default: hit = s[2] <= 1; break;
    }
    if (hit)
        knot->face_hits[direction]++;
    return hit;
}

// Measures edge starts, which cover each vertex of a closed component.
static void absolute_bounding_box(int *mn, int *mx, const LatticeKnot *knot)
{
    bool any = false;
    for (LatticeComponent *c = knot->first_component; c; c = c->next) {
        const LatticeEdge *e = c->first_edge;
        for (int i = 0; i < c->edge_count; i++, e = e->next)
            for (int k = 0; k < 3; k++) {
                if (!any || e->start[k] < mn[k])
                    mn[k] = e->start[k];
                if (!any || e->start[k] > mx[k])
                    mx[k] = e->start[k];
                // Set only after the third axis, so the first edge seeds the minimum and maximum
                // on all three.
                if (k == 2)
                    any = true;
            }
    }
    // A knot without edges gets a box at its origin, which becomes (0,0,0) in relative
    // coordinates.
    if (!any)
        for (int k = 0; k < 3; k++)
            mn[k] = mx[k] = knot->origin[k];
}

void lattice_bounding_box(int *minimum, int *maximum, const LatticeKnot *knot)
{
    absolute_bounding_box(minimum, maximum, knot);
    for (int k = 0; k < 3; k++) {
        minimum[k] -= knot->origin[k];
        maximum[k] -= knot->origin[k];
    }
}

// Extents count steps, not sites: x from 2 to 5 gives 3.
void lattice_extent(int *x, int *y, int *z, const LatticeKnot *knot)
{
    int mn[3], mx[3];
    lattice_bounding_box(mn, mx, knot);
    *x = mx[0] - mn[0];
    *y = mx[1] - mn[1];
    *z = mx[2] - mn[2];
}

// Example: 5 gives 3, -5 gives -3 and 4 gives 2.
static int half_away(int twice)
{
    // (a + b) / 2 rounded half away from zero, given a + b.
    return twice >= 0 ? (twice + 1) / 2 : -((-twice + 1) / 2);
}

// Returns true when the knot is too large to place, in which case nothing has changed, and false
// on success. The knot's relative coordinates survive the move, since the edges and the origin
// shift by the same amount.
bool recentre_lattice_knot(LatticeKnot *knot)
{
    int mn[3], mx[3];
    lattice_bounding_box(mn, mx, knot);
    for (int k = 0; k < 3; k++)
        if (mx[k] - mn[k] > knot->max_extent[k])
            return true;
    // The old sites have to be released while the edges still hold their old absolute positions.
    set_knot_sites(knot, 0);
    for (LatticeComponent *c = knot->first_component; c; c = c->next) {
        LatticeEdge *e = c->first_edge;
        for (int i = 0; i < c->edge_count; i++, e = e->next)
            for (int k = 0; k < 3; k++)
                e->start[k] -= knot->origin[k];
    }
    int centre[3];
    for (int k = 0; k < 3; k++)
        centre[k] = half_away(mn[k] + mx[k]);
    place_knot_in_lattice(knot, centre);
    // Placing marks edge starts only, so the final vertex of each open component is marked here.
    for (LatticeComponent *c = knot->first_component; c; c = c->next)
        if (c->flags & COMPONENT_OPEN) {
            int32_t end[3];
            lattice_open_end(c, end);
            mark_site(knot, end, 1);
        }
    // The projection bytes of BFACFx are absolute too.
    if (knot->projection_bonds)
        build_projection_bonds(knot);
    return false;
}

// Takes coordinates relative to the origin and searches the edges one by one. Null means that no
// edge starts there.
LatticeEdge *find_edge_at(const LatticeKnot *knot, const int *p)
{
    for (LatticeComponent *c = knot->first_component; c; c = c->next) {
        LatticeEdge *e = c->first_edge;
        for (int i = 0; i < c->edge_count; i++, e = e->next)
            if (e->start[0] - knot->origin[0] == p[0] && e->start[1] - knot->origin[1] == p[1] &&
                e->start[2] - knot->origin[2] == p[2])
                return e;
    }
    return nullptr;
}

// Walks both ways round the ring in step, so the first meeting is the shorter way. In a ring of 10
// edges, with b seven ahead of a, the backward walk finds it after 3 steps.
int arc_distance(const LatticeEdge *a, const LatticeEdge *b)
{
    if (a->component != b->component)
        return ARC_DISTANCE_INFINITE;
    if (a == b)
        return 0;
    const LatticeEdge *back = a, *fwd = a;
    int n = a->component->edge_count;
    for (int steps = 1; steps <= n; steps++) {
        back = back->prev;
        if (back == b)
            return steps;
        fwd = fwd->next;
        if (fwd == b)
            return steps;
    }
    return ARC_DISTANCE_INFINITE;
}

// The negative results tell which point has no edge: -1 for a, -2 for b.
int arc_distance_between_points(const LatticeKnot *knot, const int *a, const int *b)
{
    LatticeEdge *ea = find_edge_at(knot, a);
    if (!ea)
        return -1;
    LatticeEdge *eb = find_edge_at(knot, b);
    if (!eb)
        return -2;
    return arc_distance(ea, eb);
}

// The slot is refilled with the last live edge and the removed one becomes the first spare, so
// live slots stay contiguous. frozen_count is not adjusted, so a frozen edge must be thawed first.
void remove_edge(LatticeKnot *knot, LatticeComponent *c, LatticeEdge *e)
{
    e->prev->next = e->next;
    e->next->prev = e->prev;
    if (c->first_edge == e)
        c->first_edge = e->next;
    if (c->last_edge == e)
        c->last_edge = e->prev;
    int last = knot->edge_count - 1;
    int i = e->pool_index;
    knot->edge_pool[i] = knot->edge_pool[last];
    knot->edge_pool[i]->pool_index = i;
    knot->edge_pool[last] = e;
    e->pool_index = last;
    knot->edge_count--;
    c->edge_count--;
}

// ---------------------------------------------------------------------------
// Consistency
// ---------------------------------------------------------------------------

int check_lattice_knot(const LatticeKnot *knot)
{
    // Returns 0 for a consistent knot, otherwise the number of the first broken rule. The pool is
    // tested before the rings.
    for (int i = 0; i < knot->edge_count; i++)
        if (knot->edge_pool[i]->pool_index != i)
            return 1;
    if (!knot->first_component && knot->edge_count != 0)
        return 6;
    int total = 0;
    for (LatticeComponent *c = knot->first_component; c; c = c->next) {
        // The shortest closed lattice path is a unit square of four edges. Open components are
        // held to the same minimum.
        if (c->edge_count < 4)
            return 7;
        const LatticeEdge *e = c->first_edge;
        for (int i = 0; i < c->edge_count; i++, e = e->next) {
            if (e->prev->next != e)
                return 2;
            if (e->next->prev != e)
                return 3;
            if (e->component != c)
                return 5;
            if (knot->occupancy[lattice_site_index(e->start)] != 1)
                return 8;
            // The last edge of an open component links to the first without meeting it, so
            // continuity is not tested there.
            bool last_open = (c->flags & COMPONENT_OPEN) && e == c->last_edge;
            if (!last_open)
                for (int k = 0; k < 3; k++)
                    if (e->start[k] + e->increment[k] != e->next->start[k])
                        return 9;
            // This range test must come before the table lookup below, since a stored direction
            // can be -1.
            if (e->direction < 0 || e->direction > 5)
                return 10;
            for (int k = 0; k < 3; k++)
                if (direction_increment[e->direction][k] != e->increment[k])
                    return 10;
        }
        // After edge_count steps the walk must be back at its start; otherwise the count and the
        // ring disagree.
        if (e != c->first_edge)
            return 4;
        total += c->edge_count;
    }
    if (total != knot->edge_count)
        return 6;
    return 0;
}

// Empties the knot's own sites while counting them, then reports whatever is still occupied. The
// result is true when that second scan finds nothing. The occupancy is left without the knot.
bool bfacf_check_lattice(LatticeKnot *knot)
{
    int occupied = 0, empty = 0;
    for (LatticeComponent *c = knot->first_component; c; c = c->next) {
        print_message("checking lattice ... ");
        LatticeEdge *e = c->first_edge;
        for (int i = 0; i < c->edge_count; i++, e = e->next) {
            uint8_t &s = knot->occupancy[lattice_site_index(e->start)];
            if (s == 1)
                occupied++;
            else {
                snprintf(message_buffer, sizeof message_buffer,
                         "lattice location %d %d %d for edge with ID %d is not OCCUPIED!\n", e->start[0], e->start[1],
                         e->start[2], e->id);
                print_message(message_buffer);
                empty++;
            }
            // Cleared whatever it held, so a site that two edges start from is reported as not
            // OCCUPIED on the second visit.
            s = 0;
        }
        if (c->flags & COMPONENT_OPEN) {
            int32_t end[3];
            lattice_open_end(c, end);
            mark_site(knot, end, 0);
        }
    }
    snprintf(message_buffer, sizeof message_buffer, "found %d OCCUPIED, %d EMPTY\n", occupied, empty);
    print_message(message_buffer);
    print_message("\nchecking entire lattice to see if it's EMPTY\n\n");
    // Sites outside the knot that are still occupied (obstacles) are
    // reported, all of them, and the knot's sites are marked again by the
    // caller's refill.
    bool clean = true;
    // Counts each leftover site, while only the first 20 are printed one by one.
    int reported = 0;
    for (int x = 0; x < lattice_size.x; x++)
        for (int y = 0; y < lattice_size.y; y++)
            for (int z = 0; z < lattice_size.z; z++)
                if (knot->occupancy[lattice_site_index(x, y, z)]) {
                    if (reported < 20) {
                        snprintf(message_buffer, sizeof message_buffer,
                                 "lattice location %d %d %d is not EMPTY as it should be!\n", x, y, z);
                        print_message(message_buffer);
                    }
                    reported++;
                    clean = false;
                }
    if (reported > 20) {
        snprintf(message_buffer, sizeof message_buffer, "(%d sites not EMPTY in all)\n", reported);
        print_message(message_buffer);
    }
    if (clean)
        print_message("lattice checks out!\n");
    return clean;
}
