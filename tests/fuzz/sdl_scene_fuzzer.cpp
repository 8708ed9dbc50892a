// libFuzzer program of the sdl_scene target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_sdl_scene
#include "fuzz/fuzzer_main.h"
