// Services of the extras that the rigid motions call, until the scenery
// is built: with no scenery nothing moves.
#include "extras/extras.h"

void scenery_translate_movable(const Vector *by)
{
    (void)by;
}
