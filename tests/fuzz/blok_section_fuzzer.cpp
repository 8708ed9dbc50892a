// libFuzzer program of the blok_section target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_blok_section
#include "fuzz/fuzzer_main.h"
