// libFuzzer program of the ascii_file target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_ascii_file
#include "fuzz/fuzzer_main.h"
