// The crossings of a 3,000-bead projection: the plain scan over every pair
// of non-adjacent edges with the boxed quick reject, and the grid-pruned
// scan, on a torus knot seen along its axis and turned sideways; and the
// pruned scan's time per edge from 1,000 to 64,000 beads.
#include <benchmark/benchmark.h>

#include "command/command.h"
#include "construct/torus.h"
#include "edit/motions.h"
#include "model/link.h"
#include "physics/crossings.h"

namespace {

void build_torus_knot(int p, int q, int beads, double tilt)
{
    // The constructions reach the upper floors through the start-up's
    // tables.
    static bool connected = false;
    if (!connected) {
        connect_subsystems();
        connected = true;
    }
    link_storage_init();
    allocate_beads(beads + 1);
    sv::verbose = 0;
    sv::new_ = 1;
    make_torus_knot(torus_knot_options(p, q, beads));
    if (tilt != 0)
        rotate_component(0, 'x', 0, tilt);
}

// Arguments: the tilt in degrees, and 1 for the pruned scan or 0 for the
// plain one over every pair.
void BM_compute_crossings(benchmark::State &state)
{
    build_torus_knot(5, 13, 3000, (double)state.range(0));
    crossings_pruned_scan = (uint8_t)state.range(1);
    int n = 0;
    for (auto _ : state) {
        n = compute_crossings();
        free_crossings();
    }
    crossings_pruned_scan = 1;
    state.counters["crossings"] = n;
}
BENCHMARK(BM_compute_crossings)->ArgsProduct({{0, 70}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_count_projection_crossings(benchmark::State &state)
{
    build_torus_knot(5, 13, 3000, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(count_projection_crossings({0.3, 0.2, 1.0}));
}
BENCHMARK(BM_count_projection_crossings)->Unit(benchmark::kMillisecond);

// Time per edge of the pruned scan as the bead count grows, on the same
// torus knot seen along its axis and turned sideways: a scan that costs
// O(N) for a curve keeps the time per edge flat from 1,000 to 64,000 beads.
// Arguments: the bead count and the tilt in degrees.
void BM_crossings_per_edge(benchmark::State &state)
{
    int beads = (int)state.range(0);
    build_torus_knot(5, 13, beads, (double)state.range(1));
    int n = 0;
    for (auto _ : state) {
        n = compute_crossings();
        free_crossings();
    }
    state.counters["crossings"] = n;
    state.counters["per_edge"] =
        benchmark::Counter((double)beads, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_crossings_per_edge)
    ->ArgsProduct({{1000, 3200, 16000, 64000}, {0, 70}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
