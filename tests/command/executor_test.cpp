// The executor's splitting step as a handler sees it: word counts, values
// and kinds, and backslash words replaced by the text of their value.  The
// command `joy' is accepted and does nothing, so the record it leaves is
// the split line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "command/command.h"
#include "fixtures/scratch_folder.h"
#include "model/link.h"
#include "output_capture.h"

namespace {

class ExecutorTest : public ::testing::Test {
  protected:
    void SetUp() override { reset_parameters(); }
    void TearDown() override { reset_parameters(); }
    int run(const char *line)
    {
        std::string copy = line;
        return execute_command_line(copy.data());
    }
};

TEST_F(ExecutorTest, WordCountsAndEmptyWords)
{
    struct Case {
        const char *line;
        int nargs;
    } cases[] = {
        {"joy", 0},         {"joy a b", 2},     {"joy a b ", 2},   {"joy a b   ", 2}, {"joy a \"\"", 1},
        {"joy \"\" b", 2},  {"  joy a", 1},     {"joy \"a b\" c", 2}, {"joy a\tb", 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(run(c.line), 1) << c.line;
        EXPECT_EQ(command_args.nargs, c.nargs) << c.line;
        EXPECT_STREQ(command_args.words[0], "joy") << c.line;
    }
    run("joy \"a b\" c\"d\"e");
    EXPECT_STREQ(command_args.words[1], "a b");
    EXPECT_STREQ(command_args.words[2], "c\"d\"e");
}

TEST_F(ExecutorTest, ArgumentsCarryTheirValues)
{
    run("joy 42 3.5 x 3/4 on \"\" -");
    const CommandArgs &a = command_args;
    ASSERT_EQ(a.nargs, 7);
    uint8_t kinds[] = {KIND_INTEGER, KIND_REAL, KIND_NOT_NUMBER, KIND_REAL, KIND_INTEGER, KIND_INTEGER, KIND_INTEGER};
    int ints[] = {42, 4, 0, 1, 1, 0, 0};
    double reals[] = {42, 3.5, 0, 0.75, 1, 0, 0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(a.kinds[i], kinds[i]) << i;
        EXPECT_EQ(a.ints[i], ints[i]) << i;
        EXPECT_EQ(a.reals[i], reals[i]) << i;
    }
    EXPECT_STREQ(a.words[1], "42");
    EXPECT_STREQ(a.words[2], "3.5");
}

TEST_F(ExecutorTest, BackslashWordsBecomeTheTextOfTheirValue)
{
    int saved = bead_count;
    bead_count = 1;
    run("joy \\cnb \\pcyl-rad \\rb \\rrx \\x");
    bead_count = saved;
    const CommandArgs &a = command_args;
    EXPECT_STREQ(a.words[1], "1");
    EXPECT_STREQ(a.words[2], "0.900000");
    EXPECT_STREQ(a.words[3], "0");
    EXPECT_STREQ(a.words[4], "\\rrx");
    EXPECT_EQ(a.kinds[3], KIND_BAD_RANDOM);
    EXPECT_STREQ(a.words[5], "\\x");
}

TEST_F(ExecutorTest, OperatorAssignmentsCombineWithTheCurrentValue)
{
    struct Case {
        const char *line;
        double cyl_rad;
    } cases[] = {{"cyl-rad=2", 2}, {"cyl-rad+=1", 3}, {"cyl-rad-= 0.5", 2.5}, {"cyl-rad*=2", 5},
                 {"cyl-rad/=4", 1.25}, {"cyl-rad/=0", 1.25}, {"cyl-rad=\\pnsegments", 12}};
    OutputCapture out;
    for (const Case &c : cases) {
        EXPECT_EQ(run(c.line), 1) << c.line;
        EXPECT_DOUBLE_EQ(sv::cyl_rad, c.cyl_rad) << c.line;
    }
    // The operators read the current value with a silent query, whose line
    // still reaches the record file.
    EXPECT_EQ(out.take(), "cyl-rad = 2.000000\ncyl-rad = 3.000000\ncyl-rad = 2.500000\ncyl-rad = 5.000000\n"
                          "cyl-rad = 1.250000\n *** can't divide by zero\nnsegments = 12\n");

    run("xsize=5");
    run("xsize/=2");
    EXPECT_EQ(sv::xsize, 3);  // 2.5 rounded away from zero
    run("xsize-=10");
    EXPECT_EQ(sv::xsize, -7);
}

TEST_F(ExecutorTest, StoppingWordsReturnZeroOnlyOnTheirOwnLine)
{
    EXPECT_EQ(run("quit"), 0);
    EXPECT_EQ(run("ex"), 0);
    EXPECT_EQ(run("st"), 0);
    EXPECT_EQ(run("joy; quit"), 1);
    EXPECT_EQ(run("#2 stop"), 1);
    EXPECT_EQ(run("quit % comment"), 0);
    EXPECT_EQ(run("stop > "), 0);
}

TEST_F(ExecutorTest, ExecuteHelpers)
{
    OutputCapture out;
    execute_command_d("echo %d and %d", 7);
    std::string line = "echo quiet";
    sv::silent = 0;
    testing::internal::CaptureStdout();
    execute_silently(line.data());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(sv::silent, 0);
    sv::silent = 1;
    EXPECT_EQ(out.take(), "7 and 7\nquiet\n");
}

TEST_F(ExecutorTest, TrailingControlBytes)
{
    char a[] = "abc\r\n\t";
    strip_trailing_controls(a);
    EXPECT_STREQ(a, "abc");
    char b[] = "caf\xc3\xa9";
    strip_trailing_controls(b);
    EXPECT_STREQ(b, "caf");
    char c[] = "ab\tcd";
    cut_at_control(c);
    EXPECT_STREQ(c, "ab");
}

}  // namespace

// The words of an echo file (`> FILE`, `>> FILE`) are no arguments of the
// command: `version > FILE' copies what `version' prints into the file and
// writes no version file of its own named `>'.
TEST_F(ExecutorTest, AnEchoFilesWordsAreNoArguments)
{
    ScratchFolder folder("echo-file");
    std::string file = folder.path + "/vout.txt";
    {
        // Not silent: a silenced message reaches no echo file.
        OutputCapture capture;
        sv::silent = 0;
        run(("version > " + file).c_str());
        run(("version >> " + file).c_str());
    }
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder.path))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{"vout.txt"});
    std::ifstream in(file);
    std::string line;
    int version_lines = 0;
    while (std::getline(in, line))
        version_lines += line.rfind("Quorvane 1.000 (build 4937", 0) == 0;
    EXPECT_EQ(version_lines, 2);
}
