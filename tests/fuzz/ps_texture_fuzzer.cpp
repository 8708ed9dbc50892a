// libFuzzer program of the ps_texture target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_ps_texture
#include "fuzz/fuzzer_main.h"
