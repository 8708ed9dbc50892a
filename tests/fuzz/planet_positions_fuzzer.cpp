// libFuzzer program of the planet_positions target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_planet_positions
#include "fuzz/fuzzer_main.h"
