// libFuzzer program of the program_output target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_program_output
#include "fuzz/fuzzer_main.h"
