// QV-cons-spin4d (see spin4d.h).
#include "constructors/spin4d/spin4d.h"

#include <cmath>
#include <cstdint>

#include "constructors/protocol.h"
#include <cstring>

namespace spin4d {

// The square lattice's invariants and the scale that maps the unit square
// onto the lattice's period square.
constexpr double G2 = 4.0, G3 = 0.0;
constexpr double K = 1.854074677;
// Corners are set in by this fraction of a cell.
constexpr double INSET = 1.0 / 7.0;
// The fourth coordinate u^2 + 2 v^2 + 3 w^2 runs from 1 to 3 on the unit sphere, so scaling by 10
// and subtracting 20 puts it in [-10, 10].
constexpr double SCALE_4D = 10.0, W_OFFSET = 20.0;

// Sums the Laurent series of the Weierstrass function about 0, up to z^8, and takes half the
// square root of its reciprocal. The midpoint (0.5, 0) of an edge gives z2 = 0.859i, p about -i
// and a disk radius of about 0.5. The centre (0, 0) would divide by zero.
DiskPoint square_to_disk(double s, double t)
{
    using C = std::complex<double>;
    const C z = K * std::polar(1.0, M_PI / 4) * C(s, t);
    const double c2 = G2 / 20, c3 = G3 / 28, c4 = G2 * G2 / 1200, c5 = 3 * G2 * G3 / 6160;
    const C z2 = z * z;
    const C p = 1.0 / z2 + c2 * z2 + c3 * z2 * z2 + c4 * z2 * z2 * z2 + c5 * z2 * z2 * z2 * z2;
    const C q = 1.0 / p;
    double arg = std::arg(q);
    // The argument pi becomes -pi, so its half lies in [-pi/2, pi/2) and the root chosen is the
    // one with a real part that is not negative.
    if (arg >= M_PI)
        arg = -M_PI;
    const C w = std::polar(std::sqrt(std::abs(q)), arg / 2);
    return {w.real() / 2, w.imag() / 2};
}

Point4 disk_to_4d(DiskPoint d)
{
    // atan2(0, 0) is 0, so the disk's centre is well defined: it is the pole (0, 0, 1) and maps to
    // (0, 0, 0, 10).
    const double theta = M_PI * std::sqrt(d.x * d.x + d.y * d.y), phi = std::atan2(d.y, d.x);
    const double u = std::sin(theta) * std::cos(phi), v = std::sin(theta) * std::sin(phi), w = std::cos(theta);
    return {SCALE_4D * v * w, SCALE_4D * u * w, SCALE_4D * u * v, SCALE_4D * (u * u + 2 * v * v + 3 * w * w) - W_OFFSET};
}

// Walks the cells column by column; four consecutive points form one segment, the grouping
// write_spin_file counts on. A count of zero gives an empty list.
std::vector<Point4> grid_segments(int rows, int columns)
{
    std::vector<Point4> out;
    const double M = columns, N = rows;
    for (int i = 0; i < columns; ++i) {
        const double a = -0.5 + i / M;
        for (int j = 0; j < rows; ++j) {
            const double b = -0.5 + j / N;
            // The inset leaves 5/7 of the cell's width and keeps corners off the centre, where
            // square_to_disk would divide by zero: s = 0 would need columns / 2 = i + 1/7 or i +
            // 6/7.
            const double lo_s = a + INSET / M, hi_s = a + 1 / M - INSET / M;
            const double lo_t = b + INSET / N, hi_t = b + 1 / N - INSET / N;
            // The corners go round the cell's outline, so consecutive points are joined by sides,
            // not by diagonals.
            DiskPoint c[4] = {square_to_disk(lo_s, lo_t), square_to_disk(lo_s, hi_t), square_to_disk(hi_s, hi_t),
                              square_to_disk(hi_s, lo_t)};
            int right = 0, up = 0;
            for (const DiskPoint &p : c) {
                right += p.x > 0;
                up += p.y > 0;
            }
            if (right < 2)
                continue;
            if (right == 2 && up >= 1)
                for (DiskPoint &p : c)
                    if (p.y < 0)
                        p = {-p.x, -p.y};
            for (const DiskPoint &p : c)
                out.push_back(disk_to_4d(p));
            // The opposite disk point has the same radius and an azimuth turned by pi. That flips
            // u and v, so the partner segment has x and y negated and z and w unchanged.
            for (const DiskPoint &p : c)
                out.push_back(disk_to_4d({-p.x, -p.y}));
        }
    }
    return out;
}

// One 32-bit word, most significant byte first (the file is big-endian).
static void put_be32(uint32_t v, FILE *f)
{
    const unsigned char b[4] = {(unsigned char)(v >> 24), (unsigned char)(v >> 16), (unsigned char)(v >> 8),
                                (unsigned char)v};
    fwrite(b, 1, 4, f);
}

static void put_be_float(double v, FILE *f)
{
    const float x = (float)v;
    uint32_t bits;
    // Copying the bytes gets at the float's bit pattern without breaking the aliasing rules.
    memcpy(&bits, &x, sizeof bits);
    put_be32(bits, f);
}

// The layout is the tag, a 32-bit segment count, then 64 bytes per segment: four points of four
// floats.
bool write_spin_file(const char *path, const std::vector<Point4> &points)
{
    FILE *f = fopen(path, "wb");
    if (!f)
        return false;
    fwrite("QV4D", 1, 4, f);
    put_be32((uint32_t)(points.size() / 4), f);
    for (const Point4 &p : points)
        for (double v : {p.x, p.y, p.z, p.w})
            put_be_float(v, f);
    // Buffered bytes may reach the disk only at the close, so its result counts as a write result
    // too.
    return fclose(f) == 0;
}

int spin4d_main(int argc, char **argv)
{
    cons_begin(argc, argv);
    int rows = DEFAULT_CELLS, columns = DEFAULT_CELLS;
    if (argc > 3) {
        rows = cons_decimal(argv[3]);
        columns = argc > 4 ? cons_decimal(argv[4]) : rows;
    }
    if (rows < 0)
        rows = 0;
    if (columns < 0)
        columns = 0;
    std::vector<Point4> points = grid_segments(rows, columns);
    // The file is written and closed before the reply names it, so the reader can open it at once.
    // On failure the header goes out without an sload line.
    if (!write_spin_file(cons_base, points)) {
        cons_header();
        fflush(stdout);
        fputs("Can't open file for write!\n", stderr);
        return STATUS_CANT_WRITE;
    }
    cons_header();
    cons_line("sload %s", cons_base);
    fflush(stdout);
    return STATUS_DONE;
}

}  // namespace spin4d
