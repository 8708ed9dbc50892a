// Argument values and keyword matching: parse_value's number forms, the
// backslash words, the random-value words over many draws, and the prefix
// tests every keyword parser uses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "command/command.h"
#include "model/link.h"
#include "common/random.h"
#include "output_capture.h"

namespace {

// Outputs that a case leaves unchanged keep these values.
constexpr int32_t UNTOUCHED_INT = 1234;
constexpr double UNTOUCHED_REAL = 56.5;

// Holds what one call to parse_value produced: its return value, both outputs, and the buffer it
// worked on, so a case can check all of them after the call.
struct Parsed {
    uint8_t kind;
    int32_t i;
    double r;
    std::string word;  // the word after parsing (\E writes over it)
};

// Copies the text into a writable buffer first, because parse_value may write over its word. Both
// outputs start at the presets, which lets a case tell an output that was left alone from one that
// was set to zero.
Parsed parse(const char *text, int32_t preset_int = UNTOUCHED_INT, double preset_real = UNTOUCHED_REAL)
{
    char word[WORD_SLOT];
    snprintf(word, sizeof word, "%s", text);
    Parsed p{0, preset_int, preset_real, ""};
    p.kind = parse_value(word, &p.i, &p.r);
    p.word = word;
    return p;
}

// Parsing reads global state: the link counts, the settings, the random generator and the rate
// clock. Each case therefore starts from reset parameters, a fixed seed and zero counts, and the
// counts it found are put back afterwards.
class ValuesTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        reset_parameters();
        sRand(4242);
        saved_beads_ = bead_count;
        saved_components_ = component_count;
        bead_count = 0;
        component_count = 0;
    }
    void TearDown() override
    {
        bead_count = saved_beads_;
        component_count = saved_components_;
        reset_parameters();
    }
    int saved_beads_ = 0, saved_components_ = 0;
};

// The integer output is filled for real words too, rounded with halves away from zero: 3.5 gives
// 4, -2.5 gives -3 and 0.25 gives 0. A word without a point or slash stays an integer even with an
// exponent, and reading stops at a later sign, so "3-4" is 3.
TEST_F(ValuesTest, NumbersBooleansAndFractions)
{
    struct Case {
        const char *word;
        uint8_t kind;
        int32_t i;
        double r;
    } cases[] = {
        {"42", KIND_INTEGER, 42, 42},
        {"-7", KIND_INTEGER, -7, -7},
        {"+5", KIND_INTEGER, 5, 5},
        {"3.5", KIND_REAL, 4, 3.5},
        {"-2.5", KIND_REAL, -3, -2.5},
        {"1.5e3", KIND_REAL, 1500, 1500},
        {"2.5e-1", KIND_REAL, 0, 0.25},
        {"12e3", KIND_INTEGER, 12000, 12000},
        {"3-4", KIND_INTEGER, 3, 3},
        {".", KIND_REAL, 0, 0},
        {"-.5", KIND_REAL, -1, -0.5},
        {"3/4", KIND_REAL, 1, 0.75},
        {"-1/2", KIND_REAL, -1, -0.5},
        {"7/2", KIND_REAL, 4, 3.5},
        {"o", KIND_INTEGER, 1, 1},
        {"on", KIND_INTEGER, 1, 1},
        {"t", KIND_INTEGER, 1, 1},
        {"true", KIND_INTEGER, 1, 1},
        {"y", KIND_INTEGER, 1, 1},
        {"yes", KIND_INTEGER, 1, 1},
        {"of", KIND_INTEGER, 0, 0},
        {"off", KIND_INTEGER, 0, 0},
        {"f", KIND_INTEGER, 0, 0},
        {"false", KIND_INTEGER, 0, 0},
        {"n", KIND_INTEGER, 0, 0},
        {"no", KIND_INTEGER, 0, 0},
    };
    for (const Case &c : cases) {
        Parsed p = parse(c.word);
        EXPECT_EQ(p.kind, c.kind) << c.word;
        EXPECT_EQ(p.i, c.i) << c.word;
        EXPECT_DOUBLE_EQ(p.r, c.r) << c.word;
    }
}

// Boolean words are case-sensitive and may not run past the full word, so "on" is accepted but
// "On" and "onn" are not. A fraction needs a whole numerator and a nonzero denominator.
TEST_F(ValuesTest, WordsThatAreNoNumberLeaveBothOutputs)
{
    for (const char *w : {"1/0", "1.5/2", "/2", "1.2.3", "On", "TRUE", "onn", "nope", "falsey", "abc", "\\x",
                          "\\r", "\\rz", "\\f"}) {
        Parsed p = parse(w);
        EXPECT_EQ(p.kind, KIND_NOT_NUMBER) << w;
        EXPECT_EQ(p.i, UNTOUCHED_INT) << w;
        EXPECT_EQ(p.r, UNTOUCHED_REAL) << w;
    }
}

TEST_F(ValuesTest, WordsWithAnExponentAreReadWholeOrRefused)
{
    // Without a point, the sign of the exponent decides the kind: 2e3 is an integer, 2e-3 a real.
    // The integer output saturates while the real one keeps the value, so 1e10 gives INT32_MAX
    // beside 1e10.
    struct Case {
        const char *word;
        uint8_t kind;
        int32_t i;
        double r;
    } cases[] = {
        {"2e3", KIND_INTEGER, 2000, 2000},
        {"2E3", KIND_INTEGER, 2000, 2000},
        {"3e1", KIND_INTEGER, 30, 30},
        {"-4E+2", KIND_INTEGER, -400, -400},
        {"1e9", KIND_INTEGER, 1000000000, 1e9},
        {"1e10", KIND_INTEGER, INT32_MAX, 1e10},
        {"-1e10", KIND_INTEGER, INT32_MIN, -1e10},
        {"2e-3", KIND_REAL, 0, 0.002},
        {"25e-1", KIND_REAL, 3, 2.5},
        {"1.2E3", KIND_REAL, 1200, 1200},
        {".5e1", KIND_REAL, 5, 5},
    };
    for (const Case &c : cases) {
        Parsed p = parse(c.word);
        EXPECT_EQ(p.kind, c.kind) << c.word;
        EXPECT_EQ(p.i, c.i) << c.word;
        EXPECT_DOUBLE_EQ(p.r, c.r) << c.word;
    }
    // Never the digits before a broken exponent.
    OutputCapture out;
    // The last two words are well formed but too large for a double, and they are refused like the
    // broken ones.
    for (const char *w : {"3e", "2e3-", "1e5e2", "1E+", "1.2.3e4", "1e400", "-2e999"}) {
        Parsed p = parse(w);
        EXPECT_EQ(p.kind, KIND_NOT_NUMBER) << w;
        EXPECT_EQ(p.i, UNTOUCHED_INT) << w;
        EXPECT_EQ(p.r, UNTOUCHED_REAL) << w;
        // Taking the text in each round ties exactly one message to each word.
        EXPECT_EQ(out.take(), std::string(" *** `") + w + "' is not a number\n");
    }
}

TEST_F(ValuesTest, IntegerWordsWithoutDigitsKeepTheIntegerAndCopyIt)
{
    // The executor clears the outputs first, so on a command line these are 0.
    for (const char *w : {"", "e", "-", "+-", "--3"}) {
        // The two presets differ so that the copy shows: the real output must change from 1.25 to
        // 9.0.
        Parsed p = parse(w, 9, 1.25);
        EXPECT_EQ(p.kind, KIND_INTEGER) << w;
        EXPECT_EQ(p.i, 9) << w;
        EXPECT_EQ(p.r, 9.0) << w;
    }
}

TEST_F(ValuesTest, NamedConstantsReadTheLinkCounts)
{
    // With an empty link the "m1" form goes below zero; it is not clamped.
    EXPECT_EQ(parse("\\cnb").i, 0);
    EXPECT_EQ(parse("\\cnbm1").i, -1);
    bead_count = 10;
    component_count = 3;
    struct Case {
        const char *word;
        int value;
    } cases[] = {{"\\cnb", 10}, {"\\cnbm1", 9}, {"\\cnc", 3}, {"\\cncm1", 2}};
    for (const Case &c : cases) {
        Parsed p = parse(c.word);
        EXPECT_EQ(p.kind, KIND_INTEGER) << c.word;
        EXPECT_EQ(p.i, c.value) << c.word;
        EXPECT_EQ(p.r, c.value) << c.word;
    }
    OutputCapture out;
    // An unknown constant is still an integer and sets both outputs to 0, unlike a word that is no
    // number, which leaves them alone.
    Parsed p = parse("\\cNB");
    EXPECT_EQ(p.kind, KIND_INTEGER);
    EXPECT_EQ(p.i, 0);
    EXPECT_EQ(p.r, 0.0);
    EXPECT_EQ(out.take(), " *** Unknown constant `NB'.\n");
}

TEST_F(ValuesTest, SettingsValuesKeepTheirType)
{
    Parsed p = parse("\\pverbose");
    EXPECT_EQ(p.kind, KIND_INTEGER);
    EXPECT_EQ(p.i, 1);
    p = parse("\\pcyl-rad");
    EXPECT_EQ(p.kind, KIND_REAL);
    EXPECT_DOUBLE_EQ(p.r, 0.9);
    EXPECT_EQ(p.i, 1);
    // The kind follows the current value, not the setting: 0.9 was reported as a real, while the
    // whole number 2.0 is reported as an integer.
    sv::cyl_rad = 2.0;
    EXPECT_EQ(parse("\\pcyl-rad").kind, KIND_INTEGER);
    p = parse("\\pnothing");
    EXPECT_EQ(p.kind, KIND_INTEGER);
    EXPECT_EQ(p.i, 0);
    EXPECT_EQ(p.r, 0.0);
}

TEST_F(ValuesTest, RateWordsScaleTheTimeSinceThePreviousOne)
{
    Parsed first = parse("\\t1");
    EXPECT_EQ(first.kind, KIND_REAL);
    EXPECT_GE(first.r, 0.0);
    // Read between the two words: the second parse moves rate_clock_last, and the difference is
    // the interval it scaled. An interval of 0.002 seconds would give 2.0 for \t1000.
    double before = rate_clock_last;
    Parsed p = parse("\\t1000");
    EXPECT_EQ(p.kind, KIND_REAL);
    EXPECT_GE(p.r, 0.0);
    EXPECT_NEAR(p.r, (rate_clock_last - before) * 1000, 1e-9);
    EXPECT_EQ(p.i, round_to_int(p.r));
    // With par0 at zero the result is exactly 0.0, however much time has passed.
    sv::par0 = 0;
    EXPECT_EQ(parse("\\T5").r, 0.0);
}

TEST_F(ValuesTest, ElapsedWordIsWrittenOverAndIsNoNumber)
{
    Parsed p = parse("\\E");
    EXPECT_EQ(p.kind, KIND_NOT_NUMBER);
    EXPECT_EQ(p.i, UNTOUCHED_INT);
    // Must stop the case on failure: for a text shorter than 8 characters the subtraction below
    // would wrap and substr would throw.
    ASSERT_GT(p.word.size(), 8u);
    EXPECT_EQ(p.word.substr(p.word.size() - 8), " seconds") << p.word;
}

// Draws the word many times and returns the distinct values; every draw
// must be of the given kind.
template <typename T> std::multiset<T> draw_many(const char *word, uint8_t kind, int n = 2000)
{
    // A multiset keeps the draws sorted, so callers read the smallest and largest at its ends, and
    // it keeps duplicates, so means and counts cover all n draws.
    std::multiset<T> values;
    for (int k = 0; k < n; ++k) {
        Parsed p = parse(word, 0, 0);
        EXPECT_EQ(p.kind, kind) << word;
        // Integer draws must also show the same value in the real output; for other types the real
        // output alone is collected.
        if constexpr (std::is_same_v<T, int>) {
            EXPECT_EQ(p.r, p.i) << word;
            values.insert(p.i);
        } else
            values.insert(p.r);
    }
    return values;
}

TEST_F(ValuesTest, RandomIntegersCoverTheirRangeInclusive)
{
    // The ends may come in either order, and a bare or signed number makes a range that has 0 as
    // one end. The widest range has 8 values, so 2000 draws practically cannot miss one.
    struct Case {
        const char *word;
        int low, high;
    } cases[] = {
        {"\\ri[5/1]", 1, 5}, {"\\ri[1/5]", 1, 5}, {"\\ri+-3", -3, 3}, {"\\ri7", 0, 7},
        {"\\ri+4", 0, 4},    {"\\ri-2", -2, 0},   {"\\ri[2/2]", 2, 2},
    };
    for (const Case &c : cases) {
        std::multiset<int> v = draw_many<int>(c.word, KIND_INTEGER);
        EXPECT_EQ(*v.begin(), c.low) << c.word;
        EXPECT_EQ(*v.rbegin(), c.high) << c.word;
        EXPECT_EQ(std::set<int>(v.begin(), v.end()).size(), (size_t)(c.high - c.low + 1)) << c.word;
    }
}

TEST_F(ValuesTest, RandomBeadsAndComponentsAreIndexesOfTheLink)
{
    // With no beads the word still parses and gives 0.
    EXPECT_EQ(parse("\\rb").i, 0);
    bead_count = 10;
    component_count = 3;
    std::multiset<int> beads = draw_many<int>("\\rb", KIND_INTEGER);
    // The count itself must never be drawn: 10 beads give the indexes 0 to 9.
    EXPECT_EQ(*beads.begin(), 0);
    EXPECT_EQ(*beads.rbegin(), 9);
    std::multiset<int> comps = draw_many<int>("\\rc", KIND_INTEGER);
    EXPECT_EQ(*comps.begin(), 0);
    EXPECT_EQ(*comps.rbegin(), 2);
}

TEST_F(ValuesTest, RandomRealsStayInTheirRange)
{
    struct Case {
        const char *word;
        double low, high;
    } cases[] = {{"\\rr[1/2]", 1, 2}, {"\\rr[2/1]", 1, 2}, {"\\rr+-2", -2, 2}, {"\\rr5", 0, 5}, {"\\rr+5", 0, 5}};
    for (const Case &c : cases) {
        std::multiset<double> v = draw_many<double>(c.word, KIND_REAL);
        EXPECT_GE(*v.begin(), c.low) << c.word;
        EXPECT_LT(*v.rbegin(), c.high) << c.word;
        // The draws must also spread over the range: for 1 to 2, the smallest has to be below 1.05
        // and the largest above 1.95.
        EXPECT_LT(*v.begin(), c.low + 0.05 * (c.high - c.low)) << c.word;
        EXPECT_GT(*v.rbegin(), c.high - 0.05 * (c.high - c.low)) << c.word;
    }
}

TEST_F(ValuesTest, RandomSignedRangeTakesEitherSignEvenly)
{
    std::multiset<double> v = draw_many<double>("\\rr{1/2}", KIND_REAL);
    int negative = 0;
    for (double x : v) {
        // The negative half mirrors the positive one, so -1 can occur and -2 cannot.
        EXPECT_TRUE((x >= 1 && x < 2) || (x > -2 && x <= -1)) << x;
        negative += x < 0;
    }
    // About 1000 of the 2000 draws should be negative, with a standard deviation near 22, so these
    // limits leave a wide margin.
    EXPECT_GT(negative, 800);
    EXPECT_LT(negative, 1200);
}

TEST_F(ValuesTest, RandomGaussianAndLogUniform)
{
    std::multiset<double> g = draw_many<double>("\\rrm10s1", KIND_REAL);
    double sum = 0;
    for (double x : g)
        sum += x;
    // The mean of 2000 draws with sigma 1 has a standard error of about 0.022, far inside the
    // tolerance.
    EXPECT_NEAR(sum / g.size(), 10.0, 0.2);
    EXPECT_EQ(parse("\\rrm3s0").r, 3.0);

    std::multiset<double> l = draw_many<double>("\\rl[1/100]", KIND_REAL);
    EXPECT_GE(*l.begin(), 1.0);
    EXPECT_LE(*l.rbegin(), 100.0);
    int below_ten = 0;
    for (double x : l)
        below_ten += x < 10;
    // On a log scale 10 is the middle of 1 to 100, so about half the draws fall below it; a plain
    // uniform draw would put only about 180 there.
    EXPECT_GT(below_ten, 800);
    EXPECT_LT(below_ten, 1200);
}

TEST_F(ValuesTest, EachRandomWordTakesOneDrawAndTheSignedFormTwo)
{
    struct Case {
        const char *word;
        int draws;
    } cases[] = {{"\\ri9", 1}, {"\\rr[1/2]", 1}, {"\\rl[1/5]", 1}, {"\\rb", 1}, {"\\rr{1/2}", 2}, {"\\rrx", 0}};
    for (const Case &c : cases) {
        // Counts draws by replay: the state is put back, stepped by hand the expected number of
        // times, and compared with the state the word left. The malformed word must leave it
        // unchanged.
        int32_t start = rand_state;
        OutputCapture out;
        parse(c.word);
        int32_t after = rand_state;
        rand_state = start;
        for (int k = 0; k < c.draws; ++k)
            rand_next();
        EXPECT_EQ(after, rand_state) << c.word;
    }
}

TEST_F(ValuesTest, MalformedRandomWordsComplain)
{
    OutputCapture out;
    Parsed p = parse("\\rrx");
    EXPECT_EQ(p.kind, KIND_BAD_RANDOM);
    EXPECT_EQ(p.i, UNTOUCHED_INT);
    EXPECT_EQ(p.r, UNTOUCHED_REAL);
    EXPECT_EQ(out.take(), " *** badly formed random number specification\n");
    EXPECT_EQ(parse("\\rr+-").kind, KIND_BAD_RANDOM);
    EXPECT_EQ(parse("\\rr[1/").kind, KIND_BAD_RANDOM);
    // Drops the complaints of the two words above, so that the next comparison sees only its own
    // message.
    out.take();

    // A well-formed word with unusable values is still reported as a real; only the message and
    // the untouched output show the failure.
    p = parse("\\rl[0/5]");
    EXPECT_EQ(p.kind, KIND_REAL);
    EXPECT_EQ(p.r, UNTOUCHED_REAL);
    EXPECT_EQ(out.take(), " *** values must be positive\n");
    p = parse("\\rl5");
    EXPECT_EQ(p.r, UNTOUCHED_REAL);
    EXPECT_EQ(out.take(), " *** error setting parameter\n");
}

TEST_F(ValuesTest, DebugTracesTheDrawnValues)
{
    OutputCapture out;
    sv::Debug = 1;
    // Equal ends and a sigma of 0 fix the drawn values, so the trace can be compared as exact
    // text.
    Parsed i = parse("\\ri[3/3]");
    Parsed r = parse("\\rr[2/2]");
    Parsed g = parse("\\rrm1s0");
    sv::Debug = 0;
    EXPECT_EQ(i.i, 3);
    EXPECT_EQ(r.r, 2.0);
    EXPECT_EQ(out.take(), "random integer in range [3, 3] is 3\n"
                          "random real in range [2.000000, 2.000000] is 2.000000\n"
                          "random gaussian with mean = 1.000000, sigma = 0.000000 is 1.000000\n");
    (void)g;
}

TEST(KeywordMatching, PrefixTestsAndKin)
{
    // A word matches when it is a nonempty prefix of the name, so "g" fits "go" but "gone" does
    // not. The last two columns are the results with and without regard to case.
    struct Case {
        const char *word, *name;
        int exact, folded;
    } cases[] = {
        {"", "go", 0, 0},     {"go", "go", 1, 1},     {"g", "go", 1, 1},   {"gone", "go", 0, 0},
        {"Go", "go", 0, 1},   {"GO", "gone", 0, 1},   {"gx", "go", 0, 0},  {"go", "GO", 0, 1},
        {"cyl-", "cyl-rad", 1, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(match_prefix(c.word, c.name), c.exact) << c.word << " " << c.name;
        EXPECT_EQ(match_prefix_ci(c.word, c.name), c.folded) << c.word << " " << c.name;
    }
    EXPECT_EQ(match_prefix(nullptr, "go"), 0);
    EXPECT_EQ(match_prefix("go", nullptr), 0);
    // The minimum length comes on top of the prefix test: "th" is too short, "thex" is long enough
    // but no prefix, and an empty word fails even with a minimum of 0.
    EXPECT_EQ(match_prefix_ci_min("th", "then", 3), 0);
    EXPECT_EQ(match_prefix_ci_min("THE", "then", 3), 1);
    EXPECT_EQ(match_prefix_ci_min("thex", "then", 3), 0);
    EXPECT_EQ(match_prefix_ci_min("", "then", 0), 0);
}

TEST(KeywordMatching, HexOrDecimal)
{
    EXPECT_EQ(parse_hex_or_decimal("0x1F"), 31);
    // An x switches to hexadecimal even without a 0 before it. Without an x the word is read as
    // decimal up to the first non-digit, so "ff" gives 0.
    EXPECT_EQ(parse_hex_or_decimal("ax10"), 16);
    EXPECT_EQ(parse_hex_or_decimal("12abc"), 12);
    EXPECT_EQ(parse_hex_or_decimal("-40"), -40);
    EXPECT_EQ(parse_hex_or_decimal("ff"), 0);
}

}  // namespace
