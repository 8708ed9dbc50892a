// The update library: update moves every bead by +1 in x, copy hands back a
// triangle, paste keeps the count it was given (reported by copy as the
// triangle's z).
#include "plugin_interface.h"

static int pasted = -1;

extern "C" void update(PluginExchange *r)
{
    for (int i = 0; i < r->count; ++i)
        r->coordinates[3 * i] += 1;
}

extern "C" void copy(PluginExchange *r)
{
    const double t[3][3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            r->coordinates[3 * i + k] = k == 2 ? pasted : t[i][k];
    r->count = 3;
}

extern "C" void paste(PluginExchange *r)
{
    pasted = r->count;
}
