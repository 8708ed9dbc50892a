// The direct sum of two knots (`load sum`): a closed component of the
// current link and a closed component of a link read from a file are each
// cut open at an edge on their outside, placed with their open ends facing
// each other across the origin, and joined into one closed component.
//
// Hidden snapshots: ".L" the link before the sum, ".l" the prepared left
// summand, ".R" the second link as loaded, ".r" the prepared right summand.
#include <cmath>
#include <cstdio>

#include "model/link.h"
#include "model/load.h"
#include "model/primitives.h"
#include "model/snapshot.h"
#include "model/upcalls.h"
#include "model/vector.h"
#include "common/random.h"

// The smallest excess met while looking for an edge, printed on failure.
static double minmaxh = 1e19;

// Edge clearances above this fail.
constexpr double SUM_EXCESS_LIMIT = 1.02;

// Whether the edge a-b, pushed out along d, clears the rest of the link;
// when it does, a_out and b_out are its ends pushed out beyond every bead.
int sum_edge_clearance(Vector d, Vector a, Vector b, Vector *a_out, Vector *b_out)
{
    double ha = a.x * d.x + a.y * d.y + a.z * d.z;
    double hb = b.x * d.x + b.y * d.y + b.z * d.z;
    double h = ha > hb ? ha : hb;
    double excess = 0;
    for (int i = 0; i < bead_count; ++i) {
        const Vector &p = bead_positions[i];
        double e = p.x * d.x + p.y * d.y + p.z * d.z - h;
        if (e > excess)
            excess = e;
    }
    if (excess < minmaxh)
        minmaxh = excess;
    if (excess > SUM_EXCESS_LIMIT)
        return 0;
    double push = excess + 4 * sv::close;
    *a_out = {a.x + push * d.x, a.y + push * d.y, a.z + push * d.z};
    *b_out = {b.x + push * d.x, b.y + push * d.y, b.z + push * d.z};
    return 1;
}

static void translate_link_by(Vector v)
{
    for (int i = 0; i < bead_count; ++i) {
        bead_positions[i].x += v.x;
        bead_positions[i].y += v.y;
        bead_positions[i].z += v.z;
    }
}

static void centre_link_on_mass()
{
    if (bead_count <= 0)
        return;
    Vector sum = {0, 0, 0};
    for (int i = 0; i < bead_count; ++i) {
        sum.x += bead_positions[i].x;
        sum.y += bead_positions[i].y;
        sum.z += bead_positions[i].z;
    }
    translate_link_by({-sum.x / bead_count, -sum.y / bead_count, -sum.z / bead_count});
}

static Vector unit_or_zero(Vector v)
{
    double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (n == 0)
        return {0, 0, 0};
    return {v.x / n, v.y / n, v.z / n};
}

static Vector cross(Vector a, Vector b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

static double dot(Vector a, Vector b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

int direct_sum_components(int c, int side)
{
    if (c < 0 || c >= component_count || !component_table[c].closed) {
        complain("!Can only do direct sum on closed components.");
        snapshot_load(".L", SNAPSHOT_REPLACE);
        return 0;
    }
    centre_link_on_mass();
    const int first = component_table[c].first;
    const int n = component_table[c].last - first + 1;
    auto bead = [&](int j) { return bead_positions[first + (j % n)]; };

    // The edge with the largest (side 0) or smallest (side 1) midpoint x.
    int extreme = 0;
    double best = side == 0 ? bead(0).x - 102.2 : bead(0).x + 102.2;
    Vector sum = {0, 0, 0};
    for (int j = 0; j < n; ++j) {
        Vector p = bead(j), q = bead(j + 1);
        double mx = (p.x + q.x) / 2;
        if (side == 0 ? mx > best : mx < best) {
            best = mx;
            extreme = j;
        }
        sum.x += p.x, sum.y += p.y, sum.z += p.z;
    }
    Vector centroid = {sum.x / n, sum.y / n, sum.z / n};

    // From the extreme edge along the ring, the first edge that clears.
    int edge = -1;
    Vector d = {0, 0, 0}, a_out = {0, 0, 0}, b_out = {0, 0, 0};
    for (int t = 0; t <= n; ++t) {
        int j = (extreme + t) % n;
        Vector a = bead(j), b = bead(j + 1);
        Vector mid = {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
        d = unit_or_zero({mid.x - centroid.x, mid.y - centroid.y, mid.z - centroid.z});
        if (sum_edge_clearance(d, a, b, &a_out, &b_out)) {
            edge = j;
            break;
        }
    }
    if (edge < 0) {
        snapshot_load(".L", SNAPSHOT_REPLACE);
        return 0;
    }

    Vector end = side == 0 ? a_out : b_out;
    translate_link_by({-end.x, -end.y, -end.z});
    a_out = {a_out.x - end.x, a_out.y - end.y, a_out.z - end.z};
    b_out = {b_out.x - end.x, b_out.y - end.y, b_out.z - end.z};

    // The frame that puts the open end on the y axis, facing outward in x.
    Vector e = side == 0 ? unit_or_zero({a_out.x - b_out.x, a_out.y - b_out.y, a_out.z - b_out.z})
                         : unit_or_zero({b_out.x - a_out.x, b_out.y - a_out.y, b_out.z - a_out.z});
    Vector u = side == 0 ? d : Vector{-d.x, -d.y, -d.z};
    Vector w = unit_or_zero(cross(u, e));
    u = cross(e, w);
    for (int i = 0; i < bead_count; ++i) {
        Vector p = bead_positions[i];
        bead_positions[i] = {dot(p, u), dot(p, e), dot(p, w)};
    }

    // The chosen edge becomes the gap: its far bead first, its near bead last.
    shift_component_beads(c, -(edge + 1));
    component_table[c].closed = 0;
    relink_component(c);
    sv::dirty = sv::locdirty = 1;
    return 1;
}

void load_direct_sum(const char *name, int left, int right)
{
    if (left < 0 || left >= component_count) {
        complain_d("!Bad value of %d for component number.", left);
        return;
    }
    save_undo_point();
    snapshot_save(".L");
    minmaxh = 1e19;
    if (!direct_sum_components(left, 0)) {
        complain_f("Direct sum fails with a minmaxh of %f for left summand.", minmaxh);
        return;
    }
    snapshot_save(".l");
    if (!load_knot_file(name, LOAD_REPLACE)) {
        snapshot_load(".L", SNAPSHOT_REPLACE);
        return;
    }
    if (right < 0 && component_count > 0)
        right = rand_integer(0, component_count);
    if (right < 0 || right >= component_count) {
        complain_d("!Bad value of %d for component number.", right);
        snapshot_load(".L", SNAPSHOT_REPLACE);
        return;
    }
    snapshot_save(".R");
    minmaxh = 1e18;
    if (!direct_sum_components(right, 1)) {
        complain_f("Direct sum fails with a minmaxh of %f for right summand.", minmaxh);
        return;
    }
    snapshot_save(".r");
    if (sv::verbose)
{
        char text[120];
        snprintf(text, sizeof text, "Direct sum of component #%d in first link to component #%d in second link.\n",
                 left, right);
        print_message(text);
    }
    int right_count = component_count;
    load_knot_file("\\.l", LOAD_COMBINE);
    join_end_beads(component_table[right].first, component_table[right_count + left].last);
    component_table[right].closed = 1;
    relink_component(right);
    // The join reverses both ends it meets; turn the sum back so that it
    // runs the way the link's component ran and its linking numbers with
    // the other components keep their signs.
    reverse_bead_order(right, right, false);
    model_upcalls.centre_link();
    if (sv::auto_colour)
        spread_component_hues();
    else
        model_upcalls.auto_colour_components(0);
    sv::ncomps = component_count;
    new_command();
    sv::dirty = sv::locdirty = 1;
}
