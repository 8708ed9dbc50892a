// Bounding boxes, centroids and distance ranges of the bead set.
#include "model/extents.h"

#include <algorithm>
#include <cmath>

#include "model/link.h"

// Both corners must already hold a real point, since each is only moved outwards from where it
// stands.
static void widen_box(Vector *hi, Vector *lo, const Vector &p)
{
    hi->x = std::max(hi->x, p.x);
    hi->y = std::max(hi->y, p.y);
    hi->z = std::max(hi->z, p.z);
    lo->x = std::min(lo->x, p.x);
    lo->y = std::min(lo->y, p.y);
    lo->z = std::min(lo->z, p.z);
}

// Both ends are included and every bead weighs the same. The range must hold at least one bead, or
// the division is by zero.
static Vector bead_centroid(int first, int last)
{
    Vector sum = {0, 0, 0};
    for (int i = first; i <= last; ++i) {
        sum.x += bead_positions[i].x;
        sum.y += bead_positions[i].y;
        sum.z += bead_positions[i].z;
    }
    double n = last - first + 1;
    return {sum.x / n, sum.y / n, sum.z / n};
}

void get_bounding_box(Vector *max_corner, Vector *min_corner)
{
    *max_corner = *min_corner = bead_positions[0];
    // The box starts as bead 0 alone, so the link must not be empty; get_extent_and_centroid tests
    // that before it calls.
    for (int i = 1; i < bead_count; ++i)
        widen_box(max_corner, min_corner, bead_positions[i]);
}

void get_component_bounding_box(Vector *max_corner, Vector *min_corner, int component)
{
    // A bad index leaves both corners as the caller had them.
    if (component < 0 || component >= component_count)
        return;
    const Component &c = component_table[component];
    *max_corner = *min_corner = bead_positions[c.first];
    for (int i = c.first + 1; i <= c.last; ++i)
        widen_box(max_corner, min_corner, bead_positions[i]);
}

void get_extent_and_centroid(Vector *max_corner, Vector *min_corner, Vector *centroid, double *largest_distance)
{
    // An empty link gives zeros here, before bead 0 is read or a mean is taken.
    if (bead_count < 1) {
        *max_corner = *min_corner = *centroid = {0, 0, 0};
        if (largest_distance)
            *largest_distance = 0;
        return;
    }
    get_bounding_box(max_corner, min_corner);
    *centroid = bead_centroid(0, bead_count - 1);
    if (largest_distance) {
        double d = 0;
        for (int i = 0; i < bead_count; ++i)
            d = std::max(d, distance_vector(&bead_positions[i], centroid));
        *largest_distance = d;
    }
}

void get_component_centroid(Vector *centroid, int component)
{
    if (component < 0 || component >= component_count)
        return;
    *centroid = bead_centroid(component_table[component].first, component_table[component].last);
}

// Measured from the origin, not from the centroid; 0 for an empty link.
double get_max_bead_radius()
{
    double r = 0;
    for (int i = 0; i < bead_count; ++i)
        r = std::max(r, length_vector(&bead_positions[i]));
    return r;
}

double get_knot_diameter()
{
    if (bead_count < 1)
        return 0;
    Vector hi, lo, centre;
    double d;
    get_extent_and_centroid(&hi, &lo, &centre, &d);
    // Twice the largest distance from the centroid, which can exceed the widest gap between beads.
    // Beads at x = 0, 0 and 3 have their centroid at 1, so the result is 4, not 3.
    return 2 * d;
}

// Distances from the z axis, taken at the beads only and not along the edges. At least one bead is
// needed.
void get_radial_range(double *largest, double *smallest)
{
    const Vector &p0 = bead_positions[0];
    double hi = sqrt(p0.x * p0.x + p0.y * p0.y), lo = hi;
    for (int i = 1; i < bead_count; ++i) {
        const Vector &p = bead_positions[i];
        double r = sqrt(p.x * p.x + p.y * p.y);
        hi = std::max(hi, r);
        lo = std::min(lo, r);
    }
    if (largest)
        *largest = hi;
    if (smallest)
        *smallest = lo;
}

// Squared distances from the origin over every edge: both ends and the
// edge's closest point to the origin.
static double edge_range_hi, edge_range_lo;
// Set by the callback, so that get_distance_range can tell a link without edges.
static int edge_range_seen;

static void widen_distance_range(int i, int)
{
    const Vector &a = bead_positions[i], &b = bead_positions[bead_next[i]];
    Vector e, c;
    sub_vector(&e, &b, &a);
    double ee = length2_vector(&e);
    // The parameter of the point nearest the origin, held to the edge itself. From (1, -1, 0) to
    // (1, 3, 0) it is 4 / 16 = 0.25, giving (1, 0, 0) with square 1, while the ends have 2 and 10.
    // An edge of length zero uses its first end and avoids the division.
    double t = ee > 0 ? std::clamp(-dot_vector(&a, &e) / ee, 0.0, 1.0) : 0;
    lerp_vector(&c, &a, &b, t);
    for (const Vector *p : {&a, &b, (const Vector *)&c}) {
        double r2 = length2_vector(p);
        edge_range_hi = std::max(edge_range_hi, r2);
        edge_range_lo = std::min(edge_range_lo, r2);
    }
    edge_range_seen = 1;
}

void get_distance_range(double *largest, double *smallest)
{
    // No square is negative, so the first edge replaces this value.
    edge_range_hi = -108;
    edge_range_lo = 1e19;
    edge_range_seen = 0;
    for_each_edge(widen_distance_range);
    // Without edges the start values would still stand, and the root of a negative number is not a
    // number. The roots are taken only here because the callback compares squares.
    if (!edge_range_seen)
        edge_range_hi = edge_range_lo = 0;
    if (largest)
        *largest = sqrt(edge_range_hi);
    if (smallest)
        *smallest = sqrt(edge_range_lo);
}
