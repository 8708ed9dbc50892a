// libFuzzer program of the obj_spline target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_obj_spline
#include "fuzz/fuzzer_main.h"
