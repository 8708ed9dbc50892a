// Settings variables: what set_parameter reaches, and the results and
// printed lines of show_parameter and query_parameter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "command/command.h"
#include "output_capture.h"

namespace {

// Settings are globals in sv:: that outlive a test, so they are reset on both sides of each one: a
// test may write them freely, may count on the defaults at its start, and leaves nothing behind
// when an expectation fails midway.
class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { reset_parameters(); }
    void TearDown() override { reset_parameters(); }
};

// An integer setting refuses a value beyond the 32-bit range instead of
// keeping its wrapped low bits; a real setting takes any finite value.
TEST_F(SettingsTest, IntegerSettingsRefuseValuesBeyondTheirRange)
{
    struct Case {
        double value;
        int set;
    };
    // The accepted values are the two ends of the 32-bit range, and 2147483648 and -2147483649 lie
    // one step beyond them, so a limit that is off by one fails here.
    for (Case c : {Case{999999999999.0, 0}, Case{2147483648.0, 0}, Case{-2147483649.0, 0}, Case{1e300, 0},
                   Case{2147483647.0, 1}, Case{-2147483648.0, 1}}) {
        // The integer argument gets the wrapped value that a plain conversion would leave:
        // -2147483649 becomes 2147483647, which looks valid. The refusal must therefore come from
        // the double. fmod brings 1e300 within the range of int64_t first, since converting it
        // directly is undefined.
        int32_t low_bits = (int32_t)(int64_t)std::fmod(c.value, 4294967296.0);
        OutputCapture out;
        // No case passes 5, as its value or as its low bits, so finding 5 afterwards proves that
        // nothing was stored.
        sv::xsize = 5;
        EXPECT_EQ(set_parameter("xsize", low_bits, c.value), c.set) << c.value;
        if (c.set)
            EXPECT_EQ(sv::xsize, (int32_t)c.value);
        else {
            EXPECT_EQ(sv::xsize, 5) << c.value;
            EXPECT_NE(out.take().find("is out of range for `xsize' (-2147483648 to 2147483647)"), std::string::npos);
        }
    }
    // The integer argument is 0 here, so reading 1e300 back also shows that a real setting is
    // stored from the double.
    EXPECT_EQ(set_parameter("cyl-rad", 0, 1e300), 1);
    EXPECT_EQ(sv::cyl_rad, 1e300);
}

// No setting, of any type, takes a value that is not finite: it keeps its
// value and the complaint names it in full.
TEST_F(SettingsTest, NoSettingTakesAValueThatIsNotFinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *word, *name;
        double value;
        const char *shown;
    };
    // `word' may be an abbreviation, while `name' is what the complaint must print: bead-rad is
    // reported as bead-radius. The list mixes real settings, integer counts and a colour, and a
    // negative nan is shown without its sign.
    for (Case c : {Case{"scale", "scale", nan, "nan"}, Case{"cyl-rad", "cyl-rad", inf, "inf"},
                   Case{"bead-rad", "bead-radius", -inf, "-inf"}, Case{"nseg", "nsegments", nan, "nan"},
                   Case{"Debug", "Debug", inf, "inf"}, Case{"backg", "background", -nan, "nan"},
                   Case{"HVB", "HVB", inf, "inf"}}) {
        double before = 0, after = 0;
        const int32_t background = sv::background;
        query_parameter(c.name, &before);
        // The capture begins after the first query and is emptied before the second, because each
        // query writes a line of its own. The exact comparison below would fail if one of those
        // lines got in.
        OutputCapture out;
        EXPECT_EQ(set_parameter(c.word, 0, c.value), 0) << c.word;
        EXPECT_EQ(out.take(),
                  std::string(" *** value ") + c.shown + " is not a finite number, `" + c.name + "' not set\n");
        query_parameter(c.name, &after);
        EXPECT_EQ(after, before) << c.word;
        // The background is read directly in every case, whichever setting the case names.
        EXPECT_EQ(sv::background, background);
    }
    EXPECT_EQ(sv::HVB, 0.0);
}

// The tube counts have floors (a cross-section has at least two sides, a
// bead interval at least one section), and so have the counts that
// `cheapo' and `luxo' copy into them; the other integer settings take any
// 32-bit value.
TEST_F(SettingsTest, TubeCountsRefuseValuesBelowTheirFloor)
{
    struct Case {
        const char *name;
        int32_t *var;
        int32_t value;
        int set;
    };
    // Each variable starts at 7, which is above the floors and is not a value of any case, so a
    // kept value and a stored one cannot be confused. The pairs 1 and 2 for nsegments, and 0 and 1
    // for ncurve, pin the floors at 2 and 1; dstep takes -3 because it has none.
    for (Case c : {Case{"nsegments", &sv::nsegments, -1, 0}, Case{"nsegments", &sv::nsegments, 1, 0},
                   Case{"nsegments", &sv::nsegments, 2, 1}, Case{"ncurve", &sv::ncurve, 0, 0},
                   Case{"ncurve", &sv::ncurve, INT32_MIN, 0}, Case{"ncurve", &sv::ncurve, 1, 1},
                   Case{"chnseg", &sv::chnseg, 1, 0}, Case{"chncur", &sv::chncur, 0, 0},
                   Case{"lxnseg", &sv::lxnseg, -5, 0}, Case{"lxncurve", &sv::lxncurve, 0, 0},
                   Case{"lxncurve", &sv::lxncurve, 60, 1}, Case{"dstep", &sv::dstep, -3, 1}}) {
        *c.var = 7;
        OutputCapture out;
        EXPECT_EQ(set_parameter(c.name, c.value, c.value), c.set) << c.name << " " << c.value;
        EXPECT_EQ(*c.var, c.set ? c.value : 7) << c.name << " " << c.value;
        // rfind with position 0 tests only the start of the text. The message is compared up to
        // "(at least ", so the floor printed after it is left unchecked.
        const std::string said = out.take();
        if (c.set)
            EXPECT_EQ(said, "");
        else
            EXPECT_EQ(said.rfind(std::string(" *** value ") + std::to_string(c.value) + " is out of range for `" +
                                     c.name + "' (at least ",
                                 0),
                      0u)
                << said;
    }
}

TEST_F(SettingsTest, StoresByTypeAlongThePrefixChain)
{
    // The two value arguments differ on purpose: an integer setting takes the first (7, not 99)
    // and a real one takes the second (0.25, not 99).
    set_parameter("nsegments", 7, 99.0);
    EXPECT_EQ(sv::nsegments, 7);
    set_parameter("cyl-rad", 99, 0.25);
    EXPECT_EQ(sv::cyl_rad, 0.25);
    // An abbreviation need not be unique, since the chain decides which setting it reaches: b
    // gives bgtrans, be gives bezcpp and best gives best_twist. A new setting or a changed order
    // can move a short word to another variable.
    set_parameter("b", 0, 0.5);
    EXPECT_EQ(sv::bgtrans, 0.5);
    set_parameter("be", 0, 0.125);
    EXPECT_EQ(sv::bezcpp, 0.125);
    set_parameter("Debug", 5, 5.0);
    EXPECT_EQ(sv::Debug, 5);
    sv::Debug = 0;
    set_parameter("q", 1, 1.0);
    EXPECT_EQ(sv::qvrc_on_reset, 1);
    set_parameter("te", 0, 3.0);
    EXPECT_EQ(sv::test_twist, 3.0);
    set_parameter("best", 0, 4.0);
    EXPECT_EQ(sv::best_twist, 4.0);
    // The background is an integer setting, so the colour comes from the first argument and the
    // 0.0 is ignored.
    set_parameter("background", 0x102030, 0.0);
    EXPECT_EQ(sv::background, 0x102030);
}

TEST_F(SettingsTest, AnAbbreviationOfTwistClearsTheTwistFlag)
{
    // The flag is raised before each call so that clearing it shows. It falls when the word typed
    // is a beginning of `twist', whichever setting is reached: t clears it while setting
    // thermalforce, but twdefault is no beginning of `twist' and leaves it at 1.
    sv::itw = 1;
    set_parameter("tw", 2, 2.0);
    EXPECT_EQ(sv::twist, 2.0);
    EXPECT_EQ(sv::itw, 0);
    sv::itw = 1;
    set_parameter("t", 1, 1.0);  // reaches thermalforce, still clears itw
    EXPECT_EQ(sv::thermalforce, 1);
    EXPECT_EQ(sv::itw, 0);
    sv::itw = 1;
    set_parameter("twdefault", 1, 1.0);
    EXPECT_EQ(sv::itw, 1);
}

TEST_F(SettingsTest, UnknownNamesComplainAndChangeNothing)
{
    OutputCapture out;
    // A longer word than the setting's name (verbosity), the wrong case (debug) and the empty word
    // are all unknown. The empty word in particular must not pass as an abbreviation of
    // everything.
    for (const char *name : {"verbosity", "u", "Zed", "~x", "", "debug"})
        set_parameter(name, 1, 1.0);
    EXPECT_EQ(out.take(), " *** Unknown parameter: verbosity\n *** Unknown parameter: u\n *** Unknown parameter: Zed\n"
                          " *** Unknown parameter: ~x\n *** Unknown parameter: \n *** Unknown parameter: debug\n");
    EXPECT_EQ(sv::verbose, 1);
    EXPECT_EQ(sv::Debug, 0);
}

// The result adds 1 for each number matched and 2 for each boolean, so a caller can tell a lone
// number (1) from a lone boolean (2). For `ps' that makes 18 + 14 = 32.
TEST_F(SettingsTest, QueryResultsCountNumbersOnceAndBooleansTwice)
{
    struct Case {
        const char *word;
        int result;
        double value;
    } cases[] = {
        {"verbose", 1, 1},     {"cyl-rad", 1, 0.9}, {"background", 1, 0x444444}, {"anchor", 2, 0},
        {"Drawing", 2, 1},     {"nothing", 0, 0},   {"HVA", 0, 0},               {"debug", 0, 0},
        {"panic", 1, 102},     {"PanicAllow", 2, 0},
        // every listed name beginning "ps": 18 numbers and 7 booleans; the
        // value is the last in listing order, psfudge
        {"ps", 18 + 2 * 7, 0.05},
    };
    OutputCapture out;
    for (const Case &c : cases) {
        // Starting from -1 shows that a word with no match still writes the value, as 0. HVA is
        // such a word: it has a variable but query_parameter does not find it.
        double value = -1;
        EXPECT_EQ(query_parameter(c.word, &value), c.result) << c.word;
        EXPECT_DOUBLE_EQ(value, c.value) << c.word;
    }
}

TEST_F(SettingsTest, SilentQueryPrintsOnlyIntoTheRecordFile)
{
    OutputCapture out;
    // Printing is switched on here, yet the query must keep standard output empty and leave the
    // switch at 0 when it returns.
    sv::silent = 0;
    testing::internal::CaptureStdout();
    double value;
    EXPECT_EQ(query_parameter("nsegments", &value), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(out.take(), "nsegments = 12\n");
    EXPECT_EQ(sv::silent, 0);
}

TEST_F(SettingsTest, QueryOfSilentReportsItsValueBeforeTheCall)
{
    OutputCapture out;
    double value = -1;
    // Both values are tried because the query itself runs silently: it must report the caller's
    // setting, not the one in force during the call, and must put a 1 back as well as a 0.
    sv::silent = 0;
    EXPECT_EQ(query_parameter("silent", &value), 2);
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(out.take(), "silent = false\n");
    sv::silent = 1;
    EXPECT_EQ(query_parameter("silent", &value), 2);
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(sv::silent, 1);
}

TEST_F(SettingsTest, ShowListsEveryMatchInListingOrder)
{
    OutputCapture out;
    double value;
    // The three matches are numbers, counting 1 each; the single boolean `anchor' below gives 2.
    EXPECT_EQ(show_parameter("tw", PARAMETERS_MATCHING, &value), 3);
    EXPECT_EQ(out.take(), "twist = 0.000000\ntwdefault = 0.000000\ntwalign = 0\n");
    EXPECT_EQ(show_parameter("anchor", PARAMETERS_MATCHING, &value), 2);
    EXPECT_EQ(out.take(), "anchor = false\n");
    // A mode word of three letters only lists.
    execute_command_text("parameters anchor tog");
    EXPECT_EQ(out.take(), "anchor = false\n");
    EXPECT_EQ(sv::anchor, 0);
    // An empty word matches nothing in this mode; listing everything takes PARAMETERS_ALL.
    EXPECT_EQ(show_parameter("", PARAMETERS_MATCHING, &value), 0);
    EXPECT_EQ(out.take(), "");

    int total = show_parameter("", PARAMETERS_ALL, &value);
    std::string all = out.take();
    // One line is printed per setting, so a setting added to or removed from the listing changes
    // 259. The result is larger than the number of lines because booleans count twice.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 259);
    EXPECT_EQ(all.substr(0, 19), "PanicAllow = false\n");
    // The newline in front makes sure that `panic' is a whole name and not the end of a longer
    // one. As the last line listed, it also supplies the value, 102.
    EXPECT_EQ(all.substr(all.size() - 13), "\npanic = 102\n");
    EXPECT_GT(total, 259);
    EXPECT_EQ(value, 102.0);
}

TEST_F(SettingsTest, ToggleExecutesAnAssignmentAndReturnsZero)
{
    OutputCapture out;
    double value;
    EXPECT_EQ(show_parameter("anchor", PARAMETERS_TOGGLE, &value), 0);
    EXPECT_EQ(sv::anchor, 1);
    // The mode word needs its first four letters.
    execute_command_text("parameters anchor togg");
    EXPECT_EQ(sv::anchor, 0);
    // Any value other than 0 counts as true, so toggling 7 gives 0, not 6 or -7.
    sv::anchor = 7;
    execute_command_text("parameters anch toggl");
    EXPECT_EQ(sv::anchor, 0);
    // Only the silent queries' lines, in the record file.
    EXPECT_EQ(out.take(), "anchor = false\nanchor = true\nanchor = true\n");
}

TEST_F(SettingsTest, ResetRestoresDefaults)
{
    // Every variable is first moved off its default, so that the reset has something to restore.
    // HVA is included although query_parameter does not find it.
    sv::nsegments = 30;
    sv::cyl_rad = 0.2;
    sv::verbose = 3;
    sv::background = 0;
    sv::HVA = 2;
    sv::ittarget = 5;
    reset_parameters();
    EXPECT_EQ(sv::nsegments, 12);
    EXPECT_EQ(sv::cyl_rad, 0.9);
    EXPECT_EQ(sv::verbose, 1);
    EXPECT_EQ(sv::background, 0x444444);
    EXPECT_EQ(sv::HVA, 0);
    EXPECT_EQ(sv::ittarget, 2000000000);
}

}  // namespace
