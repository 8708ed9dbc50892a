// The sphere of knots (`scenery acn`) at level 4 on a 400-bead torus knot:
// 5,120 triangles, each coloured by count_projection_crossings seen from
// its centre.  BM_scenery_sphere_level4 generates the whole sphere and,
// in the same iteration, makes the same 5,120 counts alone (outside the
// benchmark's timing); its counter calls_ratio is the sphere's time over
// the counts' time (the target is at most 1.25).
// BM_projection_crossings_5120 times the counts alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "command/command.h"
#include "common/line_runner.h"
#include "extras/extras.h"
#include "fixtures/links.h"
#include "model/link.h"
#include "physics/crossings.h"
#include "render/draw_knot.h"

namespace {

constexpr int BEADS = 400;
constexpr int LEVEL = 4;

std::vector<Vector> triangle_directions;

void collect_direction(const Vector *a, const Vector *b, const Vector *c)
{
    Vector d = {a->x + b->x + c->x, a->y + b->y + c->y, a->z + b->z + c->z};
    const double l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    triangle_directions.push_back({d.x / l, d.y / l, d.z / l});
}

void build_knot()
{
    static bool connected = false;
    if (!connected) {
        connect_subsystems();
        connected = true;
    }
    sv::verbose = 0;
    fixture_empty_link();
    fixture_torus_knot(3, 5, BEADS, 0.5);
    if (triangle_directions.empty())
        icosphere_walk(LEVEL, collect_direction);
}

int count_all_directions()
{
    int total = 0;
    for (const Vector &d : triangle_directions)
        total += count_projection_crossings(d);
    return total;
}

double seconds_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_projection_crossings_5120(benchmark::State &state)
{
    build_knot();
    for (auto _ : state)
        benchmark::DoNotOptimize(count_all_directions());
    state.counters["directions"] = (double)triangle_directions.size();
}
BENCHMARK(BM_projection_crossings_5120)->Unit(benchmark::kMillisecond);

void BM_scenery_sphere_level4(benchmark::State &state)
{
    build_knot();
    const int was_silent = sv::silent;
    sv::silent = 1;
    execute_command_text("scenery acn time 1000");
    execute_command_text("scenery acn on");
    double sphere = 0, alone = 0;
    for (auto _ : state) {
        // A new level marks the sphere for generation at the next pass.
        state.PauseTiming();
        execute_command_text("scenery acn level 4");
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(count_all_directions());
        alone += seconds_since(t1);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        draw_scenery();
        sphere += seconds_since(t0);
    }
    sv::silent = was_silent;
    state.counters["triangles"] = scenery_sphere_triangles();
    state.counters["calls_ratio"] = sphere / alone;
    execute_command_text("scenery acn off");
}
BENCHMARK(BM_scenery_sphere_level4)->Unit(benchmark::kMillisecond);

}  // namespace
