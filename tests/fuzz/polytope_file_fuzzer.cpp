// libFuzzer program of the polytope_file target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_polytope_file
#include "fuzz/fuzzer_main.h"
