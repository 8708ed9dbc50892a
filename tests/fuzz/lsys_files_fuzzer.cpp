// libFuzzer program of the lsys_files target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_lsys_files
#include "fuzz/fuzzer_main.h"
