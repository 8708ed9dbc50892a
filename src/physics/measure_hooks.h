// The relaxation modules that the measures call: the data recording file
// and the segment-pair force.
#pragma once

#include "physics/data_file.h"
#include "physics/symmforce.h"
