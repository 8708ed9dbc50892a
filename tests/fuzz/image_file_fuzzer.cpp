// libFuzzer program of the image_file target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_image_file
#include "fuzz/fuzzer_main.h"
