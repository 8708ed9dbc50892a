// The proximity map: the CSV of every distance mode against an independent
// numpy computation from the beads, the packed matrix against single
// cells, the PPM layout and its grey and step colours, the bead limit and
// its one complaint, and the small links that compute nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "fixtures/scratch_folder.h"
#include "model/link.h"

namespace {

struct MapSettings {
    MapSettings() { restore(); }
    ~MapSettings() { restore(); }
    static void restore()
    {
        map_mode = 1;
        map_bead_limit = 1500;
        map_warned_count = -1;
        map_clamp_distance = 20.0;
        map_step_length = 0.2;
        map_step_count = 9;
        map_set_heatmap(0);
    }
};

using Matrix = std::vector<std::vector<double>>;

Matrix read_rows(std::istream &in, const char *separator)
{
    Matrix m;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<double> row;
        std::string text = line;
        for (size_t at; (at = text.find(separator)) != std::string::npos;)
            text.replace(at, std::string(separator).size(), " ");
        std::istringstream words(text);
        double v;
        while (words >> v)
            row.push_back(v);
        m.push_back(row);
    }
    return m;
}

// The numpy matrix of the current beads in the mode.
Matrix numpy_matrix(int mode)
{
    {
        std::ofstream f("beads.txt");
        char line[160];
        for (int b = 0; b < bead_count; ++b) {
            snprintf(line, sizeof line, "%.17g %.17g %.17g %d %d\n", bead_positions[b].x, bead_positions[b].y,
                     bead_positions[b].z, bead_next[b], bead_prev[b]);
            f << line;
        }
    }
    std::string script = std::string(QUORVANE_SOURCE_DIR) + "/../tests/extras/proxmap_numpy_reference.py";
    std::string mode_word = std::to_string(mode);
    pid_t pid = fork();
    if (pid == 0) {
        execl("/usr/bin/python3", "python3", script.c_str(), "beads.txt", mode_word.c_str(), "numpy.txt",
              (char *)nullptr);
        _exit(127);
    }
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the numpy computation failed";
    std::ifstream in("numpy.txt");
    return read_rows(in, "  ");
}

// A lattice square of side 3 (12 unit edges, collinear runs along each side)
// and an open chain beside it whose closing edge runs back along itself.
void lattice_link()
{
    fixture_empty_link();
    std::vector<Vector> square;
    for (int k = 0; k < 3; ++k)
        square.push_back({double(k), 0, 0});
    for (int k = 0; k < 3; ++k)
        square.push_back({3, double(k), 0});
    for (int k = 0; k < 3; ++k)
        square.push_back({3.0 - k, 3, 0});
    for (int k = 0; k < 3; ++k)
        square.push_back({0, 3.0 - k, 0});
    fixture_add_component(square, true);
    fixture_add_component({{0.5, 1.5, 1}, {1.5, 1.5, 1}, {2.5, 1.5, 1}, {2.5, 1.5, 2.5}}, false);
}

struct NamedLink {
    const char *what;
    void (*build)();
};
const NamedLink links[] = {
    {"trefoil", [] { fixture_trefoil(FIXTURE_RIGHT_HANDED); }},
    {"lattice square and open chain", lattice_link},
    {"two rings", [] {
         fixture_empty_link();
         fixture_ring(9, 2.0);
         fixture_ring(7, 1.0, {1.5, 0.25, 0.3});
     }},
};

TEST(ProximityMap, CsvOfEveryModeEqualsTheNumpyMatrix)
{
    ScratchFolder folder("proxmap");
    MapSettings settings;
    OutputCapture out;
    for (const NamedLink &link : links) {
        link.build();
        for (int mode : {1, 2, 4, 8}) {
            SCOPED_TRACE(std::string(link.what) + ", mode " + std::to_string(mode));
            map_mode = mode;
            map_compute();
            ASSERT_EQ(map_size, bead_count);
            map_write_csv("out", 1);
            std::string said = out.take();
            const char *words[] = {"edge", "bead", "", "lattice", "", "", "", ""};
            EXPECT_EQ(said, std::string(words[mode - 1]) + " proximity map written to file `out.csv'\n");
            std::ifstream in("out.csv");
            Matrix csv = read_rows(in, ", ");
            Matrix want = numpy_matrix(mode);
            ASSERT_EQ(csv.size(), size_t(bead_count));
            ASSERT_EQ(want.size(), size_t(bead_count));
            for (int i = 0; i < bead_count; ++i) {
                ASSERT_EQ(csv[i].size(), size_t(bead_count));
                EXPECT_EQ(csv[i][i], 0.0);
                for (int j = 0; j < bead_count; ++j) {
                    EXPECT_NEAR(csv[i][j], want[i][j], 1.5e-6) << i << ", " << j;
                    EXPECT_EQ(csv[i][j], csv[j][i]);
                    // The packed triangle holds the same cell (singles in
                    // the edges and beads modes).
                    double cell = i <= j ? map_value(i, j) : map_value(j, i);
                    double stored = mode <= 2 ? double(float(cell)) : cell;
                    EXPECT_EQ(map_stored(i, j), i == j ? 0.0 : stored);
                }
            }
        }
    }
}

TEST(ProximityMap, EdgesOfALatticeKnotGetExactDistances)
{
    MapSettings settings;
    lattice_link();
    map_compute();
    // Edges 0-1 and 2-3 of the square lie on one line one unit apart.
    EXPECT_EQ(map_stored(0, 2), 1.0);
    EXPECT_EQ(map_stored(0, 1), 0.0);
    // The open chain's closing edge (bead 15 back to bead 12) is in the map.
    EXPECT_NEAR(map_value(15, 12), 0.0, 1e-12);
}

// The edges mode's matrix comes from a closed form of its own; every
// stored cell must be seg_seg_distance's value in single precision: on the
// bench's torus knot, on random chains in a small box (crossing, touching
// and near-parallel edges) and on a lattice walk (parallel and collinear
// edges at integer distances, repeated beads giving zero-length edges).
TEST(ProximityMap, EdgesMatrixEqualsSegmentDistancesOnLargeLinks)
{
    MapSettings settings;
    uint32_t seed = 12345;
    auto uniform = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    std::vector<Vector> random_chain, lattice_walk;
    for (int k = 0; k < 500; ++k)
        random_chain.push_back({4 * uniform(), 4 * uniform(), 4 * uniform()});
    Vector at = {0, 0, 0};
    for (int k = 0; k < 700; ++k) {
        lattice_walk.push_back(at);
        int axis = int(uniform() * 3.999), sign = uniform() < 0.5 ? -1 : 1;
        if (uniform() < 0.05)
            continue;  // a repeated bead
        (axis == 0 ? at.x : axis == 1 ? at.y : at.z) += sign;
    }
    const struct {
        const char *what;
        std::function<void()> build;
    } cases[] = {
        {"torus knot of 1500 beads", [] {
             fixture_empty_link();
             fixture_torus_knot(2, 3, 1500, 0.1);
         }},
        {"random chains", [&] {
             fixture_empty_link();
             fixture_add_component(random_chain, true);
             fixture_add_component({{1, 1, 1}, {1, 1, 1.5}, {1, 1, 2}, {1.5, 1, 2}}, false);
         }},
        {"lattice walk", [&] {
             fixture_empty_link();
             fixture_add_component(lattice_walk, true);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.build();
        map_mode = 1;
        map_compute();
        ASSERT_EQ(map_size, bead_count);
        // The same single, or within rounding of distances near zero
        // (touching edges: both sums of products cancel to some 1e-15).
        int wrong = 0;
        for (int i = 0; i < bead_count; ++i)
            for (int j = i; j < bead_count; ++j) {
                double want = i == j ? 0.0 : double(float(map_value(i, j)));
                if (std::fabs(map_stored(i, j) - want) > 1e-12 && map_stored(i, j) != want && wrong++ < 5)
                    ADD_FAILURE() << i << ", " << j << ": " << map_stored(i, j) << " against " << want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

std::string read_file(const char *name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ProximityMap, PpmIsTheHeaderAndTheRowsLastFirstInTheHeatMapsColours)
{
    ScratchFolder folder("proxmap");
    MapSettings settings;
    OutputCapture out;
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    map_mode = 2;
    map_clamp_distance = 3.0;
    map_step_length = 0.5;
    map_compute();
    const int n = bead_count;
    const std::string header = "P6\n" + std::to_string(n) + " " + std::to_string(n) + "\n255\n";
    struct HeatCase {
        int heatmap;
        // The channels of distance d, by the documented formulas.
        void (*colour)(double d, int rgb[3]);
    } cases[] = {
        {1, [](double d, int rgb[3]) {
             double t = std::fmin(1.0, d / 3.0);
             rgb[0] = rgb[1] = rgb[2] = int(std::floor(255.0 * (1.0 - t) + 0.5));
         }},
        {3, [](double d, int rgb[3]) {
             int k = int(d / 0.5);
             if (k > 9) {
                 rgb[0] = rgb[1] = rgb[2] = 0;
                 return;
             }
             rgb[0] = int(std::floor(255.0 * (9 - k) / 9.0 + 0.5));
             rgb[1] = 0;
             rgb[2] = int(std::floor(255.0 * k / 9.0 + 0.5));
         }},
    };
    for (const HeatCase &c : cases) {
        SCOPED_TRACE(c.heatmap);
        map_set_heatmap(c.heatmap);
        map_write_ppm("pic", 1);
        EXPECT_EQ(out.take(), "Proximity map image of size " + std::to_string(n) + " by " + std::to_string(n) +
                                  " written to file `pic.ppm'\n");
        std::string bytes = read_file("pic.ppm");
        ASSERT_EQ(bytes.size(), header.size() + 3u * n * n);
        EXPECT_EQ(bytes.substr(0, header.size()), header);
        int mismatches = 0;
        for (int row = 0; row < n; ++row) {
            int i = n - 1 - row;  // the first row written is the map's last
            for (int j = 0; j < n; ++j) {
                int rgb[3];
                c.colour(distance_vector(&bead_positions[i], &bead_positions[j]), rgb);
                for (int k = 0; k < 3; ++k) {
                    unsigned char got = bytes[header.size() + 3 * (size_t(row) * n + j) + k];
                    mismatches += got != rgb[k];
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(ProximityMap, BeadLimitComplainsOncePerCountAndSmallLinksComputeNothing)
{
    MapSettings settings;
    OutputCapture out;
    fixture_empty_link();
    fixture_ring(1500, 200.0);
    map_mode = 2;
    map_compute();
    EXPECT_EQ(map_size, 1500);
    EXPECT_EQ(out.take(), "");

    fixture_empty_link();
    fixture_ring(1501, 200.0);
    map_compute();
    EXPECT_EQ(map_size, 1500) << "the old matrix stays";
    EXPECT_EQ(out.take(), " *** map: too many beads!\nonly allowing 1500 but you have 1501, use `map nbeads NEWMAX' to "
                          "increase limit\n");
    forget_last_complaint();
    map_compute();
    EXPECT_EQ(out.take(), "") << "one complaint per bead count";

    fixture_empty_link();
    fixture_ring(3, 1.0);
    map_compute();
    EXPECT_EQ(map_size, 1500);
    EXPECT_EQ(out.take(), "");
}

}  // namespace
