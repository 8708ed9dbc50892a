// libFuzzer program of the wave_file target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_wave_file
#include "fuzz/fuzzer_main.h"
