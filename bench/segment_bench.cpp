// The collision test's inner question: the distance between two edges,
// with and without the bounding-box prefilter, on pairs typical of a
// relaxed link (short edges, most of them far apart).
#include <benchmark/benchmark.h>

#include <vector>

#include "common/random.h"
#include "model/segment.h"

namespace {

struct EdgePair {
    Vector a0, a1, b0, b1;
};

std::vector<EdgePair> make_pairs(double spread)
{
    sRand(1);
    std::vector<EdgePair> pairs(4096);
    for (EdgePair &p : pairs) {
        Vector da, db;
        random_box_vector(&p.a0, spread);
        random_box_vector(&p.b0, spread);
        random_unit_vector(&da);
        random_unit_vector(&db);
        mult_vector(&da, &da, 0.1);
        mult_vector(&db, &db, 0.1);
        add_vector(&p.a1, &p.a0, &da);
        add_vector(&p.b1, &p.b0, &db);
    }
    return pairs;
}

void BM_seg_seg_distance(benchmark::State &state)
{
    std::vector<EdgePair> pairs = make_pairs(0.2);
    size_t i = 0;
    for (auto _ : state) {
        const EdgePair &p = pairs[i++ & 4095];
        Vector pa, pb;
        benchmark::DoNotOptimize(seg_seg_distance(&p.a0, &p.a1, &p.b0, &p.b1, &pa, &pb));
    }
}
BENCHMARK(BM_seg_seg_distance);

void BM_seg_seg_distance_boxed(benchmark::State &state)
{
    std::vector<EdgePair> pairs = make_pairs(2.0);
    size_t i = 0;
    for (auto _ : state) {
        const EdgePair &p = pairs[i++ & 4095];
        Vector pa, pb;
        benchmark::DoNotOptimize(seg_seg_distance_boxed(&p.a0, &p.a1, &p.b0, &p.b1, &pa, &pb));
    }
}
BENCHMARK(BM_seg_seg_distance_boxed);

}  // namespace
