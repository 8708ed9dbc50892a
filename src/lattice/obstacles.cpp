// Lattice obstacles and occupancy edits: boxes, spheres, dilation,
// inversion, the knot's own sites and the sites of corner flips, and the
// tightness test of `if tight`.
//
// Boxes and sphere centres arrive relative to the knot origin; each
// operation adds the origin itself.  Boxes are clamped to the lattice;
// spheres and dilation never touch its outer layer of sites.
#include "lattice/lattice.h"

#include <cstring>

static int clamp_to(int v, int size)
{
    return v < 0 ? 0 : v > size - 1 ? size - 1 : v;
}

void set_lattice_box(LatticeKnot *knot, uint8_t value, const int *a, const int *b)
{
    if (!knot)
        return;
    const int size[3] = {lattice_size.x, lattice_size.y, lattice_size.z};
    int lo[3], hi[3];
    for (int k = 0; k < 3; k++) {
        lo[k] = clamp_to(a[k] + knot->origin[k], size[k]);
        hi[k] = clamp_to(b[k] + knot->origin[k], size[k]);
    }
    for (int x = lo[0]; x <= hi[0]; x++)
        for (int y = lo[1]; y <= hi[1]; y++)
            for (int z = lo[2]; z <= hi[2]; z++)
                knot->occupancy[lattice_site_index(x, y, z)] = value;
}

void fill_lattice_box(LatticeKnot *knot, const int *a, const int *b)
{
    set_lattice_box(knot, 1, a, b);
}

void clear_lattice_box(LatticeKnot *knot, const int *a, const int *b)
{
    set_lattice_box(knot, 0, a, b);
}

void invert_lattice(LatticeKnot *knot)
{
    if (!knot)
        return;
    for (int32_t i = 0; i < lattice_size.xyz; i++)
        knot->occupancy[i] = knot->occupancy[i] == 1 ? 0 : 1;
}

void dilate_lattice(LatticeKnot *knot)
{
    if (!knot)
        return;
    uint8_t *o = knot->occupancy;
    const int32_t step[6] = {1, -1, lattice_size.x, -lattice_size.x, lattice_size.xy, -lattice_size.xy};
    for (int z = 1; z < lattice_size.z - 1; z++)
        for (int y = 1; y < lattice_size.y - 1; y++)
            for (int x = 1; x < lattice_size.x - 1; x++) {
                int32_t i = lattice_site_index(x, y, z);
                if (o[i] != 1)
                    continue;
                for (int32_t s : step)
                    if (o[i + s] == 0)
                        o[i + s] = 2;
            }
    for (int32_t i = 0; i < lattice_size.xyz; i++)
        if (o[i] == 2)
            o[i] = 1;
}

void set_lattice_sphere(LatticeKnot *knot, uint8_t value, char *message, double r, double cx, double cy, double cz)
{
    if (message)
        snprintf(message, MESSAGE_BUFFER_SIZE, "%s lattice with sphere of radius %.2f centered at (%.2f, %.2f, %.2f)\n",
                 value == 1 ? "filling" : "clearing", r, cx, cy, cz);
    if (!knot)
        return;
    double c[3] = {knot->origin[0] + cx, knot->origin[1] + cy, knot->origin[2] + cz};
    for (int z = 1; z < lattice_size.z - 1; z++)
        for (int y = 1; y < lattice_size.y - 1; y++)
            for (int x = 1; x < lattice_size.x - 1; x++) {
                double dx = x - c[0], dy = y - c[1], dz = z - c[2];
                if (dx * dx + dy * dy + dz * dz < r * r)
                    knot->occupancy[lattice_site_index(x, y, z)] = value;
            }
}

void set_knot_sites(LatticeKnot *knot, uint8_t value)
{
    if (!knot)
        return;
    for (LatticeComponent *c = knot->first_component; c; c = c->next) {
        LatticeEdge *e = c->first_edge;
        for (int i = 0; i < c->edge_count; i++, e = e->next)
            knot->occupancy[lattice_site_index(e->start)] = value;
        if (c->flags & COMPONENT_OPEN) {
            int32_t end[3];
            lattice_open_end(c, end);
            knot->occupancy[lattice_site_index(end)] = value;
        }
    }
}

void refill_knot_paths(LatticeKnot *knot)
{
    set_knot_sites(knot, 1);
}

int count_knot_sites_with(const LatticeKnot *knot, uint8_t value)
{
    if (!knot)
        return 0;
    int n = 0;
    for (LatticeComponent *c = knot->first_component; c; c = c->next) {
        LatticeEdge *e = c->first_edge;
        for (int i = 0; i < c->edge_count; i++, e = e->next)
            n += knot->occupancy[lattice_site_index(e->start)] == value;
        if (c->flags & COMPONENT_OPEN) {
            int32_t end[3];
            lattice_open_end(c, end);
            n += knot->occupancy[lattice_site_index(end)] == value;
        }
    }
    return n;
}

int count_occupied_sites(const LatticeKnot *knot)
{
    if (!knot)
        return 0;
    int n = 0;
    for (int32_t i = 0; i < lattice_size.xyz; i++)
        n += knot->occupancy[i] == 1;
    return n;
}

// Calls f with the site into which the corner flip of (e, e.next) would
// move, for every corner of the knot.
template <class F>
static bool for_each_corner_flip_site(const LatticeKnot *knot, F f)
{
    for (LatticeComponent *c = knot->first_component; c; c = c->next) {
        LatticeEdge *e = c->first_edge;
        for (int i = 0; i < c->edge_count; i++, e = e->next) {
            if (!direction_corner[e->direction][e->next->direction])
                continue;
            int32_t s[3];
            for (int k = 0; k < 3; k++)
                s[k] = e->start[k] + e->next->increment[k];
            if (!f(lattice_site_index(s)))
                return false;
        }
    }
    return true;
}

void set_corner_flip_sites(LatticeKnot *knot, uint8_t value)
{
    if (!knot)
        return;
    for_each_corner_flip_site(knot, [&](int32_t i) {
        knot->occupancy[i] = value;
        return true;
    });
}

int bfacf_knot_is_tight()
{
    if (!bfacf_knot) {
        complain("!nothing loaded to check, do a `bfacf load' first");
        return 0;
    }
    if (!bfacf_knot->first_component)
        return 1;
    return for_each_corner_flip_site(bfacf_knot, [](int32_t i) { return bfacf_knot->occupancy[i] != 0; }) ? 1 : 0;
}
