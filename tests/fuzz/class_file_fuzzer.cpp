// libFuzzer program of the class_file target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_class_file
#include "fuzz/fuzzer_main.h"
