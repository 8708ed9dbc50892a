// libFuzzer program of the celt_section target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_celt_section
#include "fuzz/fuzzer_main.h"
