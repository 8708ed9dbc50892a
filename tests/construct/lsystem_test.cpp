// L-systems: the command line a run builds, by route (on the line or by
// file).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "construct/lsystem.h"
#include "fixtures/capture.h"

TEST(LSystem, RunLinesChooseTheirRoute)
{
    lsys_init();
    lsystem.two_pass = 0;
    run_command("lsys axiom F-F");
    run_command("lsys F F+F");
    run_command("lsys X [X]");
    EXPECT_EQ(lsys_run_line(4), "cons lsys 0 102703 4 60.000000 90.000000 F-F F F+F X [X]");
    // Characters that would change the line send the definition by file.
    for (const char *rule : {"F%F", "F&F", "F\\F", "F;F", "F F", ">", ">>"}) {
        free(lsystem.rules['F' - LSYS_FIRST_SYMBOL]);
        lsystem.rules['F' - LSYS_FIRST_SYMBOL] = strdup(rule);
        EXPECT_EQ(lsys_run_line(2), "cons lsys 1 102703 2 60.000000 90.000000 ") << rule;
    }
    // So does a definition past 500 characters: the axiom's 3, then each
    // rule and 3: 5 + 6 + 251 = 265 goes on the line, 516 does not.
    run_command("lsys F FF");
    run_command(("lsys a " + std::string(248, 'a')).c_str());
    EXPECT_EQ(lsys_run_line(1).substr(0, 11), "cons lsys 0");
    run_command(("lsys b " + std::string(248, 'b')).c_str());
    EXPECT_EQ(lsys_run_line(1), "cons lsys 1 102703 1 60.000000 90.000000 ");
    lsys_init();
}
