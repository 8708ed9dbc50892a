// The blocked electrostatic term; the order argument is in
// electrostatic_kernel.h.  The working arrays hold the positions and forces
// by coordinate (x, y, z apart), padded to whole blocks.
#include "physics/electrostatic_kernel.h"

#include <cstdlib>
#include <cstring>

#include "model/link.h"

// The four-lane helpers are inlined into each code path, so the calling
// convention of 32-byte vectors outside AVX code never arises.
#pragma GCC diagnostic ignored "-Wpsabi"

typedef double v4d __attribute__((vector_size(32)));
// Comparisons of v4d vectors yield this type, with all bits set in a true lane and none in a false
// one, so results serve directly as bit masks.
typedef long long v4l __attribute__((vector_size(32)));

struct CoordinateArrays {
    double *px = nullptr, *py = nullptr, *pz = nullptr;
    double *fx = nullptr, *fy = nullptr, *fz = nullptr;
    int capacity = 0;
};

// Kept between calls to avoid reallocating. Since every call shares it, two calls must not run at
// the same time.
static CoordinateArrays work;
bool electrostatic_portable_only = false;

// Room for n beads and the padding of the last block; 0 when memory ran out.
static bool ensure_work(int n)
{
    // The slack covers whole-vector loads and stores that run past bead n - 1.
    int need = n + 2 * ELECTROSTATIC_BLOCK;
    if (work.capacity >= need)
        return true;
    // Sizing for bead_capacity at once means a bead count growing up to that capacity causes no
    // further reallocation.
    int cap = need < bead_capacity + 2 * ELECTROSTATIC_BLOCK ? bead_capacity + 2 * ELECTROSTATIC_BLOCK : need;
    double **arrays[6] = {&work.px, &work.py, &work.pz, &work.fx, &work.fy, &work.fz};
    for (double **a : arrays) {
        // The old contents are dropped, not copied, because each call refills the arrays from the
        // beads.
        free(*a);
        *a = (double *)calloc((size_t)cap, sizeof(double));
    }
    for (double **a : arrays)
        if (!*a) {
            // One failure releases all six arrays and zeroes the capacity, so no later call can
            // use a half-allocated set and the next one tries again.
            for (double **b : arrays) {
                free(*b);
                *b = nullptr;
            }
            work.capacity = 0;
            return false;
        }
    work.capacity = cap;
    return true;
}

static inline __attribute__((always_inline)) v4d load4(const double *p)
{
    // Copying through memcpy puts no alignment demand on p; calloc need not return 32-byte aligned
    // memory.
    v4d v;
    memcpy(&v, p, sizeof v);
    return v;
}

static inline __attribute__((always_inline)) void store4(double *p, v4d v)
{
    memcpy(p, &v, sizeof v);
}

static inline __attribute__((always_inline)) v4d splat(double x)
{
    return v4d{x, x, x, x};
}

// Computes m to the power n by repeated multiplication. A nonzero K fixes the exponent at compile
// time so the loop can be unrolled; K = 0 takes it from k. An exponent of 1 or less gives m
// itself.
template <int K> static inline __attribute__((always_inline)) double power_s(double m, int k)
{
    double den = m;
    int n = K ? K : k;
    for (int t = 1; t < n; ++t)
        den *= m;
    return den;
}

// Multiplies in the same sequence as power_s, so a pair rounds alike whichever of the two handles
// it.
template <int K> static inline __attribute__((always_inline)) v4d power_v(v4d m, int k)
{
    v4d den = m;
    int n = K ? K : k;
    for (int t = 1; t < n; ++t)
        den *= m;
    return den;
}

// One pair in the plain order: F_i += s, F_j -= s.
template <int K>
static inline __attribute__((always_inline)) void plain_pair(int i, int j, const CoordinateArrays &w, double c,
                                                             int k)
{
    double dx = w.px[i] - w.px[j];
    double dy = w.py[i] - w.py[j];
    double dz = w.pz[i] - w.pz[j];
    double d2 = dx * dx + dy * dy + dz * dz;
    // The floor bounds the force at short range. For coincident beads it also avoids 0/0: the
    // factor stays finite and the zero differences give zero force.
    double m = d2 < 0.01 ? 0.01 : d2;
    double f = c / power_s<K>(m, k);
    double sx = f * dx, sy = f * dy, sz = f * dz;
    w.fx[i] += sx;
    w.fy[i] += sy;
    w.fz[i] += sz;
    w.fx[j] -= sx;
    w.fy[j] -= sy;
    w.fz[j] -= sz;
}

static inline void sort_small(int *a, int n)
{
    for (int i = 1; i < n; ++i) {
        int v = a[i], k = i - 1;
        while (k >= 0 && a[k] > v) {
            a[k + 1] = a[k];
            --k;
        }
        a[k + 1] = v;
    }
}

// The four columns of a 4x4 block given by its four rows.
static inline __attribute__((always_inline)) void transpose4(const v4d r[4], v4d col[4])
{
    // t0 becomes r0[0], r1[0], r0[2], r1[2] and t2 the same from rows 2 and 3; joining their low
    // halves gives column 0, their high halves column 2.
    v4d t0 = __builtin_shufflevector(r[0], r[1], 0, 4, 2, 6);
    v4d t1 = __builtin_shufflevector(r[0], r[1], 1, 5, 3, 7);
    v4d t2 = __builtin_shufflevector(r[2], r[3], 0, 4, 2, 6);
    v4d t3 = __builtin_shufflevector(r[2], r[3], 1, 5, 3, 7);
    col[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    col[1] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    col[2] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    col[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

// Finishes the pairs inside four rows first, then runs those rows against all later beads, four at
// a time. Each bead thus receives its terms in the order of a plain loop over i < j, which matters
// because floating-point sums depend on order.
template <int K>
static inline __attribute__((always_inline)) void blocked_body(int n, const CoordinateArrays &w, double c, int k)
{
    const v4d clamp = splat(0.01), cv = splat(c);
    const v4l lane = {0, 1, 2, 3};
    for (int r0 = 0; r0 < n; r0 += ELECTROSTATIC_BLOCK) {
        int rend = r0 + ELECTROSTATIC_BLOCK < n ? r0 + ELECTROSTATIC_BLOCK : n;
        for (int i = r0; i < rend; ++i)
            for (int j = i + 1; j < rend; ++j)
                if (i != bead_next[j] && i != bead_prev[j])
                    plain_pair<K>(i, j, w, c, k);
        // A partial row block is the last one, so no columns follow it.
        if (rend < r0 + ELECTROSTATIC_BLOCK)
            break;

        v4d ax[4], ay[4], az[4];
        long long row_prev[4], row_next[4];
        // Starts of the column blocks that need lanes masked: those holding
        // a ring neighbour of a row, and the last, partial block.
        int special[9], ns = 0;
        for (int t = 0; t < 4; ++t) {
            ax[t] = splat(w.px[r0 + t]);
            ay[t] = splat(w.py[r0 + t]);
            az[t] = splat(w.pz[r0 + t]);
            long long p = bead_prev[r0 + t], q = bead_next[r0 + t];
            row_prev[t] = p;
            row_next[t] = q;
            // Neighbours before rend were dealt with in the pair loop or an earlier row block.
            // With rend = 4 and p = 10 the column block starts at 4 + 6 / 4 * 4 = 8.
            if (p >= rend)
                special[ns++] = rend + (int)(p - rend) / 4 * 4;
            if (q >= rend)
                special[ns++] = rend + (int)(q - rend) / 4 * 4;
        }
        if ((n - rend) % 4)
            special[ns++] = rend + (n - rend) / 4 * 4;
        // Ascending order lets a single cursor follow the column loop. Duplicates remain, for
        // instance when both neighbours of a row share a block.
        sort_small(special, ns);
        int next_special = 0;
        // Loaded only now because the pairs inside the block have just changed these forces. They
        // stay in registers until the columns are done, which never overlap the rows.
        v4d rx = load4(w.fx + r0), ry = load4(w.fy + r0), rz = load4(w.fz + r0);

        for (int b0 = rend; b0 < n; b0 += 4) {
            v4d bx = load4(w.px + b0), by = load4(w.py + b0), bz = load4(w.pz + b0);
            v4d sx[4], sy[4], sz[4];
            for (int t = 0; t < 4; ++t) {
                v4d dx = ax[t] - bx, dy = ay[t] - by, dz = az[t] - bz;
                v4d d2 = dx * dx + dy * dy + dz * dz;
                v4d m = d2 < clamp ? clamp : d2;
                v4d f = cv / power_v<K>(m, k);
                sx[t] = f * dx;
                sy[t] = f * dy;
                sz[t] = f * dz;
            }
            if (next_special < ns && special[next_special] == b0) {
                while (next_special < ns && special[next_special] == b0)
                    ++next_special;
                v4l index = lane + (long long)b0;
                v4l valid = index < (long long)n;
                for (int t = 0; t < 4; ++t) {
                    // With b0 = 8, n = 10 and row_next = 8, the indices 8 to 11 keep only lane 1:
                    // bead 8 is a neighbour, 10 and 11 are padding.
                    v4l keep = valid & (index != row_prev[t]) & (index != row_next[t]);  // lanes of b
                    // Clearing the bits turns a dropped lane into +0.0, whatever was computed
                    // there.
                    sx[t] = (v4d)((v4l)sx[t] & keep);
                    sy[t] = (v4d)((v4l)sy[t] & keep);
                    sz[t] = (v4d)((v4l)sz[t] & keep);
                }
            }
            v4d cx = load4(w.fx + b0), cy = load4(w.fy + b0), cz = load4(w.fz + b0);
            // Subtracted row by row, not as one sum, to keep the order of the additions.
            for (int t = 0; t < 4; ++t) {
                cx -= sx[t];
                cy -= sy[t];
                cz -= sz[t];
            }
            store4(w.fx + b0, cx);
            store4(w.fy + b0, cy);
            store4(w.fz + b0, cz);
            v4d tx[4], ty[4], tz[4];
            // After transposing, tx[l] holds the force of column bead l on all four rows, so the
            // rows too add their terms in ascending bead order.
            transpose4(sx, tx);
            transpose4(sy, ty);
            transpose4(sz, tz);
            for (int l = 0; l < 4; ++l) {
                rx += tx[l];
                ry += ty[l];
                rz += tz[l];
            }
        }
        store4(w.fx + r0, rx);
        store4(w.fy + r0, ry);
        store4(w.fz + r0, rz);
    }
}

static void blocked_portable(int n, double c, int k)
{
    if (k == 3)
        blocked_body<3>(n, work, c, k);
    else
        blocked_body<0>(n, work, c, k);
}

// The inlined body is compiled a second time here with AVX2 instructions, so this may run only on
// a processor that has them.
__attribute__((target("avx2"))) static void blocked_avx2(int n, double c, int k)
{
    if (k == 3)
        blocked_body<3>(n, work, c, k);
    else
        blocked_body<0>(n, work, c, k);
}

// Adds the term to bead_forces. On false nothing has been changed, so the caller can still compute
// it another way.
bool electrostatic_blocked(double charge, int k)
{
    int n = bead_count;
    if (!ensure_work(n))
        return false;
    // Rounds up to whole vectors plus one more: n = 10 gives 16, n = 8 gives 12.
    int padded = (n + 3) / 4 * 4 + 4;
    for (int i = 0; i < n; ++i) {
        work.px[i] = bead_positions[i].x;
        work.py[i] = bead_positions[i].y;
        work.pz[i] = bead_positions[i].z;
        // Starting from the forces already accumulated, not from zero, keeps the rounding of
        // adding each pair directly to the bead.
        work.fx[i] = bead_forces[i].x;
        work.fy[i] = bead_forces[i].y;
        work.fz[i] = bead_forces[i].z;
    }
    // Clears what an earlier call with more beads may have left in the padding.
    for (int i = n; i < padded; ++i)
        work.px[i] = work.py[i] = work.pz[i] = work.fx[i] = work.fy[i] = work.fz[i] = 0.0;
    // The processor is queried once, while electrostatic_portable_only is read on every call and
    // can be switched between calls.
    static const bool has_avx2 = __builtin_cpu_supports("avx2");
    if (has_avx2 && !electrostatic_portable_only)
        blocked_avx2(n, charge, k);
    else
        blocked_portable(n, charge, k);
    for (int i = 0; i < n; ++i) {
        bead_forces[i].x = work.fx[i];
        bead_forces[i].y = work.fy[i];
        bead_forces[i].z = work.fz[i];
    }
    return true;
}
