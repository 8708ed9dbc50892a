// Rational tangles as fractions: the continued-fraction expansion of p/q
// and the tangle-calculator string that builds the rational tangle p/q.
//
// Conventions
//   - A fraction's sign is carried by its terms: a negative fraction has
//     every term negated.
//   - The expansion always has an odd number of terms a0, a1, ..., so
//     that p/q = a0 + 1/(a1 + 1/(...)); the calculator string pushes the
//     last term first and joins each earlier term with the product '*',
//     whose tangle is 1/(below) + top.
#pragma once

#include <string>

// The crossing number of the rational knot or link N(p/q): the sum of the
// partial quotients of |p|/|q| (3/5 gives 0 + 1 + 1 + 2 = 4); p/1 gives p,
// except 1/1, the unknot, which gives 0; 0 when either is 0 (both 0 after
// the complaint "!Nxings (0, 0) called"), and 0 after "!something is wrong
// in Nxings()" when Euclid's algorithm has not ended after 1023 steps.
int Nxings(int p, int q);

// Most terms an expansion may have (a 20th is refused).
constexpr int FRACTION_EXPAND_MAX_TERMS = 19;

// Expands alpha/beta into at most FRACTION_EXPAND_MAX_TERMS terms and
// returns their number; 0 on failure ("error\n" printed when a 20th term
// would be needed, or the mistake complaint).  alpha = 0 gives the single
// term 0, beta = 0 the single term 1.  A value INT_MIN, whose size has no
// int, counts as needing too many terms.
int FractionExpand(int alpha, int beta, int terms[FRACTION_EXPAND_MAX_TERMS + 1]);

// The calculator string of the rational tangle p/q, e.g. "12*2*" for 7/3
// and "12*2*z" for -7/3; "i" for q = 0.  Empty after the complaints
// "!rational_to_tcalc_string () called with arguments (0,0)" and
// "!rational_to_tcalc_string (): bad value for length".
std::string rational_to_tcalc_string(int p, int q);
