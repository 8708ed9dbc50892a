// libFuzzer program of the mrc_file target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_mrc_file
#include "fuzz/fuzzer_main.h"
