// The exact average crossing number and space writhe of a closed
// 3,200-bead torus knot (5,107,200 pairs of non-adjacent edges): the plain
// loop and each vector kernel the processor supports.  The counter
// seconds_per_pair is the time of one computation divided by its pair
// count (the target is 0.1 us on one core).
#include <benchmark/benchmark.h>

#include "fixtures/links.h"
#include "model/link.h"
#include "physics/acn_kernel.h"
#include "physics/measures.h"

namespace {

constexpr int BEADS = 3200;
constexpr double PAIRS = BEADS * (BEADS - 3) / 2.0;

void build_knot()
{
    fixture_empty_link();
    fixture_torus_knot(3, 7, BEADS, 1.0);
}

void report(benchmark::State &state)
{
    state.counters["seconds_per_pair"] =
        benchmark::Counter(PAIRS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_acn_exact_plain(benchmark::State &state)
{
    build_knot();
    for (auto _ : state)
        benchmark::DoNotOptimize(acn_exact_plain());
    report(state);
}
BENCHMARK(BM_acn_exact_plain)->Unit(benchmark::kMillisecond);

// Argument: the kernel (portable, avx2, avx512).
void BM_acn_exact_kernel(benchmark::State &state)
{
    AcnKernel kernel = (AcnKernel)state.range(0);
    if (!acn_kernel_supported(kernel)) {
        state.SkipWithError("not supported on this processor");
        return;
    }
    build_knot();
    AcnKernel saved = acn_kernel;
    acn_kernel = kernel;
    for (auto _ : state)
        benchmark::DoNotOptimize(acn_exact());
    acn_kernel = saved;
    state.SetLabel(acn_kernel_names[kernel]);
    report(state);
}
BENCHMARK(BM_acn_exact_kernel)->DenseRange(0, ACN_KERNEL_COUNT - 1)->Unit(benchmark::kMillisecond);

}  // namespace
