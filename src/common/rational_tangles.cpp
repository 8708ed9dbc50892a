// Continued fractions of rational tangles (conventions in rational_tangles.h).
#include "common/rational_tangles.h"

#include <climits>
#include <cstdio>

#include "common/messages.h"

int Nxings(int p, int q)
{
    if (p == 0 && q == 0) {
        complain("!Nxings (0, 0) called");
        return 0;
    }
    if (p == 0 || q == 0)
        return 0;
    // Widened before the sign is changed, since the magnitude of INT_MIN does not fit an int.
    long long a = p < 0 ? -(long long)p : p;
    long long b = q < 0 ? -(long long)q : q;
    // Taken out of the general sum because 1/1 would add up to 1 there, while the unknot has no
    // crossings.
    if (b == 1)
        return a == 1 ? 0 : (int)a;
    long long sum = a / b;
    long long r = a % b;
    a = b;
    b = r;
    // Each round adds one quotient and moves on to divisor and remainder: 7/3 gives 2, then 3/1
    // gives 3, in all 5.
    for (int steps = 0; b != 0; ++steps) {
        if (steps == 1023) {
            complain("!something is wrong in Nxings()");
            return 0;
        }
        sum += a / b;
        r = a % b;
        a = b;
        b = r;
    }
    // The sum can pass the int range by one: 1/INT_MIN has the quotients 0 and 2^31, and is held
    // at 2^31 - 1.
    return sum > 0x7fffffff ? 0x7fffffff : (int)sum;
}

int FractionExpand(int alpha, int beta, int terms[FRACTION_EXPAND_MAX_TERMS + 1])
{
    if (alpha == INT_MIN || beta == INT_MIN) {
        print_message("error\n");
        return 0;
    }
    bool negative = (alpha < 0) != (beta < 0);
    long long a = alpha < 0 ? -(long long)alpha : alpha;
    long long b = beta < 0 ? -(long long)beta : beta;
    if (a == 0 || b == 0) {
        // With beta 0 only the sign of alpha survives: 5/0 gives 1 and -5/0 gives -1.
        terms[0] = a == 0 ? 0 : (negative ? -1 : 1);
        return 1;
    }
    int n = 0;
    while (b != 0) {
        if (n == FRACTION_EXPAND_MAX_TERMS) {
            print_message("error\n");
            return 0;
        }
        terms[n++] = (int)(a / b);
        long long r = a % b;
        a = b;
        b = r;
    }
    // Makes the number of terms odd without changing the value, by writing the last term t as (t -
    // 1) + 1/1: 7/3 expands to 2, 3 and becomes 2, 2, 1. After the first term Euclid's last
    // quotient is at least 2, so t - 1 stays positive. An even count is at most 18, so the added
    // term fits.
    if (n % 2 == 0) {
        if (terms[n - 1] < 2) {
            snprintf(format_buffer, sizeof format_buffer, "FractionExpand (): mistake (alpha = %d, beta = %d)\n",
                     alpha < 0 ? -alpha : alpha, beta < 0 ? -beta : beta);
            complain(format_buffer);
            return 0;
        }
        terms[n - 1] -= 1;
        terms[n++] = 1;
    }
    if (negative)
        for (int i = 0; i < n; ++i)
            terms[i] = -terms[i];
    return n;
}

std::string rational_to_tcalc_string(int p, int q)
{
    if (p == 0 && q == 0) {
        complain("!rational_to_tcalc_string () called with arguments (0,0)");
        return "";
    }
    if (q == 0)
        return "i";
    int terms[FRACTION_EXPAND_MAX_TERMS + 1];
    int n = FractionExpand(p, q, terms);
    if (n < 1) {
        complain("!rational_to_tcalc_string (): bad value for length");
        return "";
    }
    int negatives = 0;
    for (int i = 0; i < n; ++i)
        negatives += terms[i] < 0;
    // A leading 0 has no sign, so the majority decides: -1/3 expands to 0, -2, -1 and is mirrored.
    // The digits are then built from the positive terms, and the closing z carries the sign.
    bool mirrored = negatives > n - negatives;
    if (mirrored)
        for (int i = 0; i < n; ++i)
            terms[i] = -terms[i];
    std::string s;
    char text[24];
    // A term above 9 goes in brackets, or its digits would read as separate tangles: 12/1 gives
    // "(12)". The first term pushed gets no '*', having nothing below it to multiply.
    for (int i = n - 1; i >= 0; --i) {
        if (terms[i] >= 0 && terms[i] <= 9)
            snprintf(text, sizeof text, "%d", terms[i]);
        else
            snprintf(text, sizeof text, "(%d)", terms[i]);
        s += text;
        if (i != n - 1)
            s += '*';
    }
    if (mirrored)
        s += 'z';
    return s;
}
