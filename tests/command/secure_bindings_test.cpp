// A function key bound while secure mode is on (as by a loaded file's
// command section) runs its line in secure mode later on; one bound outside
// secure mode runs its line as it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "command/command.h"
#include "output_capture.h"

namespace {

bool file_exists(const std::string &path)
{
    return access(path.c_str(), F_OK) == 0;
}

TEST(SecureBindings, AKeyBoundInSecureModeStartsNoProgramLater)
{
    char folder[] = "/tmp/qv-bindings-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string planted = std::string(folder) + "/planted", own = std::string(folder) + "/own";
    OutputCapture out;
    int was_graphics = graphics_enabled;
    graphics_enabled = 1;  // keys are bound only with graphics
    function_keys_init();
    secure_mode = 1;
    std::string line = "function 3 .touch " + planted;
    execute_command_line(line.data());
    secure_mode = 0;
    line = "function 4 .touch " + own;
    execute_command_line(line.data());
    graphics_enabled = was_graphics;
    out.take();

    function_key_pressed(0, 0, 2);
    EXPECT_NE(out.take().find("ALERT: Calls to system () are not allowed when running securely."), std::string::npos);
    EXPECT_FALSE(file_exists(planted));
    EXPECT_EQ(secure_mode, 0) << "secure mode ends with the key's line";

    function_key_pressed(0, 0, 3);
    EXPECT_TRUE(file_exists(own));

    function_keys_init();
    unlink(own.c_str());
    rmdir(folder);
}

}  // namespace
