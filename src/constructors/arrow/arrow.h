// QV-cons-arrow: the tube of a one-component knot as an entity object,
// whole ("tube" mode: lit quads with a normal per vertex) or as a stretch
// of the tube ending in an arrow head (arrow mode).
//
//   QV-cons-arrow BASE PASS [MODE [START [LENGTH [HEAD [OFFSET]]]]]
//
// Pass 0 asks the main program for the knot's counts, colour and open
// state (in BASE) and its tube as an OBJ file (BASE.obj); pass 1 reads
// them, writes BASE.eobj and replies with the lines that place it.
// START and LENGTH are in beads (turned into rings of the tube), HEAD the
// length of the head, OFFSET how far the arrow's vertices move out along
// their normals.  Errors: "echo *** error: MESSAGE", status 102.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace arrow {

constexpr int ARROW_LINE_MAX = 101;
constexpr int ARROW_ROOM_SPARE = 108;
constexpr double ARROW_DEFAULT_LENGTH_RINGS = 108;
constexpr double ARROW_DEFAULT_HEAD = 4;
constexpr double ARROW_DEFAULT_OFFSET = 0.4;
constexpr double ARROW_HEAD_PUSH = 0.44;
constexpr int ARROW_ERROR_STATUS = 102;

struct Vec {
    double x, y, z;
};

// What the main program wrote into BASE.
struct KnotCounts {
    int components = 0, beads = 0, nseg = 0, rings = 0;
    double red = 0, green = 0, blue = 0;
    bool open = false;
    int ncur = 0;
    int polygons = 0;
};

struct Mesh {
    std::vector<Vec> vertices, normals;
    std::vector<int> faces;  // four 0-based vertex numbers a quad
};

// Reads BASE's three lines and works out ncur and the polygons; "" or the
// error message.
std::string read_counts(FILE *f, KnotCounts &k);
// The vertices a mode expects: 4 a polygon in tube mode, 1 in arrow mode.
int expected_vertices(const KnotCounts &k, bool tube);
// Reads the OBJ file with room for `room_vertices` vertices and normals
// and `room_faces` quads; "" or the error message.  Checks afterwards that
// every face names a vertex read and that no vertex lacks its normal.
std::string read_obj(FILE *f, int room_vertices, int room_faces, Mesh &m);

struct ArrowShape {
    int start_ring = 0;  // START in rings, wrapped onto the tube
    int length_rings = 0;
    double head = ARROW_DEFAULT_HEAD;
};

// Writes the tube layout ("# scenery A").
void write_tube(FILE *f, const Mesh &m, const KnotCounts &k);
// Writes the arrow layout ("# scenery C"); the mesh must hold at least
// k.polygons vertices and normals.
void write_arrow(FILE *f, const Mesh &m, const KnotCounts &k, const ArrowShape &a);
// START and LENGTH (beads) in rings; "" or the error message.
std::string arrow_shape(const KnotCounts &k, double start, double length, double head, ArrowShape &a);

// The whole run; returns the exit status.
int arrow_main(int argc, char **argv);

} // namespace arrow
