// The magnetic field-line tracer on a grid drawing: every vertex of every
// line sums the segment law over all edges of a 200-bead torus knot.  The
// drawing runs without a GL context (its GL calls go to the dispatcher's
// no-op entries), so the time is the tracer's own.
// bench/callgrind_field_lines.sh counts its instructions per segment-law
// term.
#include <benchmark/benchmark.h>

#include "extras/extras.h"
#include "fixtures/links.h"
#include "model/link.h"

namespace {

constexpr int BEADS = 200;

void set_up_magnetic_grid()
{
    fixture_empty_link();
    fixture_torus_knot(2, 3, BEADS, 0.5);
    field_reset();
    field_settings.type = FIELD_MAGNETIC;
    field_settings.tracer = TRACER_GRID;
    field_settings.ncells = 2;
}

void BM_field_lines_magnetic_grid(benchmark::State &state)
{
    set_up_magnetic_grid();
    for (auto _ : state) {
        draw_field_lines();
        benchmark::DoNotOptimize(field_settings.points_drawn);
    }
    // Segment-law terms per drawing: 9 lines, two halves of npoints + 1
    // vertices, one term per edge at each.
    state.counters["terms"] = 9.0 * 2 * (field_settings.npoints + 1) * BEADS;
    state.SetItemsProcessed(state.iterations() * 9 * 2 * (field_settings.npoints + 1) * BEADS);
    fixture_empty_link();
}
BENCHMARK(BM_field_lines_magnetic_grid)->Unit(benchmark::kMillisecond);
// Three drawings exactly, for the instruction count.
BENCHMARK(BM_field_lines_magnetic_grid)->Name("BM_field_lines_magnetic_grid_three")->Iterations(3);

}  // namespace
