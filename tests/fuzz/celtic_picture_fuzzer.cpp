// libFuzzer program of the celtic_picture target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_celtic_picture
#include "fuzz/fuzzer_main.h"
