// The DT code of the torus knot T(2, 201) built as `torus 2 201 6400`
// does: the crossings of the projection, the passage numbering and the
// code, written into a buffer without console output.
#include <benchmark/benchmark.h>

#include <vector>

#include "command/command.h"
#include "construct/torus.h"
#include "model/link.h"
#include "physics/dt_codes.h"

namespace {

void BM_dt_code_torus_2_201(benchmark::State &state)
{
    connect_subsystems();
    link_storage_init();
    sv::verbose = 0;
    sv::new_ = 1;
    make_torus_knot(torus_knot_options(2, 201, 6400));
    std::vector<char> buffer(DT_CODE_BUFFER_SIZE);
    code_quiet = 1;
    for (auto _ : state) {
        get_dt_code(buffer.data());
        benchmark::DoNotOptimize(buffer.data());
    }
    code_quiet = 0;
    state.counters["beads"] = bead_count;
}
BENCHMARK(BM_dt_code_torus_2_201)->Unit(benchmark::kMillisecond);

}  // namespace
