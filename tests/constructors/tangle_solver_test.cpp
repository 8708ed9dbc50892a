// The tangle-equation solver against known unknotting numbers and the
// tests' own two-bridge classification of every instance it records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "constructors/nexalon/solutions.h"
#include "constructors/nexalon/solver.h"
#include "constructors/two_bridge_oracle.h"

using namespace nexalon;
using namespace two_bridge_oracle;

namespace {

// Solves in single-crossing-change mode (the move 1/1 -> 1/-1).
void solve_crossing_change(Int A, Int B, Int Z, Int V)
{
    solver_switches = {true, true, false, true};
    solve(A, B, Z, V, 1, 1, 1, -1, 0, 0);
}

int solutions_shown()
{
    int n = 0;
    for (const Solution &s : solutions)
        n += !(s.duplicate && solver_switches.ignore_duplicates);
    return n;
}

// Every instance line "N(x/y + r/s) = N(t/u)" of the records, checked.
int check_instances()
{
    int checked = 0;
    for (const Solution &s : solutions)
        for (const auto *list : {&s.top_annotes, &s.bottom_annotes})
            for (const std::string &line : *list) {
                long long v[6];
                int used = 0;
                if (sscanf(line.c_str(), "N(%lld/%lld + %lld/%lld) = N(%lld/%lld)%n", &v[0], &v[1], &v[2], &v[3],
                           &v[4], &v[5], &used) != 6 ||
                    used != (int)line.size())
                    continue;
                Int D, W;
                EXPECT_TRUE(test_closure(v[0], v[1], v[2], v[3], D, W) && same_two_bridge(D, W, v[4], v[5]))
                    << line;
                ++checked;
            }
    return checked;
}

} // namespace

TEST(TangleSolver, ACrossingChangeUnknotsExactlyTheKnotsOfUnknottingNumberOne)
{
    struct Case {
        Int Z, V;
        bool one_change;
    } cases[] = {
        {3, 1, true},  {3, 2, true},  {5, 3, true},  {7, 5, true},  {7, 4, true},
        {9, 7, true},  {9, 5, true},  {5, 1, false}, {5, 4, false}, {7, 1, false},
    };
    for (const Case &c : cases) {
        solve_crossing_change(1, 1, c.Z, c.V);
        EXPECT_EQ(solutions_shown() > 0, c.one_change) << c.Z << "/" << c.V;
        check_instances();
    }
}

TEST(TangleSolver, EveryRecordedInstanceIsTrue)
{
    const Int knots[][2] = {{1, 1}, {3, 1}, {5, 3}, {5, 1}, {7, 3}, {9, 2}, {2, 1}, {0, 1}, {13, 5}};
    const Int moves[][4] = {{1, 1, 1, -1}, {0, 1, 1, 0}, {1, 2, -1, 2}, {2, 1, -2, 1}, {3, 1, 1, 1}};
    int checked = 0;
    for (const auto &ab : knots)
        for (const auto &zv : knots)
            for (const auto &m : moves)
                for (bool filter : {false, true}) {
                    // The filter refuses substrate families when A or Z is 0.
                    if (filter && (ab[0] == 0 || zv[0] == 0))
                        continue;
                    solver_switches = {filter, false, false, false};
                    solve(ab[0], ab[1], zv[0], zv[1], m[0], m[1], m[2], m[3], 1, 2);
                    checked += check_instances();
                }
    EXPECT_GT(checked, 500);
}

TEST(TangleSolver, EdgeCasesOfTheFactorisations)
{
    // A = Z: the case E = 0 is skipped.
    solver_switches = {false, false, false, false};
    solve(3, 1, 3, 1, 1, 1, 1, -1, 0, 0);
    check_instances();
    // The substrate N(0/1) takes the enumeration for A = 0.
    solve(0, 1, 3, 1, 1, 1, 1, -1, 0, 0);
    EXPECT_GT((int)solutions.size(), 0);
    EXPECT_GT(check_instances(), 0);
}

TEST(TangleSolver, DuplicatesAreMarked)
{
    // The crossing change between the unknot and the trefoil has
    // rational solutions that are the same family written twice.
    solver_switches = {false, false, false, false};
    solve(1, 1, 3, 1, 1, 1, 1, -1, 0, 0);
    int duplicates = 0;
    for (const Solution &s : solutions)
        if (s.duplicate) {
            ++duplicates;
            EXPECT_NE(std::find(s.titles.begin(), s.titles.end(), "(duplicate)"), s.titles.end());
        }
    EXPECT_GT(duplicates, 0);
    EXPECT_GT((int)solutions.size(), duplicates);
}
