// State and services of the native file and the loader that the upkeep
// and the snapshots use, until reading and writing links is built.
// The definitions are weak placeholders that the owning modules'
// definitions replace.
#include "model/link.h"

[[gnu::weak]] char *link_name = nullptr;
[[gnu::weak]] int loaded_iteration = 0;

// The loader will spread the hues of the components over the colour
// circle here; until colouring exists the components keep their colours.
[[gnu::weak]] void spread_component_hues()
{
}
