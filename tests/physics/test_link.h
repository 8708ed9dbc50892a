// Links for tests and benchmarks of the relaxation: the start-up storage
// filled from lists of points, and two families of links (torus knots and
// random walks) made from coordinates computed here.
#pragma once

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/link.h"
#include "model/vector.h"

namespace test_link {

struct Chain {
    std::vector<Vector> points;
    bool closed;
};

// Replaces the link by the chains, with zero velocities, forces, masses
// and clusters and fresh rings.
inline void set_link(const std::vector<Chain> &chains)
{
    link_storage_init();
    int b = 0, c = 0;
    for (const Chain &p : chains) {
        Component &comp = component_table[c++];
        memset(&comp, 0, sizeof comp);
        comp.first = b;
        for (const Vector &v : p.points)
            bead_positions[b++] = v;
        comp.last = b - 1;
        comp.closed = p.closed;
    }
    component_count = c;
    bead_count = b;
    for (int i = 0; i < bead_capacity + BEAD_ARRAY_SLACK; ++i) {
        zero_vector(&bead_velocities[i]);
        zero_vector(&bead_forces[i]);
        bead_mass_factors[i] = 0.0;
    }
    if (bead_clusters)
        memset(bead_clusters, 0, (size_t)bead_capacity);
    cluster_count = 0;
    for (int k = 0; k < component_count; ++k) {
        const Component &comp = component_table[k];
        for (int i = comp.first; i <= comp.last; ++i) {
            bead_prev[i] = i == comp.first ? comp.last : i - 1;
            bead_next[i] = i == comp.last ? comp.first : i + 1;
        }
    }
}

// The (p, q) torus knot with n beads, scaled so that its mean edge length
// is about `edge`.
inline Chain torus_knot(int p, int q, int n, double edge)
{
    Chain chain{{}, true};
    double R = 2.0, r = 1.0, length = 0.0;
    std::vector<Vector> raw;
    for (int i = 0; i < n; ++i) {
        double t = 2.0 * M_PI * i / n;
        double s = R + r * cos(q * t);
        raw.push_back(Vector{s * cos(p * t), s * sin(p * t), r * sin(q * t)});
    }
    for (int i = 0; i < n; ++i)
        length += distance_vector(&raw[i], &raw[(i + 1) % n]);
    double k = edge * n / length;
    for (Vector v : raw)
        chain.points.push_back(Vector{v.x * k, v.y * k, v.z * k});
    return chain;
}

// A small deterministic generator of the tests' own (not the program's).
struct Lcg {
    unsigned long long state;
    double uniform()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (double)(state >> 11) / 9007199254740992.0;
    }
    double range(double a, double b) { return a + (b - a) * uniform(); }
};

// A random walk of n beads with steps of about `step`, starting at `from`.
inline Chain random_walk(Lcg &g, int n, double step, Vector from, bool closed)
{
    Chain chain{{}, closed};
    Vector p = from;
    for (int i = 0; i < n; ++i) {
        chain.points.push_back(p);
        Vector d{g.range(-1, 1), g.range(-1, 1), g.range(-1, 1)};
        double len = length_vector(&d);
        if (len > 0)
            mult_vector(&d, &d, step / len);
        add_vector(&p, &p, &d);
    }
    return chain;
}

}  // namespace test_link
