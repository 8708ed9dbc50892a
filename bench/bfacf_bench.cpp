// Attempted BFACF moves on a 68-edge lattice trefoil at the default z on
// the 256^3 lattice, for every method.  One iteration is one attempt.
//
// Instructions per attempt (target: at most 120 for BFACF) come from
// callgrind, counting inside the selector only:
//   bench/callgrind_attempts.sh build/bench/quorvane_bench
#include <benchmark/benchmark.h>

#include "command/command.h"
#include "common/random.h"
#include "fixtures/links.h"
#include "lattice/lattice.h"
#include "model/link.h"

namespace {

// The fixture's trefoil as a lattice knot (conversion), then run at the
// default z until it has 68 edges.
LatticeKnot *trefoil_68()
{
    static bool connected = false;
    if (!connected) {
        connect_subsystems();
        connected = true;
    }
    sv::silent = 1;
    fixture_empty_link();
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    for (int i = 0; i < bead_count; i++) {
        bead_positions[i].x *= 1.5;
        bead_positions[i].y *= 1.5;
        bead_positions[i].z *= 1.5;
    }
    convert_knot_to_clk();
    LatticeKnot *k = bfacf_knot;
    bfacf_knot = nullptr;
    sRand(68);
    while (k->edge_count != 68)
        bfacf_move(k);
    return k;
}

void run_attempts(benchmark::State &state, BfacfMoveRoutine move)
{
    LatticeKnot *k = trefoil_68();
    init_q_probabilities(k, Q_TABLE_SIZE, false, BFACF_DEFAULT_Z, 2.0);
    long long accepted = 0;
    for (auto _ : state)
        accepted += move(k);
    state.counters["accepted"] = benchmark::Counter((double)accepted, benchmark::Counter::kAvgIterations);
    state.counters["edges"] = k->edge_count;
    free_lattice_knot(k);
}

void BM_bfacf_attempt(benchmark::State &state)
{
    run_attempts(state, bfacf_move);
}
BENCHMARK(BM_bfacf_attempt);

void BM_bfacfq_attempt(benchmark::State &state)
{
    run_attempts(state, bfacfq_move);
}
BENCHMARK(BM_bfacfq_attempt);

void BM_bfacfx_attempt(benchmark::State &state)
{
    run_attempts(state, bfacfx_move);
}
BENCHMARK(BM_bfacfx_attempt);

void BM_kjc_attempt(benchmark::State &state)
{
    run_attempts(state, kjc_move);
}
BENCHMARK(BM_kjc_attempt);

void BM_move0_attempt(benchmark::State &state)
{
    run_attempts(state, move0_move);
}
BENCHMARK(BM_move0_attempt);

void BM_pivot_attempt(benchmark::State &state)
{
    run_attempts(state, bfacf_pivot_move);
}
BENCHMARK(BM_pivot_attempt);

// A fixed number of attempts through the one routine pointer of `step`,
// for callgrind (argument: the attempts).
void BM_bfacf_batch(benchmark::State &state)
{
    LatticeKnot *k = trefoil_68();
    for (auto _ : state)
        bfacf_run_moves(k, state.range(0));
    free_lattice_knot(k);
}
BENCHMARK(BM_bfacf_batch)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
