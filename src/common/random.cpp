/*
 * Shapes the uniform draws of the global generator into real and normal deviates, and sets its
 * start state. Each draw advances the shared rand_state, so the order of calls decides what every
 * caller gets. The normal deviates also keep a spare value between calls, which seeding discards
 * so that the old sequence cannot leak into the new one. The clock seed and the seed command both
 * end in sRand.
 */
#include "common/random.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <unistd.h>

#include "common/messages.h"

int32_t rand_state = 1;
int seed_report = 0;

static int gaussian_cached = 0;
static double gaussian_cache = 0.0;

double rand_real(double lo, double hi)
{
    return lo + (hi - lo) * rand_uniform();
}

// Polar method; the second deviate of each accepted pair is cached.
static double standard_normal()
{
    if (gaussian_cached) {
        gaussian_cached = 0;
        return gaussian_cache;
    }
    double x, y, s;
    // Points outside the unit circle are rejected, and so is the centre, where log(s) / s has no
    // finite value. With s below 1 the logarithm is negative and the root real.
    do {
        x = 2.0 * rand_uniform() - 1.0;
        y = 2.0 * rand_uniform() - 1.0;
        s = x * x + y * y;
    } while (s >= 1.0 || s == 0.0);
    double f = sqrt(-2.0 * log(s) / s);
    gaussian_cache = x * f;
    gaussian_cached = 1;
    return y * f;
}

double rand_gaussian()
{
    return standard_normal();
}

double rand_normal(double mean, double sd)
{
    return mean + sd * standard_normal();
}

// The start state |seed| + 2 is reduced into 1 .. m - 1: the state m (from
// seed 2^31 - 3) is a fixed point of the step, and |seed| + 2 past 2^31 - 1
// does not fit the state.
void sRand(int seed)
{
    // Widened first, so INT_MIN has a magnitude: it gives 2^31 + 2, reduced to 3, the same start
    // as seed 1. Seeds 5 and -5 also coincide.
    long long start = (llabs((long long)seed) + 2) % RAND_MODULUS;
    rand_state = (int32_t)(start == 0 ? 1 : start);
    gaussian_cached = 0;
    gaussian_cache = 0.0;
    for (int i = 0; i < SEED_WARMUP_STEPS; ++i)
        rand_next();
    // The report uses up six draws, so the sequence that follows is six steps further on than
    // after a silent seeding.
    if (seed_report) {
        int v[6];
        for (int &x : v)
            x = rand_next();
        snprintf(message_buffer, sizeof message_buffer, "sRand: %d %d %d %d %d %d\n", v[0], v[1], v[2], v[3], v[4],
                 v[5]);
        print_message(message_buffer);
    }
}

void set_sRand(int report)
{
    seed_report = report;
    unsigned t = (unsigned)time(nullptr);
    unsigned pid = (unsigned)getpid();
    // Moves the low 16 bits of the process id above the fast-changing bits of the time, so
    // programs started in the same second usually differ.
    unsigned shifted = pid << 16;
    unsigned seed = t ^ shifted;
    if (seed_report) {
        snprintf(message_buffer, sizeof message_buffer, "set_sRand: time = 0x%x, pid = 0x%x (%d) --> 0x%x (%d), ", t,
                 pid, (int)pid, shifted, (int)shifted);
        print_message(message_buffer);
        snprintf(message_buffer, sizeof message_buffer, "seed = 0x%x (%d)\n", seed, (int)seed);
        print_message(message_buffer);
    }
    sRand((int)seed);
}

int seed_action(CommandArgs &args)
{
    // kinds and ints count from the first argument, words from the command itself, hence words[1]
    // beside kinds[0].
    if (args.nargs > 0 && !is_number_kind(args.kinds[0])) {
        complain_s("!seed wants an integer, not `%s'", args.words[1]);
        return 1;
    }
    sRand(args.nargs > 0 ? args.ints[0] : 0);
    return 1;
}
