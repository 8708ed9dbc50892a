// libFuzzer program of the fraction_table target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_fraction_table
#include "fuzz/fuzzer_main.h"
