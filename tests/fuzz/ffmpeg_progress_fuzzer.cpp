// libFuzzer program of the ffmpeg_progress target (see fuzz_targets.h).
#define FUZZ_ENTRY fuzz_ffmpeg_progress
#include "fuzz/fuzzer_main.h"
