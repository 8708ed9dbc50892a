// Relaxation diagnostics and the trace image (see diagnostics.h).
#include "physics/diagnostics.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "model/files.h"
#include "model/link.h"
#include "model/segment.h"
#include "physics/relax.h"

// Carries out four diagnostic commands, each an action function that checks its words and hands
// the work to a function other code can call too. The histogram lives in the three globals here:
// dhist_setup must have succeeded before for_each_edge_pair feeds dhist_pair, which adds to the
// counts without checking them. bswap_arrays exchanges the global array pointers themselves, and
// snaff_trace alternates between writing bead positions as pixels and relaxing them, so both can
// change the knot in memory. rms_distance only reads the positions. The actions return 1 even
// after a complaint.
int dhist_bin_count = DHIST_DEFAULT_BINS;
double dhist_inverse_bin_size = 1.0;
int *dhist_counts = nullptr;

int dhist_setup(int bins, int nvalues, double size)
{
    // nvalues tells which of the two arguments were really given: with 0 both defaults apply, with
    // 1 the size still comes from sv::close.
    int count = nvalues >= 1 ? bins : DHIST_DEFAULT_BINS;
    if (count < 2)
        count = 2;
    double bin_size = nvalues >= 2 ? size : sv::close;
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(bin_size > 0)) {
        complain_f("!Bad value of %f for bin size.", bin_size);
        return 0;
    }
    if (count > DHIST_MAX_BINS) {
        complain("!Too many bins.");
        return 0;
    }
    // One counter more than there are bins, for the overflow bin. The old histogram is freed only
    // after this succeeds, so a refused setup leaves it and its settings in place.
    int *counts = static_cast<int *>(calloc(static_cast<size_t>(count) + 1, sizeof(int)));
    if (!counts) {
        complain("!Can't get memory!!");
        return 0;
    }
    free(dhist_counts);
    dhist_counts = counts;
    dhist_bin_count = count;
    dhist_inverse_bin_size = 1.0 / bin_size;
    char buffer[128];
    snprintf(buffer, sizeof buffer, "Using %d + 1 bins of size %f.\n", count, bin_size);
    print_message(buffer);
    return 1;
}

void dhist_pair(int i, int, int j, int)
{
    Vector pa, pb;
    double d = seg_seg_distance(&bead_positions[i], &bead_positions[bead_next[i]], &bead_positions[j],
                                &bead_positions[bead_next[j]], &pa, &pb);
    // The bin is compared as a double before the cast, since converting a double too large for an
    // int is undefined. With 10 bins of size 0.5, d = 1.3 gives 2.6 and bin 2, while d = 7 gives
    // 14 and lands in bin 10, the overflow bin.
    double bin = d * dhist_inverse_bin_size;
    int k = bin >= dhist_bin_count ? dhist_bin_count : static_cast<int>(bin);
    dhist_counts[k]++;
}

int pairs_action(CommandArgs &args)
{
    int n = args.nargs;
    const char *word = n >= 1 ? args.words[1] : "";
    // Numbers are indexed one lower than words: the number written as words[2] is found in ints[1]
    // and reals[1].
    if (n >= 1 && (match_prefix(word, "nonadj") || match_prefix(word, "dhist")) && !args_real_from(args, 1))
        return 1;
    if (n >= 1 && match_prefix(word, "list")) {
        for_each_edge_pair(print_edge_pair);
    } else if (n >= 1 && match_prefix(word, "nonadj")) {
        pairs_cylinder = n >= 2 ? args.ints[1] : 0;
        print_message_d("Cylinder %d is non-adjacent to:\n", pairs_cylinder);
        for_each_edge_pair(print_edge_pair_with_bead);
    } else if (n >= 1 && match_prefix(word, "dhist")) {
        if (dhist_setup(n >= 2 ? args.ints[1] : 0, n - 1, n >= 3 ? args.reals[2] : 0.0)) {
            for_each_edge_pair(dhist_pair);
            std::string text;
            for (int k = 0; k <= dhist_bin_count; k++)
                text += std::to_string(dhist_counts[k]) + " ";
            text += "\n";
            print_message(text.c_str());
        }
    } else {
        complain("!Unknown option (choose from: list nonadj dhist");
    }
    return 1;
}

bool bswap_arrays(char a, char b)
{
    // Sorting the letters lets each pair be listed once below: 'v' and 'l' become "lv". Two equal
    // letters match no entry and give false.
    if (a > b)
        std::swap(a, b);
    Vector **first = nullptr, **second = nullptr;
    bool moves_positions = false;
    std::string pair = {a, b};
    if (pair == "lv")
        first = &bead_positions, second = &bead_velocities, moves_positions = true;
    else if (pair == "al")
        first = &bead_forces, second = &bead_positions, moves_positions = true;
    else if (pair == "ls")
        first = &bead_positions, second = &bead_scratch, moves_positions = true;
    else if (pair == "av")
        first = &bead_forces, second = &bead_velocities;
    else if (pair == "as")
        first = &bead_forces, second = &bead_scratch;
    else if (pair == "sv")
        first = &bead_scratch, second = &bead_velocities;
    else
        return false;
    // Only the pointers change places, so the cost does not depend on the bead count. A pointer
    // copied from one of these globals before the call still leads to the old memory, which now
    // has the other role.
    std::swap(*first, *second);
    if (moves_positions)
        sv::locdirty = 1;
    sv::dirty = 1;
    return true;
}

int bswap_action(CommandArgs &args)
{
    // The first letter of each word decides, and the exchange itself happens inside this
    // condition.
    if (args.nargs < 2 || !bswap_arrays(args.words[1][0], args.words[2][0]))
        complain("!Unknown or bad arguments.");
    return 1;
}

int snaff_colour_byte(double x, double scale)
{
    double s = scale / 0.35;
    // This equals x * s / 20 + 0.5, so the origin is mid-range and the ends lie at x = -10 / s and
    // 10 / s. At scale 0.35, x = 0 gives byte 127, x = 5 gives 190, and x = 10 or more gives 254.
    double v = (x + 10 / s) * s * 0.05;
    if (v < 0)
        v = 0;
    if (v > 1)
        v = 1;
    return static_cast<int>(254 * v);
}

void snaff_trace(const char *name, int rows, int steps)
{
    std::string file = name;
    if (!ends_with_ci(".ppm", file.c_str()))
        file += ".ppm";
    OutputFile out;
    if (!open_output_searched(file.c_str(), "w", out))
        return;
    FILE *f = out.stream;
    char buffer[200];
    snprintf(buffer, sizeof buffer,
             "Writing a PPM trace image file of size %dx%d pixels, %d relaxation steps per row.\n", bead_count, rows,
             steps);
    print_message(buffer);
    fprintf(f, "P6\n%d %d\n255\n", bead_count, rows);
    for (int r = 0; r < rows; r++) {
        // The row is written before the relaxation, so row 0 shows the starting knot and the steps
        // after the last row appear in no row. With steps 0 all rows are alike.
        for (int b = 0; b < bead_count; b++) {
            const Vector &p = bead_positions[b];
            fputc(snaff_colour_byte(p.x, sv::scale), f);
            fputc(snaff_colour_byte(p.y, sv::scale), f);
            fputc(snaff_colour_byte(p.z, sv::scale), f);
        }
        if (steps > 0)
            relax_iterations(steps);
        if (r % 20 == 19)
            print_progress(r, rows);
    }
    if (!output_close_checked(out, file.c_str()))
        return;
    print_message_s("\nImage data written to file `%s'.\n", file.c_str());
}

// The largest trace image of `snaff` (rows, and relaxation steps before
// each row): beyond them a run takes hours.
static constexpr int SNAFF_ROWS_MAX = 10000;
static constexpr int SNAFF_STEPS_MAX = 10000;

int snaff_action(CommandArgs &args)
{
    int n = args.nargs;
    if (n < 1) {
        incorrect_usage("snaff");
        return 1;
    }
    std::string name = args.words[1];
    int rows = SNAFF_DEFAULT_ROWS, steps = SNAFF_DEFAULT_STEPS;
    if ((n >= 2 && !arg_int(args, 1, -INT_MAX, INT_MAX, &rows)) ||
        (n >= 3 && !arg_int(args, 2, -INT_MAX, INT_MAX, &steps)))
        return 1;
    if (rows < 1 || steps < 0) {
        complain("!Bad parameter value.");
        return 1;
    }
    if (rows > SNAFF_ROWS_MAX || steps > SNAFF_STEPS_MAX) {
        char text[160];
        snprintf(text, sizeof text, "!snaff rows (%d) and steps a row (%d) must be at most %d and %d", rows, steps,
                 SNAFF_ROWS_MAX, SNAFF_STEPS_MAX);
        complain(text);
        return 1;
    }
    snaff_trace(name.c_str(), rows, steps);
    return 1;
}

double rms_distance()
{
    if (component_count != 2) {
        complain("!must have exactly 2 components");
        return -1;
    }
    // last - first is one less than the number of beads on both sides, so comparing the
    // differences compares the sizes.
    if (component_table[0].last - component_table[0].first != component_table[1].last - component_table[1].first) {
        complain("!components must be same size");
        return -1;
    }
    // With two equal components stored one after the other, the partner of bead i is bead i +
    // half. The sum is not divided by the number of beads: 3 pairs, each 2 apart, give the root of
    // 12, about 3.46.
    int half = bead_count / 2;
    double sum = 0;
    for (int i = 0; i < half; i++) {
        const Vector &a = bead_positions[i], &b = bead_positions[i + half];
        sum += (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
    }
    return std::sqrt(sum);
}

int rmsdistance_action(CommandArgs &)
{
    double d = rms_distance();
    // No real distance is negative, so -1 means the complaint has already been made.
    if (d >= 0)
        print_message_f("%f\n", d);
    return 1;
}
