// The program's one random generator: the minimal-standard multiplicative
// congruential generator (a = 16807, m = 2^31 - 1) stepped with Schrage's
// method, on one global state, so a run repeats after `seed`.
//
// Every draw is exactly one step of the generator, except the normal
// deviates (two steps per polar-method attempt, with one cached value).
//
// The small routines kept with the generator are below; the matrix
// routines and line_through_points are declared in model/vector.h.
#pragma once

#include <cstdint>

#include "common/values.h"

// ---------------------------------------------------------------------------
// Generator
// ---------------------------------------------------------------------------

constexpr int32_t RAND_MULTIPLIER = 16807;
constexpr int32_t RAND_MODULUS = 2147483647;  // 2^31 - 1
constexpr int32_t RAND_QUOTIENT = 127773;     // m div a
constexpr int32_t RAND_REMAINDER = 2836;      // m mod a
constexpr int SEED_WARMUP_STEPS = 51;

extern int32_t rand_state;
// The draws are inline: the lattice engine makes a few per move, millions
// of moves a second.
//
// For a state in 1 .. m - 1 the step a s mod m is formed in 64 bits with
// the Mersenne reduction (2^31 = 1 mod m), which gives exactly what
// Schrage's method gives; any other state takes Schrage's method itself.
inline bool rand_state_regular()
{
    return (uint32_t)(rand_state - 1) < (uint32_t)(RAND_MODULUS - 1);
}
// The step of a state in 1 .. m - 1, which it keeps in that range: callers
// that checked rand_state_regular once draw on without the check.
inline int rand_next_regular()
{
    uint64_t x = (uint64_t)(uint32_t)rand_state * (uint64_t)RAND_MULTIPLIER;
    uint32_t t = (uint32_t)(x & (uint64_t)RAND_MODULUS) + (uint32_t)(x >> 31);
    if (t >= (uint32_t)RAND_MODULUS)
        t -= (uint32_t)RAND_MODULUS;
    rand_state = (int32_t)t;
    return rand_state;
}
inline int rand_next()
{
    if (__builtin_expect(rand_state_regular(), 1))
        return rand_next_regular();
    int32_t s = rand_state;
    int32_t hi = s / RAND_QUOTIENT;
    int32_t lo = s % RAND_QUOTIENT;
    int32_t t = RAND_MULTIPLIER * lo - RAND_REMAINDER * hi;
    rand_state = t > 0 ? t : t + RAND_MODULUS;
    return rand_state;
}
// state / (2^31 - 1), in (0, 1)
inline double rand_uniform()
{
    return rand_next() / (double)RAND_MODULUS;
}
inline double rand_uniform_regular()
{
    return rand_next_regular() / (double)RAND_MODULUS;
}
// lo + u (hi - lo), truncated: lo..hi-1.  The span is formed in 64 bits,
// so that any lo and hi are safe, and is exact as a double; since u < 1 the
// result stays below hi.
inline int rand_integer(int lo, int hi)
{
    return (int)(lo + (long long)(rand_uniform() * (double)((long long)hi - lo)));
}
inline int rand_integer_regular(int lo, int hi)
{
    return (int)(lo + (long long)(rand_uniform_regular() * (double)((long long)hi - lo)));
}
double rand_real(double lo, double hi);
double rand_gaussian();
double rand_normal(double mean, double sd);

// Seeds from |seed| + 2 and runs the warm-up steps.
void sRand(int seed);
// Seeds from the clock and the process id; report prints the seed.
void set_sRand(int report);

extern int seed_report;

// `seed [N]`
int seed_action(CommandArgs &args);

// ---------------------------------------------------------------------------
// Small routines
// ---------------------------------------------------------------------------

// k for x = 2^k (k from 0 to 30), 31 for every other value.
int single_bit_index(int x);
// Feedback for keys typed into a graphics window that does not use them.
void typing_in_graphics_window_nag();
