// The `stats` command: how often the link pierces a sphere about the
// origin (and where, into a file), and how the beads outside a radius
// spread over the eight octants, shown as text objects over the view.
#include "extras/extras.h"

#include <cmath>
#include <cstdio>

#include "common/common.h"
#include "model/files.h"
#include "model/link.h"
#include "model/segment.h"
#include "physics/data_file.h"

// Both describe one sphere: stats_pierce sets the radius and its square together before each walk,
// because straddles compares squared lengths while dips_in compares a plain distance.
double pierce_radius = 1.0;
double pierce_radius2 = 1.0;
int pierce_count = 0;
// Doubles as the switch for writing points: when it is null, pierce_edge counts crossings without
// refining them.
FILE *pierce_stream = nullptr;
int octant_counts[8];

// Takes squared lengths and is strict on both sides: an end exactly on the sphere does not
// straddle it.
static bool straddles(double a, double b)
{
    return (a < pierce_radius2 && pierce_radius2 < b) || (b < pierce_radius2 && pierce_radius2 < a);
}

// Both ends outside while the segment passes within the radius.
static bool dips_in(const Vector *a, const Vector *b, double A, double B)
{
    Vector origin = {0, 0, 0};
    return A > pierce_radius2 && B > pierce_radius2 && point_seg_distance(&origin, a, b) < pierce_radius;
}

// Bisects the segment and follows the halves that still cross or dip, writing a midpoint where a
// crossing has been narrowed down. With radius 1 and ends (-3, 0, 0) and (3, 0, 0) both squared
// lengths are 9; the midpoint has 0, so both halves straddle and each leads to its own point, near
// x = -1 and x = 1.
void pierce_refine(const Vector *a, const Vector *b, double A, double B)
{
    Vector m;
    set_vector(&m, (a->x + b->x) * 0.5, (a->y + b->y) * 0.5, (a->z + b->z) * 0.5);
    // Nearly equal lengths alone do not end the search: a segment that dips into the sphere can
    // have equal ends outside it, and must be halved until its two crossings separate.
    if (std::fabs(B - A) < 0.0001 && straddles(A, B)) {
        fprintf(pierce_stream, "%f %f %f\n", m.x, m.y, m.z);
        return;
    }
    // A segment shorter than the floating-point step cannot be halved
    // further: its midpoint is the crossing.
    if ((m.x == a->x && m.y == a->y && m.z == a->z) || (m.x == b->x && m.y == b->y && m.z == b->z)) {
        if (straddles(A, B))
            fprintf(pierce_stream, "%f %f %f\n", m.x, m.y, m.z);
        return;
    }
    double C = length2_vector(&m);
    if (straddles(A, C) || dips_in(a, &m, A, C))
        pierce_refine(a, &m, A, C);
    if (straddles(C, B) || dips_in(&m, b, C, B))
        pierce_refine(&m, b, C, B);
}

void pierce_edge(int i, int)
{
    const Vector *a = &bead_positions[i], *b = &bead_positions[bead_next[i]];
    double A = length2_vector(a), B = length2_vector(b);
    if (straddles(A, B)) {
        pierce_count += 1;
        if (pierce_stream)
            pierce_refine(a, b, A, B);
    } else if (dips_in(a, b, A, B)) {
        // A segment that enters and leaves again crosses twice, though both its ends are outside.
        pierce_count += 2;
        if (pierce_stream)
            pierce_refine(a, b, A, B);
    }
}

void stats_pierce(const char *file, int count, double radius)
{
    OutputFile out;
    // The count includes the option word, so 3 means that both R and FILE were given.
    if (count == 3) {
        if (!open_output_searched(file, "w", out))
            return;
        pierce_stream = out.stream;
    }
    pierce_radius = radius;
    pierce_radius2 = radius * radius;
    pierce_count = 0;
    for_each_edge(pierce_edge);
    snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "knot pierces a sphere of radius %f %d time%s\n", radius,
             pierce_count, pierce_count == 1 ? "" : "s");
    print_message(format_buffer);
    if (data_recording)
        record_data_int('P', pierce_count);
    if (count == 3) {
        // Cleared before the file is closed, so that a later count without a file does not write
        // to a closed stream.
        pierce_stream = nullptr;
        if (output_close_checked(out, file))
            print_message_s("intersection locations written to `%s'\n", file);
    }
}

void stats_octant(int count, double radius)
{
    (void)count;
    if (bead_count < 2)
        return;
    int total = 0;
    for (int &k : octant_counts)
        k = 0;
    for (int b = 0; b < bead_count; ++b) {
        const Vector &p = bead_positions[b];
        if (length_vector(&p) < radius)
            continue;
        // One bit per negative coordinate: (-1, 2, -3) gives 4 + 0 + 1 = 5. The label loop below
        // reads the same bits back to place each count in its own octant.
        int k = 4 * (p.x < 0) + 2 * (p.y < 0) + (p.z < 0);
        ++octant_counts[k];
        ++total;
    }
    // Leaves before any text object is touched, and keeps the percentages from dividing by zero.
    if (total == 0) {
        print_message_f("no points outside radius %f\n", radius);
        return;
    }
    print_message("\n");
    for (const char *line : {"txt push", "txt font 4", "txt cent", "txt group 777", "txt delete group 777"})
        execute_command_text(line);
    for (int k = 0; k < 8; ++k) {
        double x = (k & 4 ? -0.32 : 0.32) + rand_real(-0.03, 0.03);
        double y = (k & 2 ? -0.32 : 0.32) + rand_real(-0.03, 0.03);
        double z = (k & 1 ? -0.32 : 0.32) + rand_real(-0.03, 0.03);
        char line[160];
        snprintf(line, sizeof line, "txt %f %f %f %d", x, y, z, octant_counts[k]);
        execute_command_text(line);
        snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "%d: %d (%.2f%%)%s", k, octant_counts[k],
                 100.0 * octant_counts[k] / total, k == 3 || k == 7 ? "\n" : "  ");
        print_message(format_buffer);
    }
    execute_command_text("txt pop");
    print_message_f("outside radius %f\n", radius);
}

int stats_command(CommandArgs &args)
{
    const char *w = args.nargs >= 1 ? args.words[1] : "";
    if (args.nargs < 1) {
        complain("!stats needs an option: `stats pierce [R [FILE]]' or `stats octant [R]'");
        return 1;
    }
    double radius;
    // Checks that R is a number before either branch takes it from args.reals[1].
    if ((match_prefix(w, "pierce") || match_prefix(w, "octant")) && args.nargs >= 2 && !arg_real(args, 1, &radius))
        return 1;
    if (match_prefix(w, "pierce")) {
        if (args.nargs == 3 && confinement_refuses(REACH_WRITES_FILES, "stats pierce FILE"))
            return 1;
        stats_pierce(args.words[3], args.nargs, args.nargs >= 2 ? args.reals[1] : 1.0);
    } else if (match_prefix(w, "octant")) {
        // The default radius 0 lets every bead count, since no length is below 0.
        stats_octant(args.nargs, args.nargs >= 2 ? args.reals[1] : 0.0);
    } else {
        complain_s("!unknown option `%s'", w);
    }
    return 1;
}
