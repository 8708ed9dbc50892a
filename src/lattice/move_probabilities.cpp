// Move probabilities: the per-component probabilities of a -2, 0 and +2
// move with their cumulative thresholds, and the per-length table of the
// BFACFq method.
//
// Thresholds, compared with one uniform number by the selectors:
//   straight = 4 p+        ell = p0 + 3 p+        u = p- + 3 p+
//   crank_zero = 2 p0      crank = 2 p0 + 2 p+
#include "lattice/lattice.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

void set_component_probabilities(LatticeComponent *c, double p_minus, double p_zero, double p_plus)
{
    c->p_minus = p_minus;
    c->p_zero = p_zero;
    c->p_plus = p_plus;
    c->straight = 4 * p_plus;
    c->ell = p_zero + 3 * p_plus;
    c->u = p_minus + 3 * p_plus;
    c->crank_zero = 2 * p_zero;
    c->crank = 2 * p_zero + 2 * p_plus;
}

void init_q_probabilities(LatticeKnot *knot, int size, bool verbose, double z, double q)
{
    if (verbose) {
        printf("*** initializing q_prob with S = %d, z = %f, q = %f\n", size, z, q);
        fflush(stdout);
    }
    if (size < 0)
        size = 0;
    if (size > knot->length_table_capacity) {
        LengthTableRecord *t = (LengthTableRecord *)calloc((size_t)size, sizeof(LengthTableRecord));
        if (knot->length_table)
            memcpy(t, knot->length_table, sizeof(LengthTableRecord) * (size_t)knot->length_table_capacity);
        free(knot->length_table);
        knot->length_table = t;
        knot->length_table_capacity = size;
    }
    knot->length_table_size = size;
    double s = q - 1, z2 = z * z;
    for (int n = 4; n < size; n++) {
        LengthTableRecord &r = knot->length_table[n];
        double a = pow(n + 2.0, s), b = pow((double)n, s), m = pow(n - 2.0, s);
        r.p_plus = z2 * a / (3 * z2 * a + b);
        r.p_minus = m / (3 * z2 * b + m);
        r.p_zero = (r.p_plus + r.p_minus) / 2;
        r.straight = 4 * r.p_plus;
        r.ell = r.p_zero + 3 * r.p_plus;
        r.u = r.p_minus + 3 * r.p_plus;
        r.crank_zero = 2 * r.p_zero;
        r.crank = 2 * r.p_plus + 2 * r.p_zero;
    }
}
