// The shm_lines fuzz target (fuzz_targets.h): the input as the standard
// input of the shared-memory parent, one line at a time through its line
// reader, on a block of the fuzzing process's own (made once, no fork).
#include <cstdint>
#include <cstdio>
#include <string>

#include "extras/extras.h"
#include "fuzz/fuzz_targets.h"

int fuzz_shm_lines(const uint8_t *data, size_t size)
{
    static bool block_made = false;
    if (!block_made) {
        if (!shm_setup_block())
            return 0;
        block_made = true;
    }
    std::string text(reinterpret_cast<const char *>(data), size);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        shm_parent_line(line.c_str());
        at = end + 1;
    }
    for (int slot = 1; slot <= 5; ++slot)
        shm_block_slot(slot);
    return 0;
}
