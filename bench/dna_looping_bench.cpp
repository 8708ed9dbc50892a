// One trial of the DNA looping search at the default settings, with a
// fixed seed and the acnI window made unreachable, so that every trial
// that passes the geometric tests builds and measures the INVERSE loops
// (the search's dearest work) and then fails.  The targets: at most
// 250,000 instructions per trial (callgrind, dna_looping_callgrind.sh), no
// allocation once the first trial has sized the scratch arrays, and at
// least 5,000 trials a second in the search's own "Search took" line.
#include <benchmark/benchmark.h>

#include "common/random.h"
#include "common/settings_vars.h"
#include "fixtures/links.h"
#include "model/link.h"
#include "tools/tools.h"

namespace {

void BM_ldna_trial(benchmark::State &state)
{
    sv::verbose = 0;
    fixture_empty_link();
    const LdnaState kept = ldna;
    ldna.acni_min = 1e9;
    ldna.acni_max = 2e9;
    sRand(17);
    // The first trial sizes the scratch arrays.
    ldna_trial();
    for (auto _ : state)
        benchmark::DoNotOptimize(ldna_trial());
    state.counters["seconds_per_trial"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    ldna = kept;
}
BENCHMARK(BM_ldna_trial)->Unit(benchmark::kMicrosecond);

} // namespace
