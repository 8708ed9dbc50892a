// libFuzzer program of the constructor_words target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_constructor_words
#include "fuzz/fuzzer_main.h"
