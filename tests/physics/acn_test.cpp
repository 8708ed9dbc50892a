// The average crossing number and writhe integrals: the vector kernels
// against the plain loop, the exact sum against an independent numpy
// computation, and invariants of known links (linking numbers, planar
// links, reversal and mirror images).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "model/link.h"
#include "physics/acn_kernel.h"
#include "physics/collision.h"
#include "physics/crossings.h"
#include "physics/measures.h"

namespace {

// Units in the last place of b between a and b.
double ulps(double a, double b)
{
    // Covers 0.0 against -0.0, which compare equal, and keeps exact results clear of the division.
    if (a == b)
        return 0;
    // The unit is the gap just above |b|. At a power of two the gap below is half as wide, so for
    // b = 1 the next double down counts as 0.5.
    double unit = std::nextafter(fabs(b), INFINITY) - fabs(b);
    return fabs(a - b) / unit;
}

// Saves the global kernel choice when constructed and restores it on leaving the scope, including
// when an ASSERT returns early. Declare it before the first assignment to acn_kernel.
struct KernelGuard {
    AcnKernel saved = acn_kernel;
    ~KernelGuard() { acn_kernel = saved; }
};

// The links the kernels are checked on, by name.
struct NamedLink {
    const char *what;
    void (*build)();
};

// The captureless lambdas convert to plain function pointers. Every link here must have a positive
// crossing number, because the tests scale their tolerances by it.
const NamedLink check_links[] = {
    {"torus knot T(3,7)", [] { fixture_torus_knot(3, 7, 301, 1.0); }},
    {"right trefoil", [] { fixture_trefoil(FIXTURE_RIGHT_HANDED); }},
    {"Whitehead link", [] { fixture_whitehead(); }},
    {"Borromean rings", [] { fixture_borromean(); }},
    {"linked squares", [] { fixture_linked_squares(); }},
    {"random walks", [] {
         // The seed is local, so each build yields the same walks. A braced list is evaluated left
         // to right, which fixes the order of the draws. Open and closed chains are mixed, and the
         // chain of one bead has no edge at all.
         FixtureLcg g{12345};
         fixture_set_link({fixture_random_walk(g, 37, 1.0, {0, 0, 0}, true),
                           fixture_random_walk(g, 5, 1.0, {1, 1, 0}, false),
                           fixture_random_walk(g, 2, 1.0, {0, 2, 1}, false),
                           fixture_random_walk(g, 4, 1.0, {2, 0, 1}, true),
                           fixture_random_walk(g, 1, 1.0, {3, 3, 3}, false),
                           fixture_random_walk(g, 61, 0.7, {-1, 0, 2}, false)});
     }},
};

void build(const NamedLink &k)
{
    // Builders can add to the components already present, so the previous link has to go first.
    fixture_empty_link();
    k.build();
}

}  // namespace

TEST(Acn, VectorArcsineIsWithinTwoUnitsInTheLastPlace)
{
    std::vector<double> x;
    FixtureLcg g{99};
    for (int i = 0; i < 200000; ++i)
        x.push_back(g.range(-1.0, 1.0));
    // Extra samples where an arcsine is hardest: around 0.5, where implementations commonly change
    // formula; just below 1, where the slope grows without bound (about 707 at 1 - 1e-6); and near
    // 0, where the result is tiny.
    for (int i = 0; i < 20000; ++i) {
        x.push_back(g.range(0.49, 0.51));
        x.push_back(1.0 - g.range(0.0, 1e-6));
        x.push_back(-g.range(0.0, 1e-8));
    }
    for (double v : {0.0, -0.0, 0.5, -0.5, 1.0, -1.0, 1e-300, 0.5000000000000001, 0.9999999999999999})
        x.push_back(v);
    // There are 200,000 + 60,000 + 9 values. This odd count leaves one over after groups of 2, 4
    // or 8, so a remainder is tested along with full groups.
    std::vector<double> out(x.size());
    for (int k = 0; k < ACN_KERNEL_COUNT; ++k) {
        AcnKernel kernel = (AcnKernel)k;
        // A kernel this machine cannot run is skipped without a failure, so coverage depends on
        // the processor.
        if (!acn_kernel_supported(kernel))
            continue;
        SCOPED_TRACE(acn_kernel_names[k]);
        acn_vector_asin(kernel, x.data(), out.data(), (int)x.size());
        double worst = 0;
        for (size_t i = 0; i < x.size(); ++i)
            worst = fmax(worst, ulps(out[i], asin(x[i])));
        EXPECT_LE(worst, 2.0);
        // The first value is the next double above 1, the closest input outside the domain. It
        // must give NaN and not be clamped to pi/2.
        double special[6] = {1.0000000000000002, -1.5, NAN, 1.0, -1.0, -0.0}, r[6];
        acn_vector_asin(kernel, special, r, 6);
        EXPECT_TRUE(std::isnan(r[0]) && std::isnan(r[1]) && std::isnan(r[2]));
        EXPECT_EQ(r[3], asin(1.0));
        EXPECT_EQ(r[4], -asin(1.0));
        // -0.0 == 0.0 holds, so only signbit shows that the sign of zero survived.
        EXPECT_TRUE(r[5] == 0.0 && std::signbit(r[5]));
    }
}

TEST(Acn, EveryKernelAgreesWithThePlainLoop)
{
    KernelGuard guard;
    for (const NamedLink &link : check_links) {
        SCOPED_TRACE(link.what);
        build(link);
        // Each sum leaves its writhe in the global writhe_sum, and the next sum overwrites it. The
        // declarators run left to right, so writhe is read after this call and before any other.
        double acn = acn_exact_plain(), writhe = writhe_sum;
        ASSERT_GT(acn, 0.0);
        for (int k = 0; k < ACN_KERNEL_COUNT; ++k) {
            if (!acn_kernel_supported((AcnKernel)k))
                continue;
            SCOPED_TRACE(acn_kernel_names[k]);
            acn_kernel = (AcnKernel)k;
            EXPECT_NEAR(acn_exact(), acn, 1e-9 * acn);
            // Writhes near 0 are held to the scale of their terms.
            EXPECT_NEAR(writhe_sum, writhe, 1e-9 * fmax(fabs(writhe), acn));
        }
    }
}

// Each link is written as text, a child process computes both sums from it, and the two numbers it
// writes are compared with acn_exact and writhe_sum.
TEST(Acn, ExactSumMatchesAnIndependentNumpyComputation)
{
    const char *python = "/usr/bin/python3";
    ASSERT_EQ(access(python, X_OK), 0) << "the test needs python3 with numpy (Debian: python3-numpy)";
    std::string script = std::string(QUORVANE_SOURCE_DIR) + "/../tests/physics/acn_numpy_reference.py";
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char folder[] = "/tmp/qv-acn-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string in = std::string(folder) + "/link.txt", out = std::string(folder) + "/acn.txt";
    for (const NamedLink &link : check_links) {
        SCOPED_TRACE(link.what);
        build(link);
        {
            // The enclosing block closes the stream, which flushes the file before the child
            // process opens it.
            std::ofstream f(in);
            char line[128];
            for (int c = 0; c < component_count; ++c) {
                const Component &k = component_table[c];
                // last is inclusive, hence the + 1: beads 4 to 6 make a component of 3.
                f << "component " << k.last - k.first + 1 << " " << (k.closed ? 1 : 0) << "\n";
                for (int b = k.first; b <= k.last; ++b) {
                    // 17 significant digits bring a double back exactly. Three numbers of at most
                    // 24 characters with their separators take 75, well within the buffer.
                    snprintf(line, sizeof line, "%.17g %.17g %.17g\n", bead_positions[b].x, bead_positions[b].y,
                             bead_positions[b].z);
                    f << line;
                }
            }
        }
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // execl returns only on failure. _exit then ends the child without running the
            // parent's exit handlers or flushing its copied stdio buffers, and the nonzero 127
            // fails the status check below.
            execl(python, "python3", script.c_str(), in.c_str(), out.c_str(), (char *)nullptr);
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the numpy computation failed";
        // If the output is missing or empty, the reads leave these NAN and the finite check stops
        // the test.
        double want_acn = NAN, want_writhe = NAN;
        std::ifstream r(out);
        r >> want_acn >> want_writhe;
        ASSERT_TRUE(std::isfinite(want_acn) && std::isfinite(want_writhe));
        double acn = acn_exact();
        EXPECT_NEAR(acn, want_acn, 1e-9 * want_acn);
        EXPECT_NEAR(writhe_sum, want_writhe, 1e-9 * fmax(fabs(want_writhe), want_acn));
    }
    remove(in.c_str());
    remove(out.c_str());
    // rmdir removes only an empty folder, so both files go first.
    rmdir(folder);
}

// The writhe of a link is the sum of its components' own writhes plus twice the linking numbers.
// With one pair at Lk = +-1 and no own writhe, the result must be +-2.
TEST(Acn, HopfSquaresHaveSpaceWritheTwiceTheirLinkingNumber)
{
    fixture_empty_link();
    fixture_linked_squares();
    int lk = fixture_linking_number(0, 1);
    ASSERT_EQ(abs(lk), 1);
    double acn = 0, writhe = 0;
    get_acn_and_writhe(&acn, &writhe);
    // Each square is planar: its own pairs add nothing.
    EXPECT_NEAR(writhe, 2.0 * lk, 1e-14);
    EXPECT_NEAR(space_writhe_exact(), 2.0 * lk, 1e-14);
    EXPECT_NEAR(acn_exact_plain(), acn, 1e-14);
    EXPECT_NEAR(writhe_sum, 2.0 * lk, 1e-14);
    char want[32];
    snprintf(want, sizeof want, "0, 1: %f\n", (double)lk);
    OutputCapture capture;
    print_gauss_linking_matrix();
    EXPECT_EQ(capture.take(), want);
    // The split Gauss sum between the components approaches Lk as well.
    acn_split_between_components(16);
    // The split sum is only an approximation, so its tolerance is far wider than the 1e-14 used
    // for the exact sums.
    EXPECT_NEAR(writhe_sum, 2.0 * lk, 0.05);
}

TEST(Acn, PlanarLinksAverageNoCrossings)
{
    fixture_empty_link();
    fixture_ring(40, 5.0, {0, 0, 2});
    fixture_square(2.0, {20, 0, 2});
    fixture_add_component({{0, 10, 2}, {3, 11, 2}, {1, 14, 2}, {4, 16, 2}, {-2, 15, 2}}, true);
    // This ring alone has about 1.1 million pairs of edges, so even small errors per pair would
    // add up past the 1e-9 allowed below.
    fixture_ring(1500, 100.0, {0, 300, 2});
    // Every pair is coplanar: its four normals are parallel, so each
    // arcsine is +-pi/2 to rounding (an arcsine of the dot product alone
    // would be off by 1e-8 a pair here), and the writhe's sign factor is
    // exactly 0.
    EXPECT_NEAR(acn_exact(), 0.0, 1e-9);
    EXPECT_EQ(writhe_sum, 0.0);
    EXPECT_NEAR(acn_exact_plain(), 0.0, 1e-9);
    EXPECT_EQ(writhe_sum, 0.0);
    EXPECT_EQ(run_command("acn"), "Average xing # = 0.000000 (exact), space writhe = 0.000000\n");
}

TEST(Acn, TouchingAndParallelEdgesAddFiniteTerms)
{
    // B touches A at a corner and runs along one of A's sides: pairs with
    // zero normals and parallel normals.
    KernelGuard guard;
    fixture_empty_link();
    fixture_square(2.0);
    fixture_add_component({{1, 1, 0}, {3, 1, 0}, {3, 3, 1}, {1, 2, 1}}, true);
    // The first edge here is parallel to B's first edge but at another height, giving parallel
    // edges that do not touch.
    fixture_add_component({{-1, -1, 0.5}, {1, -1, 0.5}, {0, 0, 3}}, true);
    double acn = acn_exact_plain(), writhe = writhe_sum;
    EXPECT_TRUE(std::isfinite(acn) && std::isfinite(writhe));
    for (int k = 0; k < ACN_KERNEL_COUNT; ++k) {
        if (!acn_kernel_supported((AcnKernel)k))
            continue;
        acn_kernel = (AcnKernel)k;
        EXPECT_NEAR(acn_exact(), acn, 1e-12) << acn_kernel_names[k];
        EXPECT_NEAR(writhe_sum, writhe, 1e-12) << acn_kernel_names[k];
    }
    // Zero normals give 0, parallel ones +-pi/2 exactly.
    Vector z = {0, 0, 0}, up = {0, 0, 1}, down = {0, 0, -1}, side = {1, 0, 0};
    EXPECT_EQ(acn_normal_pair_asin(&z, &up), 0.0);
    EXPECT_EQ(acn_normal_pair_asin(&up, &up), M_PI_2);
    EXPECT_EQ(acn_normal_pair_asin(&up, &down), -M_PI_2);
    EXPECT_EQ(acn_normal_pair_asin(&up, &side), 0.0);
    // The angle between the normals is 0.3, so the expected value is pi/2 - 0.3, about 1.2708.
    Vector tilted = {sin(0.3), 0, cos(0.3)};
    EXPECT_NEAR(acn_normal_pair_asin(&up, &tilted), asin(cos(0.3)), 1e-15);
}

// Reversing every component turns both edges of each pair, so the two sign changes cancel;
// reversing only one would flip the terms between components. A reflection in z negates every
// signed term and leaves the absolute ones.
TEST(Acn, ReversalKeepsAndMirrorNegates)
{
    for (const NamedLink &link : check_links) {
        SCOPED_TRACE(link.what);
        build(link);
        double acn = acn_exact(), writhe = writhe_sum;
        double tolerance = 1e-9 * acn;
        // Both copies are completed from bead_positions before fixture_set_link replaces the link
        // they are read from.
        std::vector<FixtureChain> reversed, mirrored;
        for (int c = 0; c < component_count; ++c) {
            const Component &k = component_table[c];
            FixtureChain r{{}, k.closed != 0}, m{{}, k.closed != 0};
            for (int b = k.last; b >= k.first; --b)
                r.points.push_back(bead_positions[b]);
            for (int b = k.first; b <= k.last; ++b)
                m.points.push_back({bead_positions[b].x, bead_positions[b].y, -bead_positions[b].z});
            reversed.push_back(r);
            mirrored.push_back(m);
        }
        fixture_set_link(reversed);
        EXPECT_NEAR(acn_exact(), acn, tolerance);
        EXPECT_NEAR(writhe_sum, writhe, tolerance);
        fixture_set_link(mirrored);
        EXPECT_NEAR(acn_exact(), acn, tolerance);
        EXPECT_NEAR(writhe_sum, -writhe, tolerance);
    }
}

TEST(Acn, GaussApproximationsApproachTheExactSum)
{
    fixture_empty_link();
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    double exact = acn_exact(), writhe = writhe_sum;
    // The right-handed trefoil's writhe is near +3.4 for a round embedding.
    EXPECT_GT(writhe, 2.5);
    // From here writhe_sum belongs to the midpoint rule; the exact writhe survives only in the
    // local copy.
    double midpoint = acn_gauss_approx(), midpoint_writhe = writhe_sum;
    EXPECT_NEAR(midpoint, exact, 0.01 * exact);
    EXPECT_NEAR(midpoint_writhe, writhe, 0.01 * fabs(writhe));
    // One sub-edge per edge is the midpoint rule.
    EXPECT_NEAR(acn_split_gauss(1), midpoint, 1e-12 * midpoint);
    EXPECT_NEAR(writhe_sum, midpoint_writhe, 1e-12 * midpoint);
    double split = acn_split_gauss(8);
    EXPECT_LT(fabs(split - exact), fabs(midpoint - exact));
    EXPECT_EQ(split_count, 8);
    // A single component has no pairs between components, so the sum is empty.
    EXPECT_EQ(acn_split_between_components(3), 0.0);
    // A refused number of splits still prints the result line, with zeros.
    EXPECT_EQ(run_command("acn sgauss 17"),
              " *** Bad value for number of splits.\n *** Option is deprecated, simply enter `acn'\n"
              "Average xing # (Gauss approx, splitting) = 0.000000, space writhe = 0.000000\n");
    EXPECT_EQ(acn_split_gauss(0), 0.0);
}

TEST(Acn, BruteForceMinimumNeverExceedsTheZCount)
{
    for (const NamedLink &link : check_links) {
        SCOPED_TRACE(link.what);
        build(link);
        int along_z = count_projection_crossings({0, 0, 1});
        // A fixed seed makes the views, and so the outcome, repeatable.
        sRand(17);
        std::string text = run_command("acn bf 60");
        int views = 0, least = -1;
        double mean = 0, spread = 0;
        // All four conversions must succeed, which also checks the wording up to the minimum.
        ASSERT_EQ(sscanf(text.c_str(), "Average xing # (bf: %d views) = %lf +- %lf   (min = %d", &views, &mean, &spread,
                         &least),
                  4)
            << text;
        EXPECT_EQ(views, 60);
        // Random views alone could all show more crossings than z does, so this bound relies on
        // the link's own z view being counted too.
        EXPECT_LE(least, along_z);
        EXPECT_GE(mean, least);
        // The scratch array holds the best projection with its depths.
        EXPECT_EQ(count_projection_crossings({0, 0, 1}), along_z);
    }
    fixture_empty_link();
    fixture_trefoil(FIXTURE_LEFT_HANDED);
    sRand(3);
    // No number: 500 views.
    EXPECT_EQ(run_command("acn bf").substr(0, 33), "Average xing # (bf: 500 views) = ");
}

TEST(Acn, TestLinkIsSmallAndSafe)
{
    fixture_empty_link();
    sRand(5);
    // Each run must replace the link: if 20 runs of at least 3 beads piled up, there would be 60
    // or more, far over the limit of 15.
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(run_command("acn test"), "");
        EXPECT_EQ(fixture_check_invariants(), "");
        EXPECT_GE(bead_count, 3);
        EXPECT_LE(bead_count, 15);
        EXPECT_GE(component_count, 1);
        EXPECT_LE(component_count, 3);
        EXPECT_EQ(is_position_safe(), 1);
        for (int b = 0; b < bead_count; ++b)
            EXPECT_LE(length_vector(&bead_positions[b]), 6.0);
    }
}
