// Measures of the link.  The extents are computed here; the distance,
// crossing, knottedness and energy measures answer plain values until
// their own modules take over.
#include "physics/measures.h"

#include <cmath>

#include "model/link.h"

int relax_running = 0;

// Minimum distance between non-adjacent edges of the link.
double get_thickness()
{
    return 0.0;
}

// Minimum distance between the last component's edges and the others'.
double get_alt_thickness()
{
    return 0.0;
}

// Minimum distance between non-adjacent edges, remembering the closest pair.
double get_min_distance()
{
    return 0.0;
}

void get_bounding_box(Vector *max_corner, Vector *min_corner)
{
    if (bead_count <= 0) {
        *max_corner = *min_corner = Vector{0, 0, 0};
        return;
    }
    Vector hi = bead_positions[0], lo = bead_positions[0];
    for (int i = 1; i < bead_count; ++i) {
        const Vector &p = bead_positions[i];
        hi.x = std::fmax(hi.x, p.x), hi.y = std::fmax(hi.y, p.y), hi.z = std::fmax(hi.z, p.z);
        lo.x = std::fmin(lo.x, p.x), lo.y = std::fmin(lo.y, p.y), lo.z = std::fmin(lo.z, p.z);
    }
    *max_corner = hi;
    *min_corner = lo;
}

// Twice the largest distance of a bead from the centroid of all beads.
double get_knot_diameter()
{
    if (bead_count <= 0)
        return 0.0;
    Vector c{0, 0, 0};
    for (int i = 0; i < bead_count; ++i)
        c.x += bead_positions[i].x, c.y += bead_positions[i].y, c.z += bead_positions[i].z;
    c.x /= bead_count, c.y /= bead_count, c.z /= bead_count;
    double far = 0.0;
    for (int i = 0; i < bead_count; ++i) {
        const Vector &p = bead_positions[i];
        far = std::fmax(far, std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) + (p.z - c.z) * (p.z - c.z)));
    }
    return 2.0 * far;
}

double get_max_bead_radius()
{
    double far = 0.0;
    for (int i = 0; i < bead_count; ++i) {
        const Vector &p = bead_positions[i];
        far = std::fmax(far, std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z));
    }
    return far;
}

// Number of crossings of the current projection (crossing list built and freed).
int count_crossings()
{
    return 0;
}

// Average crossing number by the midpoint Gauss-integral approximation.
double acn_gauss_approx()
{
    return 0.0;
}

// 1 unless |Alexander polynomial at -1| is 1.
int is_knotted()
{
    return 0;
}

// 1 when every bead passes the self-avoidance move test where it stands.
int is_position_safe()
{
    return 1;
}

// The energy of the selected energy model.
static double zero_energy()
{
    return 0.0;
}

EnergyFunction energy_function = zero_energy;
