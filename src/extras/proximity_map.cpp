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
// The map window is not built: `map open` computes the matrix and opens
// nothing, as without graphics.
#include "extras/extras.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/common.h"
#include "extras/upcalls.h"
#include "model/files.h"
#include "model/link.h"
#include "model/segment.h"

int map_open = 0;

int map_mode = 1;
const char map_mode_names[4][8] = {"edges", "beads", "lattice", "angle"};
int map_bead_limit = 1500;
int map_warned_count = -1;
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
double map_xoff = 0.0, map_yoff = 0.0, map_angle = 0.0, map_view_scale = 1.0;
int map_ontop = 0;
int map_shift_x = 0, map_shift_y = 0;

// ---------------------------------------------------------------------------
// Heat maps
// ---------------------------------------------------------------------------

static double clamped_fraction(double d)
{
    double t = d / map_clamp_distance;
    return t < 1.0 ? t : 1.0;
}

void heatmap_hue_ramp(double *r, double *g, double *b, double d)
{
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
    extras_upcalls.sinusoidal_colour(r, g, b, map_hue_start + t * map_hue_range, 1.0, 1.0 - t);
}

void heatmap_steps(double *r, double *g, double *b, double d)
{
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
    double t = std::fabs(d - map_band_centre) / map_band_width;
    if (t > 1.0)
        t = 1.0;
    hsv_to_rgb(r, g, b, map_hue_start + t * map_hue_range, 1.0, 1.0 - t);
}

HeatmapFunction map_heatmaps[5] = {heatmap_hue_ramp, heatmap_grey, heatmap_cmode, heatmap_steps, heatmap_band};
HeatmapFunction map_heatmap_function = heatmap_hue_ramp;

// ---------------------------------------------------------------------------
// Distances and the matrix
// ---------------------------------------------------------------------------

double map_value(int i, int j)
{
    const Vector *p = bead_positions;
    switch (map_mode) {
    case 1: {
        Vector pa, pb;
        return seg_seg_distance(&p[i], &p[bead_next[i]], &p[j], &p[bead_next[j]], &pa, &pb);
    }
    case 2:
        return distance_vector(&p[i], &p[j]);
    case 4: {
        Vector d;
        sub_vector(&d, &p[i], &p[j]);
        return round_to_int(std::fabs(d.x)) + round_to_int(std::fabs(d.y)) + round_to_int(std::fabs(d.z));
    }
    case 8: {
        Vector u, v;
        sub_vector(&u, &p[i], &p[bead_prev[i]]);
        sub_vector(&v, &p[j], &p[bead_prev[j]]);
        normalize_vector(&u, &u);
        normalize_vector(&v, &v);
        return distance_vector(&p[i], &p[j]) * (1.0 - std::fabs(dot_vector(&u, &v)));
    }
    default:
        return 0.0;
    }
}

static size_t map_index(int i, int j)
{
    size_t n = static_cast<size_t>(map_size), a = static_cast<size_t>(i);
    return a * n - a * (a - 1) / 2 + static_cast<size_t>(j - i);
}

double map_stored(int i, int j)
{
    if (i > j) {
        int k = i;
        i = j;
        j = k;
    }
    return map_matrix[map_index(i, j)];
}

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
    if (bead_count != map_size || !map_matrix_built) {
        map_size = bead_count;
        map_matrix.assign(static_cast<size_t>(map_size) * (map_size + 1), 0.0);
        map_matrix_built = true;
        map_clear_pick();
    }
    int n = map_size, mode = map_mode;
    if (mode != 1 && mode != 2 && mode != 4 && mode != 8)
        return;
    // The edges mode takes each edge's direction and length once instead of
    // once per pair; seg_seg_distance_unit gives seg_seg_distance's values.
    std::vector<Vector> unit;
    std::vector<double> length;
    if (mode == 1) {
        unit.resize(n);
        length.resize(n);
        for (int i = 0; i < n; ++i) {
            sub_vector(&unit[i], &bead_positions[bead_next[i]], &bead_positions[i]);
            length[i] = length_vector(&unit[i]);
            mult_vector(&unit[i], &unit[i], 1.0 / length[i]);
        }
    }
    const Vector *p = bead_positions;
    double *row = map_matrix.data();
    for (int i = 0; i < n; ++i) {
        row[0] = 0.0;
        for (int j = i + 1; j < n; ++j) {
            double v;
            if (mode == 1 && length[i] >= SEGMENT_TOLERANCE && length[j] >= SEGMENT_TOLERANCE) {
                Vector pa, pb;
                v = seg_seg_distance_unit(&p[i], &p[bead_next[i]], &unit[i], length[i], &p[j], &p[bead_next[j]],
                                          &unit[j], length[j], &pa, &pb);
            } else {
                v = map_value(i, j);
            }
            row[j - i] = mode == 1 || mode == 2 ? static_cast<double>(static_cast<float>(v)) : v;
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
    const char *words[] = {"edge", "bead", "", "lattice", "", "", "", "", ""};
    print_message(map_mode >= 1 && map_mode <= 8 ? words[map_mode - 1] : "");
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
    char name[WORD_SLOT + 8];
    map_file_name(name, word, count, ".ppm");
    OutputFile out;
    if (!open_output_searched(name, "wb", out))
        return;
    int n = map_size;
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
// The `map` command
// ---------------------------------------------------------------------------

static const char *map_mode_word()
{
    int k = single_bit_index(map_mode);
    return k >= 0 && k < 4 ? map_mode_names[k] : "";
}

static int map_mode_from_word(const CommandArgs &a)
{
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
    return 0;
}

void map_set_heatmap(int k)
{
    map_heatmap_function = map_heatmaps[k];
    map_heatmap = k;
    map_heatmap_mask = 1u << k;
}

int map_command(CommandArgs &args)
{
    CommandArgs &a = args;
    const char *w = a.nargs >= 1 ? a.words[1] : "";
    int values = a.nargs - 1;
    if (a.nargs >= 1 && match_prefix(w, "open")) {
        if (graphics_enabled) {
            complain("!the proximity map window is not available in this build");
        }
        if (bead_count >= 4)
            map_compute();
    } else if (a.nargs >= 1 && match_prefix(w, "close")) {
        complain("!not opened");
    } else if (a.nargs >= 1 && match_prefix(w, "demo")) {
        execute_command_text("<proximity_map_demo.qvs");
    } else if (a.nargs >= 1 && (match_prefix(w, "distance") || match_prefix(w, "cldistance"))) {
        if (values >= 1) {
            double d = a.reals[1];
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
        if (values >= 1)
            map_bead_limit = a.ints[1];
        print_message_d("Bead limit set to %d\n", map_bead_limit);
    } else if (a.nargs >= 1 && match_prefix(w, "angle")) {
        if (values >= 1)
            map_angle = a.reals[1];
        print_message_f("map angle is %f\n", map_angle);
    } else if (a.nargs >= 1 && match_prefix(w, "scale")) {
        if (values >= 1)
            map_view_scale = a.reals[1];
        print_message_f("map scale is %f\n", map_view_scale);
    } else if (a.nargs >= 1 && match_prefix(w, "imgout")) {
        if (!confinement_refuses(REACH_WRITES_FILES, "map imgout"))
            map_write_ppm(a.words[2], values);
    } else if (a.nargs >= 1 && match_prefix(w, "ontop")) {
        if (values >= 1)
            map_ontop = a.ints[1] != 0;
        print_message("proximity map on top of other windows: ");
        print_message(map_ontop ? "yes\n" : "no\n");
    } else if (a.nargs >= 1 && match_prefix(w, "offset")) {
        map_xoff = a.reals[1];
        map_yoff = a.reals[2];
        map_compute();
    } else if (a.nargs >= 1 && match_prefix(w, "shift")) {
        map_shift_x = a.ints[1];
        map_shift_y = a.ints[2];
        map_compute();
    } else if (a.nargs >= 1 && match_prefix(w, "untran")) {
        map_angle = map_xoff = map_yoff = 0.0;
        map_view_scale = 1.0;
        map_compute();
    } else if (a.nargs >= 1 && (match_prefix(w, "cmode") || match_prefix(w, "heatmap"))) {
        if (values >= 1) {
            int k = a.ints[1];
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
        map_compute();
        map_clear_pick();
        if (extras_upcalls.redisplay_view)
            extras_upcalls.redisplay_view();
    } else {
        complain_s("!unknown option `%s'", w);
    }
    return 1;
}
