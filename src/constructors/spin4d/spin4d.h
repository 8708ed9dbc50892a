// QV-cons-spin4d: a surface in four-dimensional space handed to the main
// program as a spin-segment file (.4ds, the file of `ssave` and `sload`).
//
// The points are images of the unit sphere under the quadratic map
//   (u, v, w) -> (v w, u w, u v, u^2 + 2 v^2 + 3 w^2)
// (scaled by 10, w moved by -20).  The sphere is reached from a square
// grid: the square [-1/2, 1/2]^2 is mapped onto a disk through the
// Weierstrass function of the square lattice, and a disk point at radius r
// and angle phi is the sphere point at polar angle pi r and azimuth phi.
//
// Launch: QV-cons-spin4d BASE PASS [N [M]] (no handshake): BASE is the
// output file's path, N rows and M columns of cells (12 x 12 without
// numbers, N x N with one).  Reply "% Quorvane" and "sload BASE"; the
// status is 1, or 1022 when the file cannot be written.
#pragma once

#include <complex>
#include <cstdio>
#include <vector>

namespace spin4d {

struct DiskPoint {
    double x, y;
};

struct Point4 {
    double x, y, z, w;
};

constexpr int DEFAULT_CELLS = 12;
constexpr int STATUS_DONE = 1;
constexpr int STATUS_CANT_WRITE = 1022;

// The square point (s, t) on the disk.
DiskPoint square_to_disk(double s, double t);
// The disk point on the sphere and through the quadratic map.
Point4 disk_to_4d(DiskPoint d);
// The segments (four points each) of the N x M grid, in file order.
std::vector<Point4> grid_segments(int rows, int columns);
// Writes the .4ds file; false when it cannot be written.
bool write_spin_file(const char *path, const std::vector<Point4> &points);
int spin4d_main(int argc, char **argv);

}  // namespace spin4d
