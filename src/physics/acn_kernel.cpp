// The vector form of the exact average-crossing-number sum (see
// acn_kernel.h for the layout and the agreement with the plain loop).
#include "physics/acn_kernel.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "model/link.h"

// The lane helpers are inlined into each code path, so the calling
// convention of wide vectors outside their instruction sets never arises.
#pragma GCC diagnostic ignored "-Wpsabi"

typedef double v4d __attribute__((vector_size(32)));
// Comparing two v4d gives a v4l whose lanes are all ones or all zeros, so a comparison can serve
// directly as a bit mask.
typedef long long v4l __attribute__((vector_size(32)));
typedef double v8d __attribute__((vector_size(64)));
typedef long long v8l __attribute__((vector_size(64)));

// Forced inlining also compiles each helper with the instruction set of the function it lands in,
// so one template gives AVX2 code in sweep_avx2 and baseline code in sweep_portable.
#define LANE_INLINE static inline __attribute__((always_inline))

// pi / 2 rounded, as the plain term and the lanes both use it.
constexpr double HALF_PI = 1.57079632679489661923;

const char *const acn_kernel_names[ACN_KERNEL_COUNT] = {"portable", "avx2", "avx512"};

bool acn_kernel_supported(AcnKernel kernel)
{
#if defined(__x86_64__) || defined(__i386__)
    // Needed because the initializer of acn_kernel gets here during static initialization,
    // possibly before the compiler's runtime has filled in its processor data.
    __builtin_cpu_init();
    switch (kernel) {
    case ACN_KERNEL_PORTABLE:
        return true;
    case ACN_KERNEL_AVX2:
        return __builtin_cpu_supports("avx2");
    case ACN_KERNEL_AVX512:
        return __builtin_cpu_supports("avx512f");
    default:
        return false;
    }
#else
    return kernel == ACN_KERNEL_PORTABLE;
#endif
}

// Tries the kernels from the last enumerator down, so AcnKernel must stay ordered from slowest to
// fastest. Index 0, the portable kernel, is accepted untested and ends the search.
static AcnKernel fastest_kernel()
{
    int k = ACN_KERNEL_COUNT - 1;
    while (k > 0 && !acn_kernel_supported((AcnKernel)k))
        --k;
    return (AcnKernel)k;
}

AcnKernel acn_kernel = fastest_kernel();

// ---------------------------------------------------------------------------
// The plain pair term
// ---------------------------------------------------------------------------

double acn_normal_pair_asin(const Vector *a, const Vector *b)
{
    double d = dot_vector(a, b);
    Vector x;
    cross_vector(&x, a, b);
    // For unit normals d is the cosine and s the sine of the angle between them, so r is 1 up to
    // rounding; dividing by r removes that rounding.
    double s = sqrt(dot_vector(&x, &x));
    double r = sqrt(d * d + s * s);
    // r is 0 when a normal is zero. The inverse 0 then makes the argument 0, and the term adds 0
    // instead of dividing 0 by 0.
    double inverse = r == 0.0 ? 0.0 : 1.0 / r;
    if (fabs(d) <= s)
        return asin(d * inverse);
    // With d = 0.8 and s = 0.6, asin(0.6) = 0.6435 and pi/2 - 0.6435 = 0.9273, which is asin(0.8).
    // copysign restores the sign of d, since s is never negative.
    return copysign(HALF_PI - asin(s * inverse), d);
}

double acn_exact_pair_term(const Vector *p1, const Vector *p2, const Vector *p3, const Vector *p4, int *sign)
{
    Vector r13, r14, r24, r23, r12, r34;
    sub_vector(&r13, p3, p1);
    sub_vector(&r14, p4, p1);
    sub_vector(&r24, p4, p2);
    sub_vector(&r23, p3, p2);
    sub_vector(&r12, p2, p1);
    sub_vector(&r34, p4, p3);
    Vector n1, n2, n3, n4, c;
    // The vectors go round the quadrilateral in order, so neighbouring normals share a side.
    // Changing the order would pair the wrong faces in the sum below.
    cross_vector(&n1, &r13, &r14);
    cross_vector(&n2, &r14, &r24);
    cross_vector(&n3, &r24, &r23);
    cross_vector(&n4, &r23, &r13);
    normalize_vector(&n1, &n1);
    normalize_vector(&n2, &n2);
    normalize_vector(&n3, &n3);
    normalize_vector(&n4, &n4);
    // Edges (-1,0,0) to (1,0,0) and (0,-1,1) to (0,1,1) give four normals with neighbouring dot
    // products of 0.5, so omega = 4 asin(0.5) = 2 pi / 3. Divided by 2 pi, the pair adds 1/3 to
    // the crossing number.
    double omega = acn_normal_pair_asin(&n1, &n2) + acn_normal_pair_asin(&n2, &n3) + acn_normal_pair_asin(&n3, &n4) +
                   acn_normal_pair_asin(&n4, &n1);
    cross_vector(&c, &r34, &r12);
    // In that example r34 x r12 = (0,0,-4) and r13 = (1,-1,1), so s = -4 and the sign is -1.
    // Coplanar edges have s = 0 in exact arithmetic and then leave the writhe alone.
    double s = dot_vector(&c, &r13);
    *sign = s > 0 ? 1 : s < 0 ? -1 : 0;
    return omega;
}

// ---------------------------------------------------------------------------
// Lanes
// ---------------------------------------------------------------------------

template <typename V> struct Lanes;
// Ties each vector type to its lane count and to the integer vector of equal size, which lets the
// helpers below be written once for both widths.
template <> struct Lanes<v4d> {
    typedef v4l Mask;
    static constexpr int width = 4;
};
template <> struct Lanes<v8d> {
    typedef v8l Mask;
    static constexpr int width = 8;
};

template <typename V> LANE_INLINE V splat(double x)
{
    V v;
    for (int k = 0; k < Lanes<V>::width; ++k)
        v[k] = x;
    return v;
}

template <typename V> LANE_INLINE typename Lanes<V>::Mask splat_mask(long long x)
{
    typename Lanes<V>::Mask m;
    for (int k = 0; k < Lanes<V>::width; ++k)
        m[k] = x;
    return m;
}

template <typename V> LANE_INLINE V load(const double *p)
{
    V v;
    // memcpy allows any address. A run can start at any edge, so p is often not aligned to the
    // vector size, which reading through a vector pointer would require.
    memcpy(&v, p, sizeof v);
    return v;
}

// The lanes of a where the mask is set, else those of b.
template <typename V> LANE_INLINE V select(typename Lanes<V>::Mask m, V a, V b)
{
    typedef typename Lanes<V>::Mask M;
    // The casts reinterpret bits and convert no numbers. The mask lanes must be all ones or all
    // zeros, or the result would mix bits of a and b. Both arguments are already computed, so a
    // discarded lane may hold infinity or NaN.
    return (V)(((M)a & m) | ((M)b & ~m));
}

// Lane by lane: the compiler turns the lanes into one vector square root
// where the instruction set has it (the kernel is built without errno
// handling for square roots).
template <typename V> LANE_INLINE V lane_sqrt(V x)
{
    V r;
    for (int k = 0; k < Lanes<V>::width; ++k)
        r[k] = __builtin_sqrt(x[k]);
    return r;
}

// Arcsine, within two units in the last place of the exact value: a
// rational approximation R(t) = t P(t) / Q(t) of (asin(s) - s) / s in
// t = s^2 on [0, 1/4]; for |x| <= 1/2, asin |x| = |x| + |x| R(x^2); above,
// asin |x| = pi/2 - 2 asin s with s = sqrt((1 - |x|) / 2).  |x| > 1 and
// NaN give NaN, as the library's arcsine does.
template <typename V> LANE_INLINE V lane_asin(V x)
{
    typedef typename Lanes<V>::Mask M;
    // Arcsine is odd, so the work is done on |x| and the sign bit is put back at the end; -0.0
    // stays -0.0.
    const M sign_bit = splat_mask<V>((long long)0x8000000000000000ULL);
    M bits = (M)x;
    M sign = bits & sign_bit;
    V a = (V)(bits & ~sign_bit);
    M small = a <= splat<V>(0.5);
    // Both ranges are computed for every lane and select picks one, since lanes cannot branch
    // separately. For |x| > 1 this value is negative, and its square root is the source of the
    // NaN.
    V t_large = (splat<V>(1.0) - a) * splat<V>(0.5);
    V t = select<V>(small, a * a, t_large);
    V base = select<V>(small, a, lane_sqrt(t_large));
    V p = t * (splat<V>(1.66666666666666657415e-01) +
               t * (splat<V>(-3.25565818622400915405e-01) +
                    t * (splat<V>(2.01212532134862925881e-01) +
                         t * (splat<V>(-4.00555345006794114027e-02) +
                              t * (splat<V>(7.91534994289814532176e-04) + t * splat<V>(3.47933107596021167570e-05))))));
    V q = splat<V>(1.0) + t * (splat<V>(-2.40339491173441421878e+00) +
                               t * (splat<V>(2.02094576023350569471e+00) +
                                    t * (splat<V>(-6.88283971605453293030e-01) + t * splat<V>(7.70381505559019352791e-02))));
    // r is asin(base). For x = 0.8, t = 0.1 and base = 0.3162, so r = 0.3218 and the large branch
    // gives 1.5708 - 0.6435 = 0.9273.
    V r = base + base * (p / q);
    // pi/2 is held in two parts, the rounded double and the small remainder it loses. Taking the
    // remainder off 2r first keeps digits that a single constant would drop.
    V large = splat<V>(1.57079632679489655800e+00) - (splat<V>(2.0) * r - splat<V>(6.12323399573676603587e-17));
    V result = select<V>(small, r, large);
    return (V)((M)result | sign);
}

// One vector per coordinate: lane k of x, y and z together is one point or direction, so the
// formulas below read like scalar ones while handling several edges at once.
template <typename V> struct Triple {
    V x, y, z;
};

template <typename V> LANE_INLINE Triple<V> minus(const Triple<V> &a, const Triple<V> &b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

template <typename V> LANE_INLINE Triple<V> cross(const Triple<V> &a, const Triple<V> &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

template <typename V> LANE_INLINE V dot(const Triple<V> &a, const Triple<V> &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// c / |c|, or c itself when |c| is 0 (as normalize_vector leaves it).
template <typename V> LANE_INLINE Triple<V> unit(const Triple<V> &c)
{
    V len = lane_sqrt(dot(c, c));
    // The division also runs in lanes where len is 0, giving infinity there, but select replaces
    // that with 1 before it reaches c.
    V f = select<V>(len == splat<V>(0.0), splat<V>(1.0), splat<V>(1.0) / len);
    return {c.x * f, c.y * f, c.z * f};
}

// acn_normal_pair_asin lane by lane, in the same operations.
template <typename V> LANE_INLINE V normal_pair_asin(const Triple<V> &a, const Triple<V> &b)
{
    typedef typename Lanes<V>::Mask M;
    const M sign_bit = splat_mask<V>((long long)0x8000000000000000ULL);
    V d = dot(a, b);
    Triple<V> x = cross(a, b);
    V s = lane_sqrt(dot(x, x));
    V r = lane_sqrt(d * d + s * s);
    V inverse = select<V>(r == splat<V>(0.0), splat<V>(0.0), splat<V>(1.0) / r);
    M near_equator = (V)((M)d & ~sign_bit) <= s;
    // The two cases of the scalar version share a single arcsine by choosing its argument first.
    // With r = 0 the mask is set and the argument is 0, so the lane yields 0.
    V t = lane_asin(select<V>(near_equator, d, s) * inverse);
    // Setting the sign bit by OR works as copysign because, in the lanes that use this value, t
    // lies between 0 and pi/4 and the difference is positive.
    V far = (V)((M)(splat<V>(HALF_PI) - t) | ((M)d & sign_bit));
    return select<V>(near_equator, t, far);
}

// ---------------------------------------------------------------------------
// The edge arrays and the sweep
// ---------------------------------------------------------------------------

struct EdgeArrays {
    // Entry e of all six arrays describes one edge, start in s and end in e, so the arrays must
    // keep equal length. count is set once they are filled.
    std::vector<double> sx, sy, sz, ex, ey, ez;
    int count = 0;
};

static void plain_pair(const EdgeArrays &w, int a, int b, double *acn, double *writhe)
{
    // Rebuilds the four end points from the arrays, so leftover pairs use the same coordinates as
    // the lanes and need no bead indices.
    Vector p1 = {w.sx[a], w.sy[a], w.sz[a]}, p2 = {w.ex[a], w.ey[a], w.ez[a]};
    Vector p3 = {w.sx[b], w.sy[b], w.sz[b]}, p4 = {w.ex[b], w.ey[b], w.ez[b]};
    int sign;
    double omega = acn_exact_pair_term(&p1, &p2, &p3, &p4, &sign);
    if (std::isnan(omega))
        return;
    *acn += omega;
    if (sign > 0)
        *writhe += omega;
    else if (sign < 0)
        *writhe -= omega;
}

// Edge a against the edges b0 .. b1.
template <typename V>
LANE_INLINE void sweep_run(const EdgeArrays &w, int a, int b0, int b1, V &acn, V &writhe, double *tail_acn,
                           double *tail_writhe)
{
    typedef typename Lanes<V>::Mask M;
    constexpr int W = Lanes<V>::width;
    const Triple<V> p1 = {splat<V>(w.sx[a]), splat<V>(w.sy[a]), splat<V>(w.sz[a])};
    const Triple<V> p2 = {splat<V>(w.ex[a]), splat<V>(w.ey[a]), splat<V>(w.ez[a])};
    const Triple<V> r12 = minus(p2, p1);
    const V zero = splat<V>(0.0);
    int b = b0;
    // Takes only full vectors, so no load reaches past b1, which is inclusive. With 4 lanes and
    // the run 2 .. 11, the blocks are 2-5 and 6-9, and edges 10 and 11 go to the loop below.
    for (; b + W - 1 <= b1; b += W) {
        Triple<V> p3 = {load<V>(&w.sx[b]), load<V>(&w.sy[b]), load<V>(&w.sz[b])};
        Triple<V> p4 = {load<V>(&w.ex[b]), load<V>(&w.ey[b]), load<V>(&w.ez[b])};
        Triple<V> r13 = minus(p3, p1), r14 = minus(p4, p1), r24 = minus(p4, p2), r23 = minus(p3, p2);
        Triple<V> r34 = minus(p4, p3);
        Triple<V> n1 = unit(cross(r13, r14)), n2 = unit(cross(r14, r24));
        Triple<V> n3 = unit(cross(r24, r23)), n4 = unit(cross(r23, r13));
        V omega = normal_pair_asin(n1, n2) + normal_pair_asin(n2, n3) + normal_pair_asin(n3, n4) +
                  normal_pair_asin(n4, n1);
        V s = dot(cross(r34, r12), r13);
        // NaN differs from itself, so its mask lane is zero and the AND turns omega into 0. This
        // must come before both additions, because one NaN would spoil a lane's total for the rest
        // of the sweep.
        M number = omega == omega;
        omega = (V)((M)omega & number);
        acn += omega;
        // Adds omega where s is positive, subtracts it where s is negative and adds nothing where
        // s is 0, matching the sign from acn_exact_pair_term.
        writhe += select<V>(s > zero, omega, zero) - select<V>(s < zero, omega, zero);
    }
    for (; b <= b1; ++b)
        plain_pair(w, a, b, tail_acn, tail_writhe);
}

// Every pair of for_each_edge_pair, edge by edge in walk order.
template <typename V>
LANE_INLINE void sweep(const EdgeArrays &w, const std::vector<int> &ring_first, const std::vector<int> &ring_last,
                       const std::vector<int> &ring_of, const std::vector<char> &ring_pairs,
                       const std::vector<char> &ring_closed, double *acn_out, double *writhe_out)
{
    // The lane totals run across all edges, while leftover pairs collect in plain doubles; the two
    // meet only after the loop.
    V acn = splat<V>(0.0), writhe = splat<V>(0.0);
    double tail_acn = 0.0, tail_writhe = 0.0;
    for (int a = 0; a < w.count; ++a) {
        int r = ring_of[(size_t)a];
        int last = ring_last[(size_t)r];
        if (ring_pairs[(size_t)r]) {
            // In a closed ring of edges 0 .. 5, edge 0 meets 2 .. 4, because edge 5 ends where it
            // starts; edge 1 meets 3 .. 5.
            int stop = ring_closed[(size_t)r] && a == ring_first[(size_t)r] ? last - 1 : last;
            // Starting at a + 2 skips the edge itself and its next neighbour. Partners before a
            // were paired when they were the outer edge, so no pair is counted twice.
            if (a + 2 <= stop)
                sweep_run<V>(w, a, a + 2, stop, acn, writhe, &tail_acn, &tail_writhe);
        }
        // Edges of later components share no bead with a, so none is skipped. The last component
        // has no such run.
        if (last + 1 <= w.count - 1)
            sweep_run<V>(w, a, last + 1, w.count - 1, acn, writhe, &tail_acn, &tail_writhe);
    }
    // The order of addition depends on the lane count, so kernels of different width may differ in
    // the last bits of their totals.
    double sum_acn = tail_acn, sum_writhe = tail_writhe;
    for (int k = 0; k < Lanes<V>::width; ++k) {
        sum_acn += acn[k];
        sum_writhe += writhe[k];
    }
    *acn_out = sum_acn;
    *writhe_out = sum_writhe;
}

#define SWEEP_ARGUMENTS                                                                                         \
    const EdgeArrays &w, const std::vector<int> &ring_first, const std::vector<int> &ring_last,                \
        const std::vector<int> &ring_of, const std::vector<char> &ring_pairs, const std::vector<char> &ring_closed, \
        double *acn, double *writhe
// Passes the arguments by name, so any function using it needs variables with exactly these names,
// including the locals of acn_exact_vector_sums.
#define SWEEP_PASS w, ring_first, ring_last, ring_of, ring_pairs, ring_closed, acn, writhe

// Four lanes need no AVX here: the compiler splits the vector operations into whatever the
// baseline target offers.
static void sweep_portable(SWEEP_ARGUMENTS)
{
    sweep<v4d>(SWEEP_PASS);
}

// One vector of arcsines, with no vector at the call's boundary.
template <typename V> LANE_INLINE void asin_lanes(const double *x, double *out)
{
    V r = lane_asin(load<V>(x));
    memcpy(out, &r, sizeof r);
}

static void asin_portable(const double *x, double *out)
{
    asin_lanes<v4d>(x, out);
}

#if defined(__x86_64__) || defined(__i386__)
// The attribute permits AVX2 instructions in this function alone. It may be called only after the
// support check, since a processor without them would stop on an illegal instruction.
__attribute__((target("avx2"))) static void sweep_avx2(SWEEP_ARGUMENTS)
{
    sweep<v4d>(SWEEP_PASS);
}

__attribute__((target("avx2"))) static void asin_avx2(const double *x, double *out)
{
    asin_lanes<v4d>(x, out);
}

__attribute__((target("avx512f"))) static void sweep_avx512(SWEEP_ARGUMENTS)
{
    sweep<v8d>(SWEEP_PASS);
}

__attribute__((target("avx512f"))) static void asin_avx512(const double *x, double *out)
{
    asin_lanes<v8d>(x, out);
}
#endif

// Every run passes through here, so setting acn_kernel to an unsupported or out-of-range value
// falls back to a working kernel instead of crashing.
static AcnKernel kernel_to_run(AcnKernel wanted)
{
    return acn_kernel_supported(wanted) ? wanted : fastest_kernel();
}

bool acn_exact_vector_sums(double *acn, double *writhe)
{
    *acn = *writhe = 0.0;
    EdgeArrays w;
    std::vector<int> ring_first, ring_last, ring_of;
    std::vector<char> ring_pairs, ring_closed;
    // Covers all growth of the arrays. On failure the caller gets false with both sums at 0, and
    // acn_exact then runs the plain loop, which needs none of these arrays.
    try {
        int edges = 0;
        for (int c = 0; c < component_count; ++c) {
            const Component &k = component_table[c];
            // An open component of a single bead has no edge. This test must match the skip in the
            // filling loop below, or e would run past the arrays sized here.
            if (k.closed || k.first != k.last)
                edges += component_end_bead(c) - k.first + 1;
        }
        for (std::vector<double> *v : {&w.sx, &w.sy, &w.sz, &w.ex, &w.ey, &w.ez})
            v->resize((size_t)edges);
        ring_of.resize((size_t)edges);
        int e = 0;
        for (int c = 0; c < component_count; ++c) {
            const Component &k = component_table[c];
            if (!k.closed && k.first == k.last)
                continue;
            // Rings are numbered by components that have edges, so after a skipped component the
            // ring number falls behind the component index c.
            int ring = (int)ring_first.size();
            ring_first.push_back(e);
            for (int i = k.first; i <= component_end_bead(c); ++i, ++e) {
                // The end point comes from bead_next, not from i + 1, so the closing edge of a
                // ring can lead back to its first bead.
                const Vector &s = bead_positions[i], &t = bead_positions[bead_next[i]];
                w.sx[(size_t)e] = s.x;
                w.sy[(size_t)e] = s.y;
                w.sz[(size_t)e] = s.z;
                w.ex[(size_t)e] = t.x;
                w.ey[(size_t)e] = t.y;
                w.ez[(size_t)e] = t.z;
                ring_of[(size_t)e] = ring;
            }
            // e is already one past this component's final edge, hence the - 1; ring_last is
            // inclusive, as sweep expects.
            ring_last.push_back(e - 1);
            // A difference of 3 means four beads, the fewest that give two edges without a common
            // bead.
            ring_pairs.push_back(k.last - k.first >= 3);
            ring_closed.push_back(k.closed != 0);
        }
        w.count = edges;
    } catch (const std::bad_alloc &) {
        return false;
    }
    switch (kernel_to_run(acn_kernel)) {
#if defined(__x86_64__) || defined(__i386__)
    case ACN_KERNEL_AVX512:
        sweep_avx512(SWEEP_PASS);
        break;
    case ACN_KERNEL_AVX2:
        sweep_avx2(SWEEP_PASS);
        break;
#endif
    default:
        sweep_portable(SWEEP_PASS);
        break;
    }
    return true;
}

void acn_vector_asin(AcnKernel kernel, const double *x, double *out, int n)
{
    constexpr int MOST_LANES = 8;
    AcnKernel k = kernel_to_run(kernel);
    // Must equal the lane width of the kernel chosen below: 8 for AVX-512, 4 for the other two. A
    // mismatch would skip values or copy unset results.
    int lanes = k == ACN_KERNEL_AVX512 ? 8 : 4;
    for (int i = 0; i < n; i += lanes) {
        // The zeros pad a short last block. With n = 10 and 4 lanes the blocks hold 4, 4 and 2
        // values, and the last one computes two spare arcsines of 0.
        double in[MOST_LANES] = {}, res[MOST_LANES];
        int m = n - i < lanes ? n - i : lanes;
        memcpy(in, x + i, sizeof(double) * (size_t)m);
        switch (k) {
#if defined(__x86_64__) || defined(__i386__)
        case ACN_KERNEL_AVX512:
            asin_avx512(in, res);
            break;
        case ACN_KERNEL_AVX2:
            asin_avx2(in, res);
            break;
#endif
        default:
            asin_portable(in, res);
            break;
        }
        // Copies only the m real results, so out needs room for n values and no more.
        memcpy(out + i, res, sizeof(double) * (size_t)m);
    }
}
