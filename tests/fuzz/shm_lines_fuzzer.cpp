// libFuzzer program of the shm_lines target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_shm_lines
#include "fuzz/fuzzer_main.h"
