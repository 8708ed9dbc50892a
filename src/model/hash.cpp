/*
 * Turns text or raw bytes into fixed-width numbers by three separate methods. Two fold in one byte
 * at a time up to the NUL. The third is given a length, so zero bytes count too, and stirs 12-byte
 * blocks, then the tail, through three registers.
 */
#include "model/hash.h"

#include <cstring>

uint64_t hash_djb2(const char *text)
{
    uint64_t h = 5381;
    // Reading bytes as unsigned keeps codes above 127 positive where char is signed; "a" gives
    // 5381 * 33 + 97 = 177670.
    for (const unsigned char *p = (const unsigned char *)text; *p; ++p)
        h = h * 33 + *p;
    return h;
}

uint32_t hash_65599(const char *text)
{
    uint32_t h = 0;
    for (const unsigned char *p = (const unsigned char *)text; *p; ++p)
        h = h * 65599u + *p;
    return h;
}

static const uint32_t GOLDEN_RATIO = 0x9e3779b9u;

static void lookup2_mix(uint32_t &a, uint32_t &b, uint32_t &c)
{
    a -= b; a -= c; a ^= c >> 13;
    b -= c; b -= a; b ^= a << 8;
    c -= a; c -= b; c ^= b >> 13;
    a -= b; a -= c; a ^= c >> 12;
    b -= c; b -= a; b ^= a << 16;
    c -= a; c -= b; c ^= b >> 5;
    a -= b; a -= c; a ^= c >> 3;
    b -= c; b -= a; b ^= a << 10;
    c -= a; c -= b; c ^= b >> 15;
}

static uint32_t little_endian_word(const unsigned char *k)
{
    // Without the cast, a top byte of 128 or more would shift into an int's sign bit.
    return k[0] | (uint32_t)k[1] << 8 | (uint32_t)k[2] << 16 | (uint32_t)k[3] << 24;
}

uint32_t hash_lookup2(const unsigned char *k, size_t length, uint32_t initval)
{
    uint32_t a = GOLDEN_RATIO, b = GOLDEN_RATIO, c = initval;
    size_t left = length;
    while (left >= 12) {
        a += little_endian_word(k);
        b += little_endian_word(k + 4);
        c += little_endian_word(k + 8);
        lookup2_mix(a, b, c);
        k += 12;
        left -= 12;
    }
    // The tail: the low byte of c is kept for the length.
    c += (uint32_t)length;
    // For length 14, one block is consumed and left is 2, so cases 2 and 1 add k[1] and k[0] to a.
    switch (left) {
    case 11: c += (uint32_t)k[10] << 24; [[fallthrough]];
    case 10: c += (uint32_t)k[9] << 16; [[fallthrough]];
    case 9: c += (uint32_t)k[8] << 8; [[fallthrough]];
    case 8: b += (uint32_t)k[7] << 24; [[fallthrough]];
    case 7: b += (uint32_t)k[6] << 16; [[fallthrough]];
    case 6: b += (uint32_t)k[5] << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += (uint32_t)k[3] << 24; [[fallthrough]];
    case 3: a += (uint32_t)k[2] << 16; [[fallthrough]];
    case 2: a += (uint32_t)k[1] << 8; [[fallthrough]];
    case 1: a += k[0]; break;
    default: break;
    }
    // Needed even without a tail, because the length has just entered c.
    lookup2_mix(a, b, c);
    return c;
}

uint32_t hash_string_lookup2(const char *text)
{
    return hash_lookup2((const unsigned char *)text, strlen(text), 0);
}
