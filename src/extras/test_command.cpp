// The developer command `test`: a bench of experiments that time force
// terms, print numeric tables, build small test geometries, run
// measurement series, check a conversion or poke at a window.  The longer
// harnesses (trials, the diagram test, cell slices, bracketing and the
// waste counter) are in test_harnesses.cpp.
//
// The words are compared in the order of `test_words`; `select` lets the
// comparison go on, so "s" runs `select` and then `sphere`.  Words that
// write files or start programs are refused on a loaded file's line.
#include "construct/construct.h"
#include "extras/extras.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <vector>

#include "common/clocks.h"
#include "common/common.h"
#include "common/line_runner.h"
#include "common/random.h"
#include "common/rational_tangles.h"
#include "common/settings_vars.h"
#include "edit/edit.h"
#include "edit/motions.h"
#include "edit/select.h"
#include "edit/warps.h"
#include "extras/upcalls.h"
#include "model/extents.h"
#include "model/link.h"
#include "model/load.h"
#include "model/segment.h"
#include "model/upcalls.h"
#include "physics/crossings.h"
#include "physics/forces.h"
#include "physics/measures.h"

// ---------------------------------------------------------------------------
// Segments of two beads
// ---------------------------------------------------------------------------

void add_segment_component(const Vector *a, const Vector *b)
{
    // Checked for both tables before anything is written: a segment takes two bead places and one
    // component entry. When either is full the link stays as it is, without a message.
    if (bead_count + 2 > bead_capacity || component_count >= component_capacity)
        return;
    int first = bead_count;
    bead_positions[first] = *a;
    bead_positions[first + 1] = *b;
    // The new beads stand at the end of the bead array, so the component is the contiguous range
    // first to last, both ends included.
    Component &c = component_table[component_count];
    c.first = first;
    c.last = first + 1;
    c.closed = 0;
    bead_count += 2;
    ++component_count;
    if (sv::auto_colour)
        spread_component_hues();
    else if (model_upcalls.auto_colour_components)
        model_upcalls.auto_colour_components(0);
    // Called after both counts have grown, so that the new component is part of the link being
    // relinked.
    relink_all_components();
    sv::dirty = 1;
}

// ---------------------------------------------------------------------------
// Families of arcs and segments about the DNA looping sphere
// ---------------------------------------------------------------------------

// The fan's base point and direction, kept from call to call.
Vector fan_base{0, 0, 0}, fan_direction{0, 0, 0};

// Fits arcs between one random pair of end points and directions while the parameter h grows by
// the factor C, from A/B up to but not including A*B. A = 2, B = 4, C = 2 gives h = 0.5, 1, 2 and
// 4, and stops at 8. When A*B is not above A/B no arc is fitted and the link is left empty.
void test_bezier_family(double a, double b, double c)
{
    if (!extras_upcalls.dna_fit_bezier_arc)
        return;
    // Written as !(c > 1) so that a NaN is refused as well. B divides A for the first h, and a
    // factor of 1 or less would not carry a positive h up to its limit.
    if (b == 0 || !(c > 1)) {
        complain("!test bezier needs B not 0 and C above 1 (the lengths grow by C)");
        return;
    }
    // The old link is dropped only after the parameters have passed, so a refused call leaves it
    // alone.
    bead_count = 0;
    component_count = 0;
    Vector p{rand_real(-2, 2), rand_real(-2, 2), rand_real(-2, 2)};
    Vector q{rand_real(-2, 2), rand_real(-2, 2), rand_real(-2, 2)};
    Vector dp, dq;
    random_unit_vector(&dp);
    random_unit_vector(&dq);
    for (double h = a / b; a * b > a / b && h < a * b && component_count < component_capacity; h *= c)
        extras_upcalls.dna_fit_bezier_arc(&p, &dp, &q, &dq, BEZIER_FAMILY_EDGES, h);
    relink_all_components();
    spread_component_hues();
    sv::dirty = 1;
}

// Adds one segment per call, so repeated calls build up the fan. The first call draws a random
// unit direction and a random point on the sphere; later calls draw a new direction from the kept
// ones.
void test_segment_fan(double angle)
{
    const Vector z = utility_sphere.centre;
    Vector from, to;
    // A fan goes on from the kept direction; without one (none chosen yet)
    // it starts afresh, as on an empty link.
    if (component_count > 0 && length2_vector(&fan_direction) > 0) {
        Vector u;
        // The spread is given in degrees and is the full width of the fan: 60 draws an angle
        // between -30 and 30 degrees, converted to radians here.
        perpendicular_at_angle(&u, &fan_direction, &fan_base, rand_real(-angle / 2, angle / 2) * M_PI / 180);
        add_vector(&to, &fan_base, &z);
        add_vector(&from, &u, &to);
    } else {
        random_unit_vector(&fan_direction);
        random_unit_vector(&fan_base);
        // A unit vector times the radius lies on a sphere of that radius about the origin; adding
        // z below moves it onto the sphere itself.
        mult_vector(&fan_base, &fan_base, utility_sphere.radius);
        add_vector(&to, &fan_base, &z);
        add_vector(&from, &fan_direction, &to);
    }
    add_vector(&fan_base, &fan_base, &z);
    add_segment_component(&from, &to);
}

// The segment ends at the sphere's highest point in z, directly above the centre, and its other
// end is offset from there by a random vector of the cone. The angle is in degrees.
void test_cone_segment(double angle)
{
    const Vector z = utility_sphere.centre;
    const Vector p{0, 0, utility_sphere.radius};
    Vector q, to, from;
    random_cone_vector(&q, angle * M_PI / 180);
    add_vector(&to, &p, &z);
    add_vector(&from, &q, &to);
    add_segment_component(&from, &to);
}

// ---------------------------------------------------------------------------
// Tables and probes that only print
// ---------------------------------------------------------------------------

// The number rounded to an integer with a ',' before every group of three
// digits from the right.
void format_with_commas(char *out, size_t size, double x)
{
    // Holds 63 characters and the terminator; snprintf cuts a longer number off, so n cannot run
    // past the array.
    char digits[64];
    snprintf(digits, sizeof digits, "%.0f", x);
    const int n = static_cast<int>(strlen(digits));
    const int sign = digits[0] == '-' ? 1 : 0;
    size_t o = 0;
    // Each pass may write a comma and a digit, and the terminator follows, so three places must be
    // free. Output that does not fit is cut short. The size must be at least 1, as the terminator
    // is written in any case.
    for (int k = 0; k < n && o + 2 < size; ++k) {
        // A comma goes where the digits left are a multiple of three: "1234567" gets one with 6
        // and one with 3 left, giving 1,234,567. The sign test keeps "-123456" from becoming
        // "-,123,456".
        if (k > sign && (n - k) % 3 == 0)
            out[o++] = ',';
        out[o++] = digits[k];
    }
    out[o] = 0;
}

// Growing by 1.4 each time takes the samples from one digit to ten, so every position of the first
// comma and up to three commas turn up.
static void test_format()
{
    for (double x = 1.08; x < 1.4e9; x *= 1.4) {
        char grouped[96];
        format_with_commas(grouped, sizeof grouped, x);
        printf("%f  %s\n", x, grouped);
    }
    fflush(stdout);
}

// The second column should give t back. The third halves the range of the cosine from -1..1 to
// 0..1 before taking the angle: 90 degrees gives acos(0.5) = 60, and 180 gives acos(0) = 90.
static void test_temp()
{
    for (int t = 0; t <= 180; t += 10) {
        double c = cos(t * M_PI / 180);
        printf("%d  %f %f\n", t, acos(c) * 180 / M_PI, acos((c + 1) / 2) * 180 / M_PI);
    }
    fflush(stdout);
}

static void test_local()
{
    // Shows the sign of % for negative numbers: C++ truncates towards zero, so -5 % 2 prints -1
    // and not 1.
    for (int i = -5; i <= 4; ++i)
        printf("%d:%d ", i, i % 2);
    printf("\n");
    // One row per i, listing the j that in_cyclic_window accepts for 14 places and a window of 4,
    // so the wrap at both ends can be read off.
    for (int i = 0; i < 14; ++i) {
        printf("%d: ", i);
        for (int j = 0; j < 14; ++j)
            if (in_cyclic_window(i, j, 14, 4))
                printf("%d ", j);
        printf("\n");
    }
    fflush(stdout);
}

// The angle in degrees between the directions of edges i and j, every pair.
static void test_gpos()
{
    // Edge i runs from bead i to bead_next[i]. Each unordered pair is printed once, so 10 beads
    // give 45 lines.
    for (int i = 0; i < bead_count; ++i)
        for (int j = i + 1; j < bead_count; ++j) {
            Vector u, v;
            sub_vector(&u, &bead_positions[bead_next[i]], &bead_positions[i]);
            sub_vector(&v, &bead_positions[bead_next[j]], &bead_positions[j]);
            normalize_vector(&u, &u);
            normalize_vector(&v, &v);
            double c = dot_vector(&u, &v);
            // Rounding can push the product of two unit vectors slightly past 1 or -1, where acos
            // would return NaN; parallel edges need this clamp.
            c = c > 1 ? 1 : c < -1 ? -1 : c;
            printf("%d %d %.15f\n", i, j, acos(c) * 180 / M_PI);
        }
    fflush(stdout);
}

void test_nxings(int p, int q)
{
    // Reduces the fraction and keeps the signs: 6/4 becomes 3/2. The abs keeps a negative divisor
    // from flipping both signs, and the test for more than 1 avoids dividing by the 0 of 0/0.
    int g = abs(gcd(p, q));
    if (g > 1) {
        p /= g;
        q /= g;
    }
    // With a zero on either side no tangle is built and the current link stays, but the number is
    // still printed.
    if (p != 0 && q != 0) {
        char line[64];
        snprintf(line, sizeof line, "tangle (%d/%d)", p, q);
        execute_command_text(line);
    }
    snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "%d/%d:  nxings is %d\n", p, q, Nxings(p, q));
    print_message(format_buffer);
}

// The sphere through beads 0-3 and the distances of the four from its
// centre.
static void test_circumsphere()
{
    if (bead_count < 4) {
        complain("!needs at least 4 beads");
        return;
    }
    Vector centre;
    double radius = 0;
    // Passing the array itself hands over its first four beads.
    sphere_through_four_points(&centre, &radius, bead_positions);
    snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "Sphere of radius %.3f at (%.3f, %.3f, %.3f)\n", radius, centre.x,
             centre.y, centre.z);
    print_message(format_buffer);
    // Measured independently of the solver: all four distances should agree with the radius
    // printed above.
    double d[4];
    for (int k = 0; k < 4; ++k) {
        Vector r;
        sub_vector(&r, &bead_positions[k], &centre);
        d[k] = length_vector(&r);
    }
    snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "Checking: %f %f %f %f\n", d[0], d[1], d[2], d[3]);
    print_message(format_buffer);
}

// Bead k + 4 moves to the centre of the sphere through beads k .. k + 3.
static void test_sphere()
{
    if (bead_count < 5)
        return;
    // The order matters, since each moved bead is input to the next spheres: bead 4 becomes the
    // centre for beads 0-3, then bead 5 the centre for beads 1-4 with bead 4 already moved. The
    // bead written is not among the four being read.
    for (int k = 0; k + 4 < bead_count; ++k) {
        double radius;
        sphere_through_four_points(&bead_positions[k + 4], &radius, &bead_positions[k]);
    }
    sv::dirty = 1;
    sv::locdirty = 1;
}

// parK for K 1-9, par0 otherwise.
static double *par_variable(int k)
{
    double *vars[10] = {&sv::par0, &sv::par1, &sv::par2, &sv::par3, &sv::par4,
                        &sv::par5, &sv::par6, &sv::par7, &sv::par8, &sv::par9};
    return vars[k >= 1 && k <= 9 ? k : 0];
}

// The cyclic step (fourth letter 'm') or the linear form.
static void test_parmod(const char *word, const CommandArgs &args)
{
    double *v = par_variable(args.ints[1]);
    // Looks at the word as typed, not at the table entry it matched. "par" reaches this function
    // through `parmod` but is too short for the test, so it takes the linear form; "parm" takes
    // the cyclic one.
    if (strlen(word) >= 4 && word[3] == 'm') {
        // The step adds A and the modulus before the remainder: 6 with A = 3 and B = 7 gives 16 %
        // 7 = 2, and 0 with A = -1 gives 6 % 7 = 6 instead of a negative value.
        int a = args.ints[2], b = args.ints[3];
        if (b == 0) {
            complain("!parmod needs a modulus other than 0");
            return;
        }
        *v = (round_to_int(*v) + a + b) % b;
    } else {
        *v = *v * args.reals[2] + args.reals[3];
        if (args.nargs >= 5) {
            if (args.reals[4] == 0) {
                complain("!paradjust cannot divide by 0");
                return;
            }
            *v /= args.reals[4];
        }
    }
}

// Ten runs of the electrostatic term, timed.
static void test_elec()
{
    // The time printed is the total for the ten calls, in whole milliseconds, so one call takes a
    // tenth of it.
    int start = elapsed_milliseconds();
    for (int k = 0; k < 10; ++k)
        apply_electrostatic_force();
    print_message_d("%d ms\n", elapsed_milliseconds() - start);
}

// Compares the short-range electrostatic term with the full one, bead by bead, and reports the
// smallest and largest ratio of their lengths. A ratio of 1 means that both forces are equally
// strong at that bead.
static void test_falloff()
{
    zero_command();
    apply_short_range_electrostatic_force();
    // The velocities serve as scratch space for the first set of forces, because both terms
    // deliver their result in bead_forces. The velocities held before are lost.
    for (int i = 0; i < bead_count; ++i)
        bead_velocities[i] = bead_forces[i];
    apply_electrostatic_force();
    double lo = 1e8, hi = -1e8;
    int lo_bead = -1, hi_bead = -1;
    for (int i = 0; i < bead_count; ++i) {
        double f = length_vector(&bead_forces[i]);
        // A bead without force has no ratio. If this skips every bead, the start values and bead
        // number -1 are printed.
        if (f == 0)
            continue;
        double ratio = length_vector(&bead_velocities[i]) / f;
        if (ratio < lo)
            lo = ratio, lo_bead = i;
        if (ratio > hi)
            hi = ratio, hi_bead = i;
    }
    snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "min = %f for bead %d, max = %f for bead %d.\n", lo, lo_bead, hi,
             hi_bead);
    print_message(format_buffer);
}

// The force law between beads 0 and 1 at distances 1 and 2; `inverse`
// gives F(1) / F(2), else F(2) / F(1).
static void force_probe(void (*force)(int, int, Vector *), bool inverse)
{
    // Works on a link made by these commands, not on the user's, and needs only its first two
    // beads.
    execute_command_text("knot");
    execute_command_text("ago 2");
    if (bead_count < 2)
        return;
    // Both beads lie on the x axis, so the x component carries the whole of a force along the line
    // between them.
    set_vector(&bead_positions[0], 0, 0, 0);
    set_vector(&bead_positions[1], 1, 0, 0);
    Vector f1, f2;
    force(0, 1, &f1);
    set_vector(&bead_positions[1], 2, 0, 0);
    force(0, 1, &f2);
    double q = inverse ? f1.x / f2.x : f2.x / f1.x;
    // The logarithm reads the exponent off a power law, as the distance doubles: an inverse-square
    // force has F(1) / F(2) = 4 and gives 2, a force growing linearly has F(2) / F(1) = 2 and
    // gives 1. Raising 2 to it below should return the ratio.
    double l = log2(q);
    snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "f1 / f2 = %f, log_2 (%f) = %f, %f\n", q, q, l, pow(2, l));
    print_message(format_buffer);
}

// Watches for components worn down to three beads or fewer; first = 10 and last = 12 is such a
// component, as both ends count. Larger components leave the program running.
static void test_yikes()
{
    for (int c = 0; c < component_count; ++c)
        if (component_table[c].last - component_table[c].first + 1 <= 3)
            execute_command_text("exit f");
}

// The points at fractional bead positions x and y and their midpoint.
static void test_midpoint(double x, double y)
{
    Vector p[3];
    const double at[2] = {x, y};
    for (int k = 0; k < 2; ++k)
        if (!bead_interpolate(&p[k], at[k])) {
            // The complaint is the text standing in message_buffer when the interpolation fails;
            // nothing has been printed by then, since all points are found first.
            complain(message_buffer);
            return;
        }
    set_vector(&p[2], (p[0].x + p[1].x) / 2, (p[0].y + p[1].y) / 2, (p[0].z + p[1].z) / 2);
    for (const Vector &q : p)
        printf("%f %f %f\n", q.x, q.y, q.z);
    fflush(stdout);
}

// Triples of calls fill beads 0-21 cyclically.
static void test_raw(int k, double v)
{
    // Kept between commands: successive `test raw` lines go on where the last one stopped and
    // return to bead 0 after bead 21.
    static int raw_counter = 0;
    int bead = raw_counter % 22;
    if (k < 0 || k > 2 || bead >= bead_capacity)
        return;
    // The value is meant as a fraction of 0 to 1 and is spread over -10 to 10: 0.5 gives 0 and
    // 0.75 gives 5. Only the coordinate chosen by k changes.
    double *c[3] = {&bead_positions[bead].x, &bead_positions[bead].y, &bead_positions[bead].z};
    *c[k] = (v - 0.5) * 20;
    // The bead is finished with its z, so the three calls must come with k = 2 last; otherwise the
    // remaining values land on the next bead.
    if (k == 2)
        ++raw_counter;
}

// Nine reference directions at polar angles 0-80 degrees and the number
// of n random directions (polar angle uniform in 0-90, azimuth in 0-360)
// within 10 degrees of each.
void test_hemisample(int n)
{
    int counts[9] = {0};
    Vector refs[9];
    // All nine directions have azimuth 0, so they lie on one quarter circle from the pole towards
    // the equator.
    for (int r = 0; r < 9; ++r)
        spherical_to_vector(&refs[r], 1.0, r * 10 * M_PI / 180, 0.0);
    // For unit vectors the product is the cosine of the angle between them, so at least cos 10
    // degrees means at most 10 degrees apart, without an acos per pair.
    const double limit = cos(10 * M_PI / 180);
    for (int k = 0; k < n; ++k) {
        Vector d;
        spherical_to_vector(&d, 1.0, rand_real(0, 90) * M_PI / 180, rand_real(0, 360) * M_PI / 180);
        // No break after a hit, because the caps overlap: a direction at polar angle 15 and
        // azimuth 0 counts for both 10 and 20. The counts therefore need not add up to n.
        for (int r = 0; r < 9; ++r)
            if (dot_vector(&d, &refs[r]) >= limit)
                ++counts[r];
    }
    for (int r = 0; r < 9; ++r)
        printf("%d %d\n", r * 10, counts[r]);
    fflush(stdout);
}

void test_dir(const char *path)
{
    DIR *d = opendir(path);
    if (!d) {
        fprintf(stderr, "no directory `%s'\n%s\n", path, strerror(errno));
        return;
    }
    printf("Directory stream is now open");
    int count = 0;
    // The entries "." and ".." are counted and printed like the others where the system lists
    // them.
    while (struct dirent *e = readdir(d)) {
        printf(" %s", e->d_name);
        ++count;
    }
    printf("\n\nreaddir() found a total of %i files\n", count);
    // The outcome of closing is printed too, as this bench tries out the directory calls
    // themselves.
    if (closedir(d) == 0)
        printf("\nDirectory stream is now closed");
    else
        printf("\n%s", strerror(errno));
    fflush(stdout);
}

static void test_pam(const char *name)
{
    int w = 0, h = 0;
    // An absent loader and a failed load both end as a null pointer, with the same complaint.
    uint32_t *pixels = extras_upcalls.load_pam_image ? extras_upcalls.load_pam_image(name, &w, &h) : nullptr;
    if (!pixels) {
        complain("!test failed");
        return;
    }
    // The pixels belong to the caller and are released with free; only the size is wanted here.
    free(pixels);
    snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "good load of PAM of size %dx%d\n", w, h);
    print_message(format_buffer);
}

// The MRC map read when no name is given.
static const char DEFAULT_MRC_NAME[] = "test.mrc";

static void test_mrc(const char *name)
{
    int nx = 0, ny = 0, nz = 0;
    // The size is reported only when the reader signals success; an absent reader counts as a
    // failure.
    if (!extras_upcalls.read_mrc_file || !extras_upcalls.read_mrc_file(name, &nx, &ny, &nz)) {
        complain("!test failed");
        return;
    }
    snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "good load of MRC of size %dx%dx%d\n", nx, ny, nz);
    print_message(format_buffer);
}

// The gradient test image's file.
static const char GRADIENT_IMAGE_NAME[] = "gradient-test.png";

static void test_png()
{
    printf("sizes: %d %d\n", 4, 8);
    fflush(stdout);
    const int side = 777;
    // Three bytes per pixel, rows packed without padding, which is the layout the index below
    // computes.
    std::vector<unsigned char> pixels(static_cast<size_t>(side) * side * 3);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            unsigned char *p = &pixels[(static_cast<size_t>(y) * side + x) * 3];
            // Red grows with x and green with y. As x stays below the side the result fits a byte:
            // the last column gives 256 * 776 / 777 = 255.
            p[0] = static_cast<unsigned char>(256 * x / side);
            p[1] = static_cast<unsigned char>(256 * y / side);
            p[2] = 0;
        }
    // Without a PNG writer the picture is built and dropped, with no message.
    if (extras_upcalls.write_png_rgb)
        extras_upcalls.write_png_rgb(pixels.data(), side, GRADIENT_IMAGE_NAME);
}

// Component c's bead count.
static int component_length(int c)
{
    return component_table[c].last - component_table[c].first + 1;
}

// The most runs of `link` (10^7 moves).
constexpr int LINK_RUNS_MAX = 400;

// Runs the `bfacf` moves in batches of 25000 until both of the first two components have about n
// beads. If they already do, it reports 0 runs.
void test_link(int n)
{
    if (component_count < 2) {
        complain("!test link needs two components");
        return;
    }
    int runs = 0;
    // Accepts four beads either way: for n = 50, lengths 46 to 54. The lengths are read afresh at
    // each call, since every batch can change them.
    auto near = [n](int c) { return component_length(c) >= n - 4 && component_length(c) <= n + 4; };
    while (!(near(0) && near(1))) {
        // Tested before a batch starts, so the series gives up after exactly LINK_RUNS_MAX batches
        // and cannot run forever on a length it does not reach.
        if (runs == LINK_RUNS_MAX) {
            snprintf(format_buffer, MESSAGE_BUFFER_SIZE,
                     "!no lengths near %d after %d runs (%d moves): the components have %d and %d beads", n, runs,
                     runs * 25000, component_length(0), component_length(1));
            complain(format_buffer);
            return;
        }
        execute_command_text("bfacf step 25000");
        ++runs;
        // The loop condition reads components 0 and 1, so it must not be evaluated once a batch
        // has left fewer than two.
        if (component_count < 2)
            return;
    }
    snprintf(format_buffer, MESSAGE_BUFFER_SIZE, "did %d iterations, %d trials\n", 25000 * runs, runs);
    print_message(format_buffer);
}

// `9.48`: records the link as "~record N" when the bounding spheres of its
// two components do not overlap; the link is left as component 1.
static void test_separation()
{
    static int record_counter = 0;
    // Other links are passed over without a message, so the word can stand in a script that runs
    // over many links.
    if (bead_count > 11 || component_count != 2)
        return;
    Vector hi, lo, c0, c1;
    double r0, r1;
    // Saved first, because `keep 0` drops the other component; loading the copy brings it back for
    // the second measurement.
    execute_command_text("save |tmp");
    execute_command_text("keep 0");
    get_extent_and_centroid(&hi, &lo, &c0, &r0);
    execute_command_text("load |tmp");
    execute_command_text("keep 1");
    get_extent_and_centroid(&hi, &lo, &c1, &r1);
    Vector d;
    sub_vector(&d, &c0, &c1);
    // Spheres that just touch count as apart: radii 2 and 3 with centres 5 apart are recorded. The
    // number moves on only when something is recorded.
    if (length_vector(&d) >= r0 + r1)
        execute_command_d("~record %d", record_counter++);
}

// `pitch A`: a copy of the single component lowered edge by edge.
static void test_pitch(double degrees)
{
    execute_command_text("keep 0");
    if (component_count != 1) {
        complain("!can't do it");
        return;
    }
    // Taken before the copy doubles the link, because n is the distance in the bead array from a
    // bead to its copy.
    const int n = bead_count;
    execute_command_text("dupl");
    // The loop writes up to bead 2n - 1, so it must not start if the copy was not made.
    if (bead_count < 2 * n)
        return;
    // The angle becomes a slope: each copied bead is set below its original by the slope times the
    // length of the edge leaving it. At 45 degrees an edge of length 2 lowers it by 2.
    const double t = tan(degrees * M_PI / 180);
    for (int i = component_table[0].first; i <= component_table[0].last; ++i) {
        Vector e;
        sub_vector(&e, &bead_positions[bead_next[i]], &bead_positions[i]);
        bead_positions[i + n].z = bead_positions[i].z - t * length_vector(&e);
    }
    execute_command_text("shift -1 1");
}

// Reads the planets' positions of "loc": for each name the seven numbers
// after it; 0 when the stream ends or a number is missing.
int read_planet_positions(FILE *in, Vector out[3], bool print)
{
    static const char *names[3] = {"Mercury:", "Venus:", "Mars:"};
    for (int p = 0; p < 3; ++p) {
        if (print)
            printf("%s\n", names[p]);
        char word[64];
        // The width 63 leaves room for the terminator in word. The names must come in the order of
        // the table and match exactly, colon included.
        if (fscanf(in, "%63s", word) != 1 || strcmp(word, names[p]) != 0)
            return 0;
        double v[7];
        // The seven numbers are hours, minutes and seconds of right ascension, degrees, minutes
        // and seconds of declination, and the distance. fscanf also accepts "inf" and "nan", which
        // the finite test rejects.
        for (double &x : v)
            if (fscanf(in, "%lf", &x) != 1 || !std::isfinite(x))
                return 0;
        // The sign stands on the first part but holds for the whole angle: -5 degrees 30 minutes
        // is -(5 + 0.5) = -5.5, not -4.5.
        double sign_ra = v[0] < 0 ? -1 : 1, sign_dec = v[3] < 0 ? -1 : 1;
        double ra = sign_ra * (fabs(v[0]) + v[1] / 60 + v[2] / 3600);
        double dec = sign_dec * (fabs(v[3]) + v[4] / 60 + v[5] / 3600);
        if (print)
            printf("RA: %.0fh%.0fm%.1fs (%f)   DEC: %.0fd%.0fm%.1fs (%f)   DIST: %.8f\n", v[0], v[1], v[2], ra, v[3],
                   v[4], v[5], dec, v[6]);
        // An hour of right ascension is 15 degrees, so 6h becomes 90. The polar angle is counted
        // from the pole, so declination 30 becomes 60.
        double phi = ra * 15 * M_PI / 180, theta = (90 - dec) * M_PI / 180;
        spherical_to_vector(&out[p], v[6], theta, phi);
        if (print)
            printf("phi = %f, theta = %f\n\n", phi, theta);
    }
    return 1;
}

static void test_tetra()
{
    FILE *in = fopen("loc", "r");
    if (!in) {
        complain("!test tetra needs the file `loc' in the current folder");
        return;
    }
    Vector v[3];
    int ok = read_planet_positions(in, v, true);
    // Closed before the result is looked at, so that both outcomes release the file.
    fclose(in);
    if (!ok) {
        // Brings out the rows printed so far before the complaint, which may take another path to
        // the user.
        fflush(stdout);
        complain("!bad planet positions in `loc'");
        return;
    }
    Vector c;
    cross_vector(&c, &v[1], &v[2]);
    // The four corners are the three planets and the origin of the coordinates; the volume is a
    // sixth of the triple product's absolute value, whatever the order of the vectors.
    printf("%f cubic AU\n", fabs(dot_vector(&v[0], &c)) / 6);
    fflush(stdout);
}

// ---------------------------------------------------------------------------
// Window subcommands (nothing without graphics)
// ---------------------------------------------------------------------------

static void test_select(int on)
{
    if (!graphics_enabled || !extras_upcalls.set_view_passive_motion)
        return;
    // Picking hangs on the passive-motion callback of the view: a null pointer takes it off again.
    extras_upcalls.set_view_passive_motion(on ? pick_at_mouse : nullptr);
    print_message(on ? "select on\n" : "select off\n");
}

static void test_rotate(double x, double y, double s, double reduce)
{
    if (!graphics_enabled || !extras_upcalls.turn_view)
        return;
    // x and y are fractions with 0.5 as the middle, scaled by s. With x = 1, y = 0.5, s = 100 and
    // reduce = 10, px is 50 and py 0, so r is 40 and the whole turn goes to axis 1.
    double px = (x - 0.5) * s, py = (y - 0.5) * s;
    double r = hypot(px, py) - reduce, theta = atan2(py, px);
    // Inside the radius `reduce` the view stands still; outside it the turn starts from 0 and does
    // not jump.
    if (r <= 0)
        return;
    extras_upcalls.turn_view(1, r * cos(theta));
    extras_upcalls.turn_view(0, r * sin(theta));
}

static void test_unproject()
{
    if (!graphics_enabled || !extras_upcalls.unproject_point || !extras_upcalls.view_window_size)
        return;
    int w = 0, h = 0;
    extras_upcalls.view_window_size(&w, &h);
    // Scaling by the shorter side keeps the proportions. In an 800 by 600 window a bead at (1, 0)
    // goes to pixel 400 + 300 = 700 across and 300 up; z is passed on as the depth.
    double s = w < h ? w : h;
    for (int i = 0; i < bead_count; ++i) {
        Vector &b = bead_positions[i];
        double in[3] = {b.x * s / 2 + w / 2.0, b.y * s / 2 + h / 2.0, b.z}, out[3];
        extras_upcalls.unproject_point(out, in);
        // The unprojected points replace the beads, so the link itself is changed.
        set_vector(&b, out[0], out[1], out[2]);
    }
    sv::dirty = 1;
}

static void test_project()
{
    if (!graphics_enabled || !extras_upcalls.project_point)
        return;
    for (int i = 0; i < bead_count; ++i) {
        // The bead is copied and the result only printed; unlike `unproject`, this leaves the link
        // alone.
        double in[3] = {bead_positions[i].x, bead_positions[i].y, bead_positions[i].z}, out[3];
        extras_upcalls.project_point(out, in);
        printf("(%f, %f, %f)  ", out[0], out[1], out[2]);
    }
    printf("\n");
    fflush(stdout);
}

static void test_depth()
{
    if (!graphics_enabled || !extras_upcalls.unproject_point || !extras_upcalls.view_window_size)
        return;
    // The curve below takes beads 0-200 and one component, so the room is checked before the old
    // link is overwritten.
    if (bead_capacity < 201 || component_capacity < 1)
        return;
    extras_upcalls.view_window_make_current();
    int w = 0, h = 0;
    extras_upcalls.view_window_size(&w, &h);
    // Draws a graph out of beads: x runs from -10 to 10 while the depth goes from 0 to 1, and y is
    // the z coordinate unprojected at the window's middle. Bead 100 stands at x = 0 for depth 0.5.
    for (int i = 0; i <= 200; ++i) {
        double in[3] = {w / 2.0, h / 2.0, i / 200.0}, out[3];
        extras_upcalls.unproject_point(out, in);
        set_vector(&bead_positions[i], (i - 100) / 10.0, out[2], 0);
    }
    // The counts and the table entry make the 201 beads the whole link before it is relinked.
    bead_count = 201;
    component_count = 1;
    component_table[0].first = 0;
    component_table[0].last = 200;
    relink_all_components();
    execute_command_text("fitto npy 10.0");
}

// Edit mode for dragging beads and cylinders, or off again.
static void test_drag(int on)
{
    if (!graphics_enabled)
        return;
    if (on) {
        edit_mode_on = 1;
        edit_action = EDIT_MOVE;
        set_pick_targets("bc");
        set_edit_callbacks(1);
        sv::drag = 1;
        print_message("drag on\n");
    } else {
        if (extras_upcalls.set_view_passive_motion)
            extras_upcalls.set_view_passive_motion(nullptr);
        execute_command_text("select off");
        sv::drag = 0;
        print_message("drag off\n");
    }
}

bool interpolate_frames(const Vector *u0, const Vector *v0, const Vector *u1, const Vector *v1, double t, Vector *u,
                        Vector *v)
{
    Vector w0, w1;
    cross_vector(&w0, u0, v0);
    cross_vector(&w1, u1, v1);
    // Two vectors that are zero or parallel span no plane and so fix no orientation. In that case
    // u and v are not written.
    if (length_vector(&w0) < 1e-12 || length_vector(&w1) < 1e-12)
        return false;
    Mat4 m0, m1, m;
    mat4_from_frame(m0, u0, v0);
    mat4_from_frame(m1, u1, v1);
    interpolate_rotation(m, m0, m1, t);
    // The first two axes of the interpolated frame stand in elements 0-2 and 4-6 of the matrix.
    set_vector(u, m[0], m[1], m[2]);
    set_vector(v, m[4], m[5], m[6]);
    return true;
}

// `view` with two frames (words 2-7 and 8-13) and T [D]: the view turned
// to the orientation at T between them.
static void test_view(const CommandArgs &args)
{
    const double *r = args.reals;
    // The numbers sit one place before their words, so T, word 14, is r[13] and D is r[14]. T = 1
    // with D = 4 turns a quarter of the way; a D of 0 is ignored and T is used as it is.
    double t = r[13];
    if (args.nargs >= 15 && r[14] != 0)
        t /= r[14];
    Vector u0 = {r[1], r[2], r[3]}, v0 = {r[4], r[5], r[6]}, u1 = {r[7], r[8], r[9]}, v1 = {r[10], r[11], r[12]};
    Vector u, v;
    if (!interpolate_frames(&u0, &v0, &u1, &v1, t, &u, &v)) {
        complain("!test view needs two vectors across each other in each frame");
        return;
    }
    if (sv::verbose >= 2)
        print_message_f("Interpolating orientation matrix by %f\n", t);
    char line[256];
    // Seventeen significant digits carry a double through text without loss, so the command gets
    // the same vectors back.
    snprintf(line, sizeof line, "viewmatrix %.17g %.17g %.17g %.17g %.17g %.17g", u.x, u.y, u.z, v.x, v.y, v.z);
    execute_command_text(line);
}

static void test_bug()
{
    if (graphics_enabled && extras_upcalls.command_window_unlit_redraw)
        extras_upcalls.command_window_unlit_redraw();
}

static void test_mac()
{
    print_message("started from command line: ");
    // Without the hook the answer is "no", and the start directory below is printed empty.
    int from = extras_upcalls.started_from_command_line ? extras_upcalls.started_from_command_line() : 0;
    print_message(from ? "yes\n" : "no\n");
    print_message_s("start directory: %s\n", extras_upcalls.start_folder ? extras_upcalls.start_folder() : "");
}

static void test_unproject_beads_tessellation(int mode)
{
    if (extras_upcalls.set_tessellation_mode)
        extras_upcalls.set_tessellation_mode(mode);
}

// ---------------------------------------------------------------------------
// The dispatcher
// ---------------------------------------------------------------------------

// The subcommands in the order of comparison.
static const char *const test_words[] = {
    "select", "drag", "png", "cell", "rotate", "data", "elec", "falloff", "pelec", "parmod", "paradjust", "tess",
    "pmech", "amech", "format", "bezier", "fan", "cone", "temp", "nxings", "depth", "diagram", "circumsphere",
    "sphere", "xing", "scale", "link", "tanmag", "yikes", "9.48", "par3", "openal", "local", "lnknum", "midpoint",
    "icos", "clkembed", "unproject", "project", "tetra", "freeglut", "video", "pitch", "rays", "raw", "view",
    "cursor", "mac", "bug", "pam", "hemisample", "bracket", "mrc", "gpos", "rrr", "649", "psize", "osc", "dir",
    "waste", "load",
};

// Refused on a loaded file's line: the words that write files or start
// programs.
static bool test_word_refused(const char *name, const CommandArgs &args)
{
    char what[64];
    // The checks compare the full table name, so an abbreviation such as "pn" is refused like
    // `png`; the same name goes into the message.
    snprintf(what, sizeof what, "test %s", name);
    // `mrc` writes the section it reads as section.pgm.
    if (!strcmp(name, "png") || !strcmp(name, "cell") || !strcmp(name, "bracket") || !strcmp(name, "diagram") ||
        !strcmp(name, "mrc"))
        return confinement_refuses(REACH_WRITES_FILES, what);
    // `data NAME` opens the trial file and `data run N` writes to it;
    // `data close` puts the user's trial file in place.
    const int after = args.nargs - 1;
    if (!strcmp(name, "data") && ((after == 1 && !match_prefix(args.words[2], "close")) ||
                                  (after == 2 && match_prefix(args.words[2], "run"))))
        return confinement_refuses(REACH_WRITES_FILES, what);
    // With one word after `data`, the test above has already taken everything but `close`, so only
    // that is left here. It matters only while a trial file is open.
    if (!strcmp(name, "data") && after == 1 && trial_file_open())
        return confinement_refuses(REACH_USER_FILES, "test data close");
    // The trial parameters are those the user's next trials are written with.
    if (!strcmp(name, "data") && after == 3 && trial_file_open())
        return confinement_refuses(REACH_USER_FILES, "test data");
    // The remaining words may run on a loaded file's line too.
    return false;
}

// Runs one subcommand; the caller has matched the word to it.
static void run_test_word(const char *name, const char *word, CommandArgs &args)
{
    // Numbers sit one place before their words: ints[1] and reals[1] belong to words[2], the first
    // word after the subcommand, and n counts the subcommand itself.
    const int n = args.nargs;
    auto is = [name](const char *s) { return strcmp(name, s) == 0; };
    if (is("select"))
        test_select(args.ints[1]);
    else if (is("drag"))
        test_drag(args.ints[1]);
    else if (is("png"))
        test_png();
    else if (is("cell"))
        cell_slices(args.words[2], args.ints[2]);
    else if (is("rotate"))
        test_rotate(args.reals[1], args.reals[2], args.reals[3], args.reals[4]);
    else if (is("data"))
        data_test_command(args.words[2], args.ints[1], args.ints[2], args.ints[3], n - 1, args.reals[2]);
    else if (is("elec"))
        test_elec();
    else if (is("falloff"))
        test_falloff();
    else if (is("pelec"))
        force_probe(coulomb_force_between_beads, true);
    else if (is("parmod") || is("paradjust"))
        test_parmod(word, args);
    else if (is("tess"))
        test_unproject_beads_tessellation(args.ints[1]);
    else if (is("pmech"))
        force_probe(spring_force_between_beads, false);
    else if (is("amech"))
        force_probe(rest_length_force_between_beads, false);
    else if (is("format"))
        test_format();
    else if (is("bezier"))
        test_bezier_family(args.reals[1], args.reals[2], args.reals[3]);
    else if (is("fan"))
        test_segment_fan(args.reals[1]);
    else if (is("cone"))
        test_cone_segment(args.reals[1]);
    else if (is("temp"))
        test_temp();
    else if (is("nxings"))
        test_nxings(args.ints[1], args.ints[2]);
    else if (is("depth"))
        test_depth();
    else if (is("diagram"))
        diagram_test_start(args.words[2]);
    else if (is("circumsphere"))
        test_circumsphere();
    else if (is("sphere"))
        test_sphere();
    else if (is("xing")) {
        // The order is fixed: the crossings are computed, then printed, then their storage is
        // released, so none are left over for later commands.
        compute_crossings();
        print_crossings();
        free_crossings();
    } else if (is("scale")) {
        // Multiplies the current scale, so `test scale 2` given twice enlarges the view fourfold.
        sv::scale *= args.reals[1];
        sv::dirty = 1;
        if (extras_upcalls.redisplay_view && graphics_enabled)
            extras_upcalls.redisplay_view();
    } else if (is("link"))
        test_link(args.ints[1]);
    else if (is("tanmag"))
        sv::tanmag *= args.reals[1];
    else if (is("yikes"))
        test_yikes();
    else if (is("9.48"))
        test_separation();
    else if (is("par3"))
        sv::par3 *= args.reals[1];
    else if (is("openal"))
        oal_test_stub();
    else if (is("local"))
        test_local();
    else if (is("lnknum"))
        print_gauss_linking_matrix();
    else if (is("midpoint"))
        test_midpoint(args.reals[1], args.reals[2]);
    else if (is("clkembed")) {
        if (extras_upcalls.convert_knot_to_clk)
            extras_upcalls.convert_knot_to_clk();
    } else if (is("unproject"))
        test_unproject();
    else if (is("project"))
        test_project();
    else if (is("tetra"))
        test_tetra();
    else if (is("freeglut"))
        print_message("oldglut\n");
    else if (is("pitch"))
        test_pitch(args.reals[1]);
    else if (is("rays"))
        test_rays();
    else if (is("raw"))
        test_raw(args.ints[1], args.reals[2]);
    else if (is("view"))
        test_view(args);
    else if (is("cursor"))
        abcd_command(args);
    else if (is("mac"))
        test_mac();
    else if (is("bug"))
        test_bug();
    else if (is("pam"))
        test_pam(args.words[2]);
    else if (is("hemisample"))
        test_hemisample(n >= 2 ? args.ints[1] : 0);
    else if (is("bracket"))
        bracket_merge(args.ints[1]);
    else if (is("mrc"))
        test_mrc(n >= 2 ? args.words[2] : DEFAULT_MRC_NAME);
    else if (is("gpos"))
        test_gpos();
    else if (is("rrr")) {
        for (int i = 0; i < bead_count; ++i) {
            // Drawn into variables first, because C++ leaves the order in which call arguments are
            // evaluated open; this way the same random sequence gives the same points.
            double x = rand_gaussian(), y = rand_gaussian(), z = rand_gaussian();
            set_vector(&bead_positions[i], x, y, z);
        }
        sv::dirty = 1;
    } else if (is("649"))
        oracle_draw();
    else if (is("psize"))
        print_message_d("pointer size is %d bits\n", static_cast<int>(8 * sizeof(void *)));
    else if (is("dir"))
        test_dir(n >= 2 ? args.words[2] : ".");
    else if (is("waste"))
        waste_counter(n >= 2 ? args.words[2] : "", n >= 3 ? args.ints[2] : 0, n - 1);
    else if (is("load")) {
        // A graph file has no default name, unlike `mrc` and `dir`, so a missing word is a usage
        // error.
        if (n < 2)
            incorrect_usage("test load");
        else
            load_graph_file(args.words[2]);
    }
    // `icos`, `video` and `osc` are accepted and do nothing.
}

// Walks the table and runs the first subcommand the typed word abbreviates, so table order settles
// short words: "par" means `parmod`, not `paradjust` or `par3`. It returns 1 in every case, after
// a complaint too.
int test_action(CommandArgs &args)
{
    const char *word = args.words[1];
    if (graphics_enabled) {
        // Done before any subcommand runs, since several of them draw or read the projection and
        // need the view window's context.
        if (extras_upcalls.view_window_make_current)
            extras_upcalls.view_window_make_current();
        compute_force_constants();
    }
    for (const char *name : test_words) {
        if (!match_prefix(word, name))
            continue;
        // Asked before the subcommand has done anything; a refusal also ends the search, so no
        // later entry runs in its place.
        if (test_word_refused(name, args))
            return 1;
        run_test_word(name, word, args);
        if (strcmp(name, "select") != 0)
            return 1;
    }
    // Reached when nothing matched or when only `select` ran, and the second case is no error.
    if (!match_prefix(word, "select"))
        complain_s("!Unknown test `%s'", word);
    return 1;
}
