// Messages and complaints: the repeat rule and counting of complain, the
// fatal-complaint exit with its panic file, and the small formatting
// routines.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "command/command.h"
#include "output_capture.h"

namespace {

// Complaints are judged by the text that OutputCapture collects and by the growth of
// complaint_count. complain compares the start of a warning with a start kept from earlier
// complaints, so the order of calls within a test decides what is printed. For that reason the
// fixture first issues an error with an unlikely start, then empties the capture and notes the
// count. Complaints that end the program run in child processes, whose status and files are
// examined afterwards, and the formatting routines are called directly.
class ComplainTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        reset_parameters();
        // An error is always printed and leaves its start as the one to
        // compare with.
        complain("!~~~~~~~~~~ a fresh start");
        out_.take();
        count_ = complaint_count;
    }
    void TearDown() override
    {
        exhibit_mode = 0;
        reset_parameters();
    }
    int counted() const { return complaint_count - count_; }
    OutputCapture out_;
    int count_ = 0;
};

TEST_F(ComplainTest, ErrorsLoseTheirMarkAndAlwaysPrint)
{
    complain("!can't do that");
    complain("!can't do that");
    EXPECT_EQ(out_.take(), " *** can't do that\n *** can't do that\n");
    // A mark with nothing after it is still an error, so it prints an empty text and is counted.
    complain("!");
    EXPECT_EQ(out_.take(), " *** \n");
    EXPECT_EQ(counted(), 3);
}

TEST_F(ComplainTest, AWarningRepeatingTheStartOfTheLastIsDroppedButCounted)
{
    complain("Setting x");
    // Both warnings have 9 characters, so the first 8, "Setting ", are compared; they agree and
    // the second is dropped.
    complain("Setting y");
    EXPECT_EQ(out_.take(), " *** Setting x\n");
    EXPECT_EQ(counted(), 2);

    // The first min(n, 10) - 1 characters decide.
    complain("12345678AX");
    // With 10 characters the first 9 are compared, and the ninth, A against B, differs.
    complain("12345678BX");
    EXPECT_EQ(out_.take(), " *** 12345678AX\n *** 12345678BX\n");
    complain("123456789A");
    // However long the warning, no more than 9 characters are compared, and "123456789" agrees.
    complain("123456789B-and-more");
    EXPECT_EQ(out_.take(), " *** 123456789A\n");

    // A shorter warning compares only its own start.
    complain("abcdefghij");
    // Three characters give a comparison of two, "ab", which the stored start also has.
    complain("abc");
    EXPECT_EQ(out_.take(), " *** abcdefghij\n");
    // Five of the eight warnings were printed; the three dropped ones count too.
    EXPECT_EQ(counted(), 8);
}

TEST_F(ComplainTest, BytesBeyondAShortComplaintKeepTheEarlierStart)
{
    complain("abcdefghij");
    complain("xy!");  // stores "xy" over the first two bytes only
    // The stored start is now "xy" followed by the old "cdefghi". The first 9 characters of this
    // warning are the same, so it is dropped although no complaint ever began that way.
    complain("xycdefghiZ");
    EXPECT_EQ(out_.take(), " *** abcdefghij\n *** xy!\n");
}

TEST_F(ComplainTest, AWarningAfterAnErrorOfTheSameWordsIsNoRepeat)
{
    complain("!same words here");
    complain("same words here");
    EXPECT_EQ(out_.take(), " *** same words here\n *** same words here\n");
}

TEST_F(ComplainTest, OneCharacterWarningsAreNeverPrinted)
{
    // One character leaves 1 - 1 = 0 characters to compare, so the warning agrees with whatever
    // came before it.
    complain("x");
    complain("");
    EXPECT_EQ(out_.take(), "");
    EXPECT_EQ(counted(), 2);
}

TEST_F(ComplainTest, ExhibitModeNeitherPrintsNorCounts)
{
    exhibit_mode = 1;
    complain("!an error");
    complain("a warning");
    EXPECT_EQ(out_.take(), "");
    // A dropped repeat is counted, but a complaint in exhibit mode is not.
    EXPECT_EQ(counted(), 0);
}

TEST_F(ComplainTest, FormattedComplaints)
{
    // One number fills both places of the format. The mark keeps the repeat rule out of these
    // checks.
    complain_d("!value %d and again %d", 7);
    complain_dd("!from %d to %d", 1, 12);
    complain_s("!no `%s' here", "x");
    complain_f("!at %.2f", 1.5);
    complain_at_line("!unexpected", 12, "file.cpp");
    EXPECT_EQ(out_.take(), " *** value 7 and again 7\n *** from 1 to 12\n *** no `x' here\n *** at 1.50\n"
                           " *** unexpected\n         Line 12 in file file.cpp\n");
}

TEST_F(ComplainTest, DebugValueCopiesComplaintsToStandardError)
{
    sv::Debug = 64387;
    testing::internal::CaptureStderr();
    complain("!with mark");
    std::string err = testing::internal::GetCapturedStderr();
    sv::Debug = 0;
    // Standard error gets the text with its mark, which the normal output leaves off.
    EXPECT_EQ(err, "Error: !with mark\n");
}

TEST_F(ComplainTest, WarningsAreHarmlessWithFatalErrors)
{
    // With this set an error ends the program, as the fatal test shows; a warning is printed as
    // usual.
    sv::duc = 1;
    complain("only a warning");
    sv::duc = 0;
    EXPECT_EQ(out_.take(), " *** only a warning\n");
}

// The fatal complaint runs in a child process inside a scratch folder, which
// then holds the panic file.
TEST(FatalComplaint, EndsWithStatus254AndWritesThePanicFile)
{
    // mkdtemp writes the final name over the X's, so this has to be a writable array. The parent
    // makes the folder and so knows where to look for the child's file.
    char folder[] = "/tmp/qv-fatal-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // The chdir happens in the child and leaves the parent's current folder alone. Status 3 would
    // fail the check and tell a failed chdir from the fatal exit. The last argument is a pattern
    // looked for in standard error.
    EXPECT_EXIT(
        {
            if (chdir(folder) != 0)
                exit(3);
            graphics_enabled = 0;  // with graphics it would pause 3 seconds
            exhibit_mode = 1;      // fatal even in exhibit mode
            sv::duc = 1;
            complain("!it broke");
        },
        testing::ExitedWithCode(254), "Fatal mistake: `it broke'\n     I'm outa here!!");
    std::string path = std::string(folder) + "/Quorvane-panic-exit.txt";
    std::ifstream in(path);
    std::string l1, l2, l3, rest;
    std::getline(in, l1);
    std::getline(in, l2);
    std::getline(in, l3);
    EXPECT_EQ(l1, "Quorvane exited with fatal error:");
    EXPECT_EQ(l2, "it broke");
    // "at " and the local time in ctime form: "Www Mmm dd hh:mm:ss yyyy".
    ASSERT_EQ(l3.size(), 27u) << l3;
    EXPECT_EQ(l3.substr(0, 3), "at ");
    // Digits become 9 and letters a, so the form can be checked without knowing the time. ctime
    // pads a one-digit day with a blank, hence the two shapes.
    std::string shape = l3;
    for (char &c : shape)
        c = isdigit((unsigned char)c) ? '9' : isalpha((unsigned char)c) ? 'a' : c;
    EXPECT_TRUE(shape == "aa aaa aaa 99 99:99:99 9999" || shape == "aa aaa aaa  9 99:99:99 9999") << l3;
    EXPECT_FALSE(std::getline(in, rest));
    in.close();
    // rmdir removes only an empty folder, so the file goes first.
    unlink(path.c_str());
    rmdir(folder);
}

TEST(FatalComplaint, PanicExitEndsWithStatus254)
{
    EXPECT_EXIT(panic_exit("testing"), testing::ExitedWithCode(254), "");
}

TEST(MessageRoutines, PrintProgress)
{
    OutputCapture out;
    print_progress(1, 3);
    EXPECT_EQ(out.take(), "- 33% \t");
    print_progress(3, 3);
    EXPECT_EQ(out.take(), "- 100% \t");
    // A total of zero or less prints nothing, which also avoids a division by zero.
    print_progress(5, 0);
    print_progress(1, -2);
    EXPECT_EQ(out.take(), "");
}

TEST(MessageRoutines, SilentOutputStillReachesTheRecordFile)
{
    OutputCapture out;  // silent is on while it captures
    testing::internal::CaptureStdout();
    // OutputCapture takes its text from the record file, so standard output can be captured beside
    // it and found empty.
    print_message("kept");
    std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_EQ(shown, "");
    EXPECT_EQ(out.take(), "kept");
}

TEST(MessageRoutines, FormatLargeCount)
{
    struct Case {
        long long count;
        const char *text;
    } cases[] = {
        {0, "0k"},
        {999999, "1000k"},
        {1000000, "1.00M"},
        {1234000, "1.23M"},
        {9999999, "10.00M"},
        {10000000, "10.0M"},
        {12345678, "12.3M"},
        {123400000, "123M"},
        {999999999, "1000M"},
        {1000000000, "1.000G"},
        {2500000000LL, "2.500G"},
    };
    for (const Case &c : cases) {
        char buffer[32];
        // The count picks unit and decimals before rounding: 999999 stays in k and becomes
        // "1000k", and 9999999 keeps two decimals and becomes "10.00M". Millions get two decimals
        // below 10, one below 100 and none above; billions get three.
        format_large_count(buffer, c.count);
        EXPECT_STREQ(buffer, c.text) << c.count;
    }
}

TEST(MessageRoutines, SuffixesIgnoreCase)
{
    char name[32] = "run.QVS";
    add_suffix(".qvs", name);
    EXPECT_STREQ(name, "run.QVS");
    strcpy(name, "run");
    add_suffix(".qvs", name);
    EXPECT_STREQ(name, "run.qvs");
    add_suffix("", name);
    EXPECT_STREQ(name, "run.qvs");
    // The name has the letters of the suffix but not its dot, so the suffix is still added.
    strcpy(name, "qvs");
    add_suffix(".qvs", name);
    EXPECT_STREQ(name, "qvs.qvs");

    // The ending comes first and the text second. An empty ending always fits, one longer than the
    // text never does, and "ab" is the start of "abc", not its end.
    EXPECT_EQ(ends_with_ci("", "abc"), 1);
    EXPECT_EQ(ends_with_ci("BC", "abc"), 1);
    EXPECT_EQ(ends_with_ci("xabc", "abc"), 0);
    EXPECT_EQ(ends_with_ci("ab", "abc"), 0);
}

TEST(MessageRoutines, DigitsAndStringSlots)
{
    EXPECT_EQ(is_all_digits("0123"), 1);
    EXPECT_EQ(is_all_digits(""), 1);
    EXPECT_EQ(is_all_digits("12a"), 0);
    // A byte above 127 is negative where char is signed; it must count as no digit.
    EXPECT_EQ(is_all_digits("\xb2"), 0);

    char *slot = nullptr;
    replace_string(&slot, "first");
    EXPECT_STREQ(slot, "first");
    replace_string(&slot, nullptr);
    EXPECT_EQ(slot, nullptr);
    // The word "no" empties the slot, but only as the whole text: "nonesuch" begins with it and is
    // stored.
    set_string_slot(&slot, "no");
    EXPECT_EQ(slot, nullptr);
    set_string_slot(&slot, "nonesuch");
    EXPECT_STREQ(slot, "nonesuch");
    OutputCapture out;
    print_string_slot(slot);
    print_string_slot(nullptr);
    EXPECT_EQ(out.take(), "nonesuch\n<< none >>\n");
    replace_string(&slot, nullptr);
}

}  // namespace
