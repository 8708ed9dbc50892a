// The proximity map's computation on 1,500 beads in the edges mode against
// a plain loop of seg_seg_distance over the whole square, and the growth of
// an aggregate of about 2,000 segments (per walker step).  The map's
// targets: at least 4 times the plain loop's pairs per second, and at most
// 200 instructions per pair (bench/callgrind_map_compute.sh
// build/bench/quorvane_bench counts them).
#include <benchmark/benchmark.h>

#include <cmath>

#include "common/random.h"
#include "extras/extras.h"
#include "fixtures/links.h"
#include "model/link.h"
#include "model/segment.h"

namespace {

void BM_map_compute_edges_1500(benchmark::State &state)
{
    fixture_empty_link();
    fixture_torus_knot(2, 3, 1500, 0.1);
    map_mode = 1;
    for (auto _ : state)
        map_compute();
    state.SetItemsProcessed(state.iterations() * 1500LL * 1500LL);
}
BENCHMARK(BM_map_compute_edges_1500)->Unit(benchmark::kMillisecond);

void BM_plain_square_of_seg_seg_distance_1500(benchmark::State &state)
{
    fixture_empty_link();
    fixture_torus_knot(2, 3, 1500, 0.1);
    const int n = bead_count;
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                Vector pa, pb;
                sum += seg_seg_distance(&bead_positions[i], &bead_positions[bead_next[i]], &bead_positions[j],
                                        &bead_positions[bead_next[j]], &pa, &pb);
            }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1500LL * 1500LL);
}
BENCHMARK(BM_plain_square_of_seg_seg_distance_1500)->Unit(benchmark::kMillisecond);

void BM_dla_sweep_2000_segments(benchmark::State &state)
{
    dla_reset();
    sRand(3);
    for (int k = 0; k < 2000; ++k) {
        double t = 2 * M_PI * k / 2000;
        Vector a = {5 * cos(t), 5 * sin(t), 0.01 * k}, b = {5 * cos(t) + 0.05, 5 * sin(t), 0.01 * k};
        dla_add_segment(a, b);
    }
    dla_walkers.assign(100, Vector{0, 0, 30});
    for (auto _ : state)
        dla_sweeps(1);
    state.SetItemsProcessed(state.iterations() * 100LL * 2000LL);
}
BENCHMARK(BM_dla_sweep_2000_segments);

}  // namespace
