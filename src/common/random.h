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

int rand_next();
double rand_uniform();                 // state / (2^31 - 1), in (0, 1)
int rand_integer(int lo, int hi);      // lo + u (hi - lo), truncated: lo..hi-1
double rand_real(double lo, double hi);
double rand_gaussian();
double rand_normal(double mean, double sd);

// Seeds from |seed| + 2 and runs the warm-up steps.
void sRand(int seed);
// Seeds from the clock and the process id; report prints the seed.
void set_sRand(int report);

extern int32_t rand_state;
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
