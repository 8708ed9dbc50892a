// Services of the relaxation modules that the loader uses: a text field of
// the data recording file.  Until its module is built nothing is recorded
// (weak definition); a module that builds it takes its entry out of here.
#pragma once

#include "physics/measure_hooks.h"

// Stores a text field for the next record under its code letter ('f' the
// name of the file just loaded).
void record_data_string(int code, const char *text);
