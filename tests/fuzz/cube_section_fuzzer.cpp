// libFuzzer program of the cube_section target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_cube_section
#include "fuzz/fuzzer_main.h"
