// The relaxation step of a 3,000-bead closed knot at the default forces
// with the collision constraint, with the grid scan and with the plain
// scan; and the parts of the step on their own.  The electrostatic pair
// term, 87% of the step, is timed per bead pair with each kernel.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "command/command.h"
#include "fixtures/links.h"
#include "model/link.h"
#include "physics/electrostatic_kernel.h"
#include "physics/physics.h"

namespace {

constexpr int BEADS = 3000;

// A (5, 8) torus knot... the knot of the benchmark, set up once; every
// iteration starts from the same positions.
std::vector<Vector> start_positions;

// The knot, with the subsystems connected (the step calls up through the
// tables that start-up fills); false when it is not the closed knot of
// BEADS beads the benchmark measures, after saying so.
bool set_up_knot(benchmark::State &state, int p, int q, double edge)
{
    static bool connected = false;
    if (!connected) {
        connect_subsystems();
        connected = true;
    }
    reset_parameters();
    reset_force_parameters();
    program_running = 1;
    fixture_empty_link();
    fixture_torus_knot(p, q, BEADS, edge);
    if (bead_count != BEADS || component_count != 1 || !component_table[0].closed) {
        const std::string why = "the knot has " + std::to_string(bead_count) + " beads in " +
                                std::to_string(component_count) + " components, not one closed component of " +
                                std::to_string(BEADS);
        state.SkipWithError(why.c_str());
        return false;
    }
    start_positions.assign(bead_positions, bead_positions + bead_count);
    return true;
}

void restore()
{
    std::copy(start_positions.begin(), start_positions.end(), bead_positions);
}

void run_steps(benchmark::State &state, CollisionScan scan)
{
    if (!set_up_knot(state, (int)state.range(0), (int)state.range(1), 0.5))
        return;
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
    if (!set_up_knot(state, (int)state.range(0), (int)state.range(1), 0.5))
        return;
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

// The pairs the electrostatic term sums: i < j, not ring neighbours.
double electrostatic_pairs()
{
    double pairs = 0.5 * bead_count * (bead_count - 1.0);
    for (int i = 0; i < bead_count; ++i) {
        int p = bead_prev[i], q = bead_next[i];
        pairs -= (p > i) + (q > i && q != p);
    }
    return pairs;
}

// The pair term's time per bead pair (shown as, say, "per_pair=0.5ns").
void count_pair_time(benchmark::State &state)
{
    state.counters["per_pair"] = benchmark::Counter(
        electrostatic_pairs(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The blocked term with one kernel (the argument), or the plain loop.
void run_electrostatic(benchmark::State &state, int kernel)
{
    if (kernel < ELECTROSTATIC_KERNEL_COUNT && !electrostatic_kernel_supported((ElectrostaticKernel)kernel)) {
        state.SkipWithError("this processor cannot run the kernel");
        return;
    }
    if (!set_up_knot(state, 5, 8, 0.5))
        return;
    compute_force_constants();
    ElectrostaticKernel kept = electrostatic_kernel;
    if (kernel < ELECTROSTATIC_KERNEL_COUNT)
        electrostatic_kernel = (ElectrostaticKernel)kernel;
    for (auto _ : state) {
        if (kernel < ELECTROSTATIC_KERNEL_COUNT)
            apply_electrostatic_force();
        else
            apply_electrostatic_force_reference();
        benchmark::DoNotOptimize(bead_forces[0]);
    }
    electrostatic_kernel = kept;
    count_pair_time(state);
}

// The whole step with the grid-pruned collision scan and one kernel of
// the electrostatic term.
void run_pruned_step(benchmark::State &state, int kernel)
{
    if (!electrostatic_kernel_supported((ElectrostaticKernel)kernel)) {
        state.SkipWithError("this processor cannot run the kernel");
        return;
    }
    ElectrostaticKernel kept = electrostatic_kernel;
    electrostatic_kernel = (ElectrostaticKernel)kernel;
    run_steps(state, COLLISION_SCAN_GRID);
    electrostatic_kernel = kept;
}

// Side by side in one run: the pair term by each kernel and by the plain
// loop, then the whole step pruned (grid scan, blocked term) by each
// kernel and the step as the plain loops give it.
int register_kernel_benchmarks()
{
    for (int k = 0; k < ELECTROSTATIC_KERNEL_COUNT; ++k)
        benchmark::RegisterBenchmark((std::string("BM_ElectrostaticPairs/") + electrostatic_kernel_names[k]).c_str(),
                                     run_electrostatic, k)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ElectrostaticPairs/plain-loop", run_electrostatic, (int)ELECTROSTATIC_KERNEL_COUNT)
        ->Unit(benchmark::kMillisecond);
    for (int k = 0; k < ELECTROSTATIC_KERNEL_COUNT; ++k)
        benchmark::RegisterBenchmark((std::string("BM_RelaxStepPruned/") + electrostatic_kernel_names[k]).c_str(),
                                     run_pruned_step, k)
            ->Args({5, 8})
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RelaxStepAllPlain", BM_RelaxStepAllPlain)->Args({5, 8})->Unit(benchmark::kMillisecond);
    return 0;
}

const int kernel_benchmarks = register_kernel_benchmarks();

void BM_SafetyGrid(benchmark::State &state)
{
    if (!set_up_knot(state, 5, 8, 0.5))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(is_position_safe());
}

void BM_SafetyPlain(benchmark::State &state)
{
    if (!set_up_knot(state, 5, 8, 0.5))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(is_position_safe_plain());
}

}  // namespace

BENCHMARK(BM_RelaxStepGrid)->Args({5, 8})->Args({17, 23})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelaxStepPlain)->Args({5, 8})->Args({17, 23})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SafetyGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SafetyPlain)->Unit(benchmark::kMillisecond);

namespace {

// The move pass alone (forces of one step kept), grid against plain.
void run_moves(benchmark::State &state, CollisionScan scan)
{
    if (!set_up_knot(state, (int)state.range(0), (int)state.range(1), 0.5))
        return;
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
