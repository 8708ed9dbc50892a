// libFuzzer program of the pair_file target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_pair_file
#include "fuzz/fuzzer_main.h"
