// The number formatter against the C library: every conversion the text
// exports use, on values where shortest and fixed conversions go wrong
// (signed zeros, denormals, ties at every precision, powers of ten at the
// switch of %g, the largest doubles, infinities and NaNs), byte for byte
// equal to snprintf's text in the C locale.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/number_format.h"

namespace {

// The text of both formatters for one conversion and one value.
template <typename T> void expect_same_text(const char *format, T value)
{
    char ours[4096], theirs[4096];
    int n_theirs = snprintf(theirs, sizeof theirs, format, value);
    int n_ours = numfmt_snprintf(ours, sizeof ours, format, value);
    EXPECT_EQ(n_ours, n_theirs) << format;
    EXPECT_STREQ(ours, theirs) << format;
}

const std::vector<double> tricky_reals = {
    0.0, -0.0, 1.0, -1.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 1.0 / 3, 2.0 / 3, 0.05, 1.005, 2.675, 0.045,
    123456789.125, 9.9999995, 0.00012345678, 1e-5, 9.5e-5, 0.0001, 99999.95, 999999.5, 100000, 1000000, 1e15,
    1e16, 1e17, 9007199254740993.0, 1e21, 1e22, 1e23, 1e100, -1e-100, 1e-300, DBL_MIN, 2.2250738585072009e-308,
    4.9406564584124654e-324, 1e-310, -1e-320, DBL_MAX, -DBL_MAX, DBL_EPSILON, 5e-7, 4.999999e-7, 0.9999995,
    0.99999949999, 1e6 - 0.5, 3.14159265358979, -273.15, 6.02214076e23, HUGE_VAL, -HUGE_VAL, NAN, -NAN};

}  // namespace

TEST(NumberFormat, RealConversionsMatchTheCLibrary)
{
    const char *formats[] = {"%f", "%.0f", "%.1f", "%.2f", "%.3f", "%.4f", "%.6f", "%.10f", "%.17f", "%.40f",
                             "%.320f", "%F", "%g", "%.0g", "%.1g", "%.2g", "%.3g", "%.6g", "%.10g", "%.17g",
                             "%.30g", "%G", "%e", "%.0e", "%.1e", "%.3e", "%.16e", "%.30e", "%E", "%12.3f",
                             "%-12.3f|", "%+f", "% f", "%012.3f", "%-+14.2e|", "%+010g", "% 08.2f", "%#g", "%#.0f",
                             "%#.3e", "%a", "%20.10a"};
    for (double v : tricky_reals)
        for (const char *f : formats) {
            SCOPED_TRACE(v);
            expect_same_text(f, v);
        }
}

TEST(NumberFormat, PutFGivesTheTextOfPercentF)
{
    std::vector<double> values = tricky_reals;
    for (int i = 0; i < 2000; ++i)
        values.push_back(ldexp(1.0 + i / 2000.0, i % 120 - 60) * (i % 3 ? 1 : -1));
    for (double v : values) {
        char theirs[NUMFMT_PUT_F_ROOM], ours[NUMFMT_PUT_F_ROOM];
        snprintf(theirs, sizeof theirs, "%f", v);
        size_t n = numfmt_put_f(ours, v);
        ASSERT_LT(n, sizeof ours);
        ours[n] = 0;
        EXPECT_STREQ(ours, theirs) << v;
    }
}

TEST(NumberFormat, FixedDigitsOfManyDoublesMatchTheCLibrary)
{
    // The fixed conversions take a quick path through a product in
    // doubles and an exact one near halves: doubles of every size, and
    // decimal halves a little off either way, at the precisions 0 to 9.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&state] {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        return state;
    };
    char ours[512], theirs[512];
    int mismatches = 0;
    for (int i = 0; i < 200000 && mismatches < 5; ++i) {
        double v;
        uint64_t r = next();
        if (i % 2) {
            v = ldexp((double)(r >> 11), (int)(next() % 110) - 100);  // 2^-100 .. 2^63
        } else {
            // k + 0.5 units of the last place at some precision, as near
            // as a double comes, or nudged a little either way.
            int places = (int)(r % 10);
            double k = (double)(next() % 100000000);
            v = (k + 0.5) / pow(10, places);
            uint64_t nudge = next() % 3;
            if (nudge)
                v = nextafter(v, nudge == 1 ? 0 : 1e300);
        }
        if (r & 1024)
            v = -v;
        char format[8];
        snprintf(format, sizeof format, "%%.%df", (int)(next() % 10));
        snprintf(theirs, sizeof theirs, format, v);
        numfmt_snprintf(ours, sizeof ours, format, v);
        if (strcmp(ours, theirs) != 0) {
            ++mismatches;
            ADD_FAILURE() << format << " of " << v << ": " << ours << " against " << theirs;
        }
    }
}

TEST(NumberFormat, IntegerStringAndMixedConversionsMatchTheCLibrary)
{
    for (int v : {0, 1, -1, 42, -42, 99999, INT_MAX, INT_MIN})
        for (const char *f : {"%d", "%i", "%5d", "%-5d|", "%05d", "%+d", "% d", "%+05d", "%x", "%X", "%o", "%#x",
                              "%#o", "%.3d", "%.0d", "%8.3d", "%u", "%c"}) {
            SCOPED_TRACE(v);
            expect_same_text(f, v);
        }
    expect_same_text("%ld", LONG_MIN);
    expect_same_text("%lx", LONG_MAX);
    expect_same_text("%llu", ULLONG_MAX);
    expect_same_text("%lld", LLONG_MIN);
    expect_same_text("%zu", SIZE_MAX);
    expect_same_text("%hhd", 300);
    expect_same_text("%hu", 70000);
    expect_same_text("%jd", INTMAX_MIN);
    for (const char *f : {"%s", "%10s|", "%-10s|", "%.3s", "%10.2s|", "%.0s|"})
        expect_same_text(f, "knot");
    expect_same_text("%s", "");
    expect_same_text("%5c|", 'q');
    expect_same_text("%-3c|", 'q');

    // Widths and precisions given as arguments, several conversions in one
    // line, and the line of an StL facet.
    char ours[256], theirs[256];
    numfmt_snprintf(ours, sizeof ours, "%*.*f|%-*d|%.*g|%*s", 12, 3, -0.0625, 6, -7, 4, 1e-5, -6, "ab");
    snprintf(theirs, sizeof theirs, "%*.*f|%-*d|%.*g|%*s", 12, 3, -0.0625, 6, -7, 4, 1e-5, -6, "ab");
    EXPECT_STREQ(ours, theirs);
    numfmt_snprintf(ours, sizeof ours, "facet normal %f %f %f\nouter loop\n%% %d%%", 0.1, -0.0, 1e-7, 3);
    snprintf(theirs, sizeof theirs, "facet normal %f %f %f\nouter loop\n%% %d%%", 0.1, -0.0, 1e-7, 3);
    EXPECT_STREQ(ours, theirs);
}

TEST(NumberFormat, ShortBuffersLongLinesAndStreams)
{
    // Cut like snprintf: the whole length returned, the text cut and closed.
    for (size_t size : {0, 1, 5, 9, 10, 11}) {
        char ours[16] = "untouched", theirs[16] = "untouched";
        EXPECT_EQ(numfmt_snprintf(ours, size, "%.3f|%d", 3.14159, 12345),
                  snprintf(theirs, size, "%.3f|%d", 3.14159, 12345));
        EXPECT_STREQ(ours, theirs) << size;
    }
    // A line longer than the stack buffer of numfmt_fprintf, and a
    // conversion longer than the number buffer (%f of the largest double
    // with many digits), written to a stream.
    FILE *f = tmpfile();
    ASSERT_TRUE(f);
    std::string wide(3000, 'w');
    int n = numfmt_fprintf(f, "%s %.500f %g\n", wide.c_str(), -DBL_MAX, 0.5);
    char expected[5000];
    int m = snprintf(expected, sizeof expected, "%s %.500f %g\n", wide.c_str(), -DBL_MAX, 0.5);
    EXPECT_EQ(n, m);
    rewind(f);
    std::string back(5000, 0);
    back.resize(fread(back.data(), 1, back.size(), f));
    fclose(f);
    EXPECT_EQ(back, std::string(expected, (size_t)m));
    // A failed write says so, as fprintf does.
    FILE *full = fopen("/dev/full", "w");
    if (full) {
        setvbuf(full, nullptr, _IONBF, 0);
        EXPECT_LT(numfmt_fprintf(full, "%f\n", 1.0), 0);
        EXPECT_TRUE(ferror(full));
        fclose(full);
    }
}
