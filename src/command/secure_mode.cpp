// Secure mode (-securely): no outside program may be started.  A weak
// placeholder that start-up's own definition replaces.
#include "command/startup.h"
#include "panel/panel.h"

[[gnu::weak]] int outside_programs_refused()
{
    if (!secure_mode)
        return 0;
    show_alert("Calls to system () are not allowed when running securely.", "OK", "OK");
    return 1;
}
