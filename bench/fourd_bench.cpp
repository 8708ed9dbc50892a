// Reprojecting a spun surface, as every slider move and movie frame does:
// 30,000 records (1,000 arc segments of 30 spin steps) turned in three
// planes and projected in perspective, in a depth colour style (the
// dearest case: every record is recoloured).  The counter
// seconds_per_record is the time of one reprojection over its records;
// bench/callgrind_fourd.sh counts its instructions per record (the target
// is at most 500).
#include <benchmark/benchmark.h>

#include <string>

#include "fixtures/links.h"
#include "tools/tools.h"

namespace {

constexpr int RECORDS = 30000;

// A ring of 2,000 beads whose spin plane runs through beads 0 and 1,000:
// the arc spun is the 1,000 edges from one to the other.
void build_surface()
{
    fixture_empty_link();
    fixture_ring(2000, 50.0);
    sv::fourd_ss = 30;
    sv::silent = 1;
    splane_command(2, 0, 1000, 0);
    rotation_angles_4d[0] = 0.3;
    rotation_angles_4d[1] = 0.7;
    rotation_angles_4d[2] = 1.1;
    sv::fourd_scm = 1;
    sv::fourd_sm = 4;
    make_spun_surface();
    sv::silent = 0;
}

void BM_reproject_spun_surface(benchmark::State &state)
{
    build_surface();
    if (spin_segment_count != RECORDS) {
        const std::string why = "the surface has " + std::to_string(spin_segment_count) + " records, not 30,000";
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        reproject_spun_surface();
        benchmark::DoNotOptimize(spin_segments.data());
    }
    state.counters["seconds_per_record"] =
        benchmark::Counter(RECORDS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_reproject_spun_surface)->Unit(benchmark::kMillisecond);
// Exactly ten reprojections, for the instruction count of callgrind.
BENCHMARK(BM_reproject_spun_surface)->Name("BM_reproject_spun_surface_ten")->Iterations(10);

}  // namespace
