/*
 * Defines a start-up call with an empty body, so calling it changes nothing.
 */
#include "physics/startup_services.h"

void reset_force_parameters() {}
