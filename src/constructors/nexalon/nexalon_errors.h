// Errors of the tangle solver: both end the run through the solver's error
// script (status 1), which names the source line that reported them.
#pragma once

#include "constructors/protocol.h"

// An input error or an impossible request, with its own message.
#define NEXALON_FAIL(...) CONS_FAIL(__VA_ARGS__)
// A broken invariant of the arithmetic.
#define NEXALON_MISTAKE(text) CONS_FAIL("Nexalon mistake: %s", text)
