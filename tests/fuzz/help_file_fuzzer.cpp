// libFuzzer program of the help_file target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_help_file
#include "fuzz/fuzzer_main.h"
