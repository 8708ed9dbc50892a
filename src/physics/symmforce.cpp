// The segment-pair force; what it is is in symmforce.h.
#include "physics/symmforce.h"

#include <cmath>
#include <cstdio>

#include "common/common.h"
#include "model/link.h"

// Adds to bead_forces a push from each edge on every other edge. apply_segment_force walks the
// ordered pairs of edges, and segment_pair_force works out one pair from midpoints, lengths and
// directions. These two vectors carry each pair's result to the beads and are overwritten by the
// next pair.
Vector symm_force_e = {0, 0, 0}, symm_force_f = {0, 0, 0};

static void trace_vector(const char *format, const Vector *v)
{
    printf(format, v->x, v->y, v->z);
}

double segment_pair_force(const Vector *c, const Vector *d, const Vector *e, const Vector *f, Vector *out_e,
                          Vector *out_f, int want_magnitude)
{
    // Cleared before any early return, so a pair that exerts nothing leaves zero forces instead of
    // the previous pair's.
    zero_vector(out_e);
    zero_vector(out_f);
    Vector m1, m2, r, rhat;
    midpoint_vector(&m1, c, d);
    midpoint_vector(&m2, e, f);
    sub_vector(&r, &m2, &m1);
    double rho2 = length2_vector(&r), rho = sqrt(rho2);
    Vector dc, fe, dc_hat, fe_hat;
    sub_vector(&dc, d, c);
    sub_vector(&fe, f, e);
    double mag_dc = length_vector(&dc), mag_fe = length_vector(&fe);
    // Coincident midpoints (edges through each other) and edges of no
    // length have no direction to act along.
    if (rho2 < SYMM_MIN_SEPARATION2 || mag_dc == 0.0 || mag_fe == 0.0)
        return 0.0;
    mult_vector(&rhat, &r, 1.0 / rho);
    mult_vector(&dc_hat, &dc, 1.0 / mag_dc);
    mult_vector(&fe_hat, &fe, 1.0 / mag_fe);

    double cos_alpha = dot_vector(&dc_hat, &rhat);
    // One minus the squared cosine is the squared sine, so the 0.0001 threshold drops acting edges
    // within a sine of 0.01, about 0.57 degrees, of the joining line.
    if (1.0 - cos_alpha * cos_alpha < SYMM_ALIGNED)
        return 0.0;
    double sin_alpha = sqrt(1.0 - cos_alpha * cos_alpha);
    // Grows with both lengths and falls with the squared distance. Lengths 2 and 3, a sine of 0.5,
    // rho 2 and syfmag 1 give 2 * 0.5 * 3 / 4 = 0.75.
    double K = mag_dc * sin_alpha * mag_fe * sv::syfmag / rho2;

    Vector t;
    // Both ends receive this same vector, so it shifts the segment without turning it. The further
    // division by rho makes it fall with the cube of the distance.
    mult_vector(&t, &rhat, sv::sytmag * K / rho);
    add_vector(out_e, out_e, &t);
    add_vector(out_f, out_f, &t);

    double cos_beta = dot_vector(&fe_hat, &rhat);
    Vector up = {0, 0, 0}, that = {0, 0, 0};
    // The turning part scales with cos_beta, so for a nearly perpendicular segment it is left out.
    if (fabs(cos_beta) >= SYMM_TINY) {
        cross_vector(&up, &rhat, &fe_hat);
        if (cos_beta >= 0.0)
            cross_vector(&that, &fe_hat, &up);
        else {
            cos_beta = -cos_beta;
            cross_vector(&that, &up, &fe_hat);
        }
        // The length of `that` is the sine of the angle between segment and joining line, so it
        // vanishes when they are parallel and could not be normalized.
        if (fabs(that.x) <= SYMM_TINY && fabs(that.y) <= SYMM_TINY && fabs(that.z) <= SYMM_TINY) {
            if (sv::Debug) {
                printf("found zero `that', cos_beta = %f\n", cos_beta);
                fflush(stdout);
            }
        } else {
            normalize_vector(&that, &that);
            Vector u;
            // Added to f and subtracted from e, this forms a couple: it turns the segment but adds
            // nothing to its net force.
            mult_vector(&u, &that, K * cos_beta * sv::syrmag);
            add_vector(out_f, out_f, &u);
            sub_vector(out_e, out_e, &u);
        }
    }
    mult_vector(out_e, out_e, SYMM_SCALE);
    mult_vector(out_f, out_f, SYMM_SCALE);

    if (sv::Debug >= 1001) {
        printf("rhat = %.11f %.11f %.11f\nrho = %.11f\n", rhat.x, rhat.y, rhat.z, rho);
        printf("cos_alpha = %.11f, sin_alpha = %.11f, \ndot (dc_hat, rhat) = %.11f\nmag_dc = %.11f, mag_fe = %.11f\n",
               cos_alpha, sin_alpha, dot_vector(&dc_hat, &rhat), mag_dc, mag_fe);
        printf("dc = %.11f %.11f %.11f,  mag_dc = %.11f\n", dc.x, dc.y, dc.z, mag_dc);
        printf("K = %.11f\n", K);
        trace_vector("rhat = %.11f %.11f %.11f\n", &rhat);
        trace_vector("fe = %.11f %.11f %.11f\n", &fe);
        trace_vector("up = %.11f %.11f %.11f\n", &up);
        printf("cos_beta = %.11f\n", cos_beta);
        trace_vector("that = %.11f %.11f %.11f\n", &that);
        trace_vector("forceE = %.11f %.11f %.11f\n", out_e);
        trace_vector("forceF = %.11f %.11f %.11f\n", out_f);
        fflush(stdout);
    }
    // Squaring makes the sign change of cos_beta above harmless here. The magnitude is returned
    // without SYMM_SCALE, which applies only to the two force vectors.
    if (want_magnitude && 1.0 - cos_beta * cos_beta >= SYMM_TINY)
        return K * sqrt(1.0 - cos_beta * cos_beta);
    return 0.0;
}

void apply_segment_force()
{
    for (int i = 0; i < bead_count; ++i) {
        const Vector *c = &bead_positions[i], *d = &bead_positions[bead_next[i]];
        // Each unordered pair comes up twice with the roles swapped, so both edges get to act; 100
        // beads make 100 * 99 = 9900 calls.
        for (int j = 0; j < bead_count; ++j) {
            if (j == i)
                continue;
            int k = bead_next[j];
            segment_pair_force(c, d, &bead_positions[j], &bead_positions[k], &symm_force_e, &symm_force_f, 0);
            // Only the acted-on edge receives force here: its start j takes the e part and its end
            // k the f part.
            add_vector(&bead_forces[j], &bead_forces[j], &symm_force_e);
            add_vector(&bead_forces[k], &bead_forces[k], &symm_force_f);
        }
    }
}
