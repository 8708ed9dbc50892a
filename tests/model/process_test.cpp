// Every start of another program and every end of the process reaches the
// process hooks first, with the program's name and the exit status: a
// shell line, a constructor, the colour database viewer, a panic and the
// exit routine.  The hooks here throw, so that nothing is started and the
// test process goes on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

#include "command/command.h"
#include "command/startup.h"
#include "common/process.h"
#include "fixtures/capture.h"
#include "fixtures/scratch_folder.h"
#include "model/files.h"

namespace {

struct Started {
    std::string program;
};
struct Ended {
    int status;
};

class ProcessHooksTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        process_start_hook = [](const char *program) { throw Started{program}; };
        process_exit_hook = [](int status) { throw Ended{status}; };
        graphics_enabled = 0;
        secure_mode = 0;
    }
    void TearDown() override
    {
        process_start_hook = nullptr;
        process_exit_hook = nullptr;
        secure_mode = 0;
    }
    // The program the line would start, or "" when it started none.
    static std::string started_by(const char *line)
    {
        try {
            run_command(line);
        } catch (const Started &s) {
            return s.program;
        }
        return "";
    }
};

TEST_F(ProcessHooksTest, EveryStartOfAProgramIsAnnouncedFirst)
{
    EXPECT_EQ(started_by(".echo from the shell"), "echo from the shell");

    ScratchFolder folder("process-hooks", false);
    std::string program = folder.path + "/QV-cons-probe";
    std::ofstream(program) << "#!/bin/sh\necho '% Quorvane'\n";
    chmod(program.c_str(), 0700);
    SearchPathNode node{folder.path.data(), nullptr};
    SearchPathNode *saved = x_search_list;
    x_search_list = &node;
    std::string constructor = started_by("construct probe");
    x_search_list = saved;
    EXPECT_EQ(constructor, program);

    EXPECT_EQ(started_by("colour ?"), "xdg-open");

    // Secure mode starts nothing.
    secure_mode = 1;
    EXPECT_EQ(started_by(".echo from the shell"), "");
    EXPECT_EQ(started_by("colour ?"), "");
}

TEST_F(ProcessHooksTest, EveryEndOfTheProcessPassesItsStatus)
{
    struct Case {
        void (*end)();
        int status;
    } cases[] = {
        {[] { panic_exit("a test"); }, 1022},
        {[] { exit_program(); }, 0},
        {[] { exit_program_with_status(1); }, 1},
    };
    for (const Case &c : cases) {
        int status = -1;
        try {
            OutputCapture quiet;
            c.end();
        } catch (const Ended &e) {
            status = e.status;
        }
        EXPECT_EQ(status, c.status);
    }
}

} // namespace
