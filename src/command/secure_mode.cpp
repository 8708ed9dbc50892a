// Secure mode (-securely): no outside program may be started, whether by
// a shell line, a constructor or any other command.
#include "command/command.h"
#include "panel/panel.h"

int refuse_outside_program()
{
    if (!secure_mode)
        return 0;
    show_alert("Calls to system () are not allowed when running securely.", "OK", "OK");
    return 1;
}
