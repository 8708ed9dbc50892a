// The panel picture (`panel psout`): the page shown as an EPS file.  Not
// built yet: it says so and writes nothing.
#include "panel/panel.h"

void panel_psout(const char *, int, int, int)
{
    complain("!panel psout: the panel picture is not available in this version");
}
