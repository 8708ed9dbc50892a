// Braid words: the closures of known braids measured as links (determinant
// from the colouring matrix, linking numbers), the bead counts of the
// pieces, the flat words of products and powers, the parse and syntax
// errors, the limits, and the Braids page's handlers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "construct/braids.h"
#include "construct/construct.h"
#include "fixtures/capture.h"
#include "fixtures/determinant.h"
#include "fixtures/links.h"
#include "model/link.h"
#include "physics/crossings.h"

namespace {

// Each test starts from an empty link with the default style and closing. These live in globals,
// and the options of one `braid` command carry over to the next, so a style left behind would
// change the bead counts a later test measures.
class BraidTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture_empty_link();
        reset_braid_style();
    }
    void TearDown() override
    {
        reset_braid_style();
        // OpenBraidsCrossOncePerGenerator clears this global to measure open strings. Restoring it
        // here, not in that test, also covers a test body that ends early.
        crossings_need_closed = 1;
    }
};

// Bead counts of the components in table order.
std::vector<int> component_sizes()
{
    std::vector<int> sizes;
    // `last` is the index of the final bead, not one past it, so first 0 and last 8 make a
    // component of 9 beads.
    for (int c = 0; c < component_count; ++c)
        sizes.push_back(component_table[c].last - component_table[c].first + 1);
    return sizes;
}

// The closing wrap lays the braid on a cylinder about the y axis, which
// the z projection sees edge-on; a turn gives a projection in general
// position.
void turn_generically()
{
    // A rotation moves the link rigidly, so determinants and linking numbers read afterwards are
    // still those of the braid's closure; only the diagram they are read from changes.
    fixture_turn_link(31.0, 47.0, 11.0);
}

// Crossings and writhe of the z projection.
struct Projection {
    int crossings;
    int writhe;
};

// If the link is refused for crossings, the count stays -1. No test expects that number, so a
// refusal shows up as a failure and cannot pass for a diagram with no crossings.
Projection z_projection()
{
    OutputCapture quiet;
    Projection p = {-1, 0};
    if (check_knot_for_crossings()) {
        p.crossings = compute_crossings();
        // The writhe is copied out before the crossing list is released.
        p.writhe = crossing_writhe;
        free_crossings();
    }
    return p;
}

// The flat word that `braid` reports on the line after its count line.
std::string flat_word_of(const std::string &output)
{
    size_t start = output.find(")\n");
    if (start == std::string::npos)
        return "<none>";
    start += 2;
    return output.substr(start, output.find('\n', start) - start);
}

}  // namespace

// The closure tests below rest on fixture_determinant, so it is first tried on fixtures whose
// determinants are well known. The link is emptied in between so that each value belongs to one
// fixture alone.
TEST_F(BraidTest, TheDeterminantOracleKnowsTheFixtureKnots)
{
    fixture_trefoil(FIXTURE_RIGHT_HANDED);
    EXPECT_EQ(fixture_determinant(), 3);
    fixture_empty_link();
    fixture_figure_eight();
    EXPECT_EQ(fixture_determinant(), 5);
    fixture_empty_link();
    fixture_whitehead();
    EXPECT_EQ(fixture_determinant(), 8);
    fixture_empty_link();
    fixture_borromean();
    EXPECT_EQ(fixture_determinant(), 16);
}

TEST_F(BraidTest, OpenBraidsCrossOncePerGenerator)
{
    // The strings lie in z = 0 apart from the crossings, so the z
    // projection is the braid diagram.
    crossings_need_closed = 0;
    run_command("braid aaa");
    EXPECT_EQ(component_count, 2);
    Projection p = z_projection();
    EXPECT_EQ(p.crossings, 3);
    // The sign given to a lone generator is left open here; the test fixes that the three
    // crossings agree in sign and that the inverse word gives the opposite writhe.
    EXPECT_EQ(std::abs(p.writhe), 3);
    int writhe = p.writhe;
    run_command("braid AAA");
    EXPECT_EQ(z_projection().writhe, -writhe);
    run_command("braid aBaB");
    p = z_projection();
    EXPECT_EQ(p.crossings, 4);
    // Two crossings of a and two of B cancel: 2 - 2 = 0.
    EXPECT_EQ(p.writhe, 0);
}

// The words are chosen so that following the strings round the closure gives one component: aaa
// swaps two strings an odd number of times, and (aB)^2 permutes three strings in a single cycle.
// The determinant is 5 for both the figure-eight and T(2, 5), so it does not tell those two cases
// apart.
TEST_F(BraidTest, ClosedKnotsHaveTheirDeterminants)
{
    struct Case {
        const char *line;
        long long determinant;
    };
    const Case cases[] = {
        {"braid -closed aaa", 3},       // sigma_1^3: the trefoil
        {"braid -closed (aB)^2", 5},    // (sigma_1 sigma_2^-1)^2: the figure-eight
        {"braid -closed a^5", 5},       // the torus knot T(2, 5)
        {"braid -closed -cheapo aaa", 3},
    };
    for (const Case &c : cases) {
        run_command(c.line);
        ASSERT_EQ(component_count, 1) << c.line;
        EXPECT_TRUE(component_table[0].closed) << c.line;
        EXPECT_EQ(fixture_check_invariants(), "") << c.line;
        // The bead invariants are checked on the link as built; the turn has to come before the
        // determinant, which is read from the projection.
        turn_generically();
        EXPECT_EQ(fixture_determinant(), c.determinant) << c.line;
    }
}

TEST_F(BraidTest, ClosedLinksHaveTheirLinkingNumbers)
{
    run_command("braid -closed aa");
    ASSERT_EQ(component_count, 2);
    turn_generically();
    // The sign is kept as the reference for the rest of the test. Two like crossings between the
    // components give 2 / 2 = 1 in size, the inverse word must give the negative, and aaaa gives 4
    // / 2, twice as much with the same sign.
    int hopf = fixture_linking_number(0, 1);
    EXPECT_EQ(std::abs(hopf), 1);
    EXPECT_EQ(fixture_determinant(), 2);

    run_command("braid -closed AA");
    ASSERT_EQ(component_count, 2);
    turn_generically();
    EXPECT_EQ(fixture_linking_number(0, 1), -hopf);

    run_command("braid -closed aaaa");
    ASSERT_EQ(component_count, 2);
    turn_generically();
    EXPECT_EQ(fixture_linking_number(0, 1), 2 * hopf);

    // (sigma_1 sigma_2)^3, the torus link T(3, 3): every pair linked once.
    run_command("braid -closed (ab)^3");
    // (ab)^3 has six crossings, two for each of the three pairs of components, so each pair must
    // link as the closure of aa does.
    ASSERT_EQ(component_count, 3);
    turn_generically();
    for (int c = 0; c < 3; ++c)
        for (int d = c + 1; d < 3; ++d)
            EXPECT_EQ(fixture_linking_number(c, d), hopf) << c << " " << d;
}

TEST_F(BraidTest, BeadCountsFollowThePieces)
{
    struct Case {
        const char *line;
        std::vector<int> sizes;  // a start bead, then 8 or 2 per crossing, 4 or 1 per straight step
    };
    // Sizes are listed by the string's starting position. In abab, string 0 crosses at steps 1 and
    // 2, runs straight at step 3 and crosses at step 4: 1 + 8 + 8 + 4 + 8 = 29. String 1 also has
    // 29 and string 2 has 25. A 0 is a step in which the strings run straight, and extra strings
    // asked for with -strings do so throughout: 1 + 4 = 5.
    const Case cases[] = {
        {"braid abab", {1 + 8 + 8 + 4 + 8, 1 + 8 + 4 + 8 + 8, 1 + 4 + 8 + 8 + 4}},
        {"braid -cheapo abab", {1 + 2 + 2 + 1 + 2, 1 + 2 + 1 + 2 + 2, 1 + 1 + 2 + 2 + 1}},
        {"braid -luxo -strings 5 a", {9, 9, 5, 5, 5}},
        {"braid -super a 0", {1 + 8 + 4, 1 + 8 + 4}},
        {"braid -cheapo -strings 1 0^3", {4}},
    };
    for (const Case &c : cases) {
        std::string out = run_command(c.line);
        EXPECT_EQ(component_sizes(), c.sizes) << c.line;
        EXPECT_EQ(fixture_check_invariants(), "") << c.line;
        for (int k = 0; k < component_count; ++k)
            EXPECT_FALSE(component_table[k].closed);
    }
    std::string out = run_command("braid -luxo abab");
    // The total is the sum of the three strings above, 29 + 29 + 25 = 83.
    EXPECT_EQ(out, "3 string braid with 4 generators (83 beads)\nabab\n");
    // Strings start 5.000056 apart at the top and step 9.2 down the page,
    // centred on the origin.
    const Vector start = bead_positions[component_table[1].first];
    EXPECT_NEAR(start.x, 0.0, 1e-9);
    // Four steps of 9.2 span 36.8, so centred strings run from y = 18.4 down to -18.4.
    EXPECT_NEAR(start.y, 4 * 9.2 / 2, 1e-9);
    EXPECT_NEAR(bead_positions[component_table[0].first].x, -5.000056, 1e-9);
    const Vector end = bead_positions[component_table[2].last];
    EXPECT_NEAR(end.x, -5.000056, 1e-9);   // string 2 ends at position 0
    EXPECT_NEAR(end.y, -4 * 9.2 / 2, 1e-9);
    EXPECT_EQ(end.z, 0.0);

    // A zero power leaves an empty word. That counts as a valid braid, not an error: both output
    // lines are still printed and the link ends up empty.
    out = run_command("braid a^0");
    EXPECT_EQ(out, "0 string braid with 0 generators (0 beads)\n\n");
    EXPECT_EQ(bead_count, 0);
    EXPECT_EQ(component_count, 0);
}

TEST_F(BraidTest, CrossingsPassOverToTheLeftAndUnderToTheRight)
{
    run_command("braid a");
    // String 0 moves right (under), string 1 left (over); the inverse
    // swaps them.
    double low = 0, high = 0;
    // Both extremes start at 0, the plane of the straight strings, so they record how far a string
    // dips below or rises above it.
    for (int b = component_table[0].first; b <= component_table[0].last; ++b)
        low = std::min(low, bead_positions[b].z);
    for (int b = component_table[1].first; b <= component_table[1].last; ++b)
        high = std::max(high, bead_positions[b].z);
    EXPECT_NEAR(low, -0.6, 1e-4);
    EXPECT_NEAR(high, 0.6, 1e-4);
    run_command("braid A");
    for (int b = component_table[0].first; b <= component_table[0].last; ++b)
        EXPECT_GE(bead_positions[b].z, 0.0);
}

TEST_F(BraidTest, ProductsAndPowersExpandIntoTheFlatWord)
{
    struct Case {
        const char *word;
        const char *flat;
    };
    // A power binds to the letter or group just before it, so ab^2(AB)^3 is a, bb, ABABAB. Stacked
    // powers apply from the left: a^2^3 is (a^2)^3, six letters and not eight. A space inside an
    // exponent is dropped, so a^1 2 means a^12.
    const Case cases[] = {
        {"a*b^2", "abb"},
        {"(a*b)^2", "abab"},
        {"ab^2(AB)^3", "abbABABAB"},
        {"a^12", "aaaaaaaaaaaa"},
        {"a^1 2", "aaaaaaaaaaaa"},
        {"[ab]@2", "abab"},
        {"(a^2)^3", "aaaaaa"},
        {"a^2^3", "aaaaaa"},
        {"a*b^2*c", "abbc"},
        {"a^0b", "b"},
        {"(a)(b)", "ab"},
        {"(a)0", "<none>"},  // no '*' goes before a digit: a GEN after a word
        {"((((a))))", "a"},
        {"a*0", "a0"},
        {"a 0", "<none>"},
    };
    for (const Case &c : cases) {
        // The word needs a writable copy, because preprocessing rewrites its argument in place.
        std::string word = c.word;
        OutputCapture capture;
        // The return value is compared with a bool, so success has to be exactly 1 and refusal 0.
        EXPECT_EQ(make_braid('l', -1, nullptr, nullptr, word.data()), std::string(c.flat) != "<none>") << c.word;
        EXPECT_EQ(flat_word_of(capture.take()), c.flat) << c.word;
    }
}

// Two results are checked. The caller's word has square brackets turned into round ones and @ into
// ^, while the returned copy also gets a * wherever two factors touch. No * goes before a digit,
// which keeps a^12 whole but leaves a0 without a product sign.
TEST_F(BraidTest, PreprocessingMakesProductsExplicit)
{
    struct Case {
        const char *word, *in_place, *copy;
    };
    const Case cases[] = {
        {"ab^2(AB)^3", "ab^2(AB)^3", "a*b^2*(A*B)^3"},
        {"a^12", "a^12", "a^12"},
        {"[ab]@2c", "(ab)^2c", "(a*b)^2*c"},
        {"a0", "a0", "a0"},
        {"a*b", "a*b", "a*b"},
    };
    for (const Case &c : cases) {
        std::string word = c.word;
        EXPECT_EQ(preprocess_braid_word(word.data()), c.copy) << c.word;
        // This comparison has to follow the call, which is what changes `word`.
        EXPECT_EQ(word, c.in_place) << c.word;
    }
}

// A ring of 12 beads stands in the link throughout, and must still be there after each refused
// command.
TEST_F(BraidTest, ErrorsBuildNothing)
{
    struct Case {
        const char *line;
        std::string output;
    };
    // A digit straight after a letter, as in a2, fails to parse, while a*2 gets through as a
    // product and is then refused because 2 is no generator. The last case expands to 99 * 99 =
    // 9801 steps, past the bead capacity.
    const Case cases[] = {
        {"braid a0", " *** Braid error: parse error\n"},
        {"braid a2", " *** Braid error: parse error\n"},
        {"braid a^", " *** Braid error: parse error\n"},
        {"braid ^2", " *** Braid error: parse error\n"},
        {"braid (a", " *** Braid error: parse error\n"},
        {"braid a)", " *** Braid error: parse error\n"},
        {"braid a**b", " *** Braid error: parse error\n"},
        {"braid a+b", " *** Braid error: parse error\n"},
        {"braid ()", " *** Braid error: parse error\n"},
        {"braid a*2", " *** Syntax error in braid word.\n"},
        {"braid 3", " *** Syntax error in braid word.\n"},
        {"braid", " *** not enough arguments\n"},
        {"braid -luxo", " *** not enough arguments\n"},
        {"braid -x a", " *** unknown option `-x', choose from: -luxo, -cheapo, -TeX texfile, -strings Nstrings\n"},
        {"braid -strings 5000 a", " *** Too many strings in braid to make knot.\n"},
        {"braid (a^99)^99", " *** braid word expands to more than " + std::to_string(bead_capacity) + " steps\n"},
    };
    fixture_ring(12, 3.0);
    for (const Case &c : cases) {
        // Neighbouring cases expect the same message, so the record of the last complaint is
        // cleared to have it printed in full each time.
        forget_last_complaint();
        EXPECT_EQ(run_command(c.line), c.output) << c.line;
        EXPECT_EQ(component_count, 1) << c.line;
        EXPECT_EQ(bead_count, 12) << c.line;
    }
}

// Unlike the errors above, this one does not spare the old link: the ring is gone afterwards.
TEST_F(BraidTest, TooManyBeadsLeavesTheLinkEmpty)
{
    fixture_ring(12, 3.0);
    // With two strings of 1 + 8 * 999 beads the braid would need 15986 beads.
    std::string out = run_command("braid a^999");
    int limit = bead_capacity - 9 - 2;
    EXPECT_EQ(out, " *** Too many beads in braid. Limit is " + std::to_string(limit) + ".\n");
    EXPECT_EQ(bead_count, 0);
    EXPECT_EQ(component_count, 0);
    // The cheapo pieces are smaller, so the limit is higher.
    out = run_command("braid -cheapo a^9999");
    // 9999 steps already exceed the limit on the expanded word, a different complaint. The 3000
    // steps below pass that limit and fail on beads instead, at 2 * (1 + 2 * 3000) = 12002.
    EXPECT_NE(out.find("more than"), std::string::npos);
    out = run_command("braid -cheapo a^3000");
    EXPECT_EQ(out, " *** Too many beads in braid. Limit is " + std::to_string(bead_capacity - 3 - 2) + ".\n");
}

TEST_F(BraidTest, AJoinedWordLongerThanTheBufferIsRefused)
{
    fixture_ring(12, 3.0);
    std::string word(200, 'a');
    std::string line = "braid " + word + " " + word + " " + word + " " + word;  // 803 characters joined
    // One character joins each pair of arguments, so 4 * 200 + 3 = 803 is too long. The second
    // line has 3 * 200 + 196 + 3 = 799 characters, of which 796 are generators.
    EXPECT_EQ(run_command(line.c_str()), " *** braid word too long (at most 799 characters)\n");
    EXPECT_EQ(bead_count, 12);
    // 799 characters are taken whole.
    std::string fits = "braid -cheapo " + word + " " + word + " " + word + " " + std::string(196, 'a');
    EXPECT_EQ(run_command(fits.c_str()).find("2 string braid with 796 generators ("), 0u);
}

TEST_F(BraidTest, DeepNestingOverflowsTheParserStack)
{
    std::string deep = std::string(9000, '(') + "a" + std::string(9000, ')');
    OutputCapture capture;
    // braid_parse is called directly, which avoids the 799 character limit of the command but
    // means the requested string count has to be set here.
    braid_requested_strings = -1;
    EXPECT_EQ(braid_parse(deep.c_str()), 0);
    EXPECT_EQ(flat_word_of(capture.take()), "a");
    std::string deeper = std::string(10000, '(') + "a" + std::string(10000, ')');
    EXPECT_EQ(braid_parse(deeper.c_str()), 1);
    // The message is compared whole, so the earlier take() must have removed the output of the
    // first parse.
    EXPECT_EQ(capture.take(), " *** Braid error: parser stack overflow\n");
}

TEST_F(BraidTest, OptionsSetTheStyleAndTheClosing)
{
    run_command("braid -s a");
    EXPECT_EQ(braid_style, 's');
    run_command("braid -c a");
    EXPECT_EQ(braid_style, 'c');
    run_command("braid -closed a");
    EXPECT_EQ(braid_closing, 1);
    EXPECT_EQ(component_count, 1);  // sigma_1 closes into one circle
    run_command("braid a");
    // A command without options keeps the style and closing of the one before; it takes -open and
    // -l to undo them.
    EXPECT_EQ(braid_closing, 1);
    EXPECT_EQ(braid_style, 'c');
    run_command("braid -open -l a");
    EXPECT_EQ(braid_closing, 0);
    EXPECT_EQ(braid_style, 'l');
    EXPECT_EQ(component_count, 2);
    // Both globals are moved off their defaults first, so that the reset has something to undo.
    braid_style = 'c';
    braid_closing = 1;
    reset_braid_style();
    EXPECT_EQ(braid_style, 'l');
    EXPECT_EQ(braid_closing, 0);
}

TEST_F(BraidTest, TheBraidsPageEditsAShortWord)
{
    // The page keeps its state in globals. Clearing the ready flag makes the next button press
    // initialize it, which prints the message checked below.
    braid_panel_ready = 0;
    braid_panel_length = 0;
    braid_panel_ngens = 10;
    braid_panel_nstrings = 3;
    std::string out;
    {
        OutputCapture capture;
        braid_panel_button('a');
        out = capture.take();
    }
    EXPECT_NE(out.find("\nBraiding initialized.\n\n"), std::string::npos);
    // The word is padded with 0, a straight step, up to the ten generators of the slider, while
    // braid_panel_length counts the one letter entered.
    EXPECT_STREQ(braid_panel_word, "a000000000");
    // Three strings through ten steps: one crossing, nine straight steps.
    EXPECT_EQ(component_sizes(), (std::vector<int>{1 + 8 + 36, 1 + 8 + 36, 1 + 40}));
    {
        OutputCapture quiet;
        braid_panel_button('c');  // needs four strings
        // A letter that needs more strings raises the count, and deleting it does not lower it
        // again: four strings are still there further down.
        EXPECT_EQ(braid_panel_nstrings, 4);
        EXPECT_STREQ(braid_panel_word, "ac00000000");
        braid_panel_button(BRAID_PANEL_DELETE);
        EXPECT_STREQ(braid_panel_word, "a000000000");
        EXPECT_EQ(braid_panel_length, 1);
        // Thirty more letters overrun the word, so the surplus is dropped. The generator count
        // grows with the word, and the fourth string, which B does not touch, shows 22 straight
        // steps.
        for (int k = 0; k < 30; ++k)
            braid_panel_button('B');
    }
    EXPECT_EQ(braid_panel_length, BRAID_PANEL_WORD_MAX);
    EXPECT_EQ(braid_panel_ngens, BRAID_PANEL_WORD_MAX);
    EXPECT_EQ(component_count, 4);
    EXPECT_EQ(component_table[3].last - component_table[3].first, 4 * 22);
    {
        // The sliders cut the word and drop the letters that need more
        // strings than they allow.
        OutputCapture quiet;
        braid_panel_ngens = 5;
        braid_panel_nstrings = 2;
        braid_panel_slider();
    }
    // Five letters remain, aBBBB. With two strings only a is possible, so each B becomes a 0 and
    // the length stays 5.
    EXPECT_STREQ(braid_panel_word, "a0000");
    EXPECT_EQ(braid_panel_length, 5);
    EXPECT_EQ(component_count, 2);
    {
        OutputCapture quiet;
        braid_panel_button(BRAID_PANEL_CHEAPO);
    }
    EXPECT_EQ(braid_style, 'c');
    EXPECT_EQ(component_sizes(), (std::vector<int>{1 + 2 + 4, 1 + 2 + 4}));
    braid_panel_button(BRAID_PANEL_RESET);
    EXPECT_EQ(braid_style, 'l');
    EXPECT_STREQ(braid_panel_word, "a0000");
    // The page's globals are put back by hand, since TearDown resets only the style and the
    // crossing setting.
    braid_panel_ready = 0;
    braid_panel_length = 0;
    braid_panel_ngens = 10;
    braid_panel_nstrings = 3;
}

TEST_F(BraidTest, NothingOfTheOldLinkReachesTheStrings)
{
    fixture_ring(12, 3.0);
    // The old ring gets a flag, a name and a tangle holder, three things kept beside the beads. A
    // new string reuses component slot 0, so anything not cleared there would show up on it.
    component_table[0].flags = COMPONENT_HIDDEN;
    snprintf(component_table[0].name, sizeof component_table[0].name, "old");
    tangle_holder_count = 1;
    tangle_holder_table[0] = TangleHolder{{0, 1, 2, 3}, 0, 1, 1.0, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    run_command("braid a");
    EXPECT_EQ(component_table[0].flags, 0);
    EXPECT_STREQ(component_table[0].name, "");
    EXPECT_EQ(tangle_holder_count, 0);
}
