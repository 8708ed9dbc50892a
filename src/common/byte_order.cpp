/*
 * Reads the first stored byte of a 1 to tell the byte order.
 */
#include "common/byte_order.h"

#include <cstdint>
#include <cstring>

int running_on_intel()
{
    uint32_t one = 1;
    unsigned char first;
    memcpy(&first, &one, 1);
    return first == 1;
}
