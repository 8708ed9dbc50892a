// The proximity map: for the current link, how far every edge (or bead) is
// from every other one, kept as a packed symmetric matrix, coloured by one
// of five heat maps and written as CSV text or a PPM image; and the `map`
// command that drives it.
//
// The matrix is the packed upper triangle, row after row: row i holds the
// n - i values (i, i) .. (i, n - 1), so entry (i, j), i <= j, stands at
// i*n - i*(i-1)/2 + (j - i).  It is allocated zero-filled with n(n+1)
// doubles (the first n(n+1)/2 are used) and replaced only when n changes.
//
// The map window ("Quorvane Proximity Map") draws the matrix as n x n unit
// cells under the picture transform (offset, turn, zoom about the
// centre); its mouse zooms, pans, turns and picks a cell, its arrow and
// page keys walk the picked cell and print its distance.  The edit
// overlay marks the picked pair on the link.  Without graphics the window
// never opens; the matrix and the files work the same.
#include "extras/extras.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "common/common.h"
#include "extras/upcalls.h"
#include "model/files.h"
#include "model/link.h"
#include "common/clocks.h"
#include "common/random.h"
#include "common/settings_vars.h"
#include "model/segment.h"

// Changed together with `map_window`: opening sets both, and either way of closing zeroes both.
// `map_post_redisplay` does nothing unless both are set and graphics are enabled.
int map_open = 0;

// A single bit, 1, 2, 4 or 8, whose bit index picks the name in `map_mode_names`: 4 is bit 2,
// "lattice". The same numbers are accepted by `map mode` and tested in `map_value`.
int map_mode = 1;
const char map_mode_names[4][8] = {"edges", "beads", "lattice", "angle"};
int map_bead_limit = 1500;
// The bead count that last drew the "too many beads" complaint, so that repeated updates of the
// same link complain once; -1 matches no link.
int map_warned_count = -1;
// The bead count the matrix was built for. It can differ from `bead_count` until the next
// successful `map_compute`, so code that reads live beads by map indices checks `map_size <=
// bead_count` first.
int map_size = 0;
std::vector<double> map_matrix;
bool map_matrix_built = false;
MapPick map_pick;
double map_hue_start = 0.0;
double map_hue_range = 258.0;
double map_clamp_distance = 20.0;
double map_band_centre = 8.0;
double map_band_width = 2.5;
double map_step_length = 0.2;
int map_step_count = 9;
int map_heatmap = 0;
uint32_t map_heatmap_mask = 1;
// Offsets are in cells, the angle in degrees and the scale a plain factor. They act only in
// `map_picture_transform`, so changing them needs a redraw but no new distances.
double map_xoff = 0.0, map_yoff = 0.0, map_angle = 0.0, map_view_scale = 1.0;
int map_ontop = 0;
int map_shift_x = 0, map_shift_y = 0;
int map_window = 0;
// The shorter side of the map window in pixels, which is also the side of the unit square on the
// screen; set by `map_reshape` and used to turn a pan in pixels into cells.
double map_min_side = 1.0;

// The mouse drag in the map window.
enum MapDragKind { MAP_DRAG_NONE = 0, MAP_DRAG_ZOOM = 1, MAP_DRAG_PAN = 2, MAP_DRAG_ROTATE = 3, MAP_DRAG_PICK = 4 };
// The state saved when a button goes down. `map_motion` works out each new setting from these
// starting values and the total movement, so rounding does not build up over a drag. `y` is
// counted from the bottom of the window, unlike GLUT's own.
struct MapDrag {
    int kind = MAP_DRAG_NONE;
    bool dragging = false;
    int x = 0, y = 0;
    double angle = 0, xoff = 0, yoff = 0, scale = 1;
    double modelview[16] = {}, projection[16] = {};
    int viewport[4] = {};
};
static MapDrag map_drag;

static void map_post_redisplay(bool raise);

static const char *map_mode_word()
{
    // The guard covers a mode that is not one of the four bits and gives an empty word instead of
    // an index outside the table.
    int k = single_bit_index(map_mode);
    return k >= 0 && k < 4 ? map_mode_names[k] : "";
}


// ---------------------------------------------------------------------------
// Heat maps
// ---------------------------------------------------------------------------

static double clamped_fraction(double d)
{
    // Maps a distance to 0..1, with everything at or beyond the clamp distance at 1. With the
    // default of 20, a distance of 5 gives 0.25 and 30 gives 1.
    double t = d / map_clamp_distance;
    return t < 1.0 ? t : 1.0;
}

void heatmap_hue_ramp(double *r, double *g, double *b, double d)
{
    // Both hue and brightness follow the fraction: at the defaults, distance 5 gives hue 64.5 and
    // value 0.75, and from distance 20 on the value is 0, which is black.
    double t = clamped_fraction(d);
    hsv_to_rgb(r, g, b, map_hue_start + t * map_hue_range, 1.0, 1.0 - t);
}

void heatmap_grey(double *r, double *g, double *b, double d)
{
    double t = clamped_fraction(d);
    *r = *g = *b = 1.0 - t;
}

void heatmap_cmode(double *r, double *g, double *b, double d)
{
    double t = clamped_fraction(d);
    // The same arguments as the hue ramp, passed to an upcall for the colour. It is called without
    // a test, so this map needs the hook to be installed, unlike the other four.
    extras_upcalls.sinusoidal_colour(r, g, b, map_hue_start + t * map_hue_range, 1.0, 1.0 - t);
}

void heatmap_steps(double *r, double *g, double *b, double d)
{
    // Steps from red at 0 to blue at step `map_step_count`, and black beyond. At the defaults,
    // distance 0.5 is step 2, so red is 7/9 and blue 2/9; distance 2.1 is step 10, past the last,
    // and comes out black.
    int k = static_cast<int>(d / map_step_length);
    if (k > map_step_count) {
        *r = *g = *b = 0.0;
        return;
    }
    *r = static_cast<double>(map_step_count - k) / map_step_count;
    *g = 0.0;
    *b = static_cast<double>(k) / map_step_count;
}

void heatmap_band(double *r, double *g, double *b, double d)
{
    // Brightest at the band's centre and fading on both sides. At the defaults, distance 8 has
    // value 1, 9.25 has value 0.5, and anything outside 5.5..10.5 is black.
    double t = std::fabs(d - map_band_centre) / map_band_width;
    if (t > 1.0)
        t = 1.0;
    hsv_to_rgb(r, g, b, map_hue_start + t * map_hue_range, 1.0, 1.0 - t);
}

// The order is the numbering of `map heatmap 0` to `4` and of the bits in `map_heatmap_mask`;
// moving an entry changes what those numbers select.
HeatmapFunction map_heatmaps[5] = {heatmap_hue_ramp, heatmap_grey, heatmap_cmode, heatmap_steps, heatmap_band};
HeatmapFunction map_heatmap_function = heatmap_hue_ramp;

// ---------------------------------------------------------------------------
// Distances and the matrix
// ---------------------------------------------------------------------------

double map_value(int i, int j)
{
    // Always computed from the present bead positions, not read from the matrix. The files, the
    // printed distance and the page keys use this function, while the window draws the stored
    // values, so the two can differ until the next `map_compute`.
    const Vector *p = bead_positions;
    switch (map_mode) {
    case 1: {
        Vector pa, pb;
        // Edge i runs from bead i to the bead after it, so a closed component of k beads has k
        // edges and the edge matrix has the same size as the bead matrix.
        return seg_seg_distance(&p[i], &p[bead_next[i]], &p[j], &p[bead_next[j]], &pa, &pb);
    }
    case 2:
        return distance_vector(&p[i], &p[j]);
    case 4: {
        Vector d;
        sub_vector(&d, &p[i], &p[j]);
        // The sum of the three coordinate differences, each rounded to a whole number first:
        // differences of 1.2, -2.6 and 0.4 give 1 + 3 + 0 = 4.
        return round_to_int(std::fabs(d.x)) + round_to_int(std::fabs(d.y)) + round_to_int(std::fabs(d.z));
    }
    case 8: {
        Vector u, v;
        sub_vector(&u, &p[i], &p[bead_prev[i]]);
        sub_vector(&v, &p[j], &p[bead_prev[j]]);
        normalize_vector(&u, &u);
        normalize_vector(&v, &v);
        // The bead distance weighted by the directions of the edges arriving at the two beads:
        // parallel or opposite edges give 0, perpendicular ones the full distance. The absolute
        // value makes the link's orientation irrelevant.
        return distance_vector(&p[i], &p[j]) * (1.0 - std::fabs(dot_vector(&u, &v)));
    }
    default:
        return 0.0;
    }
}

static size_t map_index(int i, int j)
{
    // Needs i <= j. For n = 5 the rows start at 0, 5, 9, 12 and 14, so entry (2, 3) is 2*5 - 1 + 1
    // = 10. The sums are done in `size_t` because n squared can pass the range of an int.
    size_t n = static_cast<size_t>(map_size), a = static_cast<size_t>(i);
    return a * n - a * (a - 1) / 2 + static_cast<size_t>(j - i);
}

double map_stored(int i, int j)
{
    // Only the upper triangle exists, so a cell below the diagonal is read from its mirror image.
    // The matrix must be built and both indices below `map_size`.
    if (i > j) {
        int k = i;
        i = j;
        j = k;
    }
    return map_matrix[map_index(i, j)];
}

// One edge of the edges mode: its start, its vector, and the squared
// length with its inverse; 64 bytes, so that the inner loop reads one
// cache line per edge.
struct MapEdge {
    double x, y, z, dx, dy, dz, len2, inv_len2;
};

// The exact distance of the segments a0 + s da and b0 + t db (s, t in
// 0..1) by minimising the squared distance over the square of (s, t): the
// minimum of the lines' quadratic with s clamped, the best t for it, and,
// when that t leaves 0..1, t clamped and the best s for it.  Parallel
// segments (sin^2 of the angle below 1e-12) start from s = 0, which the
// clamped steps then carry to a closest pair.  About a quarter of the work
// of seg_seg_distance, which builds a frame for the same answer.
static inline double map_edge_distance(const MapEdge &a, const MapEdge &b)
{
    // With r = a0 - b0, c and f are the projections of r on the two edges, and denom is the
    // product of the squared lengths times sin^2 of the angle. Both edges must have some length,
    // which `map_fill_edges` sees to by sending short ones elsewhere.
    const double rx = a.x - b.x, ry = a.y - b.y, rz = a.z - b.z;
    const double ab = a.dx * b.dx + a.dy * b.dy + a.dz * b.dz;
    const double c = a.dx * rx + a.dy * ry + a.dz * rz;
    const double f = b.dx * rx + b.dy * ry + b.dz * rz;
    const double denom = a.len2 * b.len2 - ab * ab;
    double s = 0.0;
    // The threshold is scaled by both squared lengths, so the test depends on the angle alone and
    // not on the size of the link.
    if (denom > 1e-12 * a.len2 * b.len2) {
        s = (ab * f - c * b.len2) / denom;
        s = s < 0.0 ? 0.0 : (s > 1.0 ? 1.0 : s);
    }
    // Best t for the chosen s. Take a from (0,0,0) along (1,0,0) and b from (2,1,0) along (0,1,0):
    // c = -2 and f = -1, so s = 2 is clamped to 1, t = -1 is clamped to 0, s is found again as 1,
    // and the distance is sqrt(2).
    double t = (ab * s + f) * b.inv_len2;
    if (t < 0.0) {
        t = 0.0;
        // With t held at an end of b, s was chosen for another point and has to be solved again:
        // here it is the projection of b's start on a, below that of b's far end.
        s = -c * a.inv_len2;
        s = s < 0.0 ? 0.0 : (s > 1.0 ? 1.0 : s);
    } else if (t > 1.0) {
        t = 1.0;
        s = (ab - c) * a.inv_len2;
        s = s < 0.0 ? 0.0 : (s > 1.0 ? 1.0 : s);
    }
    const double ex = rx + s * a.dx - t * b.dx, ey = ry + s * a.dy - t * b.dy, ez = rz + s * a.dz - t * b.dz;
    return std::sqrt(ex * ex + ey * ey + ez * ez);
}

// The edges mode's triangle.  Pairs of edges that share a bead, and edges
// shorter than SEGMENT_TOLERANCE, take map_value (seg_seg_distance), whose
// shared ends give exactly 0; all other pairs the closed form above, equal
// to seg_seg_distance's value once rounded to single precision.
static void map_fill_edges(int n)
{
    const Vector *p = bead_positions;
    std::vector<MapEdge> edges(static_cast<size_t>(n));
    std::vector<char> short_edge(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Vector &a = p[i], &b = p[bead_next[i]];
        MapEdge &e = edges[i];
        e.x = a.x;
        e.y = a.y;
        e.z = a.z;
        e.dx = b.x - a.x;
        e.dy = b.y - a.y;
        e.dz = b.z - a.z;
        e.len2 = e.dx * e.dx + e.dy * e.dy + e.dz * e.dz;
        // Flags edges too short for the closed form. Their inverse is set to 0 rather than divided
        // out, and the loop below never passes them to `map_edge_distance`.
        short_edge[i] = std::sqrt(e.len2) < SEGMENT_TOLERANCE;
        e.inv_len2 = short_edge[i] ? 0.0 : 1.0 / e.len2;
    }
    double *row = map_matrix.data();
    for (int i = 0; i < n; ++i) {
        row[0] = 0.0;
        const MapEdge a = edges[i];
        const int next = bead_next[i], prev = bead_prev[i];
        const bool a_short = short_edge[i];
        for (int j = i + 1; j < n; ++j) {
            double v;
            // The neighbour tests use the link's own pointers, not j == i + 1, because the last
            // bead of a component is joined to its first one and components lie one after another
            // in the arrays.
            if (a_short || short_edge[j] || j == next || j == prev || bead_next[j] == i)
                v = map_value(i, j);
            else
                v = map_edge_distance(a, edges[j]);
            // Rounded to float so that an entry does not depend on which of the two routines
            // produced it.
            row[j - i] = static_cast<double>(static_cast<float>(v));
        }
        // Row i has n - i entries, so this moves `row` to the next diagonal entry; within a row,
        // `row[j - i]` is entry (i, j).
        row += n - i;
    }
}

// Brings the matrix up to date with the link and the mode. With fewer than 4 beads, too many beads
// or an unknown mode it returns with the old matrix left as it was.
void map_compute()
{
    if (bead_count < 4)
        return;
    if (bead_count > map_bead_limit) {
        if (bead_count == map_warned_count)
            return;
        map_warned_count = bead_count;
        complain("!map: too many beads!");
        snprintf(format_buffer, MESSAGE_BUFFER_SIZE,
                 "only allowing %d but you have %d, use `map nbeads NEWMAX' to increase limit\n", map_bead_limit,
                 bead_count);
        print_message(format_buffer);
        return;
    }
    // Posting before the work is enough: GLUT only marks the window here and draws it from the
    // event loop, by which time the new values are stored. The early returns above post nothing.
    map_post_redisplay(false);
    // The storage is kept while the bead count stays the same, and so is the pick. A new size
    // clears the pick, since its indices might lie outside the new matrix.
    if (bead_count != map_size || !map_matrix_built) {
        // The triangle of entries (i, j), j >= i (map_index).
        const size_t n = static_cast<size_t>(bead_count);
        try {
            map_matrix.assign(n * (n + 1) / 2, 0.0);
        } catch (const std::bad_alloc &) {
            // Leaves the state of a map that was never built, so the window, the keys and the file
            // writers find `map_matrix_built` false and do not index an empty vector.
            map_matrix = {};
            map_size = 0;
            map_matrix_built = false;
            complain("!Couldn't get memory.");
            return;
        }
        map_size = bead_count;
        map_matrix_built = true;
        map_clear_pick();
    }
    int n = map_size, mode = map_mode;
    if (mode != 1 && mode != 2 && mode != 4 && mode != 8)
        return;
    if (mode == 1) {
        map_fill_edges(n);
        return;
    }
    double *row = map_matrix.data();
    for (int i = 0; i < n; ++i) {
        row[0] = 0.0;
        for (int j = i + 1; j < n; ++j) {
            double v = map_value(i, j);
            // Bead distances are rounded to single precision like edge distances; lattice and
            // angle values are stored as computed.
            row[j - i] = mode == 2 ? static_cast<double>(static_cast<float>(v)) : v;
        }
        row += n - i;
    }
}

void map_update() { map_compute(); }

void map_clear_pick()
{
    map_pick.picked = 0;
    map_pick.i = 0;
    map_pick.j = 0;
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

static void map_file_name(char *name, const char *word, int count, const char *suffix)
{
    // `count` is the number of words after the subcommand, tested first so that the word is looked
    // at only when one was given; without it, or with an empty one, the file is named "proxmap"
    // plus the suffix.
    snprintf(name, WORD_SLOT + 8, "%s", count >= 1 && word[0] ? word : "proxmap");
    add_suffix(suffix, name);
}

void map_write_csv(const char *word, int count)
{
    if (!map_matrix_built) {
        complain("!nothing to output!");
        return;
    }
    char name[WORD_SLOT + 8];
    map_file_name(name, word, count, ".csv");
    OutputFile out;
    if (!open_output_searched(name, "w", out))
        return;
    // Indexed by mode - 1, so only entries 0, 1, 3 and 7 can be reached by the four modes. The
    // word comes out before the closing message and forms its beginning, as in "edge proximity map
    // written to file"; the angle mode adds no word.
    const char *words[] = {"edge", "bead", "", "lattice", "", "", "", "", ""};
    print_message(map_mode >= 1 && map_mode <= 8 ? words[map_mode - 1] : "");
    // Writes the full square, both halves, with every value computed again, so a file of n beads
    // costs n*n distances rather than half that.
    for (int i = 0; i < map_size; ++i) {
        for (int j = 0; j < map_size; ++j)
            fprintf(out.stream, j ? ", %f" : "%f", map_value(i, j));
        fputc('\n', out.stream);
    }
    if (output_close_checked(out, name))
        print_message_s(" proximity map written to file `%s'\n", name);
}

void map_write_ppm(const char *word, int count)
{
    if (!map_matrix_built || map_size < 1) {
        complain("!nothing to output!");
        return;
    }
    char name[WORD_SLOT + 8];
    map_file_name(name, word, count, ".ppm");
    OutputFile out;
    if (!open_output_searched(name, "wb", out))
        return;
    int n = map_size;
    // The binary PPM form: a text header, then three bytes a pixel with the top row first. That is
    // why the file is opened with "wb" and i runs downwards, which puts cell (0, 0) at the lower
    // left as in the untransformed window.
    fprintf(out.stream, "P6\n%d %d\n255\n", n, n);
    std::vector<unsigned char> row(3 * static_cast<size_t>(n));
    for (int i = n - 1; i >= 0; --i) {
        for (int j = 0; j < n; ++j) {
            double c[3];
            map_heatmap_function(&c[0], &c[1], &c[2], map_value(i, j));
            for (int k = 0; k < 3; ++k)
                row[3 * j + k] = static_cast<unsigned char>(round_to_int(255.0 * c[k]));
        }
        fwrite(row.data(), 1, row.size(), out.stream);
    }
    if (output_close_checked(out, name)) {
        snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "Proximity map image of size %d by %d written to file `%s'\n", n,
                 n, name);
        print_message(format_buffer);
    }
}

// ---------------------------------------------------------------------------
// The map window
// ---------------------------------------------------------------------------

static void view_current()
{
    // GL calls go to whichever window is current, so functions that switch to the map end with
    // this; otherwise later drawing meant for the view would land in the map.
    if (extras_upcalls.view_window_make_current)
        extras_upcalls.view_window_make_current();
}

// Posts a redraw of the open map window (raising it when asked and
// `map_ontop` is set) and makes the view window current again.
static void map_post_redisplay(bool raise)
{
    if (!map_open || map_window <= 0 || !graphics_enabled)
        return;
    glutSetWindow(map_window);
    glutPostRedisplay();
    if (raise && map_ontop)
        glutPopWindow();
    view_current();
}

// The picture transform: cells (map coordinates 0..n) into the unit
// square, turned and zoomed about the centre and offset by whole cells.
static void map_picture_transform()
{
    // GL applies the last call first: a cell is centred on the origin, zoomed, turned, moved back
    // with the offset, then divided by n. With n = 100, zoom 2 and no turn or offset, x = 75
    // becomes 25, 50, 100 and finally 1, the right edge. Needs `map_size` above 0.
    const double n = map_size, h = n / 2;
    glScaled(1.0 / n, 1.0 / n, 1.0);
    glTranslated(map_xoff + h, map_yoff + h, 0.0);
    glRotated(map_angle, 0.0, 0.0, 1.0);
    glScaled(map_view_scale, map_view_scale, 1.0);
    glTranslated(-h, -h, 0.0);
}

// Keeps the unit square undistorted and centred by widening the range of the longer side. A window
// of 800 by 400 has aspect 2 and e = 0.5, so x runs from -0.5 to 1.5 and the map fills the middle
// 400 pixels. Sizes are raised to 1 first, so neither ratio divides by 0.
void map_reshape(int w, int h)
{
    if (w < 1)
        w = 1;
    if (h < 1)
        h = 1;
    const double a = static_cast<double>(w) / h;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (a < 1) {
        const double e = (1 / a - 1) / 2;
        glOrtho(0, 1, -e, 1 + e, -1, 1);
    } else {
        const double e = (a - 1) / 2;
        glOrtho(-e, 1 + e, 0, 1, -1, 1);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, w, h);
    map_min_side = w < h ? w : h;
}

void map_display()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const int n = map_size;
    if (map_matrix_built && bead_count >= 4 && n > 0) {
        glPushMatrix();
        map_picture_transform();
        glBegin(GL_QUADS);
        // Walks the packed triangle in storage order, so the pointer must advance exactly once for
        // each (i, j) with j >= i, just as `map_compute` filled it.
        const double *cell = map_matrix.data();
        for (int i = 0; i < n; ++i) {
            for (int j = i; j < n; ++j) {
                double r, g, b;
                map_heatmap_function(&r, &g, &b, *cell++);
                glColor3d(r, g, b);
                glVertex2i(i, j);
                glVertex2i(i + 1, j);
                glVertex2i(i + 1, j + 1);
                glVertex2i(i, j + 1);
                // The mirrored cell takes the same colour, which stays current between vertices; a
                // diagonal cell is its own mirror and is drawn once.
                if (i != j) {
                    glVertex2i(j, i);
                    glVertex2i(j + 1, i);
                    glVertex2i(j + 1, i + 1);
                    glVertex2i(j, i + 1);
                }
            }
        }
        glEnd();
        if (map_pick.picked) {
            const int i = map_pick.i, j = map_pick.j;
            glColor3d(1, 1, 1);
            glBegin(GL_LINE_LOOP);
            // Raised to z = 0.2, nearer the viewer than the cells at 0 and still within the -1..1
            // depth of the projection.
            glVertex3d(i, j, 0.2);
            glVertex3d(i + 1, j, 0.2);
            glVertex3d(i + 1, j + 1, 0.2);
            glVertex3d(i, j + 1, 0.2);
            glEnd();
        }
        glPopMatrix();
    }
    glutSwapBuffers();
    view_current();
}

// The distance line of the picked cell.
static void map_print_pick()
{
    snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "distance between %s %d and %d is %f\n", map_mode_word(),
             map_pick.i, map_pick.j, map_value(map_pick.i, map_pick.j));
    print_message(format_buffer);
}

// Redraws the map window and the view window (which shows the pick).
static void map_redisplay_both()
{
    map_post_redisplay(false);
    if (extras_upcalls.redisplay_view)
        extras_upcalls.redisplay_view();
}

void map_step_to_extremum(int *i, int *j, int key)
{
    const int n = map_size;
    if (n < 1)
        return;
    // Page Up looks for the largest distance and Page Down for the smallest; changing the sign
    // lets one search for a maximum serve both.
    const double sign = key == GLUT_KEY_PAGE_UP ? 1.0 : -1.0;
    double best = -1.08e18;
    int bi = *i, bj = *j;
    for (int a = -1; a <= 1; ++a)
        for (int b = -1; b <= 1; ++b) {
            // Neighbours wrap round the edges of the map. The second addition of n is needed
            // because % keeps the sign in C++: with n = 50, -1 % 50 is -1, which becomes 49.
            const int ci = ((*i + a) % n + n) % n, cj = ((*j + b) % n + n) % n;
            const double v = sign * map_value(ci, cj);
            // The cell itself is among the nine, so a strict extremum stays put. Among equal
            // values the first one scanned wins, starting from the lower left neighbour.
            if (v > best) {
                best = v;
                bi = ci;
                bj = cj;
            }
        }
    *i = bi;
    *j = bj;
}

void map_special_key(int key, int, int)
{
    // The cells are computed afresh from the beads: none while the link
    // has fewer beads than the map (a link of 3 beads leaves the old map).
    const int n = map_size;
    if (n < 1 || !map_matrix_built || n > bead_count)
        return;
    // References into the pick, so the moves below take effect at once. `picked` is left alone,
    // and `map_display` draws the outline only when it is set.
    int &i = map_pick.i, &j = map_pick.j;
    switch (key) {
    case GLUT_KEY_LEFT:
        // Adding n - 1 steps back by one without a negative remainder: from cell 0 of 50 it gives
        // 49.
        i = (i + n - 1) % n;
        break;
    case GLUT_KEY_RIGHT:
        i = (i + 1) % n;
        break;
    case GLUT_KEY_UP:
        j = (j + 1) % n;
        break;
    case GLUT_KEY_DOWN:
        j = (j + n - 1) % n;
        break;
    case GLUT_KEY_PAGE_UP:
    case GLUT_KEY_PAGE_DOWN:
        map_step_to_extremum(&i, &j, key);
        break;
    default:
        return;
    }
    map_redisplay_both();
    map_print_pick();
}

void map_key(unsigned char key, int x, int y)
{
    switch (key) {
    case ' ':
        if (map_size >= 1 && map_matrix_built && map_size <= bead_count) {
            map_redisplay_both();
            map_print_pick();
        }
        break;
    case ',':
    case '<':
        map_special_key(GLUT_KEY_PAGE_DOWN, x, y);
        break;
    case '.':
    case '>':
        map_special_key(GLUT_KEY_PAGE_UP, x, y);
        break;
    case 'm': {
        char line[32];
        // Steps through 1, 2, 4, 8 and back to 1, since bit index 3 goes to 4 % 4 = 0. Going
        // through the `map mode` command also recomputes the matrix, clears the pick and prints
        // the mode.
        snprintf(line, sizeof line, "map mode %d", 1 << ((single_bit_index(map_mode) + 1) % 4));
        execute_command_text(line);
        break;
    }
    case 27:
        if (extras_upcalls.command_window_key)
            extras_upcalls.command_window_key(key, x, y);
        break;
    default:
        typing_in_graphics_window_nag();
    }
}

void map_motion(int x, int y)
{
    const int n = map_size;
    if (!map_drag.dragging || !map_matrix_built || n < 4 || map_drag.kind == MAP_DRAG_NONE)
        return;
    const int height = glutGet(GLUT_WINDOW_HEIGHT);
    // GLUT counts y from the top, while the map and GL count from the bottom, so y is flipped here
    // just as `map_mouse` flipped the starting point.
    const double dx = x - map_drag.x, dy = (height - y) - map_drag.y;
    switch (map_drag.kind) {
    case MAP_DRAG_ZOOM:
        // Exponential, so equal movements zoom by equal factors: 102.2 pixels to the right double
        // the scale and the same distance to the left halves it.
        map_view_scale = map_drag.scale * std::pow(2.0, dx / 102.2);
        break;
    case MAP_DRAG_PAN:
        // The unit square is `map_min_side` pixels wide and holds n cells. With n = 100 and a side
        // of 400, a drag of 40 pixels moves the picture 10 cells, keeping it under the pointer.
        map_xoff = map_drag.xoff + dx * n / map_min_side;
        map_yoff = map_drag.yoff + dy * n / map_min_side;
        break;
    case MAP_DRAG_ROTATE: {
        // One degree a pixel, then cut down to a multiple of 15: 52 becomes 45.
        const int a = round_to_int(positive_mod(map_drag.angle + dx + 3600, 360.0));
        map_angle = 15 * (a / 15);
        break;
    }
    case MAP_DRAG_PICK: {
        double wx, wy, wz;
        // The saved modelview includes the picture transform, so the result is already in cell
        // units. The depth passed in does not matter, as the projection is parallel and the turn
        // is about z only.
        gluUnProject(x, height - y, 0.0, map_drag.modelview, map_drag.projection, map_drag.viewport, &wx, &wy, &wz);
        auto cell = [n](double v) {
            // A pointer outside the map picks the nearest border cell, which keeps the indices
            // within 0..n-1.
            int k = static_cast<int>(v);
            return k < 0 ? 0 : (k > n - 1 ? n - 1 : k);
        };
        map_pick.picked = 1;
        map_pick.i = cell(wx);
        map_pick.j = cell(wy);
        if (sv::Debug)
            fprintf(stderr, "%d %d %f %f\n", x, y, wx, wy);
        break;
    }
    default:
        break;
    }
    map_redisplay_both();
    if (extras_upcalls.panel_refresh)
        extras_upcalls.panel_refresh();
}

void map_mouse(int button, int state, int x, int y)
{
    if (!map_matrix_built)
        return;
    if (state == GLUT_UP) {
        map_drag.kind = MAP_DRAG_NONE;
        map_drag.dragging = false;
        return;
    }
    const int height = glutGet(GLUT_WINDOW_HEIGHT), modifiers = glutGetModifiers();
    map_drag.dragging = true;
    map_drag.x = x;
    map_drag.y = height - y;
    map_drag.angle = map_angle;
    map_drag.xoff = map_xoff;
    map_drag.yoff = map_yoff;
    map_drag.scale = map_view_scale;
    // Tested in order, so the right button zooms whatever keys are held. Modifiers are compared
    // for equality, so the left button with both Shift and Ctrl falls through to picking.
    if (button == GLUT_RIGHT_BUTTON || modifiers == GLUT_ACTIVE_SHIFT) {
        map_drag.kind = MAP_DRAG_ZOOM;
    } else if (button == GLUT_MIDDLE_BUTTON || modifiers == GLUT_ACTIVE_CTRL) {
        map_drag.kind = MAP_DRAG_PAN;
    } else if (modifiers == GLUT_ACTIVE_ALT) {
        map_drag.kind = MAP_DRAG_ROTATE;
    } else {
        map_drag.kind = MAP_DRAG_PICK;
        // The transform is built on a pushed matrix just to be read back, then popped so that the
        // next drawing starts from the identity set in `map_reshape`.
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        map_picture_transform();
        glGetDoublev(GL_MODELVIEW_MATRIX, map_drag.modelview);
        glPopMatrix();
        glGetDoublev(GL_PROJECTION_MATRIX, map_drag.projection);
        glGetIntegerv(GL_VIEWPORT, map_drag.viewport);
    }
    // Treats the press as a movement of zero, so a plain click already picks a cell. Zoom and pan
    // keep their values, while a rotation snaps the angle to a multiple of 15 at once.
    map_motion(x, y);
}

// The window closed by the window manager: as `map close`, without the
// window to destroy.
static void map_window_closed()
{
    // `map_close_window` zeroes `map_window` before destroying the window, so a close callback
    // that comes from there returns here and does not repeat the cleanup.
    if (map_window == 0 || glutGetWindow() != map_window)
        return;
    map_open = 0;
    map_window = 0;
    map_clear_pick();
    if (extras_upcalls.redisplay_view)
        extras_upcalls.redisplay_view();
}

// 20 pixels inside the screen's lower right corner, unless the control
// panel or the Command Window is there and the screen has room elsewhere.
static void map_place(int w, int h, int *x, int *y)
{
    *x = (extras_upcalls.screen_width ? extras_upcalls.screen_width() : 0) - w - 20;
    *y = (extras_upcalls.screen_height ? extras_upcalls.screen_height() : 0) - h - 20;
    if (extras_upcalls.place_later_window)
        extras_upcalls.place_later_window(w, h, x, y);
}

void map_open_window(int w, int h, int how)
{
    if (!graphics_enabled)
        return;
    // `how` is the number of sizes given: none opens a square of 432 pixels, one gives a square of
    // that side, and two give width and height.
    if (how <= 0)
        w = h = 432;
    else if (how == 1)
        h = w;
    if ((w < h ? w : h) <= 4) {
        complain("!deplorable values for window dimensions");
        return;
    }
    int x, y;
    map_place(w, h, &x, &y);
    // A second `map open` resizes and moves the existing window, keeping its pick, angle and zoom,
    // instead of creating another one.
    if (map_open && map_window > 0) {
        complain("!already opened, resizing");
        glutSetWindow(map_window);
        glutReshapeWindow(w, h);
        glutPositionWindow(x, y);
        view_current();
        return;
    }
    map_clear_pick();
    glutInitWindowPosition(x, y);
    glutInitWindowSize(w, h);
    // The new window becomes current, so the callbacks and GL settings that follow belong to it;
    // they must stay between this call and the return to the view window.
    map_window = glutCreateWindow("Quorvane Proximity Map");
    glutDisplayFunc(map_display);
    map_open = 1;
    // Angle and zoom start afresh with each new window, but the offsets keep their last values
    // until `map untran` or a new offset.
    map_angle = 0.0;
    map_view_scale = 1.0;
    glutReshapeFunc(map_reshape);
    glDisable(GL_LIGHTING);
    glClearColor(0, 0, 0, 1);
    glutKeyboardFunc(map_key);
    glutSpecialFunc(map_special_key);
    glutMouseFunc(map_mouse);
    glutMotionFunc(map_motion);
    glutCloseFunc(map_window_closed);
    view_current();
}

void map_close_window()
{
    if (!map_open) {
        complain("!not opened");
        return;
    }
    if (map_window <= 0) {
        complain("!invalid window ID!");
        return;
    }
    // The id is copied because the globals are cleared before the window is destroyed;
    // `map_window_closed` relies on that order.
    const int id = map_window;
    map_open = 0;
    map_window = 0;
    if (graphics_enabled)
        glutDestroyWindow(id);
    map_clear_pick();
    view_current();
    // The pick's marks leave the view with the window.
    if (extras_upcalls.redisplay_view)
        extras_upcalls.redisplay_view();
}

// The sliders' callback.
void map_redisplay()
{
    map_post_redisplay(true);
}

void map_mode_radio(uint32_t previous, uint32_t *mask)
{
    // The panel has already written the new bit into the mask, so a value above the four modes is
    // undone by putting the previous one back.
    if (*mask > 8) {
        *mask = previous;
        return;
    }
    char line[32];
    snprintf(line, sizeof line, "map mode %u", *mask);
    execute_command_text(line);
}

void map_heatmap_radio(uint32_t, uint32_t *mask)
{
    char line[32];
    snprintf(line, sizeof line, "map heatmap %d", single_bit_index(*mask));
    execute_command_text(line);
}

void map_button(uint32_t index)
{
    switch (index) {
    case 0:
        execute_command_text("clrfun zf");
        execute_command_text("disp t");
        execute_command_text("clrfun n");
        break;
    case 1:
        execute_command_text("clrfun zf");
        execute_command_text("disp t");
        break;
    case 2:
        execute_command_text("map untran");
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// The `map` command
// ---------------------------------------------------------------------------

static int map_mode_from_word(const CommandArgs &a)
{
    // The word and the number of one argument have indices one apart: `words[2]`, `kinds[1]` and
    // `ints[1]` all refer to the argument after `mode`. The same shift holds throughout
    // `map_command`.
    const char *w = a.words[2];
    bool number = is_number_kind(a.kinds[1]);
    int v = number ? a.ints[1] : 0;
    if ((!number && (match_prefix(w, "edges") || match_prefix(w, "cylinders"))) || (number && v == 1))
        return 1;
    if ((!number && (match_prefix(w, "beads") || match_prefix(w, "vertices"))) || (number && v == 2))
        return 2;
    if ((!number && match_prefix(w, "lattice")) || (number && v == 4))
        return 4;
    if ((!number && match_prefix(w, "angle")) || (number && v == 8))
        return 8;
    // 0 stands for an unknown word or a number that is not a mode, such as 3; the caller then
    // keeps the old mode.
    return 0;
}

void map_set_heatmap(int k)
{
    // Needs k in 0..4, which `map_command` checks before calling. The function, the number and the
    // mask are set together so that the drawing, the printed value and the radio buttons agree.
    map_heatmap_function = map_heatmaps[k];
    map_heatmap = k;
    map_heatmap_mask = 1u << k;
}

int map_command(CommandArgs &args)
{
    CommandArgs &a = args;
    const char *w = a.nargs >= 1 ? a.words[1] : "";
    // The number of arguments after the subcommand; -1 for a bare `map`, which matches no branch
    // and ends in the unknown option complaint. The branches are tried in order, so where an
    // abbreviation fits several names the first one wins.
    int values = a.nargs - 1;
    if (graphics_enabled && extras_upcalls.build_map_panel)
        extras_upcalls.build_map_panel();
    if (a.nargs >= 1 && match_prefix(w, "open")) {
        map_open_window(values >= 1 ? a.ints[1] : 0, values >= 2 ? a.ints[2] : 0, values);
        if (bead_count >= 4)
            map_compute();
    } else if (a.nargs >= 1 && match_prefix(w, "close")) {
        // Permission is asked only when a window is open; otherwise `map_close_window` just
        // complains that there is none.
        if (!(map_open && confinement_refuses(REACH_WINDOWS, "map close")))
            map_close_window();
    } else if (a.nargs >= 1 && match_prefix(w, "demo")) {
        execute_command_text("<proximity_map_demo.qvs");
    } else if (a.nargs >= 1 && (match_prefix(w, "distance") || match_prefix(w, "cldistance"))) {
        if (values >= 1) {
            double d = a.reals[1];
            // The clamp distance is a divisor in the heat maps, so 0 and negative values are
            // refused and the old one stays, to be printed below.
            if (d > 0) {
                map_clamp_distance = d;
                map_compute();
            } else {
                complain_f("!loathsome value of %f for clamping distance, ignoring...", d);
            }
            if (match_prefix(w, "distance"))
                complain_s("!keyword `%s' is deprecated, but I'll allow it this time.  Use `cldist' instead", w);
        }
        print_message_f("clipping distance is %.2f\n", map_clamp_distance);
    } else if (a.nargs >= 1 && match_prefix(w, "nbeads")) {
        double given;
        if (values >= 1 && !arg_real(a, 1, &given))
            return 1;
        if (values >= 1) {
            // Tested on the real value, before the integer is used, so a number too large for an
            // int is refused too. The new limit takes effect at the next `map_compute`, as nothing
            // is recomputed here.
            if (a.reals[1] > MAP_BEADS_MAX)
                complain_d("!the map takes at most %d beads, bead limit not changed", MAP_BEADS_MAX);
            else
                map_bead_limit = a.ints[1];
        }
        print_message_d("Bead limit set to %d\n", map_bead_limit);
    } else if (a.nargs >= 1 && match_prefix(w, "angle")) {
        double given;
        if (values >= 1 && !arg_real(a, 1, &given))
            return 1;
        if (values >= 1) {
            // Any angle is taken, not only the multiples of 15 that a drag gives. The distances do
            // not depend on it, so a redraw is enough.
            map_angle = a.reals[1];
            map_post_redisplay(true);
        }
        print_message_f("map angle is %f\n", map_angle);
    } else if (a.nargs >= 1 && match_prefix(w, "scale")) {
        double given;
        if (values >= 1 && !arg_real(a, 1, &given))
            return 1;
        if (values >= 1) {
            map_view_scale = a.reals[1];
            map_post_redisplay(true);
        }
        print_message_f("map scale is %f\n", map_view_scale);
    } else if (a.nargs >= 1 && match_prefix(w, "imgout")) {
        if (!confinement_refuses(REACH_WRITES_FILES, "map imgout"))
            map_write_ppm(a.words[2], values);
    } else if (a.nargs >= 1 && match_prefix(w, "ontop")) {
        double given;
        if (values >= 1 && !arg_real(a, 1, &given))
            return 1;
        if (values >= 1)
            map_ontop = given != 0;
        print_message("proximity map on top of other windows: ");
        print_message(map_ontop ? "yes\n" : "no\n");
    } else if (a.nargs >= 1 && match_prefix(w, "offset")) {
        if (!args_real_from(a, 1))
            return 1;
        map_xoff = a.reals[1];
        map_yoff = a.reals[2];
        // Called for its redraw, since the offset does not alter any distance; as a side effect
        // the matrix is brought up to date with the link.
        map_compute();
    } else if (a.nargs >= 1 && match_prefix(w, "shift")) {
        if (!args_real_from(a, 1))
            return 1;
        map_shift_x = a.ints[1];
        map_shift_y = a.ints[2];
        map_compute();
    } else if (a.nargs >= 1 && match_prefix(w, "untran")) {
        map_angle = map_xoff = map_yoff = 0.0;
        map_view_scale = 1.0;
        map_compute();
    } else if (a.nargs >= 1 && (match_prefix(w, "cmode") || match_prefix(w, "heatmap"))) {
        if (values >= 1) {
            double given;
            if (!arg_real(a, 1, &given))
                return 1;
            // Limited before the cast because converting a double outside the range of int is
            // undefined. An argument of 1e12 becomes INT_MAX and is refused below, while 2.7 is
            // cut to 2.
            const int k = given > INT_MAX ? INT_MAX : given < -INT_MAX ? -INT_MAX : (int)given;
            if (k < 0 || k > 4) {
                complain_d("!shocking value of %d for heatmap", k);
                return 1;
            }
            map_set_heatmap(k);
            map_compute();
        }
        print_message_d("current heatmap is %d\n", map_heatmap);
    } else if (a.nargs >= 1 && match_prefix(w, "csvout")) {
        if (!confinement_refuses(REACH_WRITES_FILES, "map csvout"))
            map_write_csv(a.words[2], values);
    } else if (a.nargs >= 1 && match_prefix(w, "mode")) {
        if (values >= 1) {
            int m = map_mode_from_word(a);
            if (m)
                map_mode = m;
            else
                complain_s("!unknown option %s, use one of: edges/cylinders beads/vertices lattice", a.words[2]);
        }
        print_message_s("map mode is `%s'\n", map_mode_word());
        // The matrix still holds the previous mode's distances, so it is filled again even when
        // its size is unchanged. The pick goes too, since its indices may now mean beads where
        // they meant edges.
        map_compute();
        map_clear_pick();
        if (extras_upcalls.redisplay_view)
            extras_upcalls.redisplay_view();
    } else {
        complain_s("!unknown option `%s'", w);
    }
    return 1;
}
