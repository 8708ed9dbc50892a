// Byte-order input and output: 16-, 32- and 64-bit values moved between
// memory and a FILE stream one byte at a time, big-endian (most
// significant byte first) or little-endian, so that a file is the same on
// every host.  Floats travel as the bit patterns of IEEE-754 singles (or
// doubles for the 64-bit routines); writing a double as a file float
// rounds it to single precision, reading widens it exactly.
//
// Every routine takes a pointer to the value (or to an array of three)
// first and the stream second.  No routine prints, buffers or seeks.  The
// _at routines decode the same byte orders from memory, for readers that
// take a whole section in one read, and the put_..._at routines encode
// them into memory, for writers that give a whole section in one write.
//
// Reading with failure detection (the 32-bit readers): the result is 1 when
// every byte was read, else 0.  read_be32 and read_le32 leave the bytes read
// before the failure in their places and zeros elsewhere; the _int
// variants, read_be_float_as_double and each element of read_be32x3 leave
// the destination unchanged on failure.  The 16- and 64-bit readers do not
// report failures; bytes that were not read count as zero.
//
// This file is shared with the constructor programs: it needs nothing of
// the main program but the Vector record.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "model/vector.h"

// ---------------------------------------------------------------------------
// 16-bit values
// ---------------------------------------------------------------------------

void read_be16(uint16_t *value, FILE *stream);
void read_le16(uint16_t *value, FILE *stream);
// Sign-extends the 16-bit value into the int.
void read_be16_int(int32_t *value, FILE *stream);
void read_be16x3(uint16_t *values, FILE *stream);
void write_be16(const uint16_t *value, FILE *stream);
void write_le16(const uint16_t *value, FILE *stream);
// The low 16 bits of the 32-bit value.
void write_be16_low(const uint32_t *value, FILE *stream);
void write_be16x3(const uint16_t *values, FILE *stream);

// ---------------------------------------------------------------------------
// 32-bit values (words that also hold signed ints and float bit patterns)
// ---------------------------------------------------------------------------

int read_be32(uint32_t *value, FILE *stream);
int read_le32(uint32_t *value, FILE *stream);
int read_be32_int(int32_t *value, FILE *stream);
int read_le32_int(int32_t *value, FILE *stream);
void read_be32x3(uint32_t *values, FILE *stream);
void write_be32(const uint32_t *value, FILE *stream);
void write_le32(const uint32_t *value, FILE *stream);
void write_be32x3(const uint32_t *values, FILE *stream);
void write_le32x3(const uint32_t *values, FILE *stream);

// Signed callers: the same routines on int32 storage (signed and unsigned
// variants of a type may alias).
inline int read_be32(int32_t *value, FILE *stream) { return read_be32(reinterpret_cast<uint32_t *>(value), stream); }
inline int read_le32(int32_t *value, FILE *stream) { return read_le32(reinterpret_cast<uint32_t *>(value), stream); }
inline void read_be32x3(int32_t *values, FILE *stream) { read_be32x3(reinterpret_cast<uint32_t *>(values), stream); }
inline void write_be32(const int32_t *value, FILE *stream)
{
    write_be32(reinterpret_cast<const uint32_t *>(value), stream);
}
inline void write_le32(const int32_t *value, FILE *stream)
{
    write_le32(reinterpret_cast<const uint32_t *>(value), stream);
}
inline void write_be32x3(const int32_t *values, FILE *stream)
{
    write_be32x3(reinterpret_cast<const uint32_t *>(values), stream);
}
inline void write_le32x3(const int32_t *values, FILE *stream)
{
    write_le32x3(reinterpret_cast<const uint32_t *>(values), stream);
}

// ---------------------------------------------------------------------------
// Doubles and file floats
// ---------------------------------------------------------------------------

void read_be64(double *value, FILE *stream);
void read_be64x3(double *values, FILE *stream);
void write_be64(const double *value, FILE *stream);
void write_be64x3(const double *values, FILE *stream);

int read_be_float_as_double(double *value, FILE *stream);
void write_double_as_be_float(const double *value, FILE *stream);
void read_vector_from_be_floats(Vector *v, FILE *stream);
void write_vector_as_be_floats(const Vector *v, FILE *stream);

// ---------------------------------------------------------------------------
// Values in memory: the same byte orders for a section read in one piece
// ---------------------------------------------------------------------------

inline uint16_t be16_at(const unsigned char *p)
{
    return (uint16_t)(p[0] << 8 | p[1]);
}
inline uint32_t be32_at(const unsigned char *p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3];
}
// A file float widened exactly.
inline double be_float_at(const unsigned char *p)
{
    uint32_t word = be32_at(p);
    float f;
    memcpy(&f, &word, sizeof f);
    return f;
}
inline double be64_at(const unsigned char *p)
{
    uint64_t bits = (uint64_t)be32_at(p) << 32 | be32_at(p + 4);
    double d;
    memcpy(&d, &bits, sizeof d);
    return d;
}
inline Vector be_float_vector_at(const unsigned char *p)
{
    return Vector{be_float_at(p), be_float_at(p + 4), be_float_at(p + 8)};
}

// And the other way, for a writer that builds a section in memory and
// gives it to the stream in one piece: the bytes are those of the stream
// routines above.
inline void put_be16_at(unsigned char *p, uint16_t value)
{
    p[0] = (unsigned char)(value >> 8);
    p[1] = (unsigned char)value;
}
inline void put_be32_at(unsigned char *p, uint32_t value)
{
    p[0] = (unsigned char)(value >> 24);
    p[1] = (unsigned char)(value >> 16);
    p[2] = (unsigned char)(value >> 8);
    p[3] = (unsigned char)value;
}
// The double narrowed to a file float.
inline void put_be_float_at(unsigned char *p, double value)
{
    float f = (float)value;
    uint32_t word;
    memcpy(&word, &f, sizeof word);
    put_be32_at(p, word);
}
inline void put_be64_at(unsigned char *p, double value)
{
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    put_be32_at(p, (uint32_t)(bits >> 32));
    put_be32_at(p + 4, (uint32_t)bits);
}
inline void put_be_float_vector_at(unsigned char *p, const Vector &v)
{
    put_be_float_at(p, v.x);
    put_be_float_at(p + 4, v.y);
    put_be_float_at(p + 8, v.z);
}

// ---------------------------------------------------------------------------
// Skipping and the host
// ---------------------------------------------------------------------------

// Discards count bytes (nothing when count <= 0), stopping quietly at the
// end of the file.
void skip_bytes(FILE *stream, int count);

// 1 on a little-endian processor, where packed pixels lie red, green,
// blue, alpha in memory.
int running_on_intel();
