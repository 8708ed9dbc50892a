// Exhibit mode's step and the user-interrupt test.  Not built yet: the step
// does nothing and no interrupt is seen.
#include "extras/extras.h"

void exhibit_step_hook() {}

int check_user_interrupt(int, int, int, int)
{
    return 0;
}
