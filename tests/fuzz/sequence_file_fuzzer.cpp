// libFuzzer program of the sequence_file target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_sequence_file
#include "fuzz/fuzzer_main.h"
