// The Nexalon tool: crossing numbers of rational knots, the fraction-table
// and pair-file readers, the shipped tables against the two-bridge
// classification, ZANGLE, the solve launch and its flags, the
// reaction-path layout and the zoo pages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "common/common.h"
#include "common/line_runner.h"
#include "construct/tangles.h"
#include "fixtures/capture.h"
#include "fixtures/determinant.h"
#include "fixtures/scratch_folder.h"
#include "model/history.h"
#include "model/link.h"
#include "physics/upcalls.h"
#include "tools/nexalon.h"
#include "tools/tools.h"

namespace {

FILE *text_stream(const std::string &text)
{
    FILE *f = tmpfile();
    fputs(text.c_str(), f);
    rewind(f);
    return f;
}

std::string read_table(const std::string &text, FractionTable &table, int *count)
{
    OutputCapture capture;
    FILE *f = text_stream(text);
    *count = read_fraction_table_stream(f, table);
    fclose(f);
    return capture.take();
}

FractionTable shipped_table(const char *name)
{
    FractionTable table;
    std::string path = std::string(QV_FUZZ_HOME) + "/basic/" + name;
    FILE *f = fopen(path.c_str(), "r");
    EXPECT_NE(f, nullptr) << path;
    if (f) {
        EXPECT_GT(read_fraction_table_stream(f, table), 0) << path;
        fclose(f);
    }
    return table;
}

long long pmod(long long a, long long m)
{
    long long r = a % m;
    return r < 0 ? r + m : r;
}

// N(p/q) and N(p/q') are the same unoriented knot or link, chirality kept.
bool same_knot(int p, int q1, int q2)
{
    if (p == 0)
        return true;
    return pmod((long long)q1 - q2, p) == 0 || pmod((long long)q1 * q2 - 1, p) == 0;
}

// The crossing number that a catalogue name (C_K, C_2_K) carries.
int name_crossings(const std::string &name)
{
    return atoi(name.c_str());
}

// Keeps the lines the tool runs instead of running them.
struct LineRecorder {
    static std::vector<std::string> *lines;
    int (*saved)(char *);
    std::vector<std::string> kept;
    LineRecorder() : saved(line_executor)
    {
        lines = &kept;
        line_executor = [](char *line) {
            lines->push_back(line);
            return 1;
        };
    }
    ~LineRecorder() { line_executor = saved; }
};
std::vector<std::string> *LineRecorder::lines = nullptr;

} // namespace

TEST(NexalonArithmetic, CrossingNumbers)
{
    struct Case {
        int p, q, want;
    } cases[] = {{1, 1, 0}, {5, 1, 5}, {7, 3, 5}, {-7, 3, 5}, {7, -3, 5}, {3, 5, 4}, {0, 5, 0}, {5, 0, 0},
                 {2, 1, 2}, {13, 8, 6}, {-1, 1, 0}, {-12, 1, 12}, {10946, 6765, 20}};
    OutputCapture capture;
    for (const Case &c : cases)
        EXPECT_EQ(Nxings(c.p, c.q), c.want) << c.p << "/" << c.q;
    EXPECT_EQ(capture.take(), "");
    EXPECT_EQ(Nxings(0, 0), 0);
    EXPECT_EQ(capture.take(), " *** Nxings (0, 0) called\n");
    // The expansion's own edge cases as the table of the calculator gives
    // them.
    int terms[FRACTION_EXPAND_MAX_TERMS + 1];
    ASSERT_EQ(FractionExpand(1, 1, terms), 1);
    EXPECT_EQ(terms[0], 1);
    EXPECT_EQ(rational_to_tcalc_string(1, 0), "i");
    EXPECT_EQ(rational_to_tcalc_string(12, 1), "(12)");
    EXPECT_EQ(rational_to_tcalc_string(-7, 3), "12*2*z");
}

TEST(NexalonFractions, TableReader)
{
    struct Case {
        const char *text;
        int count;
        const char *messages;
    } cases[] = {
        {"0\n", 0, " *** Strange value of `0' found for number of fractions.\n"},
        {"10221\n", 0, " *** Strange value of `10221' found for number of fractions.\n"},
        {"", 0, " *** Strange value of `0' found for number of fractions.\n"},
        {"2\n3_1 3 1\n4_1 5\n", 0, " *** line #3 contains anomolous information of a disturbing sort!\n"},
        {"3\n3_1 3 1\n", 0, " *** line #3 contains anomolous information of a disturbing sort!\n"},
        {"2\n3_1^ 3 1\n4*_1 5 3\n", 2, ""},
    };
    for (const Case &c : cases) {
        FractionTable table;
        table.entries.push_back({"old", "old", 1, 1, 0});
        int count;
        EXPECT_EQ(read_table(c.text, table, &count), c.messages) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
        EXPECT_EQ((int)table.entries.size(), c.count) << c.text;
    }
    FractionTable table;
    int count;
    read_table("1\n3_1^ 3 1\n", table, &count);
    ASSERT_EQ(table.entries.size(), 1u);
    EXPECT_EQ(table.entries[0].name, "3_1");
    EXPECT_EQ(table.entries[0].display_name, "3_1*");
    EXPECT_EQ(table.entries[0].flag, 1);
    // The largest count is accepted.
    std::string big = "10220\n";
    for (int i = 0; i < 10220; ++i)
        big += "k " + std::to_string(2 * i + 1) + " 1\n";
    read_table(big, table, &count);
    EXPECT_EQ(count, 10220);
    EXPECT_EQ(table.entries.back().p, 20439);
}

TEST(NexalonFractions, PairFiles)
{
    ScratchFolder folder("nexalon-pairs");
    int32_t pairs[6] = {3, 1, 5, 2, -7, 3};
    FILE *f = fopen("three.dat", "wb");
    fwrite(pairs, sizeof pairs, 1, f);
    fclose(f);
    FractionList list;
    OutputCapture capture;
    ASSERT_EQ(tsolver_read_fractions("three.dat", 3, &list), 1);
    EXPECT_EQ(capture.take(), "3 fractions read\n");
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.p[2], -7);
    EXPECT_EQ(list.q[2], 3);
    // Announcing more pairs than the file holds: nothing is kept, and the
    // message names what the file had room for.
    EXPECT_EQ(tsolver_read_fractions("three.dat", 4, &list), 0);
    EXPECT_EQ(capture.take(), " *** End of file reached before end of data (got 3 pairs, expecting 4), 0 0\n");
    EXPECT_EQ(list.count, 0);
    EXPECT_TRUE(list.p.empty());
    f = fopen("half.dat", "wb");
    fwrite(pairs, 12, 1, f);
    fclose(f);
    EXPECT_EQ(tsolver_read_fractions("half.dat", 2, &list), 0);
    EXPECT_EQ(capture.take(), " *** End of file reached before end of data (got 1 pairs, expecting 2), 1 0\n");
    // A count no file could hold is refused before anything is made.
    EXPECT_EQ(tsolver_read_fractions("three.dat", 2000000000, &list), 0);
    EXPECT_EQ(list.count, 0);
    capture.take();
    EXPECT_EQ(tsolver_read_fractions("three.dat", -1, &list), 0);
    EXPECT_EQ(tsolver_read_fractions("missing.dat", 1, &list), 0);
    EXPECT_EQ(tsolver_read_fractions("three.dat", 1, nullptr), 0);
    EXPECT_EQ(capture.take(), " *** Strange number of pairs `-1'.\n *** Can't open file.\n"
                              " *** tsolver_read_fractions(): null pointer\n");
}

// The shipped tables: every entry a different knot (chirality counted),
// names whose crossing number is the fraction's, every chiral entry with
// its mirror, and the number of knots of each crossing number that the
// two-bridge classification gives.
TEST(NexalonFractions, ShippedTablesFollowTheClassification)
{
    for (int links = 0; links < 2; ++links) {
        FractionTable table = shipped_table(links ? "ConwayFractionsLinks.txt" : "ConwayFractions.txt");
        const auto &e = table.entries;
        std::map<int, int> knots_by_crossings;
        for (size_t i = 0; i < e.size(); ++i) {
            EXPECT_EQ(e[i].p % 2 == 0, links == 1) << e[i].name;
            EXPECT_EQ(std::gcd(e[i].p, e[i].q), 1) << e[i].name;
            EXPECT_EQ(name_crossings(e[i].name), Nxings(e[i].p, e[i].q)) << e[i].name;
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(e[i].p == e[j].p && same_knot(e[i].p, e[i].q, e[j].q))
                    << e[i].name << " repeats " << e[j].name;
            bool amphichiral = same_knot(e[i].p, e[i].q, -e[i].q);
            int mirrors = 0;
            for (size_t j = 0; j < e.size(); ++j)
                if (j != i && e[j].p == e[i].p && same_knot(e[i].p, e[j].q, -e[i].q) && e[j].name == e[i].name)
                    ++mirrors;
            EXPECT_EQ(mirrors, amphichiral ? 0 : 1) << e[i].name;
            EXPECT_EQ(e[i].flag, 0 + (!amphichiral && e[i].display_name.back() == '*')) << e[i].name;
            if (!e[i].flag)
                ++knots_by_crossings[Nxings(e[i].p, e[i].q)];
        }
        if (!links) {
            int want[] = {1, 1, 2, 3, 7, 12, 24, 45};
            for (int c = 3; c <= 10; ++c)
                EXPECT_EQ(knots_by_crossings[c], want[c - 3]) << c << " crossings";
        } else {
            int want[] = {1, 0, 1, 1, 3, 3, 8, 12};
            for (int c = 2; c <= 9; ++c)
                EXPECT_EQ(knots_by_crossings[c], want[c - 2]) << c << " crossings";
        }
    }
}

// ZANGLE loads the catalogue knot the table names; its determinant,
// computed from the beads, is the fraction's numerator.
TEST(NexalonFractions, ZangleLoadsTheNamedKnot)
{
    FractionTable table = shipped_table("ConwayFractions.txt");
    current_fraction_table = 0;
    fraction_tables[0] = table;
    OutputCapture capture;
    for (size_t i = 1; i < table.entries.size(); i += 9) {
        const FractionEntry &e = table.entries[i];
        std::string line = "ZANGLE (" + std::to_string(e.p) + "/" + std::to_string(e.q) + ")";
        run_command(line.c_str());
        ASSERT_GT(bead_count, 0) << e.name;
        long long d = fixture_determinant();
        for (int turn = 0; d < 0 && turn < 3; ++turn) {
            fixture_turn_link(31.0, 47.0, 11.0);
            d = fixture_determinant();
        }
        EXPECT_EQ(d, e.p) << e.name;
    }
    capture.take();
}

TEST(NexalonSolve, LaunchesAreKeptInTheHistory)
{
    TsolverState saved = tsolver;
    LineRecorder recorder;
    struct Case {
        int flavour, debug, A, B;
        const char *flags;
    } cases[] = {{1, 0, 1, 1, " 77"}, {2, 0, 1, 1, " 72"}, {1, 1, 1, 1, " 79"}, {2, 1, 1, 1, " 66"},
                 {2, 2, 3, 1, " 98"}};
    OutputCapture capture;
    for (const Case &c : cases) {
        tsolver.tsolver_flavour = c.flavour;
        tsolver.filter_f2g2 = 0;
        tsolver.filter_duplicates = c.debug ? 0 : 1;
        sv::Debug = c.debug;
        tsolver_set_problem(c.A, c.B, 3, 1);
        sv::Debug = 0;
        ASSERT_NE(history_state.tail, nullptr);
        std::string text = history_state.tail->text;
        char want[128];
        snprintf(want, sizeof want, "construct Nexalon 102506  %d %d 3 1 0 1 2 1 0 0 0%s", c.A, c.B, c.flags);
        EXPECT_EQ(text, want);
        ASSERT_FALSE(recorder.kept.empty());
        EXPECT_EQ(recorder.kept.back(), want);
    }
    // 6/4 shares a factor: nothing is launched and the choice is zeroed.
    HistoryEntry *last = history_state.tail;
    tsolver.solution_index = 2;
    tsolver.A = 6, tsolver.B = 4;
    tsolver_validate_inputs();
    tsolver_solve();
    EXPECT_EQ(history_state.tail, last);
    EXPECT_EQ(tsolver.inputs_valid, 0);
    EXPECT_EQ(tsolver.solve_button_state, 0);
    EXPECT_EQ(tsolver.solution_index, 0);
    // Stepping: "down" from 0 of 4 is 3, "up" from 3 is 0; the launch holds
    // the index after the step.
    tsolver_set_problem(1, 1, 3, 1);
    tsolver.solution_count = 4;
    tsolver_step_solution(1);
    EXPECT_EQ(tsolver.solution_index, 3);
    EXPECT_NE(std::string(history_state.tail->text).find(" 2 1 3 0 0 "), std::string::npos)
        << history_state.tail->text;
    tsolver_step_solution(0);
    EXPECT_EQ(tsolver.solution_index, 0);
    capture.take();
    tsolver = saved;
}

TEST(NexalonSolve, RepeatedPicturesKeepNoTanglesOnTheStack)
{
    // A quadrant string whose template is not installed leaves its operands
    // on the calculator's stack; every new picture frees them, so thousands
    // of solves do not pile tangles up.
    OutputCapture capture;
    clear_tangle_stack();
    for (int k = 0; k < 5; ++k) {
        eqbox_reset_placement();
        tsolver_eqbox("12q", "3q");
        tsolver_eqbox("1q", "11q");
        EXPECT_LE(tangle_stack.count, 2) << "solve " << k;
    }
    clear_tangle_stack();
}

TEST(NexalonPaths, TreeLayout)
{
    RpathNode root{}, a{}, b{}, c{}, d{};
    root.label = "3_1 3/1";
    a.label = "1/1";
    b.label = "5/1";
    c.label = "a";
    d.label = "";
    root.children = {&a, &b, &c};
    b.children = {&d};
    rpath_graph_layout_node(&root, 0, 0, 0, 2 * M_PI);
    const double r = RPATH_EDGE_LENGTH;
    double angles[3] = {-M_PI, -M_PI / 3, M_PI / 3};
    RpathNode *kids[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(kids[k]->position.x, r * cos(angles[k]), 1e-9) << k;
        EXPECT_NEAR(kids[k]->position.y, r * sin(angles[k]), 1e-9) << k;
    }
    // A grandchild fills a quarter circle from pi/4 before its parent's
    // direction: alone, it lies at that start.
    double start = -M_PI / 3 - M_PI / 4;
    EXPECT_NEAR(d.position.x, b.position.x + r * cos(start), 1e-9);
    EXPECT_NEAR(d.position.y, b.position.y + r * sin(start), 1e-9);
    // The label (7 characters, 8 pixels each) and its box.
    EXPECT_DOUBLE_EQ(root.label_offset.x, -28);
    EXPECT_DOUBLE_EQ(root.label_offset.y, -5);
    EXPECT_DOUBLE_EQ(root.box[0].x, -35);
    EXPECT_DOUBLE_EQ(root.box[1].x, 35);
    EXPECT_DOUBLE_EQ(root.box[0].y, -12);
    EXPECT_DOUBLE_EQ(root.box[1].y, 12);
    EXPECT_DOUBLE_EQ(d.box[1].x, 7);
}

TEST(NexalonZoos, Pages)
{
    // A table of 384 with 5 x 5 cells.
    EXPECT_EQ(zoo_table_offset_after(375, 25, 384), 359);
    EXPECT_EQ(zoo_table_offset_after(10, -25, 384), 0);
    EXPECT_EQ(zoo_table_offset_after(0, 25, 20), 0);
    EXPECT_EQ(zoo_table_offset_after(25, 25, 100), 50);
    FractionList list;
    list.count = 30;
    list.first = 0;
    EXPECT_EQ(zoo_list_first_after(list, 25), 25);
    list.first = 25;
    // The distance-1 list stays on its last page.
    EXPECT_EQ(zoo_list_first_after(list, 25), 25);
    EXPECT_EQ(zoo_list_first_after(list, -25), 0);
    // A windowed list pages on past its count (the constructor fills it).
    list.windowed = 1;
    EXPECT_EQ(zoo_list_first_after(list, 25), 50);
}

TEST(NexalonZoos, DistanceOneSteps)
{
    LineRecorder recorder;
    create_fraction_lists();
    FractionList &list = *fraction_lists[0];
    FractionList saved = list;
    list.count = 4;
    list.windowed = 0;
    list.first = 0;
    list.p = {3, 5, 7, 9};
    list.q = {1, 1, 3, 7};
    list.selected = 2;
    OutputCapture capture;
    tsolver_step_distance1(1);
    EXPECT_EQ(tsolver.Z, 9);
    EXPECT_EQ(tsolver.V, 7);
    EXPECT_EQ(list.selected, 3);
    tsolver_step_distance1(1);
    EXPECT_EQ(tsolver.Z, 3);
    EXPECT_EQ(list.selected, 0);
    tsolver_step_distance1(-1);
    EXPECT_EQ(tsolver.Z, 9);
    list.count = 0;
    capture.take();
    tsolver_step_distance1(1);
    EXPECT_EQ(capture.take(), " *** Absurd size for distance 1 zoo!\n");
    list = saved;
}

TEST(NexalonPages, RadiusSliderOnlyForNexalonX)
{
    extern double nexalon_sphere_radius;
    ASSERT_NE(physics_upcalls.utility_sphere, nullptr);
    UtilitySphere saved = *physics_upcalls.utility_sphere;
    int flavour = tsolver.tsolver_flavour;
    OutputCapture capture;
    nexalon_sphere_radius = 3.5;
    tsolver.tsolver_flavour = 2;
    nexalon_sphere_radius_changed();
    EXPECT_EQ(capture.take(), " *** Feature available only in Nexalon-X\n");
    EXPECT_EQ(physics_upcalls.utility_sphere->radius, saved.radius);
    tsolver.tsolver_flavour = 1;
    nexalon_sphere_radius_changed();
    EXPECT_EQ(capture.take(), "");
    EXPECT_EQ(physics_upcalls.utility_sphere->radius, 3.5);
    *physics_upcalls.utility_sphere = saved;
    tsolver.tsolver_flavour = flavour;
    nexalon_sphere_radius = 2.0;
}
