// The shm_lines fuzz target (fuzz_targets.h): the input as the standard
// input of the shared-memory parent, cut into lines by its input reader
// and each line through its line reader, on a block of the fuzzing
// process's own (made once, no fork).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
    // The input arrives as reads of the parent do, here of 1 to 64 bytes
    // (the first byte chooses the size), cut into lines by the parent's
    // reader.
    size_t step = size > 0 ? 1 + data[0] % 64 : 1;
    ShmParentInput input;
    std::vector<std::string> lines;
    for (size_t at = 0; at < size; at += step) {
        std::vector<std::string> more =
            shm_parent_input(input, reinterpret_cast<const char *>(data) + at, std::min(step, size - at));
        lines.insert(lines.end(), more.begin(), more.end());
        if (input.partial.size() > (size_t)SHM_PARENT_LINE_MAX)
            abort();
    }
    std::vector<std::string> last = shm_parent_input_end(input);
    lines.insert(lines.end(), last.begin(), last.end());
    for (const std::string &line : lines)
        shm_parent_line(line.c_str());
    for (int slot = 1; slot <= 5; ++slot)
        shm_block_slot(slot);
    return 0;
}
