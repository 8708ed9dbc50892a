// The vector form of the exact average-crossing-number sum (internal to
// physics/; acn.cpp holds the plain loop it must agree with).
//
// The pairs are those of for_each_edge_pair.  The edges are copied in walk
// order into coordinate arrays (start x, y, z and end x, y, z, one array
// each), so that the partners of edge e form at most two runs of
// consecutive entries:
//
//     edges:  | component 0          | component 1      | ...        |
//             | e   e+1  [e+2 .. stop]| [next .............. E-1]    |
//                         same ring      every later component
//
// (stop is the component's last edge, or the one before it when e is the
// first edge of a closed ring, whose last edge is e's neighbour; rings of
// fewer than four beads have no pairs of their own).  Each run is taken a
// vector of lanes at a time; the few pairs left at a run's end take the
// plain pair term.
//
// Every lane performs the plain term's operations in the plain term's
// order with no fused multiply-add (the build compiles the kernel with
// -ffp-contract=off), so the normals and the arcsines' arguments are the
// plain loop's to the bit; only the arcsine differs: a vector arcsine
// accurate to two units in the last place.  A lane whose solid angle is
// not a number adds nothing, as in the plain loop.  The lane sums are
// added at the end, so the totals agree with the plain loop's to rounding
// (far below 1e-9 relative).
#pragma once

#include "model/vector.h"

enum AcnKernel { ACN_KERNEL_PORTABLE, ACN_KERNEL_AVX2, ACN_KERNEL_AVX512, ACN_KERNEL_COUNT };

// "portable", "avx2", "avx512".
extern const char *const acn_kernel_names[ACN_KERNEL_COUNT];

// The kernel acn_exact_vector_sums runs; starts as the fastest the
// processor supports.  An unsupported choice runs the fastest supported.
extern AcnKernel acn_kernel;

bool acn_kernel_supported(AcnKernel kernel);

// The sums of |term| and of the signed term over every pair of
// for_each_edge_pair (not yet divided by 2 pi); false when the working
// arrays cannot be had (nothing computed).
bool acn_exact_vector_sums(double *acn, double *writhe);

// The vector arcsine of the kernel, lane by lane over n values (for the
// tests).
void acn_vector_asin(AcnKernel kernel, const double *x, double *out, int n);

// asin(a . b) for unit (or zero) normals a and b, taken from their dot
// product d and the length s of their cross product: asin(d / r) while
// |d| <= s, else sign(d) (pi/2 - asin(s / r)), r = sqrt(d^2 + s^2) (0 when
// r is 0).  The arcsine's argument then stays within 1/sqrt(2), where it
// is well conditioned: where the normals are parallel (coplanar or
// parallel edges) asin(a . b) itself would turn the last bits of a . b
// into errors of 1e-8, and a rounding past 1 would make it not a number.
double acn_normal_pair_asin(const Vector *a, const Vector *b);

// The plain pair term of the exact sum for edges p1 -> p2 and p3 -> p4:
// the solid angle (not a number for some degenerate pairs) and the sign
// of its contribution to the writhe (+1, -1 or 0).  Shared by the plain
// loop and the vector kernel's leftover pairs.
double acn_exact_pair_term(const Vector *p1, const Vector *p2, const Vector *p3, const Vector *p4, int *sign);
