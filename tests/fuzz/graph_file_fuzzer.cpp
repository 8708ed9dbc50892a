// libFuzzer program of the graph_file target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_graph_file
#include "fuzz/fuzzer_main.h"
