// libFuzzer program of the dna_sections target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_dna_sections
#include "fuzz/fuzzer_main.h"
