// libFuzzer program of the bracket_images target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_bracket_images
#include "fuzz/fuzzer_main.h"
