// libFuzzer program of the arrow_files target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_arrow_files
#include "fuzz/fuzzer_main.h"
