// The grids, the neighbour links and the knot file of QV-cons-CelticGrid
// (see celtic_grid.h).
//
// The knot file, big-endian, floats IEEE single precision:
//
//   "Quorvane 1.0  \f\n"
//   "CELT"  length = 69 n + 8  "Mesh"  n
//   per cell: for e = 0..3: corner e (x y z floats), neighbour e (int32,
//             -1 none); the four neighbour-edge bytes; a zero cell byte
//   "endf\n\n"
#include "constructors/celtic_grid/celtic_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <tuple>
#include <unordered_map>

#include "constructors/handshake.h"
#include "constructors/protocol.h"

namespace celticgrid {

namespace {

// Written as a weighted sum so that t = 0 gives a and t = 1 gives b exactly, with no rounding at
// the ends of a side.
Point lerp(const Point &a, const Point &b, double t)
{
    return {(1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y, (1 - t) * a.z + t * b.z};
}

GridCell new_cell(int index)
{
    // Neighbours start at -1 because link_neighbours writes only the edges it matches; an
    // unmatched edge must still read as having none.
    GridCell cell{};
    for (int &n : cell.neighbours)
        n = -1;
    cell.index = index;
    return cell;
}

// The count is a double so that callers can multiply large dimensions without integer overflow.
// Exactly MAX_CELLS is still accepted.
bool too_many(double count)
{
    return count > (double)MAX_CELLS;
}

const char *const bad_value = "!bad value for parameter";

}  // namespace

// Rows advance from side P3-P2 towards side P0-P1, a of them, with b columns from the P3-P0 side
// to the P2-P1 side. Corner k of each cell lies towards Pk, so every cell turns the same way as
// the patch, and cells that touch run along their common edge in opposite directions, as
// link_neighbours requires.
void fill_patch(std::vector<GridCell> &cells, Point p0, Point p1, Point p2, Point p3, int a, int b)
{
    double u = 0;
    for (int row = 0; row < a; ++row, u += 1.0 / a) {
        // The far side uses the same sum, u + 1.0 / a, that the loop then stores in u, so the next
        // row starts on the corners this row ended on.
        Point L = lerp(p3, p0, u), L2 = lerp(p3, p0, u + 1.0 / a);
        Point R = lerp(p2, p1, u), R2 = lerp(p2, p1, u + 1.0 / a);
        double v = 0;
        for (int column = 0; column < b; ++column, v += 1.0 / b) {
            GridCell cell = new_cell((int)cells.size());
            cell.corners[0] = lerp(L2, R2, v);
            cell.corners[1] = lerp(L2, R2, v + 1.0 / b);
            cell.corners[2] = lerp(L, R, v + 1.0 / b);
            cell.corners[3] = lerp(L, R, v);
            cells.push_back(cell);
        }
    }
}

// The box reaches from -nx to nx and likewise in y and z, so nx cells across give cells of side 2.
// Only the low six bits of faces count: 64 alone selects no face and is refused.
std::string box_grid(std::vector<GridCell> &cells, int nx, int ny, int nz, int faces)
{
    if (nx <= 0 || ny <= 0 || nz <= 0 || (faces & 63) == 0)
        return "Hideous values for parameters.";
    const double x = nx, y = ny, z = nz;
    struct Face {
        int bit;
        Point p0, p1, p2, p3;
        int a, b;
    };
    // Each face lists its corners anticlockwise as seen from outside the box. Two faces therefore
    // run along a common box edge in opposite directions and their cells can be linked; reversing
    // one face would cut it off from the others. In each entry a counts cells from P3 to P0 and b
    // from P3 to P2.
    const Face table[6] = {
        {16, {-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}, ny, nx},
        {32, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {x, -y, -z}, nx, ny},
        {1, {x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z}, nz, ny},
        {2, {-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}, ny, nz},
        {4, {-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}, nx, nz},
        {8, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}, nz, nx},
    };
    // Counting comes first, so an oversized box is refused before any cell is made. A 3 x 2 x 1
    // box with all faces has 6 + 6 + 2 + 2 + 3 + 3 = 22 cells.
    double count = 0;
    for (const Face &f : table)
        if (faces & f.bit)
            count += (double)f.a * f.b;
    if (too_many(count))
        return bad_value;
    cells.reserve((size_t)count);
    for (const Face &f : table)
        if (faces & f.bit)
            fill_patch(cells, f.p0, f.p1, f.p2, f.p3, f.a, f.b);
    return "";
}

// Small n and m are raised to 3 and 1 rather than refused. The star has n kites of m x m cells, so
// n = 5 and m = 2 give 20 cells.
std::string star_grid(std::vector<GridCell> &cells, int n, int m, double rotation)
{
    if (n < 3)
        n = 3;
    if (m < 1)
        m = 1;
    if (too_many((double)n * m * m))
        return bad_value;
    const double dtheta = 2 * M_PI / n, m2 = (double)m * m;
    // The extra 90 degrees make the first kite point straight up when rotation is 0.
    double theta = (90 + rotation) * M_PI / 180;
    for (int i = 0; i < n; ++i, theta += dtheta) {
        double a = theta - dtheta / 2, b = theta + dtheta / 2;
        // A kite runs from the centre to a side corner at radius m * m, the tip at twice that
        // radius, and the other side corner. One kite's P3 is the next one's P1, but they come
        // from different angle sums and agree only to rounding, which the corner tolerance
        // absorbs.
        Point p0 = {0, 0, 0}, p1 = {m2 * std::cos(a), m2 * std::sin(a), 0};
        Point p2 = {2 * m2 * std::cos(theta), 2 * m2 * std::sin(theta), 0}, p3 = {m2 * std::cos(b), m2 * std::sin(b), 0};
        fill_patch(cells, p0, p1, p2, p3, m, m);
    }
    return "";
}

std::string image_file_name(const char *name)
{
    std::string s = name;
    // The length test comes first so that the subtraction cannot step before the start of a short
    // name. "a.PGM" is kept, "a" becomes "a.pgm".
    if (s.size() >= 4 && strcasecmp(s.c_str() + s.size() - 4, ".pgm") == 0)
        return s;
    return s + ".pgm";
}

// The next line that is neither empty nor a comment; false at the end.
static bool next_header_line(FILE *stream, char *line, int size)
{
    while (fgets(line, size, stream)) {
        // Only the first character decides. The carriage return is there for blank lines that end
        // in CR LF.
        if (line[0] != '\n' && line[0] != '\r' && line[0] != '#' && line[0] != '\0')
            return true;
    }
    return false;
}

int read_image_header(FILE *stream, const char *name, ImageHeader *header)
{
    // celtic_grid_main passes the result of fopen on unchecked, so a file that did not open is
    // caught here.
    if (!stream) {
        fprintf(stderr, "Can't open file `%s'.\n", name);
        return 0;
    }
    char line[256];
    // The magic line: at most 29 characters are looked at.
    if (!fgets(line, 30, stream) || line[0] != 'P' || (line[1] != '4' && line[1] != '5' && line[1] != '6')) {
        fprintf(stderr, "File `%s' not a PBM, PGM, or PPM file.\n", name);
        return 0;
    }
    char type = line[1];
    // Zero stands for a size that could not be read, so a missing or garbled size line fails the
    // range check below.
    int width = 0, height = 0;
    if (next_header_line(stream, line, sizeof line)) {
        int got = sscanf(line, "%d%d", &width, &height);
        // Width and height may stand on one line or on two; a single number on the first line
        // sends the reader on to the next for the height.
        if (got == 1 && next_header_line(stream, line, sizeof line))
            sscanf(line, "%d", &height);
    }
    // A PBM header has no maximum-value line. For the other types it is read and dropped, which
    // leaves the stream at the first pixel byte; the value itself is not used to scale the pixels.
    if (type != '4')
        next_header_line(stream, line, sizeof line);
    if (width < 1 || width > IMAGE_SIDE_MAX || height < 1 || height > IMAGE_SIDE_MAX) {
        fprintf(stderr, "Bad size of (%d, %d) for image, aborting load.\n", width, height);
        return 0;
    }
    fprintf(stderr, "Opened file `%s' of type P%c and size (%d, %d).\n", name, type, width, height);
    *header = {type, width, height};
    return 1;
}

// The vector must come in empty, because its size is compared with the dark pixel count at the
// end. The caller opens and closes the stream.
std::string image_grid(std::vector<GridCell> &cells, FILE *stream, const char *name)
{
    char message[600];
    ImageHeader header{};
    // Every header failure gets this one reply, including a wrong magic line or a bad size; the
    // exact cause goes to standard error only.
    if (!read_image_header(stream, name, &header)) {
        snprintf(message, sizeof message, "Can't open file `%s'.", name);
        return message;
    }
    if (header.type != '5') {
        snprintf(message, sizeof message, "File `%s' is not a PGM file.", name);
        return message;
    }
    // Both sides are at most IMAGE_SIDE_MAX, so this is no more than 4,000,000 bytes, one per
    // pixel.
    size_t size = (size_t)header.width * header.height;
    std::vector<uint8_t> pixels(size);
    if (fread(pixels.data(), 1, size, stream) != size) {
        snprintf(message, sizeof message, "File `%s' is cut short.", name);
        return message;
    }
    long long dark = std::count_if(pixels.begin(), pixels.end(), [](uint8_t p) { return p < DARK_BELOW; });
    fprintf(stderr, "Found %lld black pixels.\n", dark);
    // A picture within the side limit can still hold more dark pixels than MAX_CELLS, so the count
    // is checked before any cell is made.
    if (dark > MAX_CELLS)
        return bad_value;
    cells.reserve((size_t)dark);
    for (int row = 0; row < header.height; ++row) {
        // Picture rows run downwards while y runs upwards, so the row is flipped: at height 3, row
        // 0 gets y = 2 and its cells span 2 to 3.
        double y = header.height - 1 - row;
        for (int x = 0; x < header.width; ++x) {
            if (pixels[(size_t)row * header.width + x] >= DARK_BELOW)
                continue;
            GridCell cell = new_cell((int)cells.size());
            cell.corners[0] = {(double)x, y, 0};
            cell.corners[1] = {(double)x + 1, y, 0};
            cell.corners[2] = {(double)x + 1, y + 1, 0};
            cell.corners[3] = {(double)x, y + 1, 0};
            cells.push_back(cell);
        }
    }
    fprintf(stderr, "Found %d cells.\n", (int)cells.size());
    fprintf(stderr, "\n");
    if ((long long)cells.size() != dark)
        return "index != kount!!!\n";
    return "";
}

// The pairwise rule links cells i < j across edge e of i and edge f of j
// when corner e of i meets corner f + 1 of j and corner e + 1 of i meets
// corner f of j; a later match, in the order of i, j, e, f, overwrites an
// earlier one.  Edges are found through a map of their start corners
// (buckets one tolerance wide), and the matches are applied in that
// order, which gives the pairwise rule's result without comparing every
// pair.
void link_neighbours(std::vector<GridCell> &cells)
{
    struct Key {
        long long x, y, z;
        bool operator==(const Key &o) const { return x == o.x && y == o.y && z == o.z; }
    };
    struct KeyHash {
        // The hash only spreads the keys; equality compares all three coordinates, so a collision
        // costs time but cannot produce a false match.
        size_t operator()(const Key &k) const
        {
            uint64_t h = (uint64_t)k.x * 0x9E3779B97F4A7C15ull;
            h ^= (uint64_t)k.y * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
            h ^= (uint64_t)k.z * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
            return (size_t)h;
        }
    };
    // Rounding down keeps the buckets the same width on both sides of zero: -0.005 falls in bucket
    // -1 and 0.005 in bucket 0.
    auto bucket = [](double v) { return (long long)std::floor(v / CORNER_TOLERANCE); };
    auto near = [](const Point &a, const Point &b) {
        return std::fabs(a.x - b.x) < CORNER_TOLERANCE && std::fabs(a.y - b.y) < CORNER_TOLERANCE &&
               std::fabs(a.z - b.z) < CORNER_TOLERANCE;
    };
    // Edge starts by bucket: cell * 4 + edge.
    std::unordered_map<Key, std::vector<int>, KeyHash> starts;
    starts.reserve(cells.size() * 4);
    for (size_t i = 0; i < cells.size(); ++i)
        for (int e = 0; e < 4; ++e) {
            const Point &p = cells[i].corners[e];
            // Cell and edge are packed into one int, which fits because MAX_CELLS cells give at
            // most 3,999,999. They are unpacked below by dividing by 4.
            starts[{bucket(p.x), bucket(p.y), bucket(p.z)}].push_back((int)i * 4 + e);
        }
    // Matches as (i, j, e, f) with i < j.
    std::vector<std::tuple<int, int, int, int>> matches;
    for (size_t j = 0; j < cells.size(); ++j)
        for (int f = 0; f < 4; ++f) {
            // Edge f is taken backwards, from its end corner to its start, since a neighbour runs
            // along the shared edge the other way.
            const Point &from = cells[j].corners[(f + 1) % 4], &to = cells[j].corners[f];
            Key k = {bucket(from.x), bucket(from.y), bucket(from.z)};
            // Corners within the tolerance may fall in adjacent buckets, such as 0.999 in 99 and
            // 1.001 in 100, so all 27 buckets around the corner are searched and near makes the
            // decision.
            for (long long dx = -1; dx <= 1; ++dx)
                for (long long dy = -1; dy <= 1; ++dy)
                    for (long long dz = -1; dz <= 1; ++dz) {
                        auto it = starts.find({k.x + dx, k.y + dy, k.z + dz});
                        if (it == starts.end())
                            continue;
                        for (int edge : it->second) {
                            int i = edge / 4, e = edge % 4;
                            // Keeping only i < j finds each pair once and stops a cell from being
                            // linked to itself.
                            if (i >= (int)j)
                                continue;
                            if (near(cells[i].corners[e], from) && near(cells[i].corners[(e + 1) % 4], to))
                                matches.emplace_back(i, (int)j, e, f);
                        }
                    }
        }
    // The map yields matches in no useful order. Sorting the tuples restores the order i, j, e, f,
    // on which the overwriting below depends.
    std::sort(matches.begin(), matches.end());
    // Links need not be mutual where more than two cells share an edge. If cells 0 and 1 both
    // match the same edge of cell 2, then 0 and 1 each point to 2, but 2 points back only to 1.
    for (const auto &[i, j, e, f] : matches) {
        cells[i].neighbours[e] = j;
        cells[i].neighbour_edges[e] = (uint8_t)f;
        cells[j].neighbours[f] = i;
        cells[j].neighbour_edges[f] = (uint8_t)e;
    }
}

namespace {

void put32(std::vector<uint8_t> &out, uint32_t v)
{
    // The high byte goes first whatever the host's byte order. A neighbour of -1 comes out as four
    // 0xFF bytes.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back((uint8_t)(v >> shift));
}

void put_float(std::vector<uint8_t> &out, double v)
{
    float f = (float)v;
    uint32_t bits;
    // Copying the bytes gives the bit pattern without reading a float through an integer pointer,
    // which the language does not allow.
    memcpy(&bits, &f, 4);
    put32(out, bits);
}

void put_text(std::vector<uint8_t> &out, const char *text)
{
    out.insert(out.end(), text, text + strlen(text));
}

}  // namespace

std::vector<uint8_t> knot_file_bytes(const std::vector<GridCell> &cells)
{
    std::vector<uint8_t> out;
    put_text(out, "Quorvane 1.0  \f\n");
    put_text(out, "CELT");
    // A cell takes 4 * (12 + 4) + 4 + 1 = 69 bytes, and the 8 cover "Mesh" and the count, so one
    // cell gives 77. A change to the cell record must change this figure too.
    put32(out, (uint32_t)(69 * cells.size() + 8));
    put_text(out, "Mesh");
    put32(out, (uint32_t)cells.size());
    // Neighbour numbers are positions in this vector, so cells must be written in the order they
    // had when linked.
    for (const GridCell &cell : cells) {
        for (int e = 0; e < 4; ++e) {
            put_float(out, cell.corners[e].x);
            put_float(out, cell.corners[e].y);
            put_float(out, cell.corners[e].z);
            put32(out, (uint32_t)cell.neighbours[e]);
        }
        for (int e = 0; e < 4; ++e)
            out.push_back(cell.neighbour_edges[e]);
        out.push_back(0);
    }
    put_text(out, "endf\n\n");
    return out;
}

namespace {

void error_script(const char *message)
{
    cons_header();
    cons_no_temp_files();
    cons_line("echo *** %s", cons_safe_text(message).c_str());
    fflush(stdout);
    // On POSIX systems a parent process sees only the low eight bits of this status, which are
    // 254.
    exit(1022);
}

// Whether the word is a prefix of the name (not empty, not longer).
bool type_is(const char *word, const char *name)
{
    size_t n = strlen(word);
    // "b" and "bo" both choose box. The four type names start with different letters, so the order
    // of the tests does not matter.
    return n > 0 && n <= strlen(name) && strncmp(word, name, n) == 0;
}

// F1..F4: the real value of launch word 5 + k, or 0 when absent.
double number_word(int k)
{
    // Word 5 is NAME, so F1 is word 6. Text that is not a number also gives 0.
    int at = 5 + k;
    return at < cons_argc ? atof(cons_argv[at]) : 0.0;
}

int rounded(double v)
{
    // The test is negated so that NaN, which fails every comparison, takes this branch instead of
    // reaching the conversion to int. Both limits keep that conversion in range.
    if (!(v > -2e9))
        return -2000000000;
    if (v > 2e9)
        return 2000000000;
    return (int)(v + 0.5);
}

}  // namespace

int celtic_grid_main(int argc, char **argv)
{
    cons_begin(argc, argv);
    cons_set_error_script(error_script);
    cons_header();
    // Past this check words 1 to 5 exist, so the handshake, type and name can be read without
    // further tests.
    if (argc - 1 < 5)
        CONS_FAIL("too few arguments");
    int caller = 0;
    if (!cons_handshake_ok(argv[3], CELTIC_GRID_HANDSHAKE_BASE, CELTIC_GRID_VERSION, &caller))
        CONS_FAIL("grid version mismatch (Quorvane %d, grid %d)", caller, CELTIC_GRID_VERSION);
    const char *type = argv[4];
    std::vector<GridCell> cells;
    std::string error;
    if (type_is(type, "box")) {
        int nx = rounded(number_word(1)), ny = rounded(number_word(2)), nz = rounded(number_word(3));
        int faces = rounded(number_word(4));
        // Missing, zero or negative words fall back to defaults: with no numbers at all the box is
        // 1 x 1 x 1 with all six faces, 6 cells.
        error = box_grid(cells, nx > 0 ? nx : 1, ny > 0 ? ny : 1, nz > 0 ? nz : 1, faces > 0 ? faces : 63);
    } else if (type_is(type, "star")) {
        error = star_grid(cells, rounded(number_word(1)), rounded(number_word(2)), number_word(3));
    } else if (type_is(type, "image")) {
        if (argc - 1 < 6)
            CONS_FAIL("too few arguments");
        std::string file = image_file_name(argv[5]);
        // Binary mode matters on platforms that translate line ends, where pixel bytes could
        // otherwise be altered.
        FILE *stream = fopen(file.c_str(), "rb");
        error = image_grid(cells, stream, file.c_str());
        if (stream)
            fclose(stream);
    } else if (type_is(type, "voxel")) {
        CONS_FAIL("not implemented yet");
    } else {
        CONS_FAIL("unknown grid type");
    }
    // Grid errors are reported here, before the knot file is opened, so a refused grid leaves an
    // existing file as it was.
    if (!error.empty())
        CONS_FAIL("%s", error.c_str());
    // Linking must come before the bytes are built, because the neighbour numbers are part of each
    // cell record.
    link_neighbours(cells);
    std::vector<uint8_t> bytes = knot_file_bytes(cells);
    std::string path = std::string(cons_base) + ".k";
    FILE *out = fopen(path.c_str(), "wb");
    if (!out)
        CONS_FAIL("Can't write file `%s'.", path.c_str());
    bool written = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Closing can fail when buffered bytes are flushed, so its result counts too. It is tested
    // first so that the file is closed even after a short write.
    if (fclose(out) != 0 || !written)
        CONS_FAIL("Can't write file `%s'.", path.c_str());
    // The load line is sent only once the file is complete and closed, since its reader may open
    // the file at once.
    cons_line("load %s", path.c_str());
    return 0;
}

}  // namespace celticgrid
