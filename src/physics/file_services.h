// What the loader uses of the relaxation modules: the text fields of the
// data recording file ('f' the name of the file just loaded).
#pragma once

#include "physics/data_file.h"
#include "physics/measure_hooks.h"
