// The lattice engine's site searches and dilation on big inputs.
//
// find_recombination_sites on a 10,000-edge knot (a comb of tall thin
// teeth: about one site per edge), target at most 150 instructions per
// edge, counted by callgrind inside the finder:
//   bench/callgrind_recombination.sh build/bench/quorvane_bench
// dilate_lattice on the 256^3 lattice with one site in ten occupied, target
// at most twice the time of a plain pass that reads every site and its six
// neighbours: BM_dilate_against_plain_pass times both in the same run and
// reports their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "common/random.h"
#include "fixtures/lattice_knots.h"
#include "lattice/lattice.h"

namespace {

// 100 teeth of height 48 along x (the last one 47), closed by a run back
// along y = -1: 100 * 98 - 2 + 202 = 10,000 edges.
LatticeKnot *comb_knot()
{
    std::string news;
    for (int t = 0; t < 100; t++) {
        int h = t == 99 ? 47 : 48;
        news += std::string((size_t)h, 'N') + "E" + std::string((size_t)h, 'S') + "E";
    }
    news += "S" + std::string(200, 'W') + "N";
    set_lattice_size(LATTICE_DEFAULT_SIZE, LATTICE_DEFAULT_SIZE, LATTICE_DEFAULT_SIZE);
    LatticePoints p = news_points(news);
    for (auto &q : p)
        q = {q[0] - 100, q[1] - 24, q[2]};
    return lattice_knot_of({p}, 0.2, 12000);
}

void BM_find_recombination_sites(benchmark::State &state)
{
    LatticeKnot *k = comb_knot();
    recombo_direct = 1;
    recombo_min_distance = recombo_max_distance = 0;
    int sites = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(sites = find_recombination_sites(k, nullptr));
    state.counters["edges"] = k->edge_count;
    state.counters["sites"] = sites;
    state.counters["per_edge"] =
        benchmark::Counter((double)k->edge_count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    free_lattice_knot(k);
}
BENCHMARK(BM_find_recombination_sites)->Unit(benchmark::kMicrosecond);

// Ten searches exactly, for the instruction count of
// callgrind_recombination.sh (the map is allocated before the first).
void BM_find_recombination_sites_ten_runs(benchmark::State &state)
{
    LatticeKnot *k = comb_knot();
    recombo_direct = 1;
    recombo_min_distance = recombo_max_distance = 0;
    find_recombination_sites(k, nullptr);
    for (auto _ : state)
        for (int i = 0; i < 10; i++)
            benchmark::DoNotOptimize(find_recombination_sites(k, nullptr));
    free_lattice_knot(k);
}
BENCHMARK(BM_find_recombination_sites_ten_runs)->Iterations(1);

// A knot of 4 edges in the 256^3 lattice, one site in ten occupied.
LatticeKnot *sprinkled_lattice(std::vector<uint8_t> &saved)
{
    set_lattice_size(LATTICE_DEFAULT_SIZE, LATTICE_DEFAULT_SIZE, LATTICE_DEFAULT_SIZE);
    LatticeKnot *k = lattice_knot_of_news("NESW", 0.2);
    sRand(256);
    for (int32_t i = 0; i < lattice_size.xyz; i++)
        k->occupancy[i] = rand_integer(0, 10) == 0;
    saved.assign(k->occupancy, k->occupancy + lattice_size.xyz);
    return k;
}

// Sites with an occupied site among themselves and their six neighbours.
long long plain_neighbour_pass(const uint8_t *o)
{
    const int X = lattice_size.x, Y = lattice_size.y, Z = lattice_size.z;
    const int32_t XY = lattice_size.xy;
    long long n = 0;
    for (int z = 1; z < Z - 1; z++)
        for (int y = 1; y < Y - 1; y++) {
            const uint8_t *c = o + lattice_site_index(0, y, z);
            for (int x = 1; x < X - 1; x++)
                n += (c[x] | c[x - 1] | c[x + 1] | c[x - X] | c[x + X] | c[x - XY] | c[x + XY]) != 0;
        }
    return n;
}

void BM_plain_neighbour_pass(benchmark::State &state)
{
    std::vector<uint8_t> saved;
    LatticeKnot *k = sprinkled_lattice(saved);
    for (auto _ : state)
        benchmark::DoNotOptimize(plain_neighbour_pass(k->occupancy));
    free_lattice_knot(k);
}
BENCHMARK(BM_plain_neighbour_pass)->Unit(benchmark::kMillisecond);

void BM_dilate(benchmark::State &state)
{
    std::vector<uint8_t> saved;
    LatticeKnot *k = sprinkled_lattice(saved);
    for (auto _ : state) {
        state.PauseTiming();
        memcpy(k->occupancy, saved.data(), saved.size());
        state.ResumeTiming();
        dilate_lattice(k);
        benchmark::ClobberMemory();
    }
    free_lattice_knot(k);
}
BENCHMARK(BM_dilate)->Unit(benchmark::kMillisecond);

// Both in turn on the same lattice; "ratio" is dilation's time over the
// plain pass's (target: at most 2).
void BM_dilate_against_plain_pass(benchmark::State &state)
{
    std::vector<uint8_t> saved;
    LatticeKnot *k = sprinkled_lattice(saved);
    using Clock = std::chrono::steady_clock;
    double dilate_seconds = 0, plain_seconds = 0;
    for (auto _ : state) {
        memcpy(k->occupancy, saved.data(), saved.size());
        Clock::time_point t0 = Clock::now();
        dilate_lattice(k);
        benchmark::ClobberMemory();
        Clock::time_point t1 = Clock::now();
        memcpy(k->occupancy, saved.data(), saved.size());
        Clock::time_point t2 = Clock::now();
        benchmark::DoNotOptimize(plain_neighbour_pass(k->occupancy));
        Clock::time_point t3 = Clock::now();
        dilate_seconds += std::chrono::duration<double>(t1 - t0).count();
        plain_seconds += std::chrono::duration<double>(t3 - t2).count();
    }
    state.counters["ratio"] = dilate_seconds / plain_seconds;
    state.counters["dilate_ms"] = benchmark::Counter(1e3 * dilate_seconds, benchmark::Counter::kAvgIterations);
    state.counters["plain_ms"] = benchmark::Counter(1e3 * plain_seconds, benchmark::Counter::kAvgIterations);
    free_lattice_knot(k);
}
BENCHMARK(BM_dilate_against_plain_pass)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
