// The relaxation step of a 3,000-bead closed knot at the default forces
// with the collision constraint, with the grid scan and with the plain
// scan; and the parts of the step on their own.
#include <benchmark/benchmark.h>

#include <vector>

#include "command/command.h"
#include "fixtures/links.h"
#include "model/link.h"
#include "physics/physics.h"

namespace {

constexpr int BEADS = 3000;

// A (5, 8) torus knot... the knot of the benchmark, set up once; every
// iteration starts from the same positions.
std::vector<Vector> start_positions;

void set_up_knot(int p, int q, double edge)
{
    reset_parameters();
    reset_force_parameters();
    program_running = 1;
    fixture_empty_link();
    fixture_torus_knot(p, q, BEADS, edge);
    start_positions.assign(bead_positions, bead_positions + bead_count);
}

void restore()
{
    std::copy(start_positions.begin(), start_positions.end(), bead_positions);
}

void run_steps(benchmark::State &state, CollisionScan scan)
{
    set_up_knot((int)state.range(0), (int)state.range(1), 0.5);
    collision_scan = scan;
    for (auto _ : state) {
        restore();
        relax_running = 1;
        relax_step();
        benchmark::DoNotOptimize(bead_positions[0]);
    }
    state.counters["stuck"] = stuck_count;
    collision_scan = COLLISION_SCAN_GRID;
}

void BM_RelaxStepGrid(benchmark::State &state)
{
    run_steps(state, COLLISION_SCAN_GRID);
}

void BM_RelaxStepPlain(benchmark::State &state)
{
    run_steps(state, COLLISION_SCAN_PLAIN);
}

// The step as the plain double loops give it: reference electrostatic
// term and plain scan.
void BM_RelaxStepAllPlain(benchmark::State &state)
{
    set_up_knot((int)state.range(0), (int)state.range(1), 0.5);
    collision_scan = COLLISION_SCAN_PLAIN;
    for (auto _ : state) {
        restore();
        compute_force_constants();
        for (int b = 0; b < bead_count; ++b)
            zero_vector(&bead_forces[b]);
        apply_mechanical_force();
        apply_electrostatic_force_reference();
        choose_integrator();
        move_beads_with_constraint();
        sv::iteration += 1;
        benchmark::DoNotOptimize(bead_positions[0]);
    }
    collision_scan = COLLISION_SCAN_GRID;
}

void BM_ElectrostaticBlocked(benchmark::State &state)
{
    set_up_knot(5, 8, 0.5);
    compute_force_constants();
    for (auto _ : state) {
        apply_electrostatic_force();
        benchmark::DoNotOptimize(bead_forces[0]);
    }
}

void BM_ElectrostaticReference(benchmark::State &state)
{
    set_up_knot(5, 8, 0.5);
    compute_force_constants();
    for (auto _ : state) {
        apply_electrostatic_force_reference();
        benchmark::DoNotOptimize(bead_forces[0]);
    }
}

void BM_SafetyGrid(benchmark::State &state)
{
    set_up_knot(5, 8, 0.5);
    for (auto _ : state)
        benchmark::DoNotOptimize(is_position_safe());
}

void BM_SafetyPlain(benchmark::State &state)
{
    set_up_knot(5, 8, 0.5);
    for (auto _ : state)
        benchmark::DoNotOptimize(is_position_safe_plain());
}

}  // namespace

BENCHMARK(BM_RelaxStepGrid)->Args({5, 8})->Args({17, 23})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelaxStepPlain)->Args({5, 8})->Args({17, 23})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelaxStepAllPlain)->Args({5, 8})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElectrostaticBlocked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElectrostaticReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SafetyGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SafetyPlain)->Unit(benchmark::kMillisecond);

namespace {

// The move pass alone (forces of one step kept), grid against plain.
void run_moves(benchmark::State &state, CollisionScan scan)
{
    set_up_knot((int)state.range(0), (int)state.range(1), 0.5);
    relax_running = 1;
    relax_step();
    restore();
    collision_scan = scan;
    for (auto _ : state) {
        restore();
        move_beads_with_constraint();
        benchmark::DoNotOptimize(bead_positions[0]);
    }
    collision_scan = COLLISION_SCAN_GRID;
}

void BM_MovePassGrid(benchmark::State &state)
{
    run_moves(state, COLLISION_SCAN_GRID);
}

void BM_MovePassPlain(benchmark::State &state)
{
    run_moves(state, COLLISION_SCAN_PLAIN);
}

}  // namespace

BENCHMARK(BM_MovePassGrid)->Args({5, 8})->Args({17, 23})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovePassPlain)->Args({5, 8})->Args({17, 23})->Unit(benchmark::kMillisecond);
