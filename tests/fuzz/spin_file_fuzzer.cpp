// libFuzzer program of the spin_file target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_spin_file
#include "fuzz/fuzzer_main.h"
