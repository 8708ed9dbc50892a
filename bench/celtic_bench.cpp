// The Celtic tracer and the grid constructor's neighbour links.
//
// BM_celtic_trace_one_strand traces a 500 x 499 grid without breaklines,
// one strand of 998,000 points; BM_celtic_trace_sparse traces an N x N
// grid with a primary breakline on every 37th inner edge.  The counter
// seconds_per_segment is the time of one trace divided by its segments:
// the targets are at most 500 instructions per segment (callgrind,
// celtic_callgrind.sh) and, at 1000 x 1000, within 1.5 times the time per
// segment at 100 x 100.  BM_celtic_link_picture links the cells of a dark
// 200 x 200 picture (target: under a second).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/settings_vars.h"
#include "constructors/celtic_grid/celtic_grid.h"
#include "tools/celtic.h"

namespace {

void report_segments(benchmark::State &state, double segments)
{
    state.counters["seconds_per_segment"] = benchmark::Counter(
        segments, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_celtic_trace_one_strand(benchmark::State &state)
{
    sv::verbose = 0;
    celtic_auto_diagram = 0;
    celtic_make_grid(500, 499, CELTIC_KIND_RECT, 4, 0.0, -1);
    // A first trace outside the timing touches the memory of the nodes.
    int segments = 0;
    celtic_trace_paths(&segments, nullptr);
    for (auto _ : state)
        celtic_trace_paths(&segments, nullptr);
    report_segments(state, segments);
    celtic_replace_cells({});
}
BENCHMARK(BM_celtic_trace_one_strand)->Unit(benchmark::kMillisecond);

void BM_celtic_trace_sparse(benchmark::State &state)
{
    sv::verbose = 0;
    celtic_auto_diagram = 0;
    int n = (int)state.range(0);
    celtic_make_grid(n, n, CELTIC_KIND_RECT, 4, 0.0, -1);
    long edge = 0;
    for (CelticCell &cell : celtic_cells)
        for (int k = 0; k < 2; ++k)
            if (cell.n[k] >= 0 && ++edge % 37 == 0)
                cell.p[k] = celtic_cells[cell.n[k]].p[cell.s[k]] = 1;
    int segments = 0;
    celtic_trace_paths(&segments, nullptr);
    for (auto _ : state)
        celtic_trace_paths(&segments, nullptr);
    report_segments(state, segments);
    celtic_replace_cells({});
}
BENCHMARK(BM_celtic_trace_sparse)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_celtic_link_picture(benchmark::State &state)
{
    std::string picture = "P5\n200 200\n255\n" + std::string(200 * 200, '\0');
    for (auto _ : state) {
        FILE *stream = fmemopen(picture.data(), picture.size(), "rb");
        std::vector<celticgrid::GridCell> cells;
        celticgrid::image_grid(cells, stream, "dark.pgm");
        fclose(stream);
        celticgrid::link_neighbours(cells);
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(BM_celtic_link_picture)->Unit(benchmark::kMillisecond);

}  // namespace
