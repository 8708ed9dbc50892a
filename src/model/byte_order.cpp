/*
 * Moves each value through get_byte or put_byte and builds wider values with shifts, so the host's
 * own byte order never enters the result. The 32-bit routines share one loop for reading and one
 * for writing, with a shift table choosing the order. Triples and vectors repeat the single-value
 * routine, and floats and doubles pass through an integer of the same size that carries their
 * bits. Writers return nothing, so a failed write shows only in the state of the stream.
 */
#include "model/byte_order.h"

#include <cstring>

// One byte in, 1 when it was read; an unread byte counts as zero.
static int get_byte(uint32_t *byte, FILE *stream)
{
    unsigned char c = 0;
    int ok = fread(&c, 1, 1, stream) == 1;
    *byte = c;
    return ok;
}

static void put_byte(uint32_t byte, FILE *stream)
{
    // Callers pass shifted values with higher bits still set; the mask keeps only the lowest
    // eight.
    unsigned char c = (unsigned char)(byte & 0xff);
    fwrite(&c, 1, 1, stream);
}

// ---------------------------------------------------------------------------
// 16-bit values
// ---------------------------------------------------------------------------

void read_be16(uint16_t *value, FILE *stream)
{
    uint32_t high, low;
    get_byte(&high, stream);
    get_byte(&low, stream);
    *value = (uint16_t)(high << 8 | low);
}

void read_le16(uint16_t *value, FILE *stream)
{
    uint32_t high, low;
    // Only the order of the two reads differs from read_be16: the bytes 34 12 give 0x1234 here.
    get_byte(&low, stream);
    get_byte(&high, stream);
    *value = (uint16_t)(high << 8 | low);
}

// The cast through int16_t carries the sign: FF FE becomes -2, not 65534.
void read_be16_int(int32_t *value, FILE *stream)
{
    uint16_t raw;
    read_be16(&raw, stream);
    *value = (int16_t)raw;
}

void read_be16x3(uint16_t *values, FILE *stream)
{
    for (int i = 0; i < 3; ++i)
        read_be16(&values[i], stream);
}

void write_be16(const uint16_t *value, FILE *stream)
{
    put_byte(*value >> 8, stream);
    put_byte(*value, stream);
}

void write_le16(const uint16_t *value, FILE *stream)
{
    put_byte(*value, stream);
    put_byte(*value >> 8, stream);
}

// The upper half is dropped without a check: 0x00012345 is written as 23 45.
void write_be16_low(const uint32_t *value, FILE *stream)
{
    put_byte(*value >> 8, stream);
    put_byte(*value, stream);
}

void write_be16x3(const uint16_t *values, FILE *stream)
{
    for (int i = 0; i < 3; ++i)
        write_be16(&values[i], stream);
}

// ---------------------------------------------------------------------------
// 32-bit values
// ---------------------------------------------------------------------------

static const int BE32_SHIFTS[4] = {24, 16, 8, 0};
// Entry i is the shift for byte i of the file: 01 02 03 04 gives 0x04030201 with this table and
// 0x01020304 with the other.
static const int LE32_SHIFTS[4] = {0, 8, 16, 24};

// Stops at the first missing byte: a big-endian read that finds only 12 34 returns 0 and leaves
// 0x12340000.
static int read_word(uint32_t *value, FILE *stream, const int *shifts)
{
    *value = 0;
    for (int i = 0; i < 4; ++i) {
        uint32_t byte;
        if (!get_byte(&byte, stream))
            return 0;
        *value |= byte << shifts[i];
    }
    return 1;
}

static void write_word(uint32_t value, FILE *stream, const int *shifts)
{
    for (int i = 0; i < 4; ++i)
        put_byte(value >> shifts[i], stream);
}

int read_be32(uint32_t *value, FILE *stream) { return read_word(value, stream, BE32_SHIFTS); }
int read_le32(uint32_t *value, FILE *stream) { return read_word(value, stream, LE32_SHIFTS); }

int read_be32_int(int32_t *value, FILE *stream)
{
    // A local word takes the bytes because read_be32 clears its destination before reading, which
    // would lose the caller's value on a short read.
    uint32_t word;
    if (!read_be32(&word, stream))
        return 0;
    *value = (int32_t)word;
    return 1;
}

int read_le32_int(int32_t *value, FILE *stream)
{
    uint32_t word;
    if (!read_le32(&word, stream))
        return 0;
    *value = (int32_t)word;
    return 1;
}

void read_be32x3(uint32_t *values, FILE *stream)
{
    // A failed element does not end the loop, and the caller is not told which elements were
    // replaced.
    for (int i = 0; i < 3; ++i) {
        uint32_t word;
        if (read_be32(&word, stream))
            values[i] = word;
    }
}

void write_be32(const uint32_t *value, FILE *stream) { write_word(*value, stream, BE32_SHIFTS); }
void write_le32(const uint32_t *value, FILE *stream) { write_word(*value, stream, LE32_SHIFTS); }

void write_be32x3(const uint32_t *values, FILE *stream)
{
    for (int i = 0; i < 3; ++i)
        write_be32(&values[i], stream);
}

void write_le32x3(const uint32_t *values, FILE *stream)
{
    for (int i = 0; i < 3; ++i)
        write_le32(&values[i], stream);
}

// ---------------------------------------------------------------------------
// Doubles and file floats
// ---------------------------------------------------------------------------

void read_be64(double *value, FILE *stream)
{
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        uint32_t byte;
        get_byte(&byte, stream);
        // The shift happens even for an unread byte, so the bytes that did arrive still end in
        // their proper places.
        bits = bits << 8 | byte;
    }
    memcpy(value, &bits, sizeof bits);
}

void read_be64x3(double *values, FILE *stream)
{
    for (int i = 0; i < 3; ++i)
        read_be64(&values[i], stream);
}

void write_be64(const double *value, FILE *stream)
{
    uint64_t bits;
    memcpy(&bits, value, sizeof bits);
    // The cast drops the upper bits, but put_byte needs only the lowest eight, which hold the
    // wanted byte after the shift.
    for (int shift = 56; shift >= 0; shift -= 8)
        put_byte((uint32_t)(bits >> shift), stream);
}

void write_be64x3(const double *values, FILE *stream)
{
    for (int i = 0; i < 3; ++i)
        write_be64(&values[i], stream);
}

static double float_from_word(uint32_t word)
{
    float f;
    // memcpy copies the bits without breaking the aliasing rules, as a pointer cast would.
    memcpy(&f, &word, sizeof f);
    return f;
}

static uint32_t word_from_double(double value)
{
    // The narrowing must come before the bits are taken: 0.1 becomes the single 0x3DCCCCCD.
    float f = (float)value;
    uint32_t word;
    memcpy(&word, &f, sizeof word);
    return word;
}

int read_be_float_as_double(double *value, FILE *stream)
{
    uint32_t word;
    if (!read_be32(&word, stream))
        return 0;
    *value = float_from_word(word);
    return 1;
}

void write_double_as_be_float(const double *value, FILE *stream)
{
    uint32_t word = word_from_double(*value);
    write_be32(&word, stream);
}

// A component whose float could not be read keeps its old value.
void read_vector_from_be_floats(Vector *v, FILE *stream)
{
    // Naming the three members avoids relying on how Vector is laid out in memory.
    double *components[3] = {&v->x, &v->y, &v->z};
    for (int i = 0; i < 3; ++i)
        read_be_float_as_double(components[i], stream);
}

void write_vector_as_be_floats(const Vector *v, FILE *stream)
{
    write_double_as_be_float(&v->x, stream);
    write_double_as_be_float(&v->y, stream);
    write_double_as_be_float(&v->z, stream);
}

// ---------------------------------------------------------------------------
// Skipping and the host
// ---------------------------------------------------------------------------

void skip_bytes(FILE *stream, int count)
{
    // Reading instead of seeking also works on a stream that cannot seek, such as a pipe.
    for (int i = 0; i < count; ++i)
        if (fgetc(stream) == EOF)
            return;
}

int running_on_intel()
{
    uint32_t one = 1;
    unsigned char first;
    // The lowest address holds the 1 on a little-endian host and a 0 on a big-endian one.
    memcpy(&first, &one, 1);
    return first == 1;
}
