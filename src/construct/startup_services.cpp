/*
 * Defines the knot zoo's two display flags, both starting off.
 */
#include "construct/startup_services.h"

int zoo_display_flags[2] = {0, 0};
