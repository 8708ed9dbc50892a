#include "tools/file_services.h"

#include "common/common.h"
#include "model/byte_order.h"

[[gnu::weak]] int worms_present = 0;
[[gnu::weak]] int dnal_present = 0;
[[gnu::weak]] int dna_triad_count = 0;
[[gnu::weak]] int base_string_count = 0;
[[gnu::weak]] int celtic_grid_present = 0;

// A section of a 32-bit length and that many bytes.
static int skip_counted_section(FILE *stream, int extra)
{
    uint32_t length = 0;
    if (!read_be32(&length, stream))
        return 0;
    if (length >= 1000001) {
        complain_d("!bad length (%d) for a section", (int)length);
        return 0;
    }
    skip_bytes(stream, (int)length + extra);
    return 1;
}

// A WORM length does not count the 12 bytes of the origin.
[[gnu::weak]] int read_worm_section(FILE *stream)
{
    return skip_counted_section(stream, 12);
}

[[gnu::weak]] int read_tria_section(FILE *stream)
{
    return skip_counted_section(stream, 0);
}

[[gnu::weak]] int read_atgc_section(FILE *stream)
{
    return skip_counted_section(stream, 0);
}

[[gnu::weak]] int read_dnal_section(FILE *stream)
{
    return skip_counted_section(stream, 0);
}

[[gnu::weak]] int read_celt_section(FILE *stream)
{
    return skip_counted_section(stream, 0);
}

[[gnu::weak]] void write_worm_sections(FILE *) {}
[[gnu::weak]] void write_dnal_section(FILE *) {}

[[gnu::weak]] int write_tria_section(FILE *, int)
{
    return 0;
}

[[gnu::weak]] int write_atgc_section(FILE *, int)
{
    return 0;
}

[[gnu::weak]] void write_celt_section(FILE *) {}
[[gnu::weak]] void free_worms(int, int) {}

[[gnu::weak]] int read_afm_file(const char *, int, int, int, double, double)
{
    complain("!height-grid files are not available in this build");
    return 0;
}
