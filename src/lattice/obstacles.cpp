// Lattice obstacles and occupancy edits: boxes, spheres, dilation,
// inversion, the knot's own sites and the sites of corner flips, and the
// tightness test of `if tight`.
//
// Boxes and sphere centres arrive relative to the knot origin; each
// operation adds the origin itself.  Boxes are clamped to the lattice;
// spheres and dilation never touch its outer layer of sites.
#include "lattice/lattice.h"

#include <cstring>
#include <vector>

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

// Eight sites at once: a word of eight occupancy bytes, and the high bit of
// each byte of a mask where the byte is 0 (or 1).  Exact for every byte
// value: the sum of the low seven bits with 0x7F carries into the high bit
// unless they are all 0, and the byte's own high bit is or-ed in.
constexpr uint64_t LOW_SEVEN = 0x7F7F7F7F7F7F7F7FULL, HIGH_BITS = 0x8080808080808080ULL;
constexpr uint64_t ALL_ONES = 0x0101010101010101ULL;
static inline uint64_t load_word(const uint8_t *p)
{
    uint64_t w;
    memcpy(&w, p, sizeof w);
    return w;
}
static inline uint64_t zero_bytes(uint64_t w)
{
    return ~(((w & LOW_SEVEN) + LOW_SEVEN) | w) & HIGH_BITS;
}
static inline uint64_t one_bytes(uint64_t w)
{
    return zero_bytes(w ^ ALL_ONES);
}

// One row of targets x = 1 .. X - 2 into out: a free site next to a source
// (value 1) is marked 2, every other site keeps its value.  The rows next
// to it (y and z) are given as pointers, a row of zeros where that row lies
// in the outer layer, whose sites are no sources.  The row reads only old
// values (marks go to out); rows before it already hold marks, but a 2 is
// no source either.
static void dilate_row(uint8_t *__restrict out, const uint8_t *c, const uint8_t *ym, const uint8_t *yp,
                       const uint8_t *zm, const uint8_t *zp, int x_size)
{
    int x = 1;
    for (; x + 8 <= x_size - 1; x += 8) {
        uint64_t near = one_bytes(load_word(c + x - 1)) | one_bytes(load_word(c + x + 1)) |
                        one_bytes(load_word(ym + x)) | one_bytes(load_word(yp + x)) | one_bytes(load_word(zm + x)) |
                        one_bytes(load_word(zp + x));
        uint64_t centre = load_word(c + x);
        uint64_t marked = centre | ((near & zero_bytes(centre)) >> 6);
        memcpy(out + x, &marked, sizeof marked);
    }
    for (; x < x_size - 1; x++) {
        int near = (c[x - 1] == 1) | (c[x + 1] == 1) | (ym[x] == 1) | (yp[x] == 1) | (zm[x] == 1) | (zp[x] == 1);
        out[x] = (uint8_t)(c[x] | (((c[x] == 0) & near) << 1));
    }
    // The outer layer's sites at x = 0 and X - 1 are no sources (the
    // lattice is at least 10 sites across).
    int l = x_size - 2;
    int first = (c[1] == 0) & ((c[2] == 1) | (ym[1] == 1) | (yp[1] == 1) | (zm[1] == 1) | (zp[1] == 1));
    int last = (c[l] == 0) & ((c[l - 1] == 1) | (ym[l] == 1) | (yp[l] == 1) | (zm[l] == 1) | (zp[l] == 1));
    out[1] = (uint8_t)(c[1] | (first << 1));
    out[l] = (uint8_t)(c[l] | (last << 1));
}

// A site of the outer layer next to one source: the site one step inwards
// on a face (edge and corner sites of the layer have no interior
// neighbour).
static void dilate_face_site(uint8_t *o, int32_t site, int32_t inward)
{
    if (o[site] == 0 && o[site + inward] == 1)
        o[site] = 2;
}

void dilate_lattice(LatticeKnot *knot)
{
    if (!knot)
        return;
    uint8_t *o = knot->occupancy;
    const int X = lattice_size.x, Y = lattice_size.y, Z = lattice_size.z;
    const int32_t XY = lattice_size.xy;
    std::vector<uint8_t> zeros((size_t)X, 0), marks((size_t)X, 0);
    for (int z = 1; z < Z - 1; z++)
        for (int y = 1; y < Y - 1; y++) {
            uint8_t *c = o + lattice_site_index(0, y, z);
            const uint8_t *ym = y - 1 >= 1 ? c - X : zeros.data(), *yp = y + 1 <= Y - 2 ? c + X : zeros.data();
            const uint8_t *zm = z - 1 >= 1 ? c - XY : zeros.data(), *zp = z + 1 <= Z - 2 ? c + XY : zeros.data();
            dilate_row(marks.data(), c, ym, yp, zm, zp, X);
            memcpy(c + 1, marks.data() + 1, (size_t)(X - 2));
        }
    // The faces, their nearest coordinate innermost (fewer cache misses).
    for (int b = 1; b < Z - 1; b++)
        for (int a = 1; a < Y - 1; a++) {
            dilate_face_site(o, lattice_site_index(0, a, b), 1);
            dilate_face_site(o, lattice_site_index(X - 1, a, b), -1);
        }
    for (int b = 1; b < Z - 1; b++)
        for (int a = 1; a < X - 1; a++) {
            dilate_face_site(o, lattice_site_index(a, 0, b), X);
            dilate_face_site(o, lattice_site_index(a, Y - 1, b), -X);
        }
    for (int b = 1; b < Y - 1; b++)
        for (int a = 1; a < X - 1; a++) {
            dilate_face_site(o, lattice_site_index(a, b, 0), XY);
            dilate_face_site(o, lattice_site_index(a, b, Z - 1), -XY);
        }
    // Marks become sites, eight at a time (a byte 2 less one is 1).
    int32_t i = 0;
    for (; i + 8 <= lattice_size.xyz; i += 8) {
        uint64_t w = load_word(o + i);
        w -= zero_bytes(w ^ (2 * ALL_ONES)) >> 7;
        memcpy(o + i, &w, sizeof w);
    }
    for (; i < lattice_size.xyz; i++)
        o[i] = (uint8_t)(o[i] - (o[i] == 2));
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
