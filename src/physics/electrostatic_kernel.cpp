// The blocked electrostatic term; the order argument is in
// electrostatic_kernel.h.  The working arrays hold the positions and forces
// by coordinate (x, y, z apart), with padding on both sides so that vector
// loads at the ends stay inside them; the lanes that read padding never
// count.  The 512-bit kernel also reads the positions in reverse order.
//
//     store:  [ WORK_FRONT pad | bead 0 ... bead n-1 | WORK_BACK pad ]
//                               ^ px, fx, ...
//     reversed positions:  qx[k] = px[n-1-k]
#include "physics/electrostatic_kernel.h"

// GCC 12's AVX-512 header initialises its "undefined" vectors from
// themselves, which -Wmaybe-uninitialized reports wherever they inline.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#else
#include <immintrin.h>
#endif

#include <climits>
#include <cstdlib>
#include <cstring>

#include "model/link.h"

// The four-lane helpers are inlined into each code path, so the calling
// convention of 32-byte vectors outside AVX code never arises (GCC and
// clang both know this warning).
#pragma GCC diagnostic ignored "-Wpsabi"
// Every product and sum must stay its own IEEE operation, as in the plain
// loop: the build compiles this file with -ffp-contract=off, so no
// compiler fuses them into multiply-adds where the target has them.

typedef double v4d __attribute__((vector_size(32)));
typedef long long v4l __attribute__((vector_size(32)));

constexpr int WORK_FRONT = 16;
constexpr int WORK_BACK = 32;
constexpr int WORK_ARRAYS = 9;

struct CoordinateArrays {
    double *px = nullptr, *py = nullptr, *pz = nullptr;
    double *fx = nullptr, *fy = nullptr, *fz = nullptr;
    double *qx = nullptr, *qy = nullptr, *qz = nullptr;
    double *store[WORK_ARRAYS] = {};
    int capacity = 0;
};

static CoordinateArrays work;

const char *const electrostatic_kernel_names[ELECTROSTATIC_KERNEL_COUNT] = {"portable", "avx2", "avx512"};

bool electrostatic_kernel_supported(ElectrostaticKernel kernel)
{
    __builtin_cpu_init();
    switch (kernel) {
    case ELECTROSTATIC_KERNEL_PORTABLE:
        return true;
    case ELECTROSTATIC_KERNEL_AVX2:
        return __builtin_cpu_supports("avx2");
    case ELECTROSTATIC_KERNEL_AVX512:
        return __builtin_cpu_supports("avx512f");
    default:
        return false;
    }
}

static ElectrostaticKernel fastest_kernel()
{
    int k = ELECTROSTATIC_KERNEL_COUNT - 1;
    while (k > 0 && !electrostatic_kernel_supported((ElectrostaticKernel)k))
        --k;
    return (ElectrostaticKernel)k;
}

ElectrostaticKernel electrostatic_kernel = fastest_kernel();

// Room for n beads and the padding; false when memory ran out.
static bool ensure_work(int n)
{
    if (work.capacity >= n)
        return true;
    int cap = n < bead_capacity ? bead_capacity : n;
    double **arrays[WORK_ARRAYS] = {&work.px, &work.py, &work.pz, &work.fx, &work.fy,
                                    &work.fz, &work.qx, &work.qy, &work.qz};
    bool ok = true;
    for (int a = 0; a < WORK_ARRAYS; ++a) {
        free(work.store[a]);
        work.store[a] = (double *)calloc((size_t)(WORK_FRONT + cap + WORK_BACK), sizeof(double));
        ok = ok && work.store[a];
        *arrays[a] = work.store[a] ? work.store[a] + WORK_FRONT : nullptr;
    }
    if (!ok) {
        for (int a = 0; a < WORK_ARRAYS; ++a) {
            free(work.store[a]);
            work.store[a] = nullptr;
            *arrays[a] = nullptr;
        }
        work.capacity = 0;
        return false;
    }
    work.capacity = cap;
    return true;
}

static inline __attribute__((always_inline)) v4d load4(const double *p)
{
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

template <int K> static inline __attribute__((always_inline)) double power_s(double m, int k)
{
    double den = m;
    int n = K ? K : k;
    for (int t = 1; t < n; ++t)
        den *= m;
    return den;
}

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
    v4d t0 = __builtin_shufflevector(r[0], r[1], 0, 4, 2, 6);
    v4d t1 = __builtin_shufflevector(r[0], r[1], 1, 5, 3, 7);
    v4d t2 = __builtin_shufflevector(r[2], r[3], 0, 4, 2, 6);
    v4d t3 = __builtin_shufflevector(r[2], r[3], 1, 5, 3, 7);
    col[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    col[1] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    col[2] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    col[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

template <int K>
static inline __attribute__((always_inline)) void blocked_body(int n, const CoordinateArrays &w, double c, int k)
{
    const v4d clamp = splat(0.01), cv = splat(c);
    const v4l lane = {0, 1, 2, 3};
    const v4l sign_bit = {LLONG_MIN, LLONG_MIN, LLONG_MIN, LLONG_MIN};
    for (int r0 = 0; r0 < n; r0 += ELECTROSTATIC_BLOCK) {
        int rend = r0 + ELECTROSTATIC_BLOCK < n ? r0 + ELECTROSTATIC_BLOCK : n;
        for (int i = r0; i < rend; ++i)
            for (int j = i + 1; j < rend; ++j)
                if (i != bead_next[j] && i != bead_prev[j])
                    plain_pair<K>(i, j, w, c, k);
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
            if (p >= rend)
                special[ns++] = rend + (int)(p - rend) / 4 * 4;
            if (q >= rend)
                special[ns++] = rend + (int)(q - rend) / 4 * 4;
        }
        if ((n - rend) % 4)
            special[ns++] = rend + (n - rend) / 4 * 4;
        sort_small(special, ns);
        int next_special = 0;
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
            // A skipped pair must change no sum: its lanes subtract +0 from
            // the columns and add -0 to the rows (x - +0 and x + -0 are x
            // for every x, zeros of either sign included).
            bool masked = next_special < ns && special[next_special] == b0;
            v4l skip[4];
            if (masked) {
                while (next_special < ns && special[next_special] == b0)
                    ++next_special;
                v4l index = lane + (long long)b0;
                v4l valid = index < (long long)n;
                for (int t = 0; t < 4; ++t) {
                    v4l keep = valid & (index != row_prev[t]) & (index != row_next[t]);  // lanes of b
                    skip[t] = ~keep & sign_bit;
                    sx[t] = (v4d)((v4l)sx[t] & keep);
                    sy[t] = (v4d)((v4l)sy[t] & keep);
                    sz[t] = (v4d)((v4l)sz[t] & keep);
                }
            }
            v4d cx = load4(w.fx + b0), cy = load4(w.fy + b0), cz = load4(w.fz + b0);
            for (int t = 0; t < 4; ++t) {
                cx -= sx[t];
                cy -= sy[t];
                cz -= sz[t];
            }
            store4(w.fx + b0, cx);
            store4(w.fy + b0, cy);
            store4(w.fz + b0, cz);
            if (masked)
                for (int t = 0; t < 4; ++t) {
                    sx[t] = (v4d)((v4l)sx[t] | skip[t]);
                    sy[t] = (v4d)((v4l)sy[t] | skip[t]);
                    sz[t] = (v4d)((v4l)sz[t] | skip[t]);
                }
            v4d tx[4], ty[4], tz[4];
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

__attribute__((target("avx2"))) static void blocked_avx2(int n, double c, int k)
{
    if (k == 3)
        blocked_body<3>(n, work, c, k);
    else
        blocked_body<0>(n, work, c, k);
}

// ---------------------------------------------------------------------------
// The 512-bit kernel: sixteen rows, a skewed sweep over the columns
// ---------------------------------------------------------------------------

#define WIDE_INLINE static inline __attribute__((target("avx512f"), always_inline))

constexpr int WIDE_ROWS = 16;
// The first step whose sixteen lanes are all above the diagonal (row 15
// meets column 16 at step 31); the steps before it are masked.
constexpr int WIDE_FIRST_FULL_STEP = 2 * WIDE_ROWS - 1;

// What a row vector (eight rows) keeps through the sweep.
struct WideRows {
    __m512d x, y, z;              // positions of the rows
    __m512d sx, sy, sz;           // row sums
    __m512d cx, cy, cz;           // column sums in flight, one column a lane
    __m512i row, prev, next;      // row index and its ring neighbours, from r0
};

template <int K> WIDE_INLINE __m512d wide_power(__m512d m, int k)
{
    __m512d den = m;
    int n = K ? K : k;
    for (int t = 1; t < n; ++t)
        den = _mm512_mul_pd(den, m);
    return den;
}

// The pairs of one row vector with the columns whose reversed positions
// start at qx, qy, qz: s = c d / m^k, row sums += s, column sums -= s, in
// the lanes of keep only (all lanes unless MASKED).
template <int K, bool MASKED>
WIDE_INLINE void wide_pairs(WideRows &w, const double *qx, const double *qy, const double *qz, __mmask8 keep,
                            __m512d clamp, __m512d cv, int k)
{
    __m512d dx = _mm512_sub_pd(w.x, _mm512_loadu_pd(qx));
    __m512d dy = _mm512_sub_pd(w.y, _mm512_loadu_pd(qy));
    __m512d dz = _mm512_sub_pd(w.z, _mm512_loadu_pd(qz));
    __m512d d2 = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(dx, dx), _mm512_mul_pd(dy, dy)), _mm512_mul_pd(dz, dz));
    // max(clamp, d2) is clamp exactly when d2 < clamp, and d2 otherwise
    // (a NaN included), as in the plain loop.
    __m512d m = _mm512_max_pd(clamp, d2);
    __m512d f = _mm512_div_pd(cv, wide_power<K>(m, k));
    __m512d sx = _mm512_mul_pd(f, dx), sy = _mm512_mul_pd(f, dy), sz = _mm512_mul_pd(f, dz);
    if (MASKED) {
        w.sx = _mm512_mask_add_pd(w.sx, keep, w.sx, sx);
        w.sy = _mm512_mask_add_pd(w.sy, keep, w.sy, sy);
        w.sz = _mm512_mask_add_pd(w.sz, keep, w.sz, sz);
        w.cx = _mm512_mask_sub_pd(w.cx, keep, w.cx, sx);
        w.cy = _mm512_mask_sub_pd(w.cy, keep, w.cy, sy);
        w.cz = _mm512_mask_sub_pd(w.cz, keep, w.cz, sz);
    } else {
        w.sx = _mm512_add_pd(w.sx, sx);
        w.sy = _mm512_add_pd(w.sy, sy);
        w.sz = _mm512_add_pd(w.sz, sz);
        w.cx = _mm512_sub_pd(w.cx, sx);
        w.cy = _mm512_sub_pd(w.cy, sy);
        w.cz = _mm512_sub_pd(w.cz, sz);
    }
}

// Lane 0 of the result is lane 7 of in, lanes 1..7 are lanes 0..6 of v:
// the columns move up one lane.
WIDE_INLINE __m512d wide_shift(__m512d v, __m512d in)
{
    return _mm512_castsi512_pd(_mm512_alignr_epi64(_mm512_castpd_si512(v), _mm512_castpd_si512(in), 7));
}

// The lanes of a row vector whose pair counts at step t: row < column <
// columns, and the column is not a ring neighbour of the row.
WIDE_INLINE __mmask8 wide_keep(const WideRows &w, int t, int first_row, __m512i lane, __m512i columns)
{
    __m512i column = _mm512_sub_epi64(_mm512_set1_epi64((long long)t - first_row), lane);
    __mmask8 keep = _mm512_cmpgt_epi64_mask(column, w.row);
    keep = _mm512_mask_cmplt_epi64_mask(keep, column, columns);
    keep = _mm512_mask_cmpneq_epi64_mask(keep, column, w.prev);
    return _mm512_mask_cmpneq_epi64_mask(keep, column, w.next);
}

// The column sum of lane l becomes that lane's row sum.
WIDE_INLINE void wide_start_row(WideRows &v, int l)
{
    __mmask8 lane_bit = (__mmask8)(1u << l);
    v.sx = _mm512_mask_mov_pd(v.sx, lane_bit, v.cx);
    v.sy = _mm512_mask_mov_pd(v.sy, lane_bit, v.cy);
    v.sz = _mm512_mask_mov_pd(v.sz, lane_bit, v.cz);
}

// One step t of the sweep of the block at r0 (columns relative to r0);
// MASKED for the steps where some lane does not count.
template <int K, bool MASKED>
WIDE_INLINE void wide_step(WideRows &a, WideRows &b, int t, int r0, int columns, const CoordinateArrays &w,
                           __m512i lane, __m512i column_count, __m512d clamp, __m512d cv, int k)
{
    // Column t enters lane 0 of a; column t-8 passes from a to b.
    const double *f = w.fx + r0 + t - 7, *g = w.fy + r0 + t - 7, *h = w.fz + r0 + t - 7;
    b.cx = wide_shift(b.cx, a.cx);
    b.cy = wide_shift(b.cy, a.cy);
    b.cz = wide_shift(b.cz, a.cz);
    a.cx = wide_shift(a.cx, _mm512_loadu_pd(f));
    a.cy = wide_shift(a.cy, _mm512_loadu_pd(g));
    a.cz = wide_shift(a.cz, _mm512_loadu_pd(h));
    // Lane l of a holds column t-l: reversed position columns-1-t+l.
    int from = columns - 1 - t;
    __mmask8 keep_a = 0xff, keep_b = 0xff;
    if (MASKED) {
        // At step 2 x row the sweep is at the row's own column: what the
        // column sum holds becomes the row sum.
        if (t % 2 == 0 && t < 2 * WIDE_ROWS) {
            int row = t / 2;
            if (row < 8)
                wide_start_row(a, row);
            else
                wide_start_row(b, row - 8);
        }
        keep_a = wide_keep(a, t, 0, lane, column_count);
        keep_b = wide_keep(b, t, 8, lane, column_count);
    }
    wide_pairs<K, MASKED>(a, w.qx + from, w.qy + from, w.qz + from, keep_a, clamp, cv, k);
    wide_pairs<K, MASKED>(b, w.qx + from + 8, w.qy + from + 8, w.qz + from + 8, keep_b, clamp, cv, k);
    // Lane 7 of b holds column t-15, now finished.
    if (!MASKED || t >= WIDE_ROWS - 1) {
        int done = r0 + t - (WIDE_ROWS - 1);
        _mm512_mask_storeu_pd(w.fx + done - 7, 0x80, b.cx);
        _mm512_mask_storeu_pd(w.fy + done - 7, 0x80, b.cy);
        _mm512_mask_storeu_pd(w.fz + done - 7, 0x80, b.cz);
    }
}

WIDE_INLINE void wide_rows(WideRows &v, int r0, int first, int n, const CoordinateArrays &w, __m512i lane)
{
    int at = r0 + first;
    v.x = _mm512_loadu_pd(w.px + at);
    v.y = _mm512_loadu_pd(w.py + at);
    v.z = _mm512_loadu_pd(w.pz + at);
    v.sx = v.sy = v.sz = _mm512_setzero_pd();
    v.cx = v.cy = v.cz = _mm512_setzero_pd();
    v.row = _mm512_add_epi64(lane, _mm512_set1_epi64(first));
    alignas(64) long long prev[8], next[8];
    for (int l = 0; l < 8; ++l) {
        bool bead = at + l < n;
        prev[l] = bead ? bead_prev[at + l] - r0 : -1;
        next[l] = bead ? bead_next[at + l] - r0 : -1;
    }
    v.prev = _mm512_load_si512(prev);
    v.next = _mm512_load_si512(next);
}

WIDE_INLINE void wide_store_rows(const WideRows &v, int r0, int first, int n, const CoordinateArrays &w)
{
    int at = r0 + first;
    int count = n - at < 0 ? 0 : n - at > 8 ? 8 : n - at;
    __mmask8 beads = (__mmask8)((1u << count) - 1);
    _mm512_mask_storeu_pd(w.fx + at, beads, v.sx);
    _mm512_mask_storeu_pd(w.fy + at, beads, v.sy);
    _mm512_mask_storeu_pd(w.fz + at, beads, v.sz);
}

template <int K> WIDE_INLINE void wide_body(int n, const CoordinateArrays &arrays, double c, int k)
{
    // A local copy: the vector stores may alias anything, and the pointers
    // should stay in registers.
    const CoordinateArrays w = arrays;
    const __m512d clamp = _mm512_set1_pd(0.01), cv = _mm512_set1_pd(c);
    const __m512i lane = _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0);
    for (int r0 = 0; r0 < n; r0 += WIDE_ROWS) {
        int columns = n - r0;
        const __m512i column_count = _mm512_set1_epi64(columns);
        WideRows a, b;
        wide_rows(a, r0, 0, n, w, lane);
        wide_rows(b, r0, 8, n, w, lane);
        // The full steps whose lanes hold a ring-neighbour pair: row rho
        // meets column c at step c + rho.
        int special[2 * WIDE_ROWS], ns = 0;
        for (int rho = 0; rho < WIDE_ROWS && r0 + rho < n; ++rho) {
            int q[2] = {bead_prev[r0 + rho] - r0, bead_next[r0 + rho] - r0};
            for (int col : q)
                if (col > rho && col + rho >= WIDE_FIRST_FULL_STEP && col + rho < columns)
                    special[ns++] = col + rho;
        }
        sort_small(special, ns);
        // Column columns-1 leaves lane 7 of b at step columns + 14.
        int steps = columns + WIDE_ROWS - 1;
        int t = 0;
        for (; t < WIDE_FIRST_FULL_STEP && t < steps; ++t)
            wide_step<K, true>(a, b, t, r0, columns, w, lane, column_count, clamp, cv, k);
        int next_special = 0;
        while (t < columns) {
            int stop = next_special < ns ? special[next_special] : columns;
            for (; t < stop; ++t)
                wide_step<K, false>(a, b, t, r0, columns, w, lane, column_count, clamp, cv, k);
            if (t == stop && next_special < ns) {
                wide_step<K, true>(a, b, t, r0, columns, w, lane, column_count, clamp, cv, k);
                ++t;
                while (next_special < ns && special[next_special] < t)
                    ++next_special;
            }
        }
        for (; t < steps; ++t)
            wide_step<K, true>(a, b, t, r0, columns, w, lane, column_count, clamp, cv, k);
        wide_store_rows(a, r0, 0, n, w);
        wide_store_rows(b, r0, 8, n, w);
    }
}

__attribute__((target("avx512f"))) static void blocked_avx512(int n, double c, int k)
{
    if (k == 3)
        wide_body<3>(n, work, c, k);
    else
        wide_body<0>(n, work, c, k);
}

// ---------------------------------------------------------------------------
// Entry
// ---------------------------------------------------------------------------

bool electrostatic_blocked(double charge, int k)
{
    int n = bead_count;
    if (!ensure_work(n))
        return false;
    for (int i = 0; i < n; ++i) {
        work.px[i] = bead_positions[i].x;
        work.py[i] = bead_positions[i].y;
        work.pz[i] = bead_positions[i].z;
        work.fx[i] = bead_forces[i].x;
        work.fy[i] = bead_forces[i].y;
        work.fz[i] = bead_forces[i].z;
        work.qx[n - 1 - i] = bead_positions[i].x;
        work.qy[n - 1 - i] = bead_positions[i].y;
        work.qz[n - 1 - i] = bead_positions[i].z;
    }
    // The padding after the beads may hold an earlier, longer link.
    double *arrays[WORK_ARRAYS] = {work.px, work.py, work.pz, work.fx, work.fy,
                                   work.fz, work.qx, work.qy, work.qz};
    for (double *a : arrays)
        memset(a + n, 0, WORK_BACK * sizeof(double));
    static const ElectrostaticKernel fastest = fastest_kernel();
    ElectrostaticKernel kernel = electrostatic_kernel_supported(electrostatic_kernel) ? electrostatic_kernel : fastest;
    switch (kernel) {
    case ELECTROSTATIC_KERNEL_AVX512:
        blocked_avx512(n, charge, k);
        break;
    case ELECTROSTATIC_KERNEL_AVX2:
        blocked_avx2(n, charge, k);
        break;
    default:
        blocked_portable(n, charge, k);
        break;
    }
    for (int i = 0; i < n; ++i) {
        bead_forces[i].x = work.fx[i];
        bead_forces[i].y = work.fy[i];
        bead_forces[i].z = work.fz[i];
    }
    return true;
}
