// Conway notation: the calculator strings of the notations, the failures
// with their "conway:" lines, the table of basic polyhedra, the parser's
// stack, and the rational knots and links that `conway` builds, whose
// determinant is the numerator of the continued fraction.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "construct/construct.h"
#include "fixtures/capture.h"
#include "fixtures/determinant.h"
#include "fixtures/links.h"
#include "model/link.h"

namespace {

// The conversion's string (or "<null>") and what it printed.
struct Conversion {
    std::string result;
    std::string output;
};

Conversion convert(const char *notation)
{
    std::string buffer = notation;
    OutputCapture capture;
    char *text = conway_to_tangle_string(buffer.data());
    Conversion c = {text ? text : "<null>", capture.take()};
    free(text);
    return c;
}

// Runs `conway NOTATION` on an empty link and gives what it printed; the
// determinant of the result, read after a small turn when the diagram along
// z is not in general position.
std::string run_conway(const char *notation)
{
    fixture_empty_link();
    std::string line = std::string("conway ") + notation;
    return run_command(line.c_str());
}

long long link_determinant()
{
    long long d = fixture_determinant();
    for (int k = 0; d < 0 && k < 3; ++k) {
        fixture_turn_link(3.0 + k, 5.0 + 2 * k, k);
        d = fixture_determinant();
    }
    return d;
}

}  // namespace

TEST(ConwayNotation, ExamplesGiveTheirCalculatorStrings)
{
    struct Case {
        const char *notation, *string;
    };
    const Case cases[] = {
        {"3", "3"},
        {"22", "22*"},
        {"2112", "21*1*2*"},
        {"3,2", "3r2r#"},
        {"3,2,2", "3r2r#2r#"},
        {"(2,2),2", "2r2r#r2r#"},
        {"[2,2],2", "2r2r#r2r#"},
        {"2,(2,2)", "2r2r2r#r#"},
        {"2,2,2-", "2r2r#2-r#"},
        {"(2,3)+", "2r3r#+"},
        {"23+", "23*+"},
        {"6*", "111111a"},
        {"2.2", "221111a"},
        {"2:2", "212111a"},
        {"2..2", "212111a"},
        {".2", "211111b"},
        {"8*2:2", "21211111f"},
        {"3*2", "211S"},
        {"10***", "1111111111k"},
        {"11*2.3", "23111111111m"},
        {"6**2.i", "2i1111b"},
        {"A2", "A2*"},
        {"", "1"},
        {"2", "2"},
    };
    for (const Case &c : cases) {
        Conversion got = convert(c.notation);
        EXPECT_EQ(got.result, c.string) << "`" << c.notation << "'";
        EXPECT_EQ(got.output, "") << c.notation;
    }
}

TEST(ConwayNotation, EveryFailurePrintsOneLine)
{
    struct Case {
        const char *notation, *message;
    };
    const Case cases[] = {
        {"6*2.2.2.2.2.2.2", "Too many dots for indicated polyhedron type"},
        {"2.2.2.2.2.2.2", "Too many dots for indicated polyhedron type"},
        {"..2.2.2.2.2.2", "Too many dots for indicated polyhedron type"},
        {"1*.2", "Too many dots for indicated polyhedron type"},
        {"7*", "Unknown polyhedron."},
        {"6****", "Unknown polyhedron."},
        {"99999999999999*", "Unknown polyhedron."},
        {"*3", "Invalid polyhedron specification"},
        {"2 2", "parse error"},
        {"2:", "parse error"},
        {"2#2", "parse error"},
        {"2x", "parse error"},
        {")", "parse error"},
        {"((2)", "parse error"},
        {"2,", "parse error"},
        {"3,,", "parse error"},
        {"()", "parse error"},
        {"+", "parse error"},
    };
    for (const Case &c : cases) {
        Conversion got = convert(c.notation);
        EXPECT_EQ(got.result, "<null>") << c.notation;
        // A complaint, so that scripts see the failure.
        EXPECT_EQ(got.output, std::string(" *** conway: ") + c.message + "\n") << c.notation;
    }
}

TEST(ConwayNotation, BracketsAreTurnedInPlace)
{
    char notation[] = "[2,2],[3]";
    char *text = conway_to_tangle_string(notation);
    ASSERT_NE(text, nullptr);
    free(text);
    EXPECT_STREQ(notation, "(2,2),(3)");
}

TEST(ConwayNotation, DeepNestingOverflowsTheParserStack)
{
    std::string deep = std::string(9000, '(') + "2" + std::string(9000, ')');
    Conversion got = convert(deep.c_str());
    EXPECT_EQ(got.result, "2");
    deep = std::string(10000, '(') + "2" + std::string(10000, ')');
    got = convert(deep.c_str());
    EXPECT_EQ(got.result, "<null>");
    EXPECT_EQ(got.output, " *** conway: parser stack overflow\n");
}

TEST(ConwayNotation, TheBasicPolyhedra)
{
    EXPECT_EQ(init_basic_polyhedra(), 11);
    char name[8];
    EXPECT_EQ(basic_polyhedron_by_letter(name, 'j'), 10);
    EXPECT_STREQ(name, "10**");
    EXPECT_EQ(basic_polyhedron_by_letter(nullptr, 'z'), 0);
    EXPECT_EQ(basic_polyhedron_by_letter(name, ' '), 1);
    EXPECT_STREQ(name, "1*");
    const char *names[] = {"1*", "3*", "6*", "6**", "6***", "8*", "9*", "10*", "10**", "10***", "11*"};
    const char letters[] = " Sabcfghjkm";
    for (int k = 0; k < 11; ++k) {
        EXPECT_STREQ(basic_polyhedra[k].name, names[k]);
        EXPECT_EQ(basic_polyhedra[k].letter, letters[k]);
    }
}

TEST(ConwayCommand, RationalNotationsHaveTheFractionsNumerators)
{
    struct Case {
        const char *notation;
        int components;
        long long determinant;  // the numerator of the continued fraction
    };
    const Case cases[] = {
        {"2", 2, 2},       {"3", 1, 3},    {"22", 1, 5},   {"32", 1, 7},     {"42", 1, 9},
        {"312", 1, 11},    {"2112", 1, 13}, {"212", 2, 8},  {"2,2", 2, 4},
    };
    for (const Case &c : cases) {
        std::string out = run_conway(c.notation);
        EXPECT_EQ(out.find("tangle "), 0u) << out;
        ASSERT_EQ(component_count, c.components) << c.notation;
        EXPECT_EQ(fixture_check_invariants(), "");
        EXPECT_EQ(link_determinant(), c.determinant) << c.notation;
    }
}

TEST(ConwayCommand, PrintsTheStringAndComplains)
{
    fixture_empty_link();
    EXPECT_EQ(run_command("conway 2112"), "tangle 21*1*2*\n");
    EXPECT_EQ(run_command("conway 7*"), " *** conway: Unknown polyhedron.\n");
    EXPECT_EQ(component_count, 1);
    forget_last_complaint();
    EXPECT_EQ(run_command("conway"), " *** Needs the Conway notation.\n");
    EXPECT_EQ(run_command("conway template X"), "template name suffix set to `X'\n");
    EXPECT_EQ(template_name_suffix, "X");
    run_command("conway temp");
    EXPECT_EQ(template_name_suffix, "");
}

TEST(ConwayCommand, PolyhedronNotationsGiveTheKnotsOfTheTables)
{
    // The templates' orders and kinds make the notations of the knot
    // tables give their knots (told apart here by the determinant), and
    // the tangle 1 everywhere gives the polyhedron's alternating diagram,
    // whose determinant is the number of spanning trees of the plane graph
    // it is the medial graph of (the matrix-tree theorem).
    struct Case {
        const char *notation;
        int components;
        long long determinant;
    };
    const Case cases[] = {
        {"6*", 3, 16},        {".1", 3, 16},        // the Borromean rings (K4: 16 trees)
        {"2:2:20", 1, 55},                          // 9_39
        {"20:20:20", 1, 49},                        // 9_41
        {".2.2", 1, 37},      {".2.20", 1, 35},     // 8_17 and 8_16
        {".2.2.2", 1, 57},    {".2.20.2", 1, 51},   // 9_38 and 9_29
        {".21.20", 1, 59},    {".21.2", 1, 61},     // 9_32 and 9_33
        {"8*", 1, 45},        {"8*20", 1, 69},      // 8_18 and 9_34
        {"9*", 1, 75},        {"10*", 1, 121},      // 9_40 and 10_123
        {"10**", 2, 130},     {"10***", 4, 128},    // the octahedron less two edges
        {"11*", 1, 209},
    };
    for (const Case &c : cases) {
        std::string out = run_conway(c.notation);
        EXPECT_EQ(out.find("conway:"), std::string::npos) << out;
        ASSERT_EQ(component_count, c.components) << c.notation;
        EXPECT_EQ(link_determinant(), c.determinant) << c.notation;
    }
}
