// `www` in secure mode and without an opener on PATH: nothing is started,
// and the user is told why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "command/web_links.h"
#include "common/process.h"
#include "fixtures/scratch_folder.h"
#include "output_capture.h"

namespace {

// Counts calls of the process start hook; SetUp zeroes it for each case.
int starts = 0;

// Puts a counting hook in place of real process starts and restores the hook, secure mode and PATH
// afterwards, since all three are process-wide.
class WwwTest : public ::testing::Test {
protected:
    std::string saved_path;
    void SetUp() override
    {
        starts = 0;
        process_start_hook = [](const char *) { ++starts; };
        const char *p = getenv("PATH");
        // Copied into a string because a later setenv may invalidate the pointer from getenv.
        saved_path = p ? p : "";
    }
    void TearDown() override
    {
        process_start_hook = nullptr;
        secure_mode = 0;
        setenv("PATH", saved_path.c_str(), 1);
    }
};

TEST_F(WwwTest, SecureModeStartsNothingAndShowsTheShellAlert)
{
    OutputCapture out;
    secure_mode = 1;
    www_command("example.org", "", 1);
    www_command("demos:", "trefoil.qvs", 2);
    EXPECT_EQ(starts, 0);
    std::string text = out.take();
    size_t first = text.find("ALERT: Calls to system () are not allowed when running securely.");
    ASSERT_NE(first, std::string::npos) << text;
    // Searching from just past the first alert proves that each of the two calls gave its own.
    EXPECT_NE(text.find("ALERT: Calls to system ()", first + 1), std::string::npos) << text;
}

TEST_F(WwwTest, AMissingOpenerIsNamedAndNothingStarts)
{
    ScratchFolder empty("www-path", false);
    // An empty folder as the whole PATH guarantees that no opener is found.
    setenv("PATH", empty.path.c_str(), 1);
    OutputCapture out;
    www_command("example.org", "", 1);
    EXPECT_EQ(starts, 0);
    std::string text = out.take();
    EXPECT_NE(text.find("cannot open `http://example.org': the desktop opener xdg-open is not on the PATH"),
              std::string::npos)
        << text;
}

} // namespace
