// The shared-memory peer without the fork: the parent's line reader on a
// block of the test's own, and the `shm` words that work without -shm.
// (The pair itself is tested with graphics in tests/gui/shm_peer_test.sh.)
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>
#include <unistd.h>

#include "common/switches.h"
#include "extras/extras.h"
#include "fixtures/capture.h"

namespace {

class ShmParentLines : public ::testing::Test {
  protected:
    void SetUp() override
    {
        testing::internal::CaptureStdout();
        ASSERT_TRUE(shm_setup_block());
        std::string said = testing::internal::GetCapturedStdout();
        EXPECT_NE(said.find("Shared memory segment allocated correctly (1024 bytes).\n"), std::string::npos) << said;
    }
};

TEST_F(ShmParentLines, CommandsGoToTheSlotOfTheirMarker)
{
    const struct {
        const char *line;
        int slot;
        const char *stored;
    } cases[] = {
        {"/echo one", 1, "/echo one"}, {"|echo hi", 2, "/echo hi"}, {"$echo three", 3, "/echo three"},
        {"#nop", 4, "/nop"},           {"@echo five", 5, "/echo five"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(shm_parent_line(c.line), SHM_LINE_STORED);
        EXPECT_STREQ(shm_block_slot(c.slot), c.stored);
    }
    // A slot written twice keeps the later line; "/quit" ends the loop.
    shm_parent_line("|echo later");
    EXPECT_STREQ(shm_block_slot(2), "/echo later");
    EXPECT_EQ(shm_parent_line("/quit"), SHM_LINE_QUIT);
    EXPECT_STREQ(shm_block_slot(1), "/quit");
}

TEST_F(ShmParentLines, ALineTooLongForASlotIsRefusedWhole)
{
    shm_parent_line("#nop");
    std::string fits = "#" + std::string(SHM_PARENT_LINE_MAX - 1, 'x');
    EXPECT_EQ(shm_parent_line(fits.c_str()), SHM_LINE_STORED);
    EXPECT_EQ(std::string(shm_block_slot(4)), "/" + std::string(SHM_PARENT_LINE_MAX - 1, 'x'));
    testing::internal::CaptureStderr();
    EXPECT_EQ(shm_parent_line((fits + "y").c_str()), SHM_LINE_REFUSED);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("holds at most 95 characters with its marker"), std::string::npos) << said;
    EXPECT_EQ(std::string(shm_block_slot(4)), "/" + std::string(SHM_PARENT_LINE_MAX - 1, 'x'))
        << "the slot keeps what it had";
}

TEST_F(ShmParentLines, ValueLinesTakeANameAndANumberWithOrWithoutAnEqualsSign)
{
    const struct {
        const char *line;
        int offset;
        double value;
    } stored[] = {
        {"par3 0.25", 24, 0.25}, {"par3=0.5", 24, 0.5},   {"par0 = -2", 0, -2},  {"par9 1e3", 72, 1000},
        {"scale 2.5", 80, 2.5},  {"scale = 2", 80, 2},    {"cyl-rad 0.3", 88, 0.3}, {"cyl-rad=0.125", 88, 0.125},
    };
    for (const auto &c : stored) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(shm_parent_line(c.line), SHM_LINE_STORED);
        EXPECT_DOUBLE_EQ(shm_block_real(c.offset), c.value);
    }
    // A value line it cannot use is refused with a complaint and stores
    // nothing; other lines are ignored.
    for (const char *line : {"scale", "scale = x", "par3", "parx 5", "cyl-rad =", "par1 abc", "par10 = 3",
                             "par3 0.5x", "scale 2 3", "scalex 4", "par3 nan", "cyl-rad = inf"}) {
        SCOPED_TRACE(line);
        testing::internal::CaptureStderr();
        EXPECT_EQ(shm_parent_line(line), SHM_LINE_REFUSED);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, std::string(" *** value line `") + line +
                            "' refused: NAME NUMBER or NAME = NUMBER, with NAME one of par0 to par9, scale and "
                            "cyl-rad\n");
    }
    for (const char *line : {"", "hello", "p"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(shm_parent_line(line), SHM_LINE_IGNORED);
    }
    EXPECT_DOUBLE_EQ(shm_block_real(80), 2);
    EXPECT_DOUBLE_EQ(shm_block_real(24), 0.5);
    // A ping for the child.
    EXPECT_EQ(shm_parent_line("?"), SHM_LINE_STORED);
    EXPECT_NE(shm_block_real(176), 0);
}

TEST(ShmParentInput, ALineOverTheLimitIsRefusedAsItArrives)
{
    ShmParentInput input;
    // Lines split across reads come out whole; one of the longest length
    // passes.
    std::string longest = "#" + std::string(SHM_PARENT_LINE_MAX - 1, 'x');
    std::vector<std::string> lines = shm_parent_input(input, "#no", 3);
    EXPECT_TRUE(lines.empty());
    lines = shm_parent_input(input, "p\n|echo", 7);
    EXPECT_EQ(lines, std::vector<std::string>{"#nop"});
    lines = shm_parent_input(input, (" hi\n" + longest + "\n").c_str(), 5 + longest.size());
    EXPECT_EQ(lines, (std::vector<std::string>{"|echo hi", longest}));

    // An unterminated line: refused once it passes the limit, and what
    // follows is never kept, however much arrives.
    testing::internal::CaptureStderr();
    const std::string chunk(4096, 'y');
    for (int i = 0; i < 2000; ++i) {
        EXPECT_TRUE(shm_parent_input(input, chunk.data(), chunk.size()).empty());
        ASSERT_LE(input.partial.size(), (size_t)SHM_PARENT_LINE_MAX);
    }
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, " *** a line of the parent's input holds at most 95 characters: `yyyyyyyyyyyyyyyyyyyy...' refused\n");
    // Its newline ends the refusal; the next line is read as ever.
    lines = shm_parent_input(input, "yyy\n/quit\n", 10);
    EXPECT_EQ(lines, std::vector<std::string>{"/quit"});
    // The end of the input gives a last line without a newline, not the
    // rest of a refused one.
    shm_parent_input(input, "par3 1", 6);
    EXPECT_EQ(shm_parent_input_end(input), std::vector<std::string>{"par3 1"});
    testing::internal::CaptureStderr();
    shm_parent_input(input, (longest + "zz").c_str(), longest.size() + 2);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(shm_parent_input_end(input).empty());
}

TEST(ShmCommand, TheWordsThatWorkWithoutAPeer)
{
    ASSERT_EQ(shm_enabled, 0);
    EXPECT_EQ(run_command("shm frequency 0"), "update frequency not limited (minimum update interval 0ms)\n");
    EXPECT_EQ(run_command("shm frequency 20"), "update frequency limited to approximately 20Hz (minimum update interval 50ms)\n");
    EXPECT_EQ(run_command("osc frequency 3"), "update frequency limited to approximately 3Hz (minimum update interval 333ms)\n");
    EXPECT_EQ(run_command("shm policy"), "shared memory update policy: explicit \n");
    EXPECT_EQ(run_command("shm policy 1"), "shared memory update policy: explicit draw \n");
    for (const char *line : {"shm write", "shm update", "shm status"})
        EXPECT_EQ(run_command(line), "") << line;
    EXPECT_NE(run_command("shm frob").find(" *** unknown option `frob'"), std::string::npos);
    std::string first = run_command("shm info");
    EXPECT_NE(first.find(" reads in "), std::string::npos) << first;
    // The count starts again: no polls since.
    std::string second = run_command("shm info");
    EXPECT_TRUE(second.empty() || second.rfind("0 reads in ", 0) == 0) << second;
}

TEST(ShmCommand, TheStandardInputLoopEndsAtTheEndOfItsInput)
{
    FILE *saved = stdin;
    char lines[] = "echo from the loop\nshm policy 0\n";
    stdin = fmemopen(lines, sizeof lines - 1, "r");
    std::string text = run_command("shm ppppopen");
    fclose(stdin);
    stdin = saved;
    EXPECT_NE(text.find("from the loop\n"), std::string::npos) << text;
    EXPECT_NE(text.find("2 messages\n"), std::string::npos) << text;
    // `shm close` in the loop ends it too.
    char closing[] = "shm close\necho not reached\n";
    stdin = fmemopen(closing, sizeof closing - 1, "r");
    text = run_command("shm ppppopen");
    fclose(stdin);
    stdin = saved;
    EXPECT_EQ(text.find("not reached"), std::string::npos) << text;
    EXPECT_NE(text.find("1 messages\n"), std::string::npos) << text;
}

// A line longer than the loop's 119 characters is refused whole: the words
// past the cut (here an `echo' after a ';') never run as a line of their
// own, and the lines after it still run.
TEST(ShmCommand, TheStandardInputLoopRefusesLongLinesWhole)
{
    FILE *saved = stdin;
    const std::string fits = "echo fits" + std::string(119 - 9 - 12, ' ') + ";echo fitted";
    const std::string cut = "echo whole" + std::string(119, ' ') + ";echo cut piece";
    std::string lines = fits + "\n" + cut + "\necho after\n";
    ASSERT_EQ(fits.size(), 119u);
    stdin = fmemopen(lines.data(), lines.size(), "r");
    std::string text = run_command("shm ppppopen");
    fclose(stdin);
    stdin = saved;
    EXPECT_NE(text.find("fits\nfitted\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" *** a line of standard input is longer than 119 characters, not run\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("whole"), std::string::npos) << text;
    EXPECT_EQ(text.find("cut piece"), std::string::npos) << text;
    EXPECT_NE(text.find("after\n2 messages\n"), std::string::npos) << text;
}

}  // namespace
