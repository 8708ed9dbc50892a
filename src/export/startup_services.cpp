/*
 * Gives start-up a psoption_defaults it can call with no effect.
 */
#include "export/startup_services.h"

void psoption_defaults() {}
