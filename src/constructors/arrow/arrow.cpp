// The run of QV-cons-arrow: the counts file, the OBJ tube, the two layouts
// and the reply (see arrow.h).
#include "constructors/arrow/arrow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "constructors/protocol.h"

namespace arrow {

namespace {

// Does not return: the reply is flushed and the process ends with ARROW_ERROR_STATUS. The message
// passes through cons_safe_text because it becomes part of an echo command.
void error_script(const char *message)
{
    cons_header();
    cons_line("echo *** error: %s", cons_safe_text(message).c_str());
    fflush(stdout);
    exit(ARROW_ERROR_STATUS);
}

// One line of at most ARROW_LINE_MAX characters, the rest of a longer line
// dropped, the line end removed.
bool read_line(FILE *f, char *line, int size)
{
    if (!fgets(line, size, f))
        return false;
    size_t len = strlen(line);
    // Without a line end in the buffer the line was cut or is the last one; reading on to the line
    // end makes the next call start on a fresh line.
    if (len > 0 && line[len - 1] == '\n')
        line[--len] = 0;
    else {
        int ch;
        while ((ch = fgetc(f)) != EOF && ch != '\n') {
        }
    }
    return true;
}

// A word that is not a number counts as 0, as atof gives it, and not as the fallback.
double real_word(int argc, char **argv, int k, double fallback)
{
    return argc > k ? atof(argv[k]) : fallback;
}

// % takes the sign of the dividend, so a negative remainder is lifted: wrap(-1, 5) is 4. The
// modulus must be positive.
long long wrap(long long i, long long modulus)
{
    long long r = i % modulus;
    return r < 0 ? r + modulus : r;
}

Vec add_scaled(const Vec &v, const Vec &n, double s)
{
    return {v.x + s * n.x, v.y + s * n.y, v.z + s * n.z};
}

} // namespace

// Takes three lines in the order in which arrow_main's first pass has them written: counts,
// colour, open state. An empty string means success; on failure k may be partly filled.
std::string read_counts(FILE *f, KnotCounts &k)
{
    char line[ARROW_LINE_MAX + 1];
    if (!read_line(f, line, sizeof line) ||
        sscanf(line, "%d %d %d %d", &k.components, &k.beads, &k.nseg, &k.rings) != 4 || k.beads < 1 ||
        k.nseg < 1 || k.rings < 1)
        return "invalid data in temporary file";
    // The length test keeps line + 3 inside the text before the colour is parsed.
    if (!read_line(f, line, sizeof line) || strlen(line) < 4 ||
        sscanf(line + 3, "%lf %lf %lf", &k.red, &k.green, &k.blue) != 3)
        return "invalid colour data in temporary file";
    // A missing or short third line counts as a closed knot, not as an error.
    k.open = read_line(f, line, sizeof line) && strlen(line) >= 20 && strncmp(line + 16, "open", 4) == 0;
    if (k.components != 1)
        return "only works for proper knots (one string)";
    // Rings per bead, rounded down. With 10 beads, 50 rings and nseg 8, ncur is 5 and a closed
    // knot has 400 polygons; an open one loses one bead's rings and has 360.
    k.ncur = k.rings / k.beads;
    long long polygons = (long long)k.rings * k.nseg - (k.open ? (long long)k.nseg * k.ncur : 0);
    // Four vertices a polygon must stay countable.
    if (k.ncur < 1 || polygons < 1 || polygons > 10000000)
        return "invalid data in temporary file";
    k.polygons = (int)polygons;
    return "";
}

// In the tube layout each polygon has four vertices of its own; in the arrow layout neighbouring
// polygons share them, which leaves one per polygon.
int expected_vertices(const KnotCounts &k, bool tube)
{
    return tube ? 4 * k.polygons : k.polygons;
}

// Appends to m and returns an empty string on success. Lines starting with letters other than v
// and f are skipped, but a vt line lands in the vertex branch and is refused.
std::string read_obj(FILE *f, int room_vertices, int room_faces, Mesh &m)
{
    char line[ARROW_LINE_MAX + 1];
    while (read_line(f, line, sizeof line)) {
        if (line[0] == 'v' && line[1] == 'n') {
            Vec n;
            if (sscanf(line + 2, "%lf %lf %lf", &n.x, &n.y, &n.z) != 3)
                return "bad data for normal";
            double length = sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            // Written as a negated range so that a NaN length is refused too.
            if (!(length >= 0.999 && length <= 1.001)) {
                char text[200];
                snprintf(text, sizeof text, "non-unit length (%f) normal found (%s)", length, line);
                return text;
            }
            if ((int)m.normals.size() >= room_vertices)
                return "too many normals";
            m.normals.push_back(n);
        } else if (line[0] == 'v') {
            Vec v;
            if (sscanf(line + 1, "%lf %lf %lf", &v.x, &v.y, &v.z) != 3)
                return "bad data for vertex";
            if ((int)m.vertices.size() >= room_vertices)
                return "too many vertices";
            m.vertices.push_back(v);
        } else if (line[0] == 'f') {
            int v[4], n[4];
            // Faces must be quads in the v//n form. The normal numbers are parsed but dropped: the
            // writers pair normal i with vertex i by position.
            if (sscanf(line + 1, "%d//%d %d//%d %d//%d %d//%d", &v[0], &n[0], &v[1], &n[1], &v[2], &n[2], &v[3],
                       &n[3]) != 8)
                return "bad data for vertex";
            if ((int)m.faces.size() >= 4 * room_faces)
                return "too many faces";
            for (int i = 0; i < 4; ++i)
                m.faces.push_back(v[i] - 1);
        }
    }
    // Checked after the whole file is read, so faces may come before their vertices. Numbers were
    // shifted to start at 0, so a 0 in the file is now -1 and fails here.
    for (int v : m.faces)
        if (v < 0 || v >= (int)m.vertices.size())
            return "face of a vertex that is not in the file";
    // The writers index normals with vertex numbers, so there must be at least as many normals.
    if (m.normals.size() < m.vertices.size())
        return "fewer normals than vertices";
    return "";
}

// start and length are in beads and become rings through ncur, with 0.5 added for rounding. With
// ncur 5 and 50 positions, start 12 gives 60.5, then 60, then ring 10 after wrapping; length 2
// gives 10 rings.
std::string arrow_shape(const KnotCounts &k, double start, double length, double head, ArrowShape &a)
{
    int positions = k.polygons / k.nseg;  // rings of the tube
    double s = start * k.ncur + 0.5, l = length * k.ncur + 0.5;
    if (!(l >= 1))
        return "arrow length under one ring";
    // l carries the added half, so a full tube of 50 rings arrives as 50.5 and must still pass.
    // The negated tests also catch NaN.
    if (!(l <= positions + 1.0))
        return "arrow longer than the tube";
    // Keeps the conversion to long long below within range.
    if (!std::isfinite(s) || fabs(s) > 1e9)
        return "arrow start out of range";
    a.start_ring = (int)wrap((long long)s, positions);
    a.length_rings = (int)l;
    a.head = head;
    return "";
}

// Normals and vertices share one list: normal i is entry 2i and vertex i entry 2i + 1. A face
// names the vertex before its normal, so vertex 3 is written as 7 6.
void write_tube(FILE *f, const Mesh &m, const KnotCounts &k)
{
    int nv = (int)m.vertices.size();
    fprintf(f, "# scenery A\n%d\n", 2 * nv);
    for (int i = 0; i < nv; ++i) {
        fprintf(f, "%f %f %f\n", m.normals[i].x, m.normals[i].y, m.normals[i].z);
        fprintf(f, "%f %f %f\n", m.vertices[i].x, m.vertices[i].y, m.vertices[i].z);
    }
    fprintf(f, "c %f %f %f\n", k.red, k.green, k.blue);
    int quads = (int)m.faces.size() / 4;
    if (quads > k.polygons)
        quads = k.polygons;
    for (int q = 0; q < quads; ++q) {
        const int *v = &m.faces[4 * q];
        fprintf(f, "F %d %d %d %d %d %d %d %d\n", 2 * v[0] + 1, 2 * v[0], 2 * v[1] + 1, 2 * v[1], 2 * v[2] + 1,
                2 * v[2], 2 * v[3] + 1, 2 * v[3]);
    }
}

// Needs at least k.polygons vertices and normals, stored ring after ring. The list holds rings + 1
// body rings, the n points of the head's base and the tip: nseg 8 and 5 rings give 48 + 8 + 1 = 57
// entries.
void write_arrow(FILE *f, const Mesh &m, const KnotCounts &k, const ArrowShape &a)
{
    const long long n = k.nseg, s = a.start_ring, rings = a.length_rings, P = k.polygons;
    const long long V = n * (rings + 1);
    fprintf(f, "# scenery C\n%lld\n", V + n + 1);
    for (long long j = 0; j < V; ++j) {
        // Wrapping lets an arrow run past the tube's last ring and go on from the first: with n =
        // 8, P = 400 and start ring 48, entry j = 16 is vertex 0.
        const Vec &v = m.vertices[wrap(s * n + j, P)];
        fprintf(f, "%f %f %f\n", v.x, v.y, v.z);
    }
    long long R = n * (s + rings);
    // Two neighbouring normals of the last ring both stand across the tube, so their cross product
    // points along it. If they are parallel the axis stays zero and the tip falls on the ring's
    // centre.
    const Vec &n0 = m.normals[wrap(R, P)], &n1 = m.normals[wrap(R + 1, P)];
    Vec axis = {n0.y * n1.z - n0.z * n1.y, n0.z * n1.x - n0.x * n1.z, n0.x * n1.y - n0.y * n1.x};
    double length = sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    if (length > 0)
        axis = {axis.x / length, axis.y / length, axis.z / length};
    Vec mean = {0, 0, 0};
    for (long long v = R; v < R + n; ++v) {
        const Vec &p = m.vertices[wrap(v, P)];
        Vec b = add_scaled(p, m.normals[wrap(v, P)], ARROW_HEAD_PUSH);
        fprintf(f, "%f %f %f\n", b.x, b.y, b.z);
        // The centre is averaged from the points before the push, while the base written out is
        // widened by ARROW_HEAD_PUSH along the normals.
        mean = add_scaled(mean, p, 1.0 / n);
    }
    Vec tip = add_scaled(mean, axis, a.head);
    fprintf(f, "%f %f %f\n", tip.x, tip.y, tip.z);
    fprintf(f, "c %f %f %f\n", k.red, k.green, k.blue);
    // The modulus closes each ring: with n = 8, the face for i = 0, j = 7 is 7 0 8 15.
    for (long long i = 0; i < rings; ++i)
        for (long long j = 0; j < n; ++j)
            fprintf(f, "f %lld %lld %lld %lld\n", i * n + j, i * n + (j + 1) % n, (i + 1) * n + (j + 1) % n,
                    (i + 1) * n + j);
    // The base runs backwards so that its edges are opposite in direction to those of the side
    // triangles, giving the head one consistent orientation. With V = 48 and n = 8 the base is 55
    // down to 48 and the last triangle 55 48 56.
    fputc('f', f);
    for (long long v = V + n - 1; v >= V; --v)
        fprintf(f, " %lld", v);
    fputc('\n', f);
    for (long long i = 1; i <= n; ++i)
        fprintf(f, "f %lld %lld %lld\n", V + i - 1, i == n ? V : V + i, V + n);
}

// Works in two passes: pass 0 prints commands that write the data files and asks to be run again;
// the later pass reads those files and writes the scenery object.
int arrow_main(int argc, char **argv)
{
    cons_begin(argc, argv);
    cons_set_error_script(error_script);
    cons_header();
    bool tube = argc > 3 && strcmp(argv[3], "tube") == 0;
    std::string base = cons_base;
    if (cons_pass == 0) {
        cons_run_again();
        // The first command starts the file and the next two append, which fixes the line order
        // that read_counts depends on.
        cons_line("info s > %s", base.c_str());
        cons_line("colour >> %s", base.c_str());
        cons_line("open >> %s", base.c_str());
        cons_line("silent=t");
        if (tube) {
            cons_line("parsave");
            cons_line("draw brok");
            cons_line("broff=0");
            cons_line("objout norm %s", base.c_str());
            cons_line("parrestore");
        } else {
            cons_line("objout norm %s", base.c_str());
        }
        cons_line("silent=f");
        fflush(stdout);
        return 0;
    }
    KnotCounts k;
    FILE *f = fopen(base.c_str(), "r");
    if (!f)
        CONS_FAIL("can't open temporary file");
    std::string error = read_counts(f, k);
    fclose(f);
    if (!error.empty())
        CONS_FAIL("%s", error.c_str());
    int expected = expected_vertices(k, tube);
    cons_line("echo ncomps = %d, nseg = %d, ncur = %d, nvertices = %d, npolygons = %d, rgb = (%.2f, %.2f, %.2f)", 1,
              k.nseg, k.ncur, expected, k.polygons, k.red, k.green, k.blue);
    ArrowShape shape;
    if (!tube) {
        // LENGTH left out: 108 rings, or the whole tube when it is shorter.
        double length = argc > 5 ? atof(argv[5])
                                 : std::min(ARROW_DEFAULT_LENGTH_RINGS, (double)(k.polygons / k.nseg)) / k.ncur;
        error = arrow_shape(k, real_word(argc, argv, 4, 0), length, real_word(argc, argv, 6, ARROW_DEFAULT_HEAD),
                            shape);
        if (!error.empty())
            CONS_FAIL("%s", error.c_str());
    }
    Mesh m;
    f = fopen((base + ".obj").c_str(), "r");
    if (!f)
        CONS_FAIL("can't open OBJ file");
    error = read_obj(f, expected + ARROW_ROOM_SPARE, k.polygons + ARROW_ROOM_SPARE, m);
    fclose(f);
    if (!error.empty())
        CONS_FAIL("%s", error.c_str());
    // A different vertex count is reported but accepted, within the spare room given to read_obj.
    if ((int)m.vertices.size() != expected)
        cons_line("echo adjusting number of vertices from %d to %d", expected, (int)m.vertices.size());
    if (!tube) {
        // write_arrow wraps its indices at k.polygons, so that many vertices must exist before the
        // offset loop and the writer touch them.
        if ((int)m.vertices.size() < k.polygons)
            CONS_FAIL("fewer vertices than ring positions");
        double offset = real_word(argc, argv, 7, ARROW_DEFAULT_OFFSET);
        // Moved before writing so that the body and the head's base shift together.
        for (int i = 0; i < k.polygons; ++i)
            m.vertices[i] = add_scaled(m.vertices[i], m.normals[i], offset);
    }
    std::string eobj = base + ".eobj";
    f = fopen(eobj.c_str(), "w");
    if (!f)
        CONS_FAIL("can't open EOBJ file");
    if (tube)
        write_tube(f, m, k);
    else
        write_arrow(f, m, k, shape);
    // Buffered output may fail as late as the close, so its result is checked before the reply
    // names the file.
    if (fclose(f) != 0)
        CONS_FAIL("can't open EOBJ file");
    cons_line("scenery on");
    cons_line("scenery object %s", eobj.c_str());
    fflush(stdout);
    return 0;
}

} // namespace arrow
