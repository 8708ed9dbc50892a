// libFuzzer program of the native_file target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_native_file
#include "fuzz/fuzzer_main.h"
