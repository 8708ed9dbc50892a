// The tests' own two-bridge arithmetic: the closure of a sum of two
// rational tangles and the classification of two-bridge knots, written
// independently of the solver's.
#pragma once

#include <cstdlib>

#include "constructors/nexalon/tangle_arithmetic.h"

namespace two_bridge_oracle {

using nexalon::Int;

inline Int egcd(Int a, Int b, Int &x, Int &y)
{
    if (b == 0) {
        x = 1, y = 0;
        return a;
    }
    Int x1, y1;
    Int g = egcd(b, a % b, x1, y1);
    x = y1;
    y = x1 - (a / b) * y1;
    return g;
}

// N(p/q + r/s) as the two-bridge S(D, W): D = p s + q r, W = p' s + q' r
// for any p', q' with p q' - p' q = -1.
inline bool test_closure(Int p, Int q, Int r, Int s, Int &D, Int &W)
{
    Int x, y;
    Int g = egcd(p, q, x, y);
    if (g != 1 && g != -1)
        return false;
    Int q1 = -x * g, p1 = y * g;
    D = p * s + q * r;
    W = p1 * s + q1 * r;
    return true;
}

// The test's own classification: S(D, W) = S(t, u) when |D| = |t| and
// u = W or u W = 1 (mod |t|), after making D and t positive.
inline bool same_two_bridge(Int D, Int W, Int t, Int u)
{
    if (llabs(D) != llabs(t))
        return false;
    if (D < 0)
        D = -D, W = -W;
    if (t < 0)
        t = -t, u = -u;
    if (D == 0)
        return llabs(W) == 1 && llabs(u) == 1;
    return (u - W) % D == 0 || (u * W - 1) % D == 0;
}


} // namespace two_bridge_oracle
