// QV-cons-KnotDistance: distances between rational knots.
//
// Launch words (after the temporary base and the pass):
//   HANDSHAKE A B DISTANCEFILE [FOLDER [FLAGS [N9 [N10 [N11]]]]]
// It reads the knot-distance file, a 1504 x 1504 bit matrix over the
// slots of the rational-knot table (rational_table.h) whose bit
// (i * 1504 + j), bit (k mod 8) of byte k / 8, says that the knots of
// slots i and j are at distance 1.  Without flag 8 it writes the
// neighbours of A/B (at most N9 crossings when N9 is given) to the
// neighbour-list file, the temporary base itself (pairs of 32-bit p, q in
// the machine's byte order), and replies `tsolver distances` (or, with
// flag 1, `tsolver rpdata`); with flag 8 it builds a graph scene
// (graph_scene.cpp).  Path words arrive escaped: '#' and two hexadecimal
// digits stand for that byte.  A missing FOLDER is ".".
#pragma once

#include <string>
#include <vector>

#include "constructors/knot_distance/rational_table.h"
#include "constructors/protocol.h"

namespace knot_distance {

constexpr int KD_FLAG_REACTION_PATH = 1;
constexpr int KD_FLAG_VERBOSE = 2;
constexpr int KD_FLAG_GZIP = 4;
constexpr int KD_FLAG_SCENE = 8;
constexpr int KD_FLAG_NEIGHBOURHOOD = 16;
constexpr int KD_FLAG_SHORTEST_PATHS = 32;
constexpr int KD_FLAG_SLOT_INDICES = 64;
constexpr int KD_FLAG_FLAT = 128;
constexpr int KD_FLAG_CATALOGUE_NAMES = 256;

// Launch words needed, counting the program as word 0.
constexpr int KD_WORDS_MIN = 7;
// The size of the knot-distance file.
constexpr int DISTANCE_FILE_BYTES = TABLE_SLOTS * TABLE_SLOTS / 8;
// No crossing limit.
constexpr int NO_CROSSING_LIMIT = 1000000000;

// The run's launch words, decoded.
struct KdArguments {
    int A, B;
    std::string distance_file;
    std::string folder;
    int flags;
    bool has_n9, has_n10, has_n11;
    int n9, n10, n11;
};
extern KdArguments kd_args;

// The unpacked matrix: cell (i, j) at i * TABLE_SLOTS + j, 0 or 1.
extern std::vector<unsigned char> distance_matrix;
inline bool adjacent(int i, int j)
{
    return distance_matrix[(size_t)i * TABLE_SLOTS + j] != 0;
}

// Set once the neighbour-list file is open: error scripts then leave the
// temporary files to the runner.
extern bool result_file_opened;
// Set for a handshake mismatch: the error script adds its diagnostics.
extern bool version_mismatch;

// The error scripts: before the reply's header the argument and file
// script, after it the scene script; both end the run with status 1022.
[[noreturn]] void kd_fail(const char *format, ...) __attribute__((format(printf, 1, 2)));

// '#' followed by two hexadecimal digits (not "00") stands for that byte.
std::string unescape_path(const char *word);

// Reads the knot-distance file (gzip-compressed with flag 4) and unpacks
// it into distance_matrix; errors end the run.
void read_distance_file(const std::string &path, int flags);

// The whole run; returns the exit status.
int knot_distance_main(int argc, char **argv);

// ---------------------------------------------------------------------------
// Shortest paths and scenes
// ---------------------------------------------------------------------------

// One search node per slot.
struct SearchNode {
    bool visited;
    int depth;
    int dist_a, dist_b, sum;
    int p, q, slot;
    bool usable;
    int queue_next, parent;
    double x, y, z;
    int rank;
    bool marked;
};

struct PathGraph {
    int distance;
    int knots;
    std::vector<unsigned char> path;  // TABLE_SLOTS x TABLE_SLOTS
    std::vector<SearchNode> nodes;
};

// All shortest paths between slots a and b; relax says whether the scene
// will be relaxed (which bounds the graph's size).
void shortest_path_graph(int a, int b, bool relax, PathGraph &g);

// Builds the graph scene of the flags (flag 8 set); returns the status.
int graph_scene();

} // namespace knot_distance
