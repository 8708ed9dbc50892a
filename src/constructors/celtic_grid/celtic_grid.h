// QV-cons-CelticGrid: the four-sided cell grids of the Celtic designer
// that the main program does not build itself.
//
//   QV-cons-CelticGrid BASE PASS HANDSHAKE TYPE NAME F1 F2 F3 F4
//
// TYPE (case-sensitive prefix of box, star, image, voxel) chooses the
// grid: the faces of a box in 2 x 2 cells, a star of kites, or one unit
// cell per dark pixel of a binary PGM picture.  The cells are linked to
// their edge neighbours and written as the CELT section of type "Mesh" of
// the native knot file BASE.k; the reply is "load BASE.k".  Fatal errors
// reply "% no temp files" and "echo *** MESSAGE" and end with status 1022.
//
// A cell's corners run in order around it; edge e runs from corner e to
// corner e + 1 (mod 4).  Two cells are neighbours across edges that share
// their corners in opposite directions, each coordinate within 0.01.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace celticgrid {

// The most cells a grid may have (the designer's own limit).
constexpr long long MAX_CELLS = 1000000;
// A pixel darker than this makes a cell.
constexpr int DARK_BELOW = 200;
// The largest picture side.
constexpr int IMAGE_SIDE_MAX = 2000;
// How near two corners must be to count as one.
constexpr double CORNER_TOLERANCE = 0.01;

struct Point {
    double x, y, z;
};

struct GridCell {
    Point corners[4];
    int neighbours[4];        // -1 none
    uint8_t neighbour_edges[4];
    int32_t index;
};

// Adds a * b cells filling the patch P0 P1 P2 P3, row by row.
void fill_patch(std::vector<GridCell> &cells, Point p0, Point p1, Point p2, Point p3, int a, int b);
// The grids; an empty string on success, else the fatal message.
std::string box_grid(std::vector<GridCell> &cells, int nx, int ny, int nz, int faces);
std::string star_grid(std::vector<GridCell> &cells, int n, int m, double rotation);

// The picture header: its type digit ('4', '5' or '6') and size.  Reads
// the header of a PBM, PGM or PPM stream, leaving it at the first pixel
// byte; its messages go to standard error.  1 on success.
struct ImageHeader {
    char type;
    int width, height;
};
int read_image_header(FILE *stream, const char *name, ImageHeader *header);
// One cell per dark pixel of a binary PGM stream; an empty string on
// success, else the fatal message.
std::string image_grid(std::vector<GridCell> &cells, FILE *stream, const char *name);
// The file name of the picture: NAME, with ".pgm" appended unless it ends
// so in any letter case.
std::string image_file_name(const char *name);

// Links the cells to their edge neighbours (the pairwise rule, through a
// map of corner positions).
void link_neighbours(std::vector<GridCell> &cells);

// The native knot file holding the CELT "Mesh" section.
std::vector<uint8_t> knot_file_bytes(const std::vector<GridCell> &cells);

int celtic_grid_main(int argc, char **argv);

}  // namespace celticgrid
