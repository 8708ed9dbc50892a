// The developer `test` tables against their own arithmetic: digit groups
// of `format`, the angles of `temp`, the remainders and cyclic windows of
// `local`, the edge angles of `gpos` on a square, and the probes that only
// print.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"
#include "model/link.h"

namespace {

// Joins what run_command returns with what the command writes straight to standard output. The
// returned text comes first, whatever order the two were produced in. Captures cannot nest, so
// each must be collected before the next starts.
std::string stdout_of(const char *line)
{
    testing::internal::CaptureStdout();
    std::string said = run_command(line);
    return said + testing::internal::GetCapturedStdout();
}

TEST(TestCommand, FormatGroupsTheDigitsOfEveryPowerByThrees)
{
    OutputCapture out;
    std::istringstream lines(stdout_of("test format"));
    std::string line;
    int count = 0;
    double x = 1.08;
    while (std::getline(lines, line)) {
        double shown;
        char grouped[64];
        ASSERT_EQ(sscanf(line.c_str(), "%lf  %63s", &shown, grouped), 2) << line;
        EXPECT_NEAR(shown, x, 1e-6 * x);
        std::string g = grouped, digits;
        for (size_t k = 0; k < g.size(); ++k) {
            if (g[k] == ',') {
                // The characters after a comma must be whole groups of three digits plus their
                // commas: in 1,234,567 seven and then three follow, and both leave 3 modulo 4.
                EXPECT_EQ((g.size() - k - 1) % 4, 3u) << g;
                continue;
            }
            digits += g[k];
        }
        // The grouped form is rounded to a whole number, so 1.08 must show as 1.
        EXPECT_EQ(std::stod(digits), std::nearbyint(x)) << line;
        x *= 1.4;
        ++count;
    }
    EXPECT_GT(count, 50);
    // By now x is one factor of 1.4 past the last row, so a table that stops early fails here.
    EXPECT_GE(x, 1.4e9) << "runs while x < 1.4e9";
}

TEST(TestCommand, TempAndLocalTables)
{
    OutputCapture out;
    std::istringstream temp(stdout_of("test temp"));
    int t;
    double a, b;
    int rows = 0;
    while (temp >> t >> a >> b) {
        EXPECT_NEAR(a, t, 1e-4);
        // For example, t = 90 gives acos(0.5), which is 60 degrees.
        EXPECT_NEAR(b, acos((cos(t * M_PI / 180) + 1) / 2) * 180 / M_PI, 1e-5);
        ++rows;
    }
    // Text that does not parse ends the loop quietly; the row count catches that.
    EXPECT_EQ(rows, 19);

    std::istringstream local(stdout_of("test local"));
    std::string first;
    std::getline(local, first);
    // Remainders by 2 take the sign of the dividend, hence -5:-1.
    EXPECT_EQ(first, "-5:-1 -4:0 -3:-1 -2:0 -1:-1 0:0 1:1 2:0 3:1 4:0 ");
    for (int i = 0; i < 14; ++i) {
        std::string line, want = std::to_string(i) + ": ";
        std::getline(local, line);
        for (int j = 0; j < 14; ++j) {
            int d = std::abs(i - j);
            // Distance around a ring of 14: 0 and 13 are 1 apart, so row 0 lists 0 to 4 and 10 to
            // 13.
            if (std::min(d, 14 - d) <= 4)
                want += std::to_string(j) + " ";
        }
        EXPECT_EQ(line, want);
    }
}

TEST(TestCommand, GposGivesTheAnglesBetweenEdgesAndTheProbesPrint)
{
    OutputCapture out;
    fixture_empty_link();
    fixture_add_component({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
    // Edges count by direction, so opposite sides of the square give 180, not 0.
    EXPECT_EQ(stdout_of("test gpos"), "0 1 90.000000000000000\n0 2 180.000000000000000\n0 3 90.000000000000000\n"
                                      "1 2 90.000000000000000\n1 3 180.000000000000000\n2 3 90.000000000000000\n");
    // Positions 0.5 and 2.5 are the middles of edges 0 and 2; the third row is the point halfway
    // between them.
    EXPECT_EQ(stdout_of("test midpoint 0.5 2.5"), "0.500000 0.000000 0.000000\n0.500000 1.000000 0.000000\n"
                                                 "0.500000 0.500000 0.000000\n");
    // A triple of `raw` calls fills one bead, the next triple the next.
    for (const char *line : {"test raw 0 1", "test raw 1 0.5", "test raw 2 0", "test raw 0 0.25", "test raw 2 1"})
        run_command(line);
    // A raw value v lands at 20v - 10, so 0.25 becomes -5.
    EXPECT_EQ(bead_positions[0].x, 10.0);
    EXPECT_EQ(bead_positions[0].y, 0.0);
    EXPECT_EQ(bead_positions[0].z, -10.0);
    EXPECT_EQ(bead_positions[1].x, -5.0);
    EXPECT_EQ(bead_positions[1].z, 10.0);
    // Holds only on a build with 64-bit pointers.
    EXPECT_EQ(stdout_of("test psize"), "pointer size is 64 bits\n");
    EXPECT_EQ(stdout_of("test cursor"), "0 0\n");
    EXPECT_EQ(stdout_of("test openal"), "not used (24 Oct 2011)\n");
    EXPECT_EQ(stdout_of("test freeglut"), "oldglut\n");
    EXPECT_EQ(stdout_of("test video"), "");
}

}  // namespace
