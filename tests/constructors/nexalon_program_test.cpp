// QV-cons-Nexalon run as the runner runs it: its replies, the
// no-solution script and the error script.
#include <gtest/gtest.h>

#include "constructors/constructor_runs.h"
#include "fixtures/scratch_folder.h"

namespace {

// Base 102500 plus version 6 gives "102506"; the mismatch cases below show both parts.
const std::string HANDSHAKE = std::to_string(NEXALON_HANDSHAKE_BASE + NEXALON_VERSION);

class NexalonProgram : public ::testing::Test {
protected:
    // Held by pointer so that the folder can be made in SetUp; run() needs it to exist.
    std::unique_ptr<ScratchFolder> scratch;
    void SetUp() override { scratch = std::make_unique<ScratchFolder>("nexalon", false); }

    // A B Z V f1 g1 f2 g2 N i j [flags]
    ProgramRun run(const std::vector<std::string> &words)
    {
        // Puts the base name and pass 0 in front. With the program's name as argument 0, the
        // handshake is argument 3, A is 4 and the flags are 15.
        std::vector<std::string> all = {scratch->path + "/QVbase", "0"};
        all.insert(all.end(), words.begin(), words.end());
        return run_constructor_program(constructor_path("Nexalon"), all, scratch->path);
    }
};

std::vector<std::string> no_solution_script(const std::string &message)
{
    // The message goes in twice, once echoed and once as a string for the picture. The eight lines
    // must follow one another in the reply.
    return {"echo", "echo", "echo \" *** " + message + "\"", "echo", "tsolver init", "spec vwt", "nstring",
            "nstring cm cm \"" + message + "\" 1"};
}

// The lines from the first that begins with the text on, as many as want.
std::vector<std::string> lines_from(const ProgramRun &r, const std::string &start, size_t count)
{
    std::vector<std::string> lines = r.lines();
    // A line counts when the text stands at its very start. The end is cut to the lines there are,
    // and without a match the result is empty, so a comparison fails cleanly instead of reading
    // past the end.
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[k].rfind(start, 0) == 0)
            return std::vector<std::string>(lines.begin() + k, lines.begin() + std::min(lines.size(), k + count));
    return {};
}

} // namespace

TEST_F(NexalonProgram, ASolutionIsShownWithItsTitleAndEquations)
{
    // Flag 4 asks for a single crossing change, here from N(1/1) to N(3/1), and the four numbers
    // of the move are left at 0. Solutions are requested from 0 up but shown from 1, so N = 0 is
    // "#1".
    ProgramRun r = run({HANDSHAKE, "1", "1", "3", "1", "0", "0", "0", "0", "0", "0", "0", "4"});
    EXPECT_EQ(r.status, 0) << r.out;
    std::vector<std::string> lines = r.lines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "% Quorvane");
    EXPECT_EQ(lines[1], "% no temp files");
    EXPECT_EQ(lines[2], "tsolver new 1 1 h ?");
    EXPECT_EQ(lines[3], "tsolver title \"Solution #1 of 1 for h = 1: A = 1, B = 1, Z = 3, V = 1\"");
    EXPECT_EQ(lines[4].rfind("tsolver title \"Nexalon Version ", 0), 0u);
    // The equations are checked to the end of the reply. The numerator of a/b + c/d is ad + bc:
    // -1/2 and 1/1 give -1 + 2 = 1, and -1/2 and 1/-1 give 1 + 2 = 3, the two knots asked for.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()),
              (std::vector<std::string>{"tsolver eqbox \"11*0*z1s\" \"1\"", "tsolver annote \"N(-1/2 + 1/1) = N(1/1)\"",
                                        "tsolver eqbox \"11*0*z1zs\" \"3\"",
                                        "tsolver annote \"N(-1/2 + 1/-1) = N(3/1)\""}));
    // Two parameters, the second solution, with the calculator's '_'.
    r = run({HANDSHAKE, "1", "1", "3", "1", "1", "1", "3", "-1", "0", "1", "2", "64"});
    EXPECT_EQ(r.status, 0) << r.out;
    // The words 1 and 2 before the flags come back as the parameters i = 1 and k = 2, while the
    // solution number stays the first of 9.
    EXPECT_EQ(lines_from(r, "tsolver new", 2),
              (std::vector<std::string>{"tsolver new 9 2 i k",
                                        "tsolver title \"Solution #1 of 9 for i = 1, k = 2: A = 1, B = 1, Z = 3, V = "
                                        "1\""}));
    // Flag 64 writes '_' where the equation boxes above had '0', so no box line may still hold a
    // zero.
    for (const std::string &l : r.lines()) {
        if (l.rfind("tsolver eqbox", 0) == 0) {
            EXPECT_EQ(l.find('0'), std::string::npos) << l;
            EXPECT_NE(l.find('_'), std::string::npos) << l;
        }
    }
}

TEST_F(NexalonProgram, DuplicatesAndTheCrossingChangeMode)
{
    // Gives the line with the solution count, or an empty string if the run showed no solution, so
    // a failed run shows up in the comparisons.
    auto count = [&](const std::vector<std::string> &words) {
        std::vector<std::string> first = lines_from(run(words), "tsolver new", 1);
        return first.empty() ? std::string() : first[0];
    };
    // Skipping duplicates shows fewer solutions.
    std::string all = count({HANDSHAKE, "1", "1", "3", "1", "1", "1", "1", "-1", "0", "0", "0", "0"});
    // The same words with flag 8 added: 9 solutions come down to 4.
    std::string unique = count({HANDSHAKE, "1", "1", "3", "1", "1", "1", "1", "-1", "0", "0", "0", "8"});
    EXPECT_EQ(all, "tsolver new 9 2 i k");
    EXPECT_EQ(unique, "tsolver new 4 2 i k");
    // A duplicate's number is out of range then.
    ProgramRun r = run({HANDSHAKE, "1", "1", "3", "1", "1", "1", "1", "-1", "6", "0", "0", "8"});
    // Index 6 is the seventh solution. It would be in range among the 9 with duplicates but not
    // among the 4 without.
    EXPECT_EQ(lines_from(r, "echo \"", 1), (std::vector<std::string>{"echo \" *** Solution requested (7) out of range 1 to 4\""}));
    // With flag 4 the move's words do not matter.
    ProgramRun a = run({HANDSHAKE, "1", "1", "5", "3", "1", "1", "1", "-1", "0", "0", "0", "4"});
    ProgramRun b = run({HANDSHAKE, "1", "1", "5", "3", "7", "3", "-2", "9", "0", "0", "0", "4"});
    // Without this, two runs that failed alike would pass the comparison that follows.
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
}

TEST_F(NexalonProgram, NoSolutionReplies)
{
    // Flag 4 words the reply for a crossing change and flag 1 for a general move. The second case
    // has a solution but asks for index 5, the sixth of 1. The last one admits that the search may
    // be incomplete.
    struct Case {
        std::vector<std::string> words;
        std::string message;
    } cases[] = {
        {{HANDSHAKE, "1", "1", "5", "1", "0", "0", "0", "0", "0", "0", "0", "4"},
         "It is not possible to convert N(1/1) into N(5/1) via a single crossing change."},
        {{HANDSHAKE, "1", "1", "3", "1", "1", "1", "1", "-1", "5", "0", "0", "4"},
         "Solution requested (6) out of range 1 to 1"},
        {{HANDSHAKE, "1", "1", "5", "1", "1", "1", "2", "-1", "0", "0", "0", "1"},
         "It is not possible to convert N(1/1) into N(5/1) by an (1/1, 2/-1) move."},
        {{HANDSHAKE, "3", "1", "5", "1", "0", "1", "1", "1", "0", "0", "0", "1"},
         "No solution found, but Nexalon-R may not find all solutions in this case."},
    };
    for (const Case &c : cases) {
        ProgramRun r = run(c.words);
        // 1022 cut to 8 bits is 254, so a run without a solution differs from an error, which ends
        // with 1.
        EXPECT_EQ(r.status, 1022 & 0xff) << r.out;
        std::vector<std::string> want = no_solution_script(c.message);
        // The first echo line of the reply must be the start of the script, since the search takes
        // the first match.
        EXPECT_EQ(lines_from(r, "echo", want.size()), want);
        std::vector<std::string> lines = r.lines();
        EXPECT_EQ(lines.front(), "% Quorvane");
        // The reply ends by taking the last command out of the history.
        EXPECT_EQ(lines.back(), "history delete last");
    }
    // In single-crossing-change mode the answer offers the path search.
    ProgramRun r = run(cases[0].words);
    // The first case is the crossing change from N(1/1) to N(5/1); its four numbers are carried
    // over into the offered command.
    EXPECT_EQ(lines_from(r, "txt c 150", 1),
              (std::vector<std::string>{"txt c 150 \"find path between N(1/1) and N(5/1)\" \"nexalon 3drp short 1 1 5 1\""}));
}

TEST_F(NexalonProgram, ErrorsEndWithTheErrorScript)
{
    // The word "x" holds no digits and reads as 0, so the caller's version comes out as 0 -
    // 102500. A of 0 is refused as well: the greatest common divisor of 0 and 2 is 2.
    struct Case {
        std::vector<std::string> words;
        std::string message;
    } cases[] = {
        {{HANDSHAKE, "1", "1", "3", "1"}, "Too few arguments."},
        {{"102501", "1", "1", "3", "1", "1", "1", "1", "-1", "0", "0", "0"},
         "tsolver version mismatch (Quorvane 1, tsolver 6)"},
        {{"x", "1", "1", "3", "1", "1", "1", "1", "-1", "0", "0", "0"},
         "tsolver version mismatch (Quorvane -102500, tsolver 6)"},
        {{HANDSHAKE, "4", "2", "3", "1", "1", "1", "1", "-1", "0", "0", "0"},
         "A (4) and B (2) must be relatively prime"},
        {{HANDSHAKE, "3", "1", "4", "2", "1", "1", "1", "-1", "0", "0", "0"},
         "V (2) and Z (4) must be relatively prime"},
        {{HANDSHAKE, "0", "2", "3", "1", "1", "1", "1", "-1", "0", "0", "0"},
         "A (0) and B (2) must be relatively prime"},
    };
    for (const Case &c : cases) {
        ProgramRun r = run(c.words);
        EXPECT_EQ(r.status, 1) << r.out;
        std::vector<std::string> lines = r.lines();
        // The count is fixed, so nothing of a solution may come before or after the error.
        ASSERT_EQ(lines.size(), 7u) << r.out;
        EXPECT_EQ(lines[0], "% Quorvane");
        EXPECT_EQ(lines[1], "% no temp files");
        EXPECT_EQ(lines[4], "echo \"  *** Nexalon error: " + c.message + "\"");
        // The line number itself is not compared, as it moves with changes to the source.
        EXPECT_EQ(lines[5].rfind("echo \"      line ", 0), 0u);
        EXPECT_NE(lines[5].find(" of file "), std::string::npos);
        EXPECT_EQ(lines[5].find('/'), std::string::npos) << "the file name has no folders";
    }
    // Flag 32 shows the arguments.
    ProgramRun r = run({HANDSHAKE, "1", "1", "3", "1", "1", "1", "1", "-1", "0", "0", "0", "36"});
    // Flags 32 and 4 make 36. The list goes to the error stream, which keeps it out of the reply
    // lines that the runner carries out.
    EXPECT_EQ(r.err.rfind("Arguments:\n0: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("\n15: 36\n"), std::string::npos);
}
