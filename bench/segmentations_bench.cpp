// The segmentation search of the entangling constructor over every mask
// of an alternating diagram of 12 crossings (M = 24 passages, 2^24 masks,
// passage i crossing passage 13 - i, modulo 24).  The counter seconds_per_mask is
// the time of the whole search divided by the mask count; the target is
// at most 20 x M instructions per mask (measure with callgrind).
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "constructors/carc/carc.h"

namespace {

constexpr int CROSSINGS = 12;
constexpr int M = 2 * CROSSINGS;

std::vector<carc::PassageRecord> alternating_diagram()
{
    std::vector<carc::PassageRecord> passages((size_t)M);
    for (int i = 0; i < M; ++i) {
        carc::PassageRecord &p = passages[(size_t)i];
        p.partner = ((CROSSINGS + 1 - i) % M + M) % M;
        p.over = i % 2 == 0;
        p.label = p.over ? -(p.partner + 1) : p.partner + 1;
        p.segment = -1;
        p.position = i;
    }
    return passages;
}

void BM_segmentations_alternating_12(benchmark::State &state)
{
    std::vector<carc::PassageRecord> passages = alternating_diagram();
    carc::settings.tmax = 1000000;
    carc::start_time = (long)time(nullptr);
    int count = 0, over_under = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(carc::find_segmentation(passages, carc::COUNT_ALL, &count, &over_under));
    state.counters["valid"] = count;
    state.counters["seconds_per_mask"] =
        benchmark::Counter((double)(1 << M), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_segmentations_alternating_12)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
