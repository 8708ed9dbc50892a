// The crossings of a 3,000-bead projection: the plain scan over every pair
// of non-adjacent edges with the boxed quick reject, and the grid-pruned
// scan, on a torus knot seen along its axis and turned sideways.
#include <benchmark/benchmark.h>

#include "command/command.h"
#include "construct/torus.h"
#include "edit/motions.h"
#include "model/link.h"
#include "physics/crossings.h"

namespace {

void build_torus_knot(int p, int q, int beads, double tilt)
{
    link_storage_init();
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

}  // namespace
