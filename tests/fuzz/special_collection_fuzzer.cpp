// libFuzzer program of the special_collection target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_special_collection
#include "fuzz/fuzzer_main.h"
