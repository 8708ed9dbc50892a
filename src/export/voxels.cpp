// Voxel fields: the link's edges stamped into a byte cube (`voxel`, the
// MRC export, the lattice tools), its projection along z, and the
// electrostatic potential of the beads sampled on a cube (`ovoxel`).
#include "export/export.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/common.h"
#include "export/drawing_emitters.h"
#include "model/extents.h"
#include "model/files.h"
#include "model/link.h"
#include "physics/forces.h"

static int clamp_index(int v, int N)
{
    return v < 2 ? 2 : v > N - 3 ? N - 3 : v;
}

void voxel_fill_tubes(unsigned char *cube, int N, int samples, int r, int value, double scale)
{
    if (!cube || N <= 0 || samples <= 0)
        return;
    int px = -1000000, py = -1000000, pz = -1000000;
    for (int c = 0; c < component_count; ++c) {
        const Component &comp = component_table[c];
        int end = comp.closed ? comp.last : comp.last - 1;
        for (int b = comp.first; b <= end; ++b) {
            const Vector &p = bead_positions[b], &q = bead_positions[bead_next[b]];
            for (int i = 0; i < samples; ++i) {
                double t = (double)i / samples;
                int x = clamp_index(round_to_int((p.x + t * (q.x - p.x)) * scale) + N / 2, N);
                int y = clamp_index(round_to_int((p.y + t * (q.y - p.y)) * scale) + N / 2, N);
                int z = clamp_index(round_to_int((p.z + t * (q.z - p.z)) * scale) + N / 2, N);
                if (x == px && y == py && z == pz)
                    continue;
                px = x;
                py = y;
                pz = z;
                for (int zz = z - r; zz <= z + r; ++zz)
                    for (int yy = y - r; yy <= y + r; ++yy)
                        for (int xx = x - r; xx <= x + r; ++xx)
                            if (xx >= 0 && xx < N && yy >= 0 && yy < N && zz >= 0 && zz < N)
                                cube[((size_t)zz * N + yy) * N + xx] = (unsigned char)value;
            }
        }
    }
}

void voxel_project(unsigned char *cube, int N, double factor)
{
    if (!cube || N <= 0)
        return;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            long sum = 0;
            for (int z = 0; z < N; ++z)
                sum += (signed char)cube[((size_t)z * N + y) * N + x];
            int v = round_to_int(sum * factor / N);
            cube[(size_t)y * N + x] = (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
        }
}

// The largest cube of `voxel` (N slices of N x N bytes, N files), the most
// samples along an edge and the largest radius of the stamp about each one
// ((2r+1)^3 bytes a sample): beyond them a run takes hours or the memory.
static constexpr int VOXEL_SIZE_MAX = 512;
static constexpr int VOXEL_SAMPLES_MAX = 10000;
static constexpr int VOXEL_RADIUS_MAX = 32;
// `ovoxel` sums one potential term a bead for each of its N^3 points.
static constexpr int OVOXEL_SIZE_MAX = 1024;
static constexpr double OVOXEL_TERMS_MAX = 1e10;

static bool voxel_count_ok(const char *what, long long value, long long limit)
{
    if (value <= limit)
        return true;
    char text[160];
    snprintf(text, sizeof text, "!%s (%lld) is more than the limit of %lld", what, value, limit);
    complain(text);
    return false;
}

// Puts one file of a set in place and notes where; false after a complaint.
static bool keep_slice(OutputFile &out, const char *name, std::vector<std::string> &made)
{
    if (!output_close_checked(out, name))
        return false;
    made.push_back(out.path);
    return true;
}

// A set that could not be written whole is not left in part.
static void remove_slices(const std::vector<std::string> &made)
{
    for (const std::string &path : made)
        unlink(path.c_str());
}

static void voxel_command(int N, int samples, int r)
{
    if (N <= 0) {
        complain_d("!voxel cube size (%d) must be 1 or more", N);
        return;
    }
    if (!voxel_count_ok("voxel cube size", N, VOXEL_SIZE_MAX) ||
        !voxel_count_ok("voxel samples per edge", samples, VOXEL_SAMPLES_MAX) ||
        !voxel_count_ok("voxel tube radius", r, VOXEL_RADIUS_MAX))
        return;
    unsigned char *cube = (unsigned char *)calloc((size_t)N * N * N, 1);
    if (!cube) {
        complain("Can't get memory!");
        return;
    }
    voxel_fill_tubes(cube, N, samples, r, 255, (N - 10) / 10.0);
    // The slices and the size file have fixed names: a link planted in
    // their place is refused, never written through.
    OutputFile out;
    std::vector<std::string> made;
    bool written = open_output_searched("mydim", "w", out, OUTPUT_FIXED_NAME);
    if (written) {
        fprintf(out.stream, "%d %d %d\n", N, N, N);
        written = keep_slice(out, "mydim", made);
    }
    for (int k = 1; k <= N && written; ++k) {
        char name[32];
        snprintf(name, sizeof name, "%d", k);
        print_message_d("Writing file `%d'.\n", k);
        written = open_output_searched(name, "wb", out, OUTPUT_FIXED_NAME);
        if (written) {
            fwrite(cube + (size_t)(k - 1) * N * N, 1, (size_t)N * N, out.stream);
            written = keep_slice(out, name, made);
        }
    }
    if (!written)
        remove_slices(made);
    free(cube);
}

int voxel_action(CommandArgs &a)
{
    int values[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < a.nargs; ++i)
        if (!arg_int(a, i, -INT_MAX, INT_MAX, &values[i]))
            return 1;
    voxel_command(values[0], values[1], values[2]);
    return 1;
}

// The potential field; the result is the scale that maps the largest
// potential to 255 (0 when there is none).  The link is sampled as if
// centred by its bounding box; the user's link does not move.
double ovoxel_command(int N, double scale, const char *option, int count)
{
    if (N <= 0) {
        complain("Zero size.");
        return 0;
    }
    if (!voxel_count_ok("ovoxel cube size", N, OVOXEL_SIZE_MAX))
        return 0;
    double terms = (double)N * N * N * bead_count;
    if (terms > OVOXEL_TERMS_MAX) {
        snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                 "!ovoxel of size %d sums %.3g potential terms for %d beads, more than the limit of %.3g", N, terms,
                 bead_count, OVOXEL_TERMS_MAX);
        complain(message_buffer);
        return 0;
    }
    compute_force_constants();
    Vector box_max = {0, 0, 0}, box_min = {0, 0, 0};
    if (bead_count > 0)
        get_bounding_box(&box_max, &box_min);
    Vector centre = {(box_max.x + box_min.x) / 2, (box_max.y + box_min.y) / 2, (box_max.z + box_min.z) / 2};
    double e = 0;
    for (double v : {box_max.x - centre.x, box_max.y - centre.y, box_max.z - centre.z, centre.x - box_min.x,
                     centre.y - box_min.y, centre.z - box_min.z})
        e = fmax(e, fabs(v));
    double step = 2 * e / N;
    bool check = count >= 3 && strcmp(option, "check") == 0;
    if (check) {
        print_message("Checking for correct scale.\n");
    } else if (count >= 3 && strcmp(option, "scale") == 0) {
        print_message("Using auto scale. \n");
        scale = ovoxel_command(N, scale, "check", 3);
        snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Found scale of %g\n", scale);
        print_message(message_buffer);
    }
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Start = %g, Increment = %g\n", -e, step);
    print_message(message_buffer);
    double largest = 0;
    unsigned char *row = (unsigned char *)malloc((size_t)N);
    if (!row)
        return 0;
    std::vector<std::string> made;
    for (int k = 0; k < N; ++k) {
        print_message_d("*%d", k);
        fflush(stdout);
        FILE *f = nullptr;
        OutputFile out;
        char name[32];
        snprintf(name, sizeof name, "%d", k + 1);
        if (!check) {
            if (!open_output_searched(name, "wb", out, OUTPUT_FIXED_NAME)) {
                remove_slices(made);
                free(row);
                return 1.0;
            }
            f = out.stream;
        }
        Vector point;
        point.z = centre.z - e + k * step;
        for (int y = 0; y < N; ++y) {
            point.y = centre.y - e + y * step;
            for (int x = 0; x < N; ++x) {
                point.x = centre.x - e + x * step;
                double potential = 0;
                for (int b = 0; b < bead_count; ++b)
                    potential += coulomb_potential(&point, &bead_positions[b]);
                largest = fmax(largest, potential);
                double v = potential * scale;
                long long whole = std::isfinite(v) && fabs(v) < 9e18 ? (long long)v : 0;
                row[x] = (unsigned char)(whole & 0xFF);
            }
            if (f)
                fwrite(row, 1, (size_t)N, f);
        }
        if (f && !keep_slice(out, name, made)) {
            remove_slices(made);
            free(row);
            return 1.0;
        }
    }
    free(row);
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "*\n\nDone.\n\nMaximum potential is %g", largest);
    print_message(message_buffer);
    if (largest == 0) {
        print_message("\n\n");
        return 0;
    }
    snprintf(message_buffer, MESSAGE_BUFFER_SIZE, ": Use scale of %g", 255 / largest);
    print_message(message_buffer);
    print_message("\n\n");
    return 255 / largest;
}

int ovoxel_action(CommandArgs &a)
{
    int N = 40;
    double scale = 1.0;
    if ((a.nargs >= 1 && !arg_int(a, 0, -INT_MAX, INT_MAX, &N)) || (a.nargs >= 2 && !arg_real(a, 1, &scale)))
        return 1;
    ovoxel_command(N, scale, a.words[3], a.nargs);
    return 1;
}
