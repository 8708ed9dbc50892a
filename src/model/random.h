// The program's one random generator: the minimal-standard multiplicative
// congruential generator (a = 16807, m = 2^31 - 1) stepped with Schrage's
// method, on one global state, so a run repeats after `seed`.
//
// Every draw is exactly one step of the generator, except the normal
// deviates (two steps per polar-method attempt, with one cached value).
#pragma once

#include <cstdint>

int rand_next();
double rand_uniform();                 // state / (2^31 - 1), in (0, 1)
int rand_integer(int lo, int hi);      // lo + u (hi - lo), truncated: lo..hi-1
double rand_real(double lo, double hi);
double rand_gaussian();
double rand_normal(double mean, double sd);
void sRand(int seed);
void set_sRand(int report);

extern int32_t rand_state;
