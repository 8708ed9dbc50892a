// The ascii StL and the OBJ file of a 300-bead trefoil (a (2, 3) torus
// knot, 12 sides and 4 steps a bead: 28,800 facets), written to a scratch
// folder (on a tmpfs when there is one); and one StL vertex line made by
// the program's number formatter and by snprintf, the printf conversion
// the files used to be written with.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "command/command.h"
#include "command/resources.h"
#include "common/number_format.h"
#include "export/export.h"
#include "fixtures/links.h"
#include "fixtures/search_lists.h"
#include "render/draw_links.h"
#include "model/files.h"
#include "model/link.h"
#include "render/drawing_functions.h"

namespace {

struct ExportScene {
    std::string folder;
    ExportScene()
    {
        static bool connected = false;
        if (!connected) {
            connect_subsystems();
            connected = true;
        }
        // In memory where there is a tmpfs, so the disk's time stays out.
        std::string pattern =
            std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/qv-bench-export-XXXXXX";
        if (mkdtemp(pattern.data()))
            folder = pattern;
        if (folder.empty() || chdir(folder.c_str()) != 0)
            abort();
        sv::silent = 1;
        graphics_enabled = 0;
        clear_search_lists();
        add_search_folders(".", 'w');
        add_search_folders(".", 'r');
        reset_drawing_state();
        set_drawing_function("normal");
        fixture_empty_link();
        fixture_torus(2, 3, 300);
        sv::nsegments = 12;
        sv::ncurve = 4;
    }
    ~ExportScene()
    {
        fixture_empty_link();
        clear_search_lists();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

void BM_stlout_ascii(benchmark::State &state)
{
    ExportScene scene;
    for (auto _ : state)
        execute_command_text("stlout trefoil");
    state.counters["bytes"] = (double)std::filesystem::file_size(scene.folder + "/trefoil.stl");
}
BENCHMARK(BM_stlout_ascii)->Unit(benchmark::kMillisecond);

void BM_objout(benchmark::State &state)
{
    ExportScene scene;
    for (auto _ : state)
        execute_command_text("objout normals trefoil");
}
BENCHMARK(BM_objout)->Unit(benchmark::kMillisecond);

// One StL vertex line of three coordinates: 0 by snprintf, 1 by the
// program's formatter.
void BM_stl_vertex_line(benchmark::State &state)
{
    char line[128];
    double x = 12.345678912, y = -0.000123456, z = 1234.5;
    for (auto _ : state) {
        if (state.range(0))
            numfmt_snprintf(line, sizeof line, "vertex %f %f %f\n", x, y, z);
        else
            snprintf(line, sizeof line, "vertex %f %f %f\n", x, y, z);
        benchmark::DoNotOptimize(line);
        x += 0.001, y -= 0.37, z *= 1.0000001;
    }
}
BENCHMARK(BM_stl_vertex_line)->Arg(0)->Arg(1);


}  // namespace
