/*
 * Fallback bodies for the link file code, used only where the program has no ordinary definition
 * of the same name; get_news_letter has one in knot_io.cpp. A section is a big-endian length and
 * that many bytes, which are passed over to leave the stream at whatever follows.
 */
#include "lattice/file_services.h"

#include <cmath>

#include "common/common.h"
#include "model/byte_order.h"

[[gnu::weak]] bool read_cube_section(FILE *stream)
{
    uint32_t length = 0;
    if (!read_be32(&length, stream))
        return false;
    if (length >= 1000001) {
        complain_d("!bad length (%d) for a section", (int)length);
        return false;
    }
    skip_bytes(stream, (int)length);
    return true;
}

[[gnu::weak]] bool write_cube_section(FILE *, int)
{
    complain("!cubic lattice records are not available in this build");
    return false;
}

// Zero reads as no record; count and positions stay untouched.
[[gnu::weak]] int read_cube_record(int *, FILE *, Vector *, int)
{
    return 0;
}

[[gnu::weak]] bool get_news_letter(char *letter, const Vector *increment)
{
    int x = round_to_int(increment->x), y = round_to_int(increment->y), z = round_to_int(increment->z);
    static const struct {
        int x, y, z;
        char letter;
    } steps[] = {{0, 1, 0, 'N'}, {1, 0, 0, 'E'}, {-1, 0, 0, 'W'}, {0, -1, 0, 'S'}, {0, 0, 1, 'U'}, {0, 0, -1, 'D'}};
    for (const auto &s : steps)
        if (s.x == x && s.y == y && s.z == z) {
            *letter = s.letter;
            return true;
        }
    return false;
}
