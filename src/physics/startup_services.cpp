#include "physics/startup_services.h"

char *energy_readout_format = nullptr;

void reset_force_parameters() {}
