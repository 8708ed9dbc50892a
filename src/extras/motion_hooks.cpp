// Services of the extras that the rigid motions call, until the scenery
// is built: with no scenery nothing moves.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include "extras/extras.h"

[[gnu::weak]] void scenery_translate_movable(const Vector *by)
{
    (void)by;
}
