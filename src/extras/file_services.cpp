/*
 * Link-time fallbacks: the reader consumes a length-prefixed section unread, so that reading can
 * go on after it, and refuses a length above 1000000 before skipping.
 */
#include "extras/file_services.h"

#include "common/common.h"
#include "model/byte_order.h"

[[gnu::weak]] int midi_on = 0;

[[gnu::weak]] int read_blok_section(FILE *stream)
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

[[gnu::weak]] int write_blok_sections(FILE *)
{
    return 0;
}

[[gnu::weak]] void reset_blocks() {}
[[gnu::weak]] void play_success_note() {}
