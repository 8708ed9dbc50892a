// Tangle arithmetic of the tangle-equation solver: continued fractions of
// rational tangles p/q, their convergents, the numerator closure of a sum
// of two rational tangles, and the tangles in the tangle calculator's
// notation.
//
// Conventions.  A rational tangle is the fraction p/q (1/0 the infinity
// tangle).  An expansion [a0; a1, ..., a(n-1)] is a0 + 1/(a1 + 1/(...)),
// always made of odd length.  N(T) is the numerator closure; N(p/q) is the
// two-bridge knot or link S(p, q), and S(p, q) = S(p', q') exactly when
// |p| = |p'| and q' = q or q q' = 1 (mod p); -q is the mirror image.
// Numbers are 64-bit inside, so that the products of 32-bit arguments do
// not overflow.
#pragma once

#include <string>
#include <vector>

namespace nexalon {

using Int = long long;

// Room for partial quotients; an expansion needs fewer.
constexpr int EXPANSION_MAX = 30;

// Expands alpha/beta into terms (odd length, at most EXPANSION_MAX - 1)
// and returns the length.  Signs: both negative are negated; with one
// negative every term is negated; beta = 0 gives 0, -1, 1; alpha = 0 the
// single term 0.
int FractionExpand(Int alpha, Int beta, Int *terms);

// The tangle p/q in the calculator's notation (see rational_to_tcalc_string
// in the .cpp); with underscores set, a 0 outside parentheses is '_'.
extern bool tcalc_underscores;
std::string rational_to_tcalc_string(Int p, Int q);
// The sum of the two tangles: both strings and "s".
std::string pair_string(Int p1, Int q1, Int p2, Int q2);

// The last two convergents of an expansion of odd length n:
// num/den = Q(n-1)/P(n-1) and prev_num/prev_den = Q(n-2)/P(n-2), with
// prev_num * den - num * prev_den = 1.
struct ConvergentPair {
    Int num, den, prev_num, prev_den;
};
ConvergentPair convergents(const Int *terms, int n);

// The largest i in 1..|b| with a i = 1 (mod b); for b = 0, a when a is
// +1 or -1; -9 when there is none.
Int modular_inverse(Int a, Int b);

// 1 when N(p/q + r/s) is the two-bridge knot N(t/u), else -8.
int sum_check(Int p, Int q, Int r, Int s, Int t, Int u);

// 1 when N((a/b + c/d)*(h, -x_m, ..., -x_1) + r/s) is N(t/u), else -8 or
// -9 (the product is not a rational tangle of this form).
int expansion_sum_check(Int a, Int b, Int c, Int d, Int h, const std::vector<Int> &x, Int r, Int s, Int t,
                        Int u);

// A remainder of the mathematician's kind, in 0..|m|-1.
Int positive_mod(Int a, Int m);
// a = b (mod m) for m != 0; for m = 0, a = b.
bool congruent(Int a, Int b, Int m);

} // namespace nexalon
