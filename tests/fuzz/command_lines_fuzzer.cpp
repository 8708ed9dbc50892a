// libFuzzer program of the command_lines target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_command_lines
#include "fuzz/fuzzer_main.h"
