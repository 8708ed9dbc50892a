// Blocks and the BLOK section of the native knot file.  Not built yet: no
// block exists; a BLOK section read from a file is skipped whole, and none
// is written.
#include "extras/extras.h"

#include "common/common.h"
#include "model/byte_order.h"

int blocks_on = 0;

void draw_blocks() {}

int read_blok_section(FILE *stream)
{
    uint32_t length = 0;
    if (!read_be32(&length, stream))
        return 0;
    if (length >= 1000001) {
        complain_d("!bad length (%d) for a section", (int)length);
        return 0;
    }
    skip_bytes(stream, (int)length);
    return 1;
}

int write_blok_sections(FILE *)
{
    return 0;
}

void reset_blocks() {}
