// libFuzzer program of the crossing_file target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_crossing_file
#include "fuzz/fuzzer_main.h"
