// The interaction modes, until they are built.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include "render/render.h"

// Without windows there are no callbacks to install.
[[gnu::weak]] void set_interaction_mode(int mode)
{
    (void)mode;
}
