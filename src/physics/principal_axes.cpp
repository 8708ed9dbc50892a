// Principal axes by the cyclic Jacobi method (conventions in
// principal_axes.h).
#include "physics/principal_axes.h"

#include <cmath>
#include <cstdlib>

#include "common/common.h"
#include "model/link.h"

// Allocates hi - lo + 1 zeroed doubles and returns the pointer shifted back by lo, so v[lo] is the
// first element. The shifted pointer is not what calloc returned: release it through
// free_vector_1based with the same lo, which undoes the shift.
double *alloc_vector_1based(int lo, int hi)
{
    double *v = (double *)calloc(hi - lo + 1, sizeof(double));
    if (!v) {
        complain("zoik1");
        return nullptr;
    }
    return v - lo;
}

void free_vector_1based(double *v, int lo, int)
{
    if (v)
        free(v + lo);
}

double **alloc_matrix_1based(int rlo, int rhi, int clo, int chi)
{
    int rows = rhi - rlo + 1, cols = chi - clo + 1;
    double **m = (double **)calloc(rows, sizeof(double *));
    if (!m) {
        complain("zoik3");
        return nullptr;
    }
    m -= rlo;
    double *block = (double *)calloc((size_t)rows * cols, sizeof(double));
    if (!block) {
        complain("zoik4");
        free(m + rlo);
        return nullptr;
    }
    // Rows share one block. For a 1..3 by 1..3 matrix, m[2] is block + 3 - 1, so m[2][1] is
    // block[3].
    for (int i = rlo; i <= rhi; ++i)
        m[i] = block + (size_t)(i - rlo) * cols - clo;
    return m;
}

void free_matrix_1based(double **m, int rlo, int, int clo, int)
{
    if (!m)
        return;
    // The block's start is recovered from the first row pointer, so it goes before the row table,
    // and callers must not reorder the rows.
    free(m[rlo] + clo);
    free(m + rlo);
}

// One Jacobi rotation of the pair (a[i][j], a[k][l]).
static inline void jacobi_rotate(double **a, int i, int j, int k, int l, double s, double tau)
{
    double g = a[i][j], h = a[k][l];
    a[i][j] = g - s * (h + g * tau);
    a[k][l] = h + s * (g - h * tau);
}

// Diagonalises a symmetric matrix indexed from 1. Only the diagonal and upper triangle are read,
// and the upper triangle is overwritten. d receives the eigenvalues unsorted, with the matching
// unit eigenvectors in the columns of v. False means no work memory, or no convergence within
// JACOBI_MAX_SWEEPS.
bool jacobi_eigen(double **a, int n, double *d, double **v, int *rotations)
{
    double *b = alloc_vector_1based(1, n), *z = alloc_vector_1based(1, n);
    if (!b || !z) {
        free_vector_1based(b, 1, n);
        free_vector_1based(z, 1, n);
        return false;
    }
    for (int p = 1; p <= n; ++p) {
        for (int q = 1; q <= n; ++q)
            v[p][q] = p == q ? 1.0 : 0.0;
        // b keeps the diagonal from the start of the sweep, z sums the sweep's changes and d is
        // the running value.
        b[p] = d[p] = a[p][p];
        z[p] = 0.0;
    }
    *rotations = 0;
    bool converged = n < 2;
    for (int sweep = 1; sweep <= JACOBI_MAX_SWEEPS && !converged; ++sweep) {
        double sm = 0.0;
        for (int p = 1; p <= n - 1; ++p)
            for (int q = p + 1; q <= n; ++q)
                sm += fabs(a[p][q]);
        if (sm == 0.0) {
            converged = true;
            break;
        }
        // The first three sweeps rotate only the larger elements: with n = 3 and sm = 9 the
        // threshold is 0.2.
        double threshold = sweep < 4 ? 0.2 * sm / (n * n) : 0.0;
        for (int p = 1; p <= n - 1; ++p) {
            for (int q = p + 1; q <= n; ++q) {
                double g = 100.0 * fabs(a[p][q]);
                // After four sweeps, an element too small to alter either diagonal value even a
                // hundredfold is zeroed without a rotation.
                if (sweep > 4 && fabs(d[p]) + g == fabs(d[p]) && fabs(d[q]) + g == fabs(d[q])) {
                    a[p][q] = 0.0;
                } else if (fabs(a[p][q]) > threshold) {
                    double h = d[q] - d[p], t;
                    // For a relatively huge h, theta squared could overflow, so t takes its limit
                    // 1 / (2 theta).
                    if (fabs(h) + g == fabs(h)) {
                        t = a[p][q] / h;
                    } else {
                        double theta = 0.5 * h / a[p][q];
                        // The smaller root keeps the rotation within 45 degrees. With both
                        // diagonals 2 and a[p][q] = 1, theta is 0 and t is 1, giving eigenvalues 1
                        // and 3.
                        t = 1.0 / (fabs(theta) + sqrt(1.0 + theta * theta));
                        if (theta < 0.0)
                            t = -t;
                    }
                    double c = 1.0 / sqrt(1 + t * t), s = t * c, tau = s / (1.0 + c);
                    h = t * a[p][q];
                    z[p] -= h;
                    z[q] += h;
                    d[p] -= h;
                    d[q] += h;
                    a[p][q] = 0.0;
                    // These three loops split at p and q so that every index pair stays in the
                    // upper triangle.
                    for (int j = 1; j <= p - 1; ++j)
                        jacobi_rotate(a, j, p, j, q, s, tau);
                    for (int j = p + 1; j <= q - 1; ++j)
                        jacobi_rotate(a, p, j, j, q, s, tau);
                    for (int j = q + 1; j <= n; ++j)
                        jacobi_rotate(a, p, j, q, j, s, tau);
                    for (int j = 1; j <= n; ++j)
                        jacobi_rotate(v, j, p, j, q, s, tau);
                    ++*rotations;
                }
            }
        }
        // Rebuilding d from b plus the summed changes limits the round-off gathered over many
        // small updates.
        for (int p = 1; p <= n; ++p) {
            b[p] += z[p];
            d[p] = b[p];
            z[p] = 0.0;
        }
    }
    free_vector_1based(b, 1, n);
    free_vector_1based(z, 1, n);
    return converged;
}

// The work arrays: 1-based 3 x 3 tensors and a vector, in static storage.
static double tensor_store[4][4], eigenvector_store[4][4], eigenvalues[4];
// Row pointers give the static arrays the double ** form jacobi_eigen takes; row and column 0 stay
// unused. Each call overwrites this shared storage.
static double *tensor[4] = {tensor_store[0], tensor_store[1], tensor_store[2], tensor_store[3]};
static double *eigenvectors[4] = {eigenvector_store[0], eigenvector_store[1], eigenvector_store[2],
                                  eigenvector_store[3]};

// Builds the inertia tensor of beads first..last about centre, each bead with unit mass whatever
// its mass factor. Returns the largest moment over the smallest; on failure it returns 1 and
// leaves both axes unwritten.
double get_principal_axes(Vector *first_axis, Vector *second_axis, int first, int last, const Vector *centre)
{
    double xx = 0, yy = 0, zz = 0, xy = 0, xz = 0, yz = 0;
    for (int i = first; i <= last; ++i) {
        double x = bead_positions[i].x - centre->x, y = bead_positions[i].y - centre->y,
               z = bead_positions[i].z - centre->z;
        xx += x * x, yy += y * y, zz += z * z;
        xy += x * y, xz += x * z, yz += y * z;
    }
    double **a = tensor;
    a[1][1] = yy + zz, a[2][2] = xx + zz, a[3][3] = xx + yy;
    a[1][2] = a[2][1] = -xy;
    a[1][3] = a[3][1] = -xz;
    a[2][3] = a[3][2] = -yz;
    int rotations = 0;
    if (!jacobi_eigen(a, 3, eigenvalues, eigenvectors, &rotations)) {
        complain("!align failed for some reason");
        return 1.0;
    }
    const double *d = eigenvalues;
    // Moments 5, 9, 7 give L = 2, M = 3, S = 1 and a ratio of 1.8.
    int L = d[3] > fmax(d[1], d[2]) ? 3 : d[2] > d[1] ? 2 : 1;
    int o1 = L == 1 ? 2 : 1, o2 = L == 3 ? 2 : 3;   // the other two, in order
    int M = d[o2] > d[o1] ? o2 : o1;
    int S = M == o1 ? o2 : o1;
    double **v = eigenvectors;
    *first_axis = {v[1][L], v[2][L], v[3][L]};
    *second_axis = {v[1][M], v[2][M], v[3][M]};
    return d[L] / d[S];
}

// Moments are taken about the coordinate origin, not the centroid, so the link's position affects
// the result.
double get_knot_principal_axes(Vector *first_axis, Vector *second_axis)
{
    Vector origin = {0, 0, 0};
    return get_principal_axes(first_axis, second_axis, 0, bead_count - 1, &origin);
}
