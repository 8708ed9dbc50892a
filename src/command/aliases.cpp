// Aliases: user-defined command words.  No alias is defined until the
// `alias` command exists, so the hook never claims a line.
#include "command/command.h"

int run_alias_if_defined(CommandArgs &args)
{
    (void)args;
    return 0;
}
