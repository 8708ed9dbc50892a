// State and services of the native file and the loader that the upkeep
// and the snapshots use, until reading and writing links is built.
#include "model/link.h"

char *link_name = nullptr;
int loaded_iteration = 0;

// The loader will spread the hues of the components over the colour
// circle here; until colouring exists the components keep their colours.
void spread_component_hues()
{
}
