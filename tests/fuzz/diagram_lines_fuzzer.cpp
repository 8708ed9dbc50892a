// libFuzzer program of the diagram_lines target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_diagram_lines
#include "fuzz/fuzzer_main.h"
