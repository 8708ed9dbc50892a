// `Fun` and its oracle: an unknown word is refused, each draw marks
// exactly six of the 49 knots, the reveal prints those six numbers once and
// complains without a draw; `identify` refuses a link without crossings
// to code and runs nothing.
#include <gtest/gtest.h>

#include <string>

#include "common/random.h"
#include "common/settings_vars.h"
#include "extras/extras.h"
#include "fixtures/capture.h"
#include "fixtures/links.h"

namespace {

TEST(Fun, OracleDrawsSixMarksAndRevealsThemOnce)
{
    OutputCapture out;
    forget_last_complaint();
    EXPECT_EQ(run_command("Fun nothing"), " *** Fun is disabled until further notice!  Sorry....\n");
    oracle_mark_count = 0;
    forget_last_complaint();
    EXPECT_EQ(run_command("Fun soothsayer pick"), " *** something is wrong\n");

    sRand(11);
    fixture_empty_link();
    // The oracle's set-up turns verbose off, so the colours say nothing.
    int verbose = sv::verbose;
    sv::verbose = 0;
    for (int round = 0; round < 5; ++round) {
        run_command("test 649");
        int marks = 0;
        for (int m : oracle_marks)
            marks += m;
        ASSERT_EQ(marks, 6);
        ASSERT_EQ(oracle_mark_count, 6);
    }
    EXPECT_EQ(oracle_consults, 5);
    std::string numbers;
    for (int i = 0; i < 49; ++i)
        if (oracle_marks[i])
            numbers += std::to_string(i + 1) + " \t";
    oracle_reveal();
    std::string text = out.take();
    EXPECT_NE(text.find("Congratulations!  Your winning numbers might be: \t" + numbers + "\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("oracle was consulted 5 times during a time period of "), std::string::npos) << text;
    forget_last_complaint();
    oracle_reveal();
    EXPECT_EQ(out.take(), " *** something is wrong\n");
    sv::verbose = verbose;
}

TEST(Fun, IdentifyOfNothingComplainsAndRunsNothing)
{
    OutputCapture out;
    fixture_empty_link();
    forget_last_complaint();
    std::string text = run_command("identify");
    EXPECT_NE(text, "");
    EXPECT_EQ(text.find("construct"), std::string::npos) << text;
    EXPECT_EQ(run_command("identify -r 3_1"), "") << "recording is off: nothing";
}

}  // namespace
