// Exhibit mode's step, the user-interrupt test and two small handlers:
// `abcd`, and the shared handler of `while` and `do`, which are not
// implemented.  The step does nothing and no interrupt is seen.
#include "extras/extras.h"

#include "common/common.h"

int abcd_command(CommandArgs &)
{
    print_message("0 0\n");
    return 1;
}

int not_implemented_command(CommandArgs &)
{
    complain("!not implemented yet!");
    return 1;
}

void exhibit_step_hook() {}

int check_user_interrupt(int, int, int, int)
{
    return 0;
}
