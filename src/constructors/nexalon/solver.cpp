// The tangle-equation solver (see solver.h).
//
// The move's tangle f1/g1 has the convergent pair (f1, g1), (e1, i1) with
// e1 g1 - f1 i1 = 1.  Rational families come straight from the substrate
// (two parameters i, k); the others from factorisations
// T P (P B - A Q) + s A = Z' of the product's numerator (one parameter h),
// rational when P = 1 or P B - A Q = +-1, else a product of a sum of two
// rational tangles with a rational tangle.
#include "constructors/nexalon/solver.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "constructors/nexalon/nexalon_errors.h"
#include "constructors/nexalon/solutions.h"

namespace nexalon {

SolverSwitches solver_switches;

namespace {

// The move and its convergents; x the expansion of f1/g1.
struct Move {
    Int f1, g1, f2, g2, e1, i1;
    std::vector<Int> x;
};
Move mv;
Int param_i, param_j;

bool divides(Int d, Int n)
{
    return d != 0 && n % d == 0;
}

Int sign_of(Int v)
{
    return v < 0 ? -1 : 1;
}

Int floor_div(Int a, Int b)
{
    Int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The instance line of a sum of two rational tangles, checked.
std::string checked_sum_line(Int x, Int y, Int r, Int s, Int t, Int u)
{
    if (sum_check(x, y, r, s, t, u) != 1)
        NEXALON_MISTAKE("check addition");
    return text_format("N(%lld/%lld + %lld/%lld) = N(%lld/%lld)", x, y, r, s, t, u);
}

// ---------------------------------------------------------------------------
// Rational families from the substrate
// ---------------------------------------------------------------------------

// Solves R(i, k) = f2/g2 (sign +1) or -f2/-g2 (sign -1) for i and k;
// false when either is not an integer.
bool filter_try(Int sign, Int q1, Int q2, Int m1, Int m2, Int c2, Int A, Int Z, Int &i, Int &k)
{
    const Move &m = mv;
    Int f2 = sign * m.f2, g2 = sign * m.g2;
    Int den = m.g1 * m2 - m.f1 * m1;
    Int num = m.f1 * q1 + m.g1 * f2 - m.f1 * g2 - m.g1 * q2;
    if (!divides(den, num))
        return false;
    i = num / den;
    Int t = c2 - A * Z * i;
    if (m.f1 * t != 0) {
        Int kn = q2 + i * m2 - f2;
        if (!divides(m.f1 * t, kn))
            return false;
        k = kn / (m.f1 * t);
    } else if (m.g1 * t != 0) {
        Int kn = q1 + i * m1 - g2;
        if (!divides(m.g1 * t, kn))
            return false;
        k = kn / (m.g1 * t);
    } else
        k = 0;
    // With f1 t = g1 t = 0 no k can mend a denominator that is not g2:
    // then this try fails too (the move's g2 may be any number).
    Int num_k = q2 + m2 * i - k * m.f1 * t, den_k = q1 + m1 * i - k * m.g1 * t;
    return num_k == f2 && den_k == g2;
}

void substrate_family(Int A, Int B, Int Z, Int V, Int Y, Int v1, Int b1, Int x)
{
    const Move &m = mv;
    const SolverSwitches &sw = solver_switches;
    Int c1 = b1 * v1 - Y * Z, c2 = x * Z - A * v1;
    Int q1 = m.g1 * c1 + m.i1 * c2, q2 = m.f1 * c1 + m.e1 * c2;
    Int m1 = (m.g1 * b1 - m.i1 * A) * Z, m2 = (m.f1 * b1 - m.e1 * A) * Z;
    Int i = param_i, k = param_j;
    if (sw.filter) {
        if (m.g1 * m2 == m.f1 * m1)
            NEXALON_FAIL("filter does not yet work when A = 0 or Z = 0");
        if (!filter_try(1, q1, q2, m1, m2, c2, A, Z, i, k) && !filter_try(-1, q1, q2, m1, m2, c2, A, Z, i, k))
            return;
        Int t = c2 - A * Z * i;
        Int num = q2 + m2 * i - k * m.f1 * t, den = q1 + m1 * i - k * m.g1 * t;
        if (!((num == m.f2 && den == m.g2) || (num == -m.f2 && den == -m.g2)))
            NEXALON_MISTAKE("PrintRat");
        Int cross = m.f2 * m.g1 - m.f1 * m.g2;
        Int e = m.e1 * m.g2 - m.f2 * m.i1;
        if (cross != 0 && (divides(cross, e - 1) || divides(cross, e + 1)))
            return;
    }
    Solution &s = new_solution(A, B, Z, V, 2, 'i', 'k');
    s.kind = TWO_PARAMETER_RATIONAL;
    s.value1 = i, s.value2 = k;
    if (sw.verbose)
        add_title(s, text_format("PrintRat, QV_f1 = %lld, QV_g1 = %lld", m.f1, m.g1));
    Int a0 = m.e1 * A - m.f1 * b1, a1 = m.f1 * A, b0 = m.g1 * b1 - m.i1 * A, bb1 = m.g1 * A;
    if (!sw.single_change) {
        std::string line = text_format("N((%lld - %lldk)/(%lld + %lldk) + %lld/%lld) = N(%lld/%lld)", a0, a1, b0,
                                       bb1, m.f1, m.g1, A, b1);
        if (b1 != B)
            line += text_format(" = N(%lld/%lld) ", A, B);
        add_top_annotation(s, line);
    }
    Int j = k;
    Int x0 = a0 - j * a1, y0 = b0 + j * bb1;
    add_top_annotation(s, checked_sum_line(x0, y0, m.f1, m.g1, A, b1));
    set_top_equation(s, pair_string(x0, y0, m.f1, m.g1), rational_to_tcalc_string(A, b1));
    if (!sw.single_change) {
        std::string line = text_format(
            "N((%lld - %lldk)/(%lld + %lldk) + (%lld + %lldi - k(%lld - %lldi))/(%lld + %lldi - k(%lld - %lldi))) = "
            "N(%lld/%lld)",
            a0, a1, b0, bb1, q2, m2, m.f1 * c2, A * Z * m.f1, q1, m1, m.g1 * c2, A * Z * m.g1, Z, v1);
        if (v1 != V)
            line += text_format(" = N(%lld/%lld)", Z, V);
        add_bottom_annotation(s, line);
    }
    Int t = j * (c2 - A * Z * i);
    Int r = q2 + i * m2 - t * m.f1, rs = q1 + i * m1 - t * m.g1;
    add_bottom_annotation(s, checked_sum_line(x0, y0, r, rs, Z, v1));
    set_bottom_equation(s, pair_string(x0, y0, r, rs), rational_to_tcalc_string(Z, v1));
}

void substrate_families(Int A, Int B, Int Z, Int V)
{
    Int X = modular_inverse(B, A), Y;
    if (A == 0) {
        if (B * X != 1)
            NEXALON_MISTAKE("B * X - A * Y == 1");
        Y = 0;
    } else {
        if ((B * X - 1) % A != 0)
            NEXALON_MISTAKE("(B * X - 1) % A != 0");
        Y = (B * X - 1) / A;
    }
    if (B * X - A * Y != 1)
        NEXALON_MISTAKE("B*X - A*Y != 1");
    Int W = modular_inverse(V, Z);
    bool other_b = A != 0 && !congruent(X, B, A);
    substrate_family(A, B, Z, V, Y, V, B, X);
    if (other_b)
        substrate_family(A, B, Z, V, Y, V, X, B);
    if (Z != 0 && !congruent(W, V, Z)) {
        substrate_family(A, B, Z, V, Y, W, B, X);
        if (other_b)
            substrate_family(A, B, Z, V, Y, W, X, B);
    }
}

// ---------------------------------------------------------------------------
// One-parameter families
// ---------------------------------------------------------------------------

bool rational_duplicate(const Solution &s)
{
    for (const Solution &o : solutions) {
        if (&o == &s || o.kind != ONE_PARAMETER_RATIONAL || o.n != s.n || o.T != s.T)
            continue;
        if (s.n == 0) {
            // d may not differ at all; the signs by a multiple of T.
            if (o.d == s.d && (s.s - o.s) % s.T == 0)
                return true;
            continue;
        }
        Int dd = s.d - o.d;
        if (dd % s.n != 0)
            continue;
        Int mult = dd / s.n;
        if (s.s - o.s == -mult * s.T)
            return true;
    }
    return false;
}

bool non_rational_duplicate(const Solution &s)
{
    for (const Solution &o : solutions)
        if (&o != &s && o.kind == ONE_PARAMETER_NON_RATIONAL && o.a == s.a && o.b == s.b && o.c == s.c &&
            o.dd == s.dd && o.T == s.T && o.s == s.s && o.h == s.h)
            return true;
    return false;
}

// Solves the move's f2 = +-(e1 T + f1 s - f1 T h), g2 = +-((s - h T) g1
// + i1 T) for h; false when the move does not fit this factorisation.
bool filter_h(Int T, Int sign, Int &h)
{
    const Move &m = mv;
    Int cross = m.f2 * m.g1 - m.f1 * m.g2;
    Int e = m.e1 * m.g2 - m.f2 * m.i1;
    Int sigma;
    if (cross == T && congruent(e, sign, T))
        sigma = 1;
    else if (cross == -T && congruent(e, -sign, T))
        sigma = -1;
    else
        return false;
    if (m.f1 == 0 && m.g1 == 0)
        NEXALON_FAIL("Divide by zero error in SolveU(), T = %lld, f1 = %lld, g1 = %lld", T, m.f1, m.g1);
    if (m.f1 != 0) {
        Int num = m.e1 * T + m.f1 * sign - sigma * m.f2;
        if (!divides(m.f1 * T, num))
            NEXALON_MISTAKE("f2g2 filter (A)");
        h = num / (m.f1 * T);
    } else {
        Int num = sign * m.g1 + m.i1 * T - sigma * m.g2;
        if (!divides(m.g1 * T, num))
            NEXALON_MISTAKE("f2g2 filter (B)");
        h = num / (m.g1 * T);
    }
    if (sigma * (m.e1 * T + m.f1 * sign - m.f1 * T * h) != m.f2)
        NEXALON_MISTAKE("f2g2 filter (C)");
    if (sigma * ((sign - h * T) * m.g1 + m.i1 * T) != m.g2)
        NEXALON_MISTAKE("f2g2 filter (D)");
    return true;
}

void rational_one_parameter(Int A, Int B, Int Z1, Int V1, Int sign, Int T, Int P, Int Q, Int n, Int d, Int i)
{
    const Move &m = mv;
    const SolverSwitches &sw = solver_switches;
    Solution &s = new_solution(A, B, Z1, V1, 1, 'h', '?');
    s.kind = ONE_PARAMETER_RATIONAL;
    s.n = n, s.d = d, s.T = T, s.s = sign;
    s.value1 = i, s.value2 = param_j;
    if (rational_duplicate(s))
        mark_duplicate(s);
    if (!sw.single_change)
        add_title(s, text_format("t = %lld, (p,q) = (%lld, %lld)", T, P, Q));
    if (sw.verbose)
        add_title(s, "SolveU, rational");
    Int u0 = m.e1 * n - m.f1 * d, u1 = m.g1 * d - m.i1 * n;
    if (!sw.single_change)
        add_top_annotation(s, text_format("N((%lld - %lldh)/(%lld + %lldh) + %lld/%lld) = N(%lld/%lld)", u0,
                                          m.f1 * n, u1, m.g1 * n, m.f1, m.g1, A, B));
    Int x = u0 - m.f1 * n * i, y = u1 + m.g1 * n * i;
    add_top_annotation(s, checked_sum_line(x, y, m.f1, m.g1, A, B));
    set_top_equation(s, pair_string(x, y, m.f1, m.g1), rational_to_tcalc_string(A, B));
    Int r0 = sign * m.f1 + m.e1 * T, s0 = sign * m.g1 + m.i1 * T;
    if (!sw.single_change)
        add_bottom_annotation(s, text_format("N((%lld - %lldh)/(%lld + %lldh) + (%lld - %lldh)/(%lld - %lldh)) = "
                                             "N(%lld/%lld)",
                                             u0, m.f1 * n, u1, m.g1 * n, r0, T * m.f1, s0, m.g1 * T, Z1, V1));
    Int r = r0 - m.f1 * T * i, rs = s0 - m.g1 * T * i;
    add_bottom_annotation(s, checked_sum_line(x, y, r, rs, Z1, V1));
    set_bottom_equation(s, pair_string(x, y, r, rs), rational_to_tcalc_string(Z1, V1));
}

// The text of (a/b + c/d)*(h, -x_m, ..., -x_1) with the value word.
std::string product_text(Int a, Int b, Int c, Int d, const std::string &value)
{
    std::string text = text_format("N((%lld/%lld + %lld/%lld)*(", a, b, c, d) + value;
    for (int k = (int)mv.x.size() - 1; k >= 0; --k)
        text += text_format(", %lld", -mv.x[k]);
    return text;
}

// The calculator's left side of N(U + r/s) = N(t/u) for U of the
// non-rational family at h = i.  When the move is the single twist x_1 =
// i = +-1, U is written with the calculator's '&' from -b/a and
// d/-(c + i d) (c + i d, not i c + d: the two agree for i = 1 only, and
// for i = -1 only the first passes the closure check).
std::string product_box(Int a, Int b, Int c, Int d, Int i, Int r, Int s, Int t, Int u)
{
    std::string text;
    if (mv.x.size() == 1 && mv.x[0] == i && llabs(i) == 1) {
        if (expansion_sum_check(a, b, c + i * d, d, 0, {0}, s, -r, t, u) != 1)
            NEXALON_MISTAKE("CheckNonRationalSum");
        text = rational_to_tcalc_string(-b, a) + rational_to_tcalc_string(d, -c - i * d) + "&";
    } else {
        text = rational_to_tcalc_string(a, b) + rational_to_tcalc_string(c, d) + "#" +
               rational_to_tcalc_string(i, 1);
        for (int k = (int)mv.x.size() - 1; k >= 0; --k)
            text += rational_to_tcalc_string(-mv.x[k], 1);
        text += "o";
    }
    return text + rational_to_tcalc_string(r, s) + "s";
}

void non_rational_one_parameter(Int A, Int B, Int Z1, Int V1, Int sign, Int T, Int Q, Int a, Int b, Int c, Int d,
                                Int i)
{
    const Move &m = mv;
    const SolverSwitches &sw = solver_switches;
    Solution &s = new_solution(A, B, Z1, V1, 1, 'h', '?');
    s.kind = ONE_PARAMETER_NON_RATIONAL;
    s.a = a, s.b = b, s.c = c, s.dd = d, s.T = T, s.s = sign, s.h = i;
    s.value1 = i, s.value2 = param_j;
    if (!sw.single_change)
        add_title(s, text_format("t = %lld, (p,q) = (%lld, %lld)", T, d, Q));
    if (non_rational_duplicate(s))
        mark_duplicate(s);
    if (sw.verbose)
        add_title(s, "SolveU, non-rational");
    std::string value = std::to_string(i);
    if (!sw.single_change)
        add_top_annotation(s, product_text(a, b, c, d, "h") +
                                  text_format(") + %lld/%lld) = N(%lld/%lld)", m.f1, m.g1, A, B));
    if (expansion_sum_check(a, b, c, d, i, m.x, m.f1, m.g1, A, B) != 1)
        NEXALON_MISTAKE("CheckNonRationalSum");
    add_top_annotation(s, product_text(a, b, c, d, value) +
                              text_format(") + %lld/%lld) = N(%lld/%lld)", m.f1, m.g1, A, B));
    set_top_equation(s, product_box(a, b, c, d, i, m.f1, m.g1, A, B), rational_to_tcalc_string(A, B));
    Int r0 = m.e1 * T + sign * m.f1, s0 = m.i1 * T + sign * m.g1;
    if (!sw.single_change)
        add_bottom_annotation(s, product_text(a, b, c, d, "h") +
                                     text_format(") + (%lld - %lldh)/(%lld - %lldh)) = N(%lld/%lld)", r0, m.f1 * T,
                                                 s0, T * m.g1, Z1, V1));
    Int r = r0 - m.f1 * T * i, rs = s0 - m.g1 * T * i;
    if (expansion_sum_check(a, b, c, d, i, m.x, r, rs, Z1, V1) != 1)
        NEXALON_MISTAKE("CheckNonRationalSum");
    add_bottom_annotation(s, product_text(a, b, c, d, value) +
                                 text_format(") + %lld/%lld) = N(%lld/%lld)", r, rs, Z1, V1));
    set_bottom_equation(s, product_box(a, b, c, d, i, r, rs, Z1, V1), rational_to_tcalc_string(Z1, V1));
}

// The two fractions of the sum, the smaller denominator first, the first
// one's integer part moved into the second.
void normalise_pair(Int n1, Int d1, Int n2, Int d2, Int &a, Int &b, Int &c, Int &d)
{
    b = d1, d = d2;
    a = positive_mod(n1, b);
    c = n2 + floor_div(n1, b) * d;
}

void SolveU(Int Z1, Int V1, Int A, Int sign, Int B, Int T, Int P, Int Q)
{
    const SolverSwitches &sw = solver_switches;
    Int P1 = P * B - A * Q;
    if (T * P * P1 + sign * A != Z1)
        NEXALON_MISTAKE("T * P * (P * B - A * Q) + sign * A != Z");
    Int w = T * Q * P1 + sign * B;
    if (Z1 == 0) {
        if (w != 1 && w != -1)
            return;
    } else if (!congruent(w * V1, 1, Z1) && !congruent(w, V1, Z1))
        return;
    Int J = modular_inverse(-Q, P);
    if (J < -1)
        return;
    if ((J * Q + 1) % P != 0)
        NEXALON_MISTAKE("(1 + Q * J) % P != 0");
    Int D = (J * Q + 1) / P;
    if (P * D - Q * J != 1)
        NEXALON_MISTAKE("P * D - Q * J != 1");
    Int i = param_i;
    if (sw.filter && T != 0 && !filter_h(T, sign, i))
        return;
    Int N0 = D * A - J * B;
    Int n, d;
    if (P == 1) {
        n = N0 + J * P1;
        d = P1;
    } else if (P1 == 1 || P1 == -1) {
        n = P1 * P * N0 + J;
        d = P;
    } else {
        // (N0 sign(P')/|P'| + J/P), the smaller denominator first.
        Int n1 = N0 * sign_of(P1), d1 = llabs(P1), n2 = J * sign_of(P), d2 = llabs(P);
        if (d2 < d1) {
            std::swap(n1, n2);
            std::swap(d1, d2);
        }
        Int a, b, c, dd;
        normalise_pair(n1, d1, n2, d2, a, b, c, dd);
        non_rational_one_parameter(A, B, Z1, V1, sign, T, Q, a, b, c, dd, i);
        if (!sw.single_change && (b != dd || !congruent(c, a, dd))) {
            Int a2, b2, c2, dd2;
            normalise_pair(c, dd, a, b, a2, b2, c2, dd2);
            non_rational_one_parameter(A, B, Z1, V1, sign, T, Q, a2, b2, c2, dd2, i);
        }
        return;
    }
    if (d < 0) {
        n = -n;
        d = -d;
    }
    rational_one_parameter(A, B, Z1, V1, sign, T, P, Q, n, d, i);
}

// The divisors of |e| in ascending order.
std::vector<Int> divisors(Int e)
{
    e = llabs(e);
    std::vector<Int> low, high;
    for (Int k = 1; k * k <= e; ++k)
        if (e % k == 0) {
            low.push_back(k);
            if (k != e / k)
                high.push_back(e / k);
        }
    low.insert(low.end(), high.rbegin(), high.rend());
    return low;
}

void factorisations(Int A, Int B, Int Z, Int V)
{
    struct Case {
        Int sign, Z1, V1;
    } cases[] = {{1, Z, V}, {1, -Z, -V}, {-1, Z, V}, {-1, -Z, -V}};
    for (const Case &cs : cases) {
        Int E = cs.Z1 - cs.sign * A;
        if (E == 0)
            continue;
        // k l divides E, in the order k = 1..|E|, l = 1..|E|.
        for (Int k : divisors(E))
            for (Int l : divisors(E / k)) {
                Int w = E / (k * l);
                if ((l * B - w) % A == 0)
                    SolveU(cs.Z1, cs.V1, A, cs.sign, B, k, l, (l * B - w) / A);
            }
    }
}

void factorisations_unlink(Int Z, Int V, Int Vstar)
{
    Int z = llabs(Z);
    Int V1 = Z < 0 ? -V : V;
    // s = +1 with V' and V*, then s = -1 with both.
    for (Int sign : {1, -1})
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1 && Vstar == V1)
                continue;
            Int value = pass == 0 ? V1 : Vstar;
            for (Int k : divisors(z)) {
                Int rest = z / k;
                Int l = 1;
                while (l * l < rest)
                    ++l;
                if (l * l != rest)
                    continue;
                Int num = value - sign;
                if (num % (k * l) == 0)
                    SolveU(z, value, 0, sign, 1, k, l, num / (k * l));
            }
        }
}

} // namespace

void solve(Int A, Int B, Int Z, Int V, Int f1, Int g1, Int f2, Int g2, Int i, Int j)
{
    if (modular_inverse(B, A) < -1)
        NEXALON_FAIL("A (%lld) and B (%lld) must be relatively prime", A, B);
    Int Vstar = modular_inverse(V, Z);
    if (Vstar < -1)
        NEXALON_FAIL("V (%lld) and Z (%lld) must be relatively prime", V, Z);
    // The move by its convergents, so that e1 g1 - f1 i1 = 1.
    Int terms[EXPANSION_MAX];
    int n = FractionExpand(f1, g1, terms);
    ConvergentPair cp = convergents(terms, n);
    mv.f1 = cp.num, mv.g1 = cp.den, mv.e1 = cp.prev_num, mv.i1 = cp.prev_den;
    mv.f2 = f2, mv.g2 = g2;
    mv.x.assign(terms, terms + n);
    if (mv.e1 * mv.g1 - mv.f1 * mv.i1 != 1)
        abort();
    param_i = i, param_j = j;
    solutions.clear();
    substrate_families(A, B, Z, V);
    if (A != 0)
        factorisations(A, B, Z, V);
    else
        factorisations_unlink(Z, V, Vstar);
}

} // namespace nexalon
