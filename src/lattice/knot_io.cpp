// The engine knot in and out: the direction letters of lattice steps.
#include "lattice/lattice.h"

#include "common/common.h"

bool get_news_letter(char *letter, const Vector *increment)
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
