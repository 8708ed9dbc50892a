// The EOBJ reader on a large object (100,000 vertices, 200,000 triangles)
// against a plain pass over the same text with strtod and strtol, the
// floor any reader of the format pays; and rasterising a large cube into
// the lattice grid (bench/callgrind_rasterize.sh counts its instructions
// per site and plane).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/common.h"
#include "extras/extras.h"

namespace {

constexpr int VERTICES = 100000;
constexpr int FACES = 200000;

const std::string &large_object_text()
{
    static std::string text;
    if (!text.empty())
        return text;
    char line[128];
    text = "# large\n" + std::to_string(VERTICES) + "\n";
    for (int i = 0; i < VERTICES; ++i) {
        snprintf(line, sizeof line, "%f %f %f\n", (i % 97) * 0.25, (i % 89) * 0.5, i * 0.001);
        text += line;
    }
    text += "c 1 0 0\n";
    for (int k = 0; k < FACES; ++k) {
        snprintf(line, sizeof line, "f %d %d %d\n", k % VERTICES, (k * 7 + 1) % VERTICES, (k * 13 + 2) % VERTICES);
        text += line;
    }
    return text;
}

void BM_eobj_read_large(benchmark::State &state)
{
    const std::string &text = large_object_text();
    const int was_silent = sv::silent;
    sv::silent = 1;
    for (auto _ : state) {
        FILE *f = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
        eOBJ *object = read_eobj(f, 0, 1.0);
        fclose(f);
        benchmark::DoNotOptimize(object);
        release_eobj(object);
    }
    sv::silent = was_silent;
}
BENCHMARK(BM_eobj_read_large)->Unit(benchmark::kMillisecond);

// The same lines read with fgets and converted with strtod and strtol.
void BM_eobj_plain_parse_large(benchmark::State &state)
{
    const std::string &text = large_object_text();
    std::vector<double> xyz(3 * VERTICES);
    std::vector<long> faces(3 * FACES);
    for (auto _ : state) {
        FILE *f = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
        char line[512];
        fgets(line, sizeof line, f);
        fgets(line, sizeof line, f);
        for (int i = 0; i < VERTICES && fgets(line, sizeof line, f); ++i) {
            char *p = line;
            for (int a = 0; a < 3; ++a)
                xyz[(size_t)(3 * i + a)] = strtod(p, &p);
        }
        fgets(line, sizeof line, f);
        for (int k = 0; k < FACES && fgets(line, sizeof line, f); ++k) {
            char *p = line + 2;
            for (int a = 0; a < 3; ++a)
                faces[(size_t)(3 * k + a)] = strtol(p, &p, 10);
        }
        fclose(f);
        benchmark::DoNotOptimize(xyz.data());
        benchmark::DoNotOptimize(faces.data());
    }
}
BENCHMARK(BM_eobj_plain_parse_large)->Unit(benchmark::kMillisecond);

constexpr int GRID = 64;
constexpr double CUBE_HALF = 20.0;

eOBJ *large_cube()
{
    char text[512];
    const double h = CUBE_HALF;
    snprintf(text, sizeof text,
             "# cube\n8\n%f %f %f\n%f %f %f\n%f %f %f\n%f %f %f\n%f %f %f\n%f %f %f\n%f %f %f\n%f %f %f\n"
             "f 4 5 6 7\nf 0 3 2 1\nf 1 2 6 5\nf 0 4 7 3\nf 3 7 6 2\nf 0 1 5 4\n",
             -h, -h, -h, h, -h, -h, h, h, -h, -h, h, -h, -h, -h, h, h, -h, h, h, h, h, -h, h, h);
    FILE *f = fmemopen(text, strlen(text), "r");
    eOBJ *object = read_eobj(f, 0, 1.0);
    fclose(f);
    return object;
}

// (2 * 20 + 1 + 4)^3 sites of the cube's lattice box against its 6 planes.
void BM_eobj_rasterize_cube(benchmark::State &state)
{
    const int was_silent = sv::silent;
    sv::silent = 1;
    eOBJ *cube = large_cube();
    std::vector<uint8_t> grid((size_t)GRID * GRID * GRID, 0);
    const int origin[3] = {GRID / 2, GRID / 2, GRID / 2};
    for (auto _ : state) {
        rasterize_eobj_into_lattice(cube, 1, grid.data(), GRID, origin);
        benchmark::DoNotOptimize(grid.data());
    }
    release_eobj(cube);
    sv::silent = was_silent;
}
BENCHMARK(BM_eobj_rasterize_cube)->Unit(benchmark::kMicrosecond);

// Ten runs exactly, for the instruction count of callgrind_rasterize.sh.
void BM_eobj_rasterize_cube_ten_runs(benchmark::State &state)
{
    BM_eobj_rasterize_cube(state);
}
BENCHMARK(BM_eobj_rasterize_cube_ten_runs)->Iterations(10);

}  // namespace
