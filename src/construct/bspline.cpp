// B-spline curves: the list, the checks of add_bspline, the OBJ reader and
// the `spline` command (conventions in bspline.h).
#include "construct/bspline.h"

#include <GL/gl.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/colour.h"
#include "model/files.h"
#include "model/link.h"
#include "model/primitives.h"

// Keeps a doubly linked list of B-spline curves that are read from OBJ text, checked, drawn and
// sampled into beads. Loading goes through the static reader: vertices, knots and indices pile up
// in its arrays until an `end` line, when curve_complete checks them and add_bspline copies them
// into a list node. Drawing and sampling both walk the list and take their points from
// bspline_point, shifted by the spline's centre when centring is on. spline_action picks the
// operation from the command's first word; its `_p` and `_c` forms append to the same reader
// arrays that a load fills.
BSpline *bspline_head = nullptr;
BSpline *bspline_tail = nullptr;

// Number in the next default name; it moves on only for splines added without a name.
static int bspline_counter = 1;
// Affects drawing and sampling only, which shift by the centre as they go; the stored control
// points stay as read, so switching it off brings back the original place.
static int bspline_centring = 1;
static double control_polygon_colour[3] = {1, 0, 0};
static double curve_colour[3] = {0, 1, 0};
// One limit shared by the reader's vertices, knots and control points. A new value reaches the
// arrays at the next reader_fit_size; splines already in the list hold their own copies and are
// not touched.
static int bspline_maxsize = BSPLINE_DEFAULT_MAXSIZE;

// Curve points drawn per spline, and the beads kept free beside a sampled one.
constexpr int BSPLINE_DRAW_STEPS = 400;
constexpr int BSPLINE_EVAL_SPARE = 22;
// Longest OBJ file name `spline load` builds.
constexpr int BSPLINE_NAME_SIZE = 1022;

// ---------------------------------------------------------------------------
// The reader's arrays and the curve being read
// ---------------------------------------------------------------------------

struct ObjReader {
    int size = 0;  // entries of each array (maximum size + 5)
    std::vector<Vector> vertices;
    std::vector<int> indices;
    std::vector<double> params;
    // vertex_count is the next free slot and starts at 1 because OBJ numbers vertices from 1.
    // control_count doubles as a state: -2 waits for tMin, -1 for tMax, and from 0 up it counts
    // the indices stored.
    int vertex_count = 1, param_count = 0, control_count = -2;
    double t_min = 0, t_max = 0;
    int degree = 0;
    int line = 1;
    // seen_vertex lasts for the whole file; the other four are cleared after a finished curve, so
    // a second curve must state its own cstype, deg, curv and parm.
    bool seen_vertex = false, seen_cstype = false, seen_deg = false, seen_curv = false, seen_parm = false;
};
static ObjReader reader;

// Must run before the arrays are indexed, since they start out empty. Contents survive while the
// size is unchanged, so values can be appended over several commands; a new size refills all three
// arrays with zeros.
static void reader_fit_size()
{
    // The extra slots matter for the vertices: counted from 1, the last one allowed sits at index
    // bspline_maxsize, which an array of just that many entries would not have.
    int size = bspline_maxsize + 5;
    if (reader.size == size)
        return;
    reader.size = size;
    reader.vertices.assign((size_t)size, Vector{0, 0, 0});
    reader.indices.assign((size_t)size, 0);
    reader.params.assign((size_t)size, 0.0);
}

// Leaves the vertices and vertex_count alone, so a later curve of the same file can refer to
// vertices given before an earlier one.
static void reader_clear_curve()
{
    reader.param_count = 0;
    reader.control_count = -2;
    reader.seen_cstype = reader.seen_deg = reader.seen_curv = reader.seen_parm = false;
}

// One knot value (`spline _p`, "parm u"); false when the array is full.
static bool append_parm(double x)
{
    reader_fit_size();
    if (reader.param_count >= bspline_maxsize) {
        complain_d("!maximum number of bspline knots (%d) exceeded", bspline_maxsize);
        return false;
    }
    reader.params[(size_t)reader.param_count++] = x;
    return true;
}

// A whole number that can be a vertex number.
static bool is_index_value(double x)
{
    // The bound keeps the cast to int in append_curv within range. Negative whole numbers pass
    // here and are refused by curve_complete.
    return x == std::floor(x) && std::fabs(x) <= BSPLINE_MAX_MAXSIZE;
}

// One value of a curv statement: tMin, tMax, then control point indices.
static bool append_curv(double x)
{
    reader_fit_size();
    // For "curv 0 1 1 2 3 4" the first value sets t_min = 0, the second t_max = 1, and the rest
    // are stored as indices 1 2 3 4, leaving control_count at 4. The state lives in the reader, so
    // the values may be spread over continuation lines or several `_c` commands.
    if (reader.control_count == -2) {
        reader.t_min = x;
        reader.control_count = -1;
        return true;
    }
    if (reader.control_count == -1) {
        reader.t_max = x;
        reader.control_count = 0;
        return true;
    }
    if (reader.control_count >= bspline_maxsize) {
        complain_d("!maximum number of control points (%d) exceeded", bspline_maxsize);
        return false;
    }
    reader.indices[(size_t)reader.control_count++] = (int)x;
    return true;
}

// ---------------------------------------------------------------------------
// Basis and curve points
// ---------------------------------------------------------------------------

double bspline_basis(const double *u, int i, int k, double t)
{
    // The recursion steps down one degree at a time to these interval tests. The intervals are
    // half-open, so a t that falls on a knot is counted once, in the interval starting there. The
    // call reads u[i] to u[i + k + 1]; for i = K and k = degree that ends at u[q], the last knot.
    if (k == 0)
        return u[i] <= t && t < u[i + 1] ? 1.0 : 0.0;
    double value = 0;
    // Repeated knots make a span zero, and its term is then left out instead of dividing by zero.
    // For u = 0 0 0 0 1 1 1 1 with i = 0 and k = 3, d1 = u[3] - u[0] = 0 and d2 = u[4] - u[1] = 1,
    // so only the second term counts.
    double d1 = u[i + k] - u[i], d2 = u[i + k + 1] - u[i + 1];
    if (d1 != 0)
        value += (t - u[i]) / d1 * bspline_basis(u, i, k - 1, t);
    if (d2 != 0)
        value += (u[i + k + 1] - t) / d2 * bspline_basis(u, i + 1, k - 1, t);
    return value;
}

// Weights the K + 1 control points by their basis values. With cubic knots 0 0 0 0 1 1 1 1, t = 1
// lies in no half-open interval, so the weights are all 0 and the result is the zero vector; this
// is why the callers stop one step short of t_max.
Vector bspline_point(const BSpline *s, double t)
{
    Vector c = {0, 0, 0};
    for (int i = 0; i <= s->K; ++i) {
        double n = bspline_basis(s->knots, i, s->degree, t);
        c.x += n * s->control_points[i].x;
        c.y += n * s->control_points[i].y;
        c.z += n * s->control_points[i].z;
    }
    return c;
}

// ---------------------------------------------------------------------------
// The list
// ---------------------------------------------------------------------------

static void free_bspline(BSpline *s)
{
    // Also used on a half-built node: add_bspline gets it from calloc, so pointers not yet set are
    // null and free ignores them. The node is not unlinked here; that is up to the caller.
    free(s->name);
    free(s->control_points);
    free(s->knots);
    free(s);
}

void free_all_bsplines()
{
    while (bspline_head) {
        // Read before the node is freed, as its next pointer is gone afterwards.
        BSpline *next = bspline_head->next;
        free_bspline(bspline_head);
        bspline_head = next;
    }
    bspline_tail = nullptr;
    bspline_counter = 1;
}

// The match is exact, case included. add_bspline does not refuse a name already in use, so among
// duplicates the earliest in the list is the one that `delete` and `info` act on.
BSpline *find_bspline(const char *name)
{
    for (BSpline *s = bspline_head; s; s = s->next)
        if (strcmp(s->name, name) == 0)
            return s;
    return nullptr;
}

// The format must take an int, a double, an int and a double, in that order.
static void complain_knots(const char *format, int a, double x, int b, double y)
{
    snprintf(message_buffer, sizeof message_buffer, format, a, x, b, y);
    complain(message_buffer);
}

// u holds q + 1 knots, u[0] to u[q], and K is the index of the last control point: a cubic with
// four control points has p = 3, K = 3, q = 7. The tests are written as !(a < b) so that a NaN,
// which compares false either way, is refused too.
static bool knots_acceptable(int p, int K, const double *u, int q, double t_min, double t_max)
{
    if (K != q - p - 1) {
        snprintf(message_buffer, sizeof message_buffer, "!bad data: K (%d) != q (%d) - n (%d) - 1", K, q, p);
        complain(message_buffer);
        return false;
    }
    if (!(t_min < t_max)) {
        snprintf(message_buffer, sizeof message_buffer, "!tMin (%f) not less than tMax (%f)", t_min, t_max);
        complain(message_buffer);
        return false;
    }
    for (int i = 0; i < q; ++i)
        if (!(u[i] <= u[i + 1])) {
            complain_knots("!x [%d] (%f) > x [%d] (%f)", i, u[i], i + 1, u[i + 1]);
            return false;
        }
    // u[0] to u[p + 1] is the stretch where the first basis function is non-zero, and u[K] to u[q]
    // that of the last; if either were empty, its control point would have no influence. For p =
    // 3, four leading zeros followed by a 1 pass, while a fifth zero fails.
    if (!(u[0] < u[p + 1])) {
        snprintf(message_buffer, sizeof message_buffer, "!x [0] (%f) >= x [%d] (%f)", u[0], p + 1, u[p + 1]);
        complain(message_buffer);
        return false;
    }
    if (!(u[K] < u[q])) {
        complain_knots("!x [%d] (%f) >= x [%d] (%f)", K, u[K], q, u[q]);
        return false;
    }
    // A run of p + 1 equal knots starting here would let the curve jump from one control point to
    // another, so at most p may coincide.
    for (int i = 1; i <= K - 1; ++i)
        if (!(u[i] < u[i + p])) {
            complain_knots("!x [%d] (%f) >= x [%d] (%f)", i, u[i], i + p, u[i + p]);
            return false;
        }
    // The parameter range must lie between u[p] and u[K + 1], where the basis values add up to 1;
    // outside it the weights fall short and the curve is drawn towards the origin. For knots 0 1 2
    // 3 4 5 6 7 with p = 3 and K = 3, only 3 to 4 is allowed.
    if (!(t_min >= u[p])) {
        snprintf(message_buffer, sizeof message_buffer, "!x [%d] (%f) > tMin (%f)", p, u[p], t_min);
        complain(message_buffer);
        return false;
    }
    if (!(t_max <= u[K + 1])) {
        snprintf(message_buffer, sizeof message_buffer, "!tMax (%f) > x [%d] (%f)", t_max, K + 1, u[K + 1]);
        complain(message_buffer);
        return false;
    }
    return true;
}

BSpline *add_bspline(const char *name, int p, const Vector *control_points, int K, const double *knots, int q,
                     double t_min, double t_max)
{
    // Must come before knots_acceptable, which indexes the knots by p, K and q: with p >= 1, K >=
    // 0 and q = K + p + 1, the positions p + 1 and K + 1 cannot pass q.
    if (p < 1 || K < 0 || q < 0 || q != K + p + 1) {
        snprintf(message_buffer, sizeof message_buffer, "!bad data: K (%d) != q (%d) - n (%d) - 1", K, q, p);
        complain(message_buffer);
        return nullptr;
    }
    if (!knots_acceptable(p, K, knots, q, t_min, t_max))
        return nullptr;
    BSpline *s = (BSpline *)calloc(1, sizeof(BSpline));
    if (!s) {
        complain("!can't get memory for a bspline");
        return nullptr;
    }
    char default_name[40];
    if (!name) {
        snprintf(default_name, sizeof default_name, "spline %d", bspline_counter++);
        name = default_name;
    }
    s->name = strdup(name);
    s->control_points = (Vector *)malloc(sizeof(Vector) * (size_t)(K + 1));
    s->knots = (double *)malloc(sizeof(double) * (size_t)(q + 1));
    if (!s->name || !s->control_points || !s->knots) {
        free_bspline(s);
        complain("!can't get memory for a bspline");
        return nullptr;
    }
    // The spline owns these copies, so the caller may reuse its arrays, as the loader does with
    // the reader's for the next curve.
    memcpy(s->control_points, control_points, sizeof(Vector) * (size_t)(K + 1));
    memcpy(s->knots, knots, sizeof(double) * (size_t)(q + 1));
    s->degree = p;
    s->K = K;
    s->q = q;
    s->t_min = t_min;
    s->t_max = t_max;
    // The centre is the mean of the control points, not of the curve; a point listed twice counts
    // twice.
    Vector c = {0, 0, 0};
    for (int i = 0; i <= K; ++i) {
        c.x += control_points[i].x;
        c.y += control_points[i].y;
        c.z += control_points[i].z;
    }
    s->centre = {c.x / (K + 1), c.y / (K + 1), c.z / (K + 1)};
    // Judges from the knots alone: the spline counts as open when the first p + 1 knots are equal
    // and the last p + 1 are too, and as closed otherwise. With p = 3, 0 0 0 0 1 1 1 1 is open and
    // 0 1 2 3 4 5 6 7 is closed. At verbose 2 the row marks with a star the pairs that differ.
    for (int i = 0; i < p; ++i) {
        bool low = knots[i] != knots[i + 1], high = knots[q - 1 - i] != knots[q - i];
        if (low || high)
            s->closed = 1;
        if (sv::verbose >= 2) {
            snprintf(message_buffer, sizeof message_buffer, "%c %d %d ... %d %d %c\n", low ? '*' : ' ', i, i + 1,
                     q - 1 - i, q - i, high ? '*' : ' ');
            print_message(message_buffer);
        }
    }
    // Linked in only after the last check that can fail, so a refused spline never shows up in the
    // list. Adding at the tail keeps the order of creation, which the renaming in
    // load_bspline_file relies on.
    s->previous = bspline_tail;
    if (bspline_tail)
        bspline_tail->next = s;
    else
        bspline_head = s;
    bspline_tail = s;
    print_message(s->closed ? "closed" : "open");
    snprintf(message_buffer, sizeof message_buffer, " degree %d bspline `%s' with %d control points added\n", p,
             s->name, K + 1);
    print_message(message_buffer);
    return s;
}

// ---------------------------------------------------------------------------
// The OBJ reader
// ---------------------------------------------------------------------------

static bool starts_with(const std::string &line, const char *head)
{
    // A line shorter than the head simply compares unequal.
    return line.compare(0, strlen(head), head) == 0;
}

static void bad_data()
{
    complain_d("bad data on line %d", reader.line);
}

// The numbers of a "parm u" or "curv" line after its keyword; false after
// a complaint.  Sets `more` when the line ends in a '\' continuation.
static bool read_number_line(const char *text, bool (*append)(double), bool integers_after_two, bool *more)
{
    *more = strchr(text, '\\') != nullptr;
    const char *p = text;
    while (true) {
        while (*p == ' ' || *p == '\t' || *p == '\r')
            ++p;
        if (!*p)
            return true;
        // The backslash has already been noted in `more`; here it is skipped together with
        // anything attached to it, up to the next blank.
        if (*p == '\\') {
            while (*p && *p != ' ' && *p != '\t')
                ++p;
            continue;
        }
        char *end;
        errno = 0;
        double x = strtod(p, &end);
        // A number must be followed by a blank, a carriage return, a backslash or the end of the
        // text, so "3x" and "1,2" are refused. strtod also accepts inf and nan and turns 1e999
        // into infinity; the finite test stops these.
        if (end == p || (*end && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\\') || !std::isfinite(x)) {
            bad_data();
            return false;
        }
        // After tMin and tMax (perhaps on an earlier line) come indices.
        bool index = integers_after_two && reader.control_count >= 0;
        // Tested before append, whose cast would otherwise turn 2.5 into vertex 2 without a word.
        if (index && !is_index_value(x)) {
            bad_data();
            return false;
        }
        if (!append(x))
            return false;
        p = end;
    }
}

// Reads the lines of a "parm u" or "curv" statement, the first given.
static bool read_statement(FILE *f, std::string line, size_t keyword, bool (*append)(double), bool indices)
{
    bool more;
    if (!read_number_line(line.c_str() + keyword, append, indices, &more))
        return false;
    while (more) {
        std::vector<char> buffer;
        int c;
        while ((c = fgetc(f)) != EOF && c != '\n')
            buffer.push_back((char)c);
        // A continuation mark on the last line of the file is accepted; the statement just ends
        // there.
        if (c == EOF && buffer.empty())
            return true;
        // Continuation lines are consumed here and never reach the loader's loop, so they must be
        // counted here for complaints to name the right line.
        ++reader.line;
        buffer.push_back('\0');
        if (!read_number_line(buffer.data(), append, indices, &more))
            return false;
    }
    return true;
}

static bool read_line(FILE *f, std::string &line)
{
    line.clear();
    int c;
    while ((c = fgetc(f)) != EOF && c != '\n')
        line += (char)c;
    // A last line without a newline still counts; the result is false only when nothing was left
    // to read.
    return c != EOF || !line.empty();
}

// Must succeed before the loader builds its points, because the loader looks up the vertices by
// these indices without checking them again.
static bool curve_complete(const char *file)
{
    if (!(reader.seen_vertex && reader.seen_cstype && reader.seen_deg && reader.seen_curv && reader.seen_parm)) {
        complain_s("something missing from file `%s'", file);
        return false;
    }
    // Turns counts into last indices: 4 control points and 8 knots give K = 3 and q = 7, which
    // fits degree 3 since 7 - 3 - 1 = 3.
    int p = reader.degree, K = reader.control_count - 1, q = reader.param_count - 1;
    if (K != q - p - 1) {
        complain("!K != q - n - 1");
        return false;
    }
    // The minimum of four applies to files only; add_bspline itself takes fewer. It also stops a
    // curv statement that gave no indices, where control_count is still 0 or negative.
    if (K + 1 < 4) {
        complain_d("!too few control points (%d)", K + 1);
        return false;
    }
    std::vector<Vector> points((size_t)(K + 1));
    for (int i = 0; i <= K; ++i) {
        int index = reader.indices[(size_t)i];
        if (index < 0 || index > reader.vertex_count - 1) {
            complain_d("vertex index (%d) out of range", index);
            return false;
        }
        points[(size_t)i] = reader.vertices[(size_t)index];
    }
    return true;
}

// Adds one spline for each `end` that passes the checks. A complaint ends the reading, but splines
// added before it stay in the list. With a null name add_bspline numbers them. Vertices, and the
// values of an unfinished curve, remain in the reader for `spline -v`, `-c` and `-p`.
void load_bspline_file(const char *given, const char *name)
{
    reader_fit_size();
    reader.vertex_count = 1;
    reader.line = 1;
    reader.seen_vertex = false;
    reader_clear_curve();
    char file[BSPLINE_NAME_SIZE];
    // The five are the four characters of ".obj" and the terminator, so the strcat below fits.
    if (strlen(given) + 5 > sizeof file) {
        complain_s("!file name too long: `%s'", given);
        return;
    }
    strcpy(file, given);
    if (!ends_with_ci(".obj", file))
        strcat(file, ".obj");
    FILE *f;
    if (!open_file_searched(file, "r", &f))
        return;
    BSpline *first_added = nullptr;
    int added = 0;
    std::string line;
    while (read_line(f, line)) {
        if (starts_with(line, "v ")) {
            if (reader.vertex_count > bspline_maxsize) {
                complain_d("!maximum number of vertices (%d) exceeded", bspline_maxsize);
                break;
            }
            double x, y, z;
            if (sscanf(line.c_str() + 2, "%lf %lf %lf", &x, &y, &z) != 3 || !std::isfinite(x) ||
                !std::isfinite(y) || !std::isfinite(z)) {
                complain_d("bad vertex data on line %d", reader.line);
                break;
            }
            reader.vertices[(size_t)reader.vertex_count++] = {x, y, z};
            reader.seen_vertex = true;
        } else if (starts_with(line, "cstype ")) {
            // The matched head guarantees seven characters, so offset 7 is valid for compare. The
            // type must stand right there: "cstype rat bspline" is refused.
            if (line.compare(7, 7, "bspline") != 0) {
                complain("unknown curve type, must be bspline");
                break;
            }
            reader.seen_cstype = true;
        } else if (starts_with(line, "deg ")) {
            int p;
            if (sscanf(line.c_str() + 4, "%d", &p) != 1) {
                bad_data();
                break;
            }
            if (p < 1 || p > BSPLINE_MAX_DEGREE) {
                complain_d("can't handle degree %d curves", p);
                break;
            }
            reader.degree = p;
            reader.seen_deg = true;
        } else if (starts_with(line, "parm u ")) {
            if (!read_statement(f, line, 7, append_parm, false))
                break;
            reader.seen_parm = true;
        } else if (starts_with(line, "curv ")) {
            if (!read_statement(f, line, 5, append_curv, true))
                break;
            reader.seen_curv = true;
        } else if (starts_with(line, "end")) {
            if (!curve_complete(file))
                break;
            int K = reader.control_count - 1, q = reader.param_count - 1;
            std::vector<Vector> points((size_t)(K + 1));
            for (int i = 0; i <= K; ++i)
                points[(size_t)i] = reader.vertices[(size_t)reader.indices[(size_t)i]];
            BSpline *s = add_bspline(name, reader.degree, points.data(), K, reader.params.data(), q, reader.t_min,
                                     reader.t_max);
            if (!s)
                break;
            if (!first_added)
                first_added = s;
            ++added;
            snprintf(message_buffer, sizeof message_buffer, "bspline read from `%s' (n = %d, K = %d, q = %d)\n", file,
                     reader.degree, K, q);
            print_message(message_buffer);
            sv::dirty = 1;
            reader_clear_curve();
        }
        ++reader.line;
    }
    fclose(f);
    // Several curves loaded under one name would hide all but the first from find_bspline. The
    // nodes from first_added to the tail are those of this call, so `knot` becomes knot-1, knot-2
    // and so on in file order.
    if (added >= 2 && name) {
        int k = 1;
        for (BSpline *s = first_added; s; s = s->next) {
            std::string renamed = std::string(name) + "-" + std::to_string(k++);
            free(s->name);
            s->name = strdup(renamed.c_str());
        }
    }
}

// ---------------------------------------------------------------------------
// Sampling and drawing
// ---------------------------------------------------------------------------

void eval_bsplines(int n)
{
    execute_command_text("delete all");
    for (BSpline *s = bspline_head; s; s = s->next) {
        // Checked afresh for each spline; when the room runs out, the components already made from
        // earlier splines stay.
        if (bead_count + n + BSPLINE_EVAL_SPARE > bead_capacity) {
            complain("not enough room to create component");
            return;
        }
        int m = s->closed ? n : n - 1;
        for (int j = 0; j < m; ++j) {
            Vector c = bspline_point(s, s->t_min + j * (s->t_max - s->t_min) / m);
            if (bspline_centring) {
                c.x -= s->centre.x;
                c.y -= s->centre.y;
                c.z -= s->centre.z;
            }
            // The samples go just past the beads in use, and append_component is then told to take
            // m of them, so bead_count must not change in between.
            bead_positions[bead_count + j] = c;
        }
        append_component(m, s->closed);
    }
}

void draw_bsplines()
{
    if (!graphics_enabled)
        return;
    // Saves the lighting switch and the current colour, so that glPopAttrib undoes both changes
    // made here. Lighting is turned off because lit lines would not simply take the glColor
    // colour.
    glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    for (BSpline *s = bspline_head; s; s = s->next) {
        glPushMatrix();
        // Moves the matrix rather than the points, so polygon and curve shift together, by the
        // same amount that eval_bsplines subtracts.
        if (bspline_centring)
            glTranslated(-s->centre.x, -s->centre.y, -s->centre.z);
        glColor3dv(control_polygon_colour);
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i <= s->K; ++i)
            glVertex3d(s->control_points[i].x, s->control_points[i].y, s->control_points[i].z);
        glEnd();
        glColor3dv(curve_colour);
        glBegin(GL_LINE_STRIP);
        double h = (s->t_max - s->t_min) / BSPLINE_DRAW_STEPS;
        // Nothing is cached: a point needs K + 1 basis values, and one of degree p can take up to
        // 2^(p + 1) - 1 calls, 15 for a cubic, so high degrees slow the drawing noticeably.
        for (int j = 0; j < BSPLINE_DRAW_STEPS; ++j) {
            Vector c = bspline_point(s, s->t_min + j * h);
            glVertex3d(c.x, c.y, c.z);
        }
        glEnd();
        glPopMatrix();
    }
    glPopAttrib();
}

// ---------------------------------------------------------------------------
// `spline`
// ---------------------------------------------------------------------------

static void print_summary(const BSpline *s)
{
    snprintf(message_buffer, sizeof message_buffer, "%s: deg %d, tMin %f, tMax %f, #cps %d, #knots %d, ", s->name,
             s->degree, s->t_min, s->t_max, s->K + 1, s->q + 1);
    print_message(message_buffer);
    print_message(s->closed ? "closed\n" : "open\n");
}

static void print_full(const BSpline *s)
{
    print_summary(s);
    for (int i = 0; i <= s->K; ++i) {
        snprintf(message_buffer, sizeof message_buffer, "v [%d] = %f, %f, %f\n", i, s->control_points[i].x,
                 s->control_points[i].y, s->control_points[i].z);
        print_message(message_buffer);
    }
    for (int i = 0; i <= s->q; ++i) {
        snprintf(message_buffer, sizeof message_buffer, "p [%d] = %f\n", i, s->knots[i]);
        print_message(message_buffer);
    }
}

static void centre_form(CommandArgs &args)
{
    double value;
    // Index 1 is the argument held in words[2]. Without it the setting is left alone and only
    // reported, with a hint how to switch it.
    if (args.nargs >= 2 && !arg_real(args, 1, &value))
        return;
    if (args.nargs >= 2)
        bspline_centring = value != 0;
    print_message("spline centering is turned ");
    print_message(bspline_centring ? "on\n" : "off\n");
    if (args.nargs < 2) {
        print_message("use `");
        print_message(bspline_centring ? "spline centre off" : "spline centre on");
        print_message("' to turn it ");
        print_message(bspline_centring ? "off\n" : "on\n");
    }
}

static void colour_form(CommandArgs &args, double *colour, const char *usage)
{
    if (args.nargs != 2) {
        print_message(usage);
        return;
    }
    double r, g, b;
    // Parsed into locals first, so a colour that is not accepted leaves the old one in place.
    if (!parse_colour_spec(args.words[2], nullptr, nullptr, nullptr, nullptr, &r, &g, &b, nullptr, nullptr))
        return;
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    sv::dirty = 1;
}

static void dump_reader(char which)
{
    // Needed even for a plain listing: vertex_count starts at 1, so `spline -v` before any load
    // would otherwise read from an empty array. A negative control_count lists nothing.
    reader_fit_size();
    if (which == 'v')
        for (int i = 0; i < reader.vertex_count; ++i) {
            const Vector &v = reader.vertices[(size_t)i];
            snprintf(message_buffer, sizeof message_buffer, "v [%d] = (%f, %f, %f)\n", i, v.x, v.y, v.z);
            print_message(message_buffer);
        }
    else if (which == 'c')
        for (int i = 0; i < reader.control_count; ++i) {
            snprintf(message_buffer, sizeof message_buffer, "curv [%d] = %d\n", i, reader.indices[(size_t)i]);
            print_message(message_buffer);
        }
    else
        for (int i = 0; i < reader.param_count; ++i) {
            snprintf(message_buffer, sizeof message_buffer, "parm [%d] = %f\n", i, reader.params[(size_t)i]);
            print_message(message_buffer);
        }
}

// words[1] is the option and nargs counts it, so nargs >= 2 means words[2] is there. ints, reals
// and kinds are numbered one lower: words[2] goes with ints[1]. The result is 1 on every path,
// complaints included.
int spline_action(CommandArgs &args)
{
    const char *word = args.words[1];
    int nargs = args.nargs;
    if (strcmp(word, "init") == 0)
        free_all_bsplines();
    else if (strcmp(word, "delete") == 0) {
        if (nargs < 2) {
            complain("!specify name of spline to delete");
            return 1;
        }
        BSpline *s = find_bspline(args.words[2]);
        if (!s) {
            complain_s("!no spline with name `%s' found", args.words[2]);
            return 1;
        }
        (s->previous ? s->previous->next : bspline_head) = s->next;
        (s->next ? s->next->previous : bspline_tail) = s->previous;
        // By now the neighbours, or the head and tail, have been joined up around the node; the
        // message still needs its name, so freeing comes last.
        print_message_s("spline `%s' deleted", s->name);
        free_bspline(s);
        sv::dirty = 1;
    } else if (strcmp(word, "info") == 0) {
        if (nargs < 2) {
            complain("!specify name of spline or -all for complete info");
            return 1;
        }
        if (strcmp(args.words[2], "-all") == 0) {
            for (BSpline *s = bspline_head; s; s = s->next)
                print_full(s);
            return 1;
        }
        BSpline *s = find_bspline(args.words[2]);
        if (!s)
            complain_s("!no spline with name `%s' found", args.words[2]);
        else
            print_full(s);
    } else if (strcmp(word, "list") == 0) {
        for (BSpline *s = bspline_head; s; s = s->next)
            print_summary(s);
    } else if (strcmp(word, "eval") == 0) {
        int n = nargs >= 2 ? args.ints[1] : BSPLINE_DEFAULT_SAMPLES;
        if (n <= 3) {
            complain("!too few beads");
            return 1;
        }
        eval_bsplines(n);
    } else if (strcmp(word, "centre") == 0 || strcmp(word, "center") == 0)
        centre_form(args);
    else if (strcmp(word, "maxsize") == 0) {
        if (nargs >= 2) {
            int n = args.ints[1];
            if (n < BSPLINE_MIN_MAXSIZE || n > BSPLINE_MAX_MAXSIZE) {
                complain_d("!absurd value of %d for maximum size", n);
                return 1;
            }
            bspline_maxsize = n;
        }
        print_message_d("maximum size of vertices, control points or knots set to %d\n", bspline_maxsize);
    } else if (strncmp(word, "cpcol", 5) == 0)
        colour_form(args, control_polygon_colour, "usage: spline cpcolour COLOUR-NAME\n");
    else if (strncmp(word, "scol", 4) == 0)
        colour_form(args, curve_colour, "usage: spline scolour COLOUR-NAME\n");
    else if (strcmp(word, "-cp") == 0)
        for (BSpline *s = bspline_head; s; s = s->next) {
            snprintf(message_buffer, sizeof message_buffer, "\nspline `%s', %d control points\n", s->name, s->K + 1);
            print_message(message_buffer);
            for (int i = 0; i <= s->K; ++i) {
                snprintf(message_buffer, sizeof message_buffer, "%d: %f %f %f\n", i, s->control_points[i].x,
                         s->control_points[i].y, s->control_points[i].z);
                print_message(message_buffer);
            }
        }
    else if (strcmp(word, "-k") == 0)
        for (BSpline *s = bspline_head; s; s = s->next) {
            snprintf(message_buffer, sizeof message_buffer, "\nbspline `%s', %d knots, tMin = %f, tMax = %f\n",
                     s->name, s->q + 1, s->t_min, s->t_max);
            print_message(message_buffer);
            for (int i = 0; i <= s->q; ++i) {
                snprintf(message_buffer, sizeof message_buffer, "%d: %f\n", i, s->knots[i]);
                print_message(message_buffer);
            }
        }
    else if (strcmp(word, "-v") == 0 || strcmp(word, "-c") == 0 || strcmp(word, "-p") == 0)
        dump_reader(word[1]);
    else if (strcmp(word, "_p") == 0 || strcmp(word, "_c") == 0) {
        bool parm = word[1] == 'p';
        for (int k = 2; k <= nargs; ++k) {
            // A word starting with a backslash is the continuation mark of an OBJ statement and
            // carries no value.
            if (args.words[k][0] == '\\')
                continue;
            if (!is_number_kind(args.kinds[k - 1])) {
                complain_s("!bad number `%s'", args.words[k]);
                return 1;
            }
            // control_count is read anew for each word: after a cleared curve, `spline _c 0 0.5 1
            // 2` may have the fraction 0.5 as tMax, while 1 and 2 must be whole.
            if (!parm && reader.control_count >= 0 && !is_index_value(args.reals[k - 1])) {
                complain_s("!bad control point index `%s'", args.words[k]);
                return 1;
            }
            if (parm)
                append_parm(args.reals[k - 1]);
            else
                append_curv(args.reals[k - 1]);
        }
    } else if (strcmp(word, "load") == 0) {
        if (nargs < 2) {
            print_message("usage: spline load BSPLINE-OBJ-FILE\n");
            print_message("       spline load BSPLINE-OBJ-FILE NAME\n");
            return 1;
        }
        // Declared outside the branches because `given` points into it until the load is done.
        // Loading knot.obj without a name calls the spline `knot`; with more than three words
        // `given` stays null and default names are used.
        std::string name;
        const char *given = nullptr;
        if (nargs == 3)
            given = args.words[3];
        else if (nargs == 2) {
            name = args.words[2];
            if (ends_with_ci(".obj", name.c_str()))
                name.resize(name.size() - 4);
            given = name.c_str();
        }
        load_bspline_file(args.words[2], given);
    } else
        complain_s("!unknown option `%s'", word);
    return 1;
}
