// libFuzzer program of the afm_file target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_afm_file
#include "fuzz/fuzzer_main.h"
