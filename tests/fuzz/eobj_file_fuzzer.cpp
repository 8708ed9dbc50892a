// libFuzzer program of the eobj_file target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_eobj_file
#include "fuzz/fuzzer_main.h"
