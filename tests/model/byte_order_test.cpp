// Byte-order routines against hand-written byte arrays: what each writer
// puts in the stream, what each reader makes of given bytes, and how the
// readers behave when the stream ends early.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "model/byte_order.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A stream holding the given bytes, positioned at the start.
FILE *stream_of(const Bytes &bytes)
{
    // The stream is opened for update in binary mode and vanishes on fclose, so the caller must
    // close it.
    FILE *f = tmpfile();
    // With no bytes the stream stays empty, and the first read meets end of file.
    if (!bytes.empty())
        fwrite(bytes.data(), 1, bytes.size(), f);
    // C requires a repositioning call between writing and reading the same stream, so this does
    // more than move to the start.
    rewind(f);
    return f;
}

// Everything written to the stream so far.
Bytes contents(FILE *f)
{
    fflush(f);
    // The position equals the length only because the writers have just appended and left the
    // stream at its end. The helper also closes the stream, so callers must not use it afterwards.
    long n = ftell(f);
    Bytes out((size_t)n);
    rewind(f);
    if (n > 0) {
        EXPECT_EQ(fread(out.data(), 1, (size_t)n, f), (size_t)n);
    }
    fclose(f);
    return out;
}

// Runs one writer on a fresh stream, so an expectation sees that writer's bytes and nothing left
// by another.
template <typename F>
Bytes written(F write)
{
    FILE *f = tmpfile();
    write(f);
    return contents(f);
}

}  // namespace

TEST(ByteOrder, WritersPutBytesInTheirOrder)
{
    // The four bytes of 0x12345678 all differ, so any wrong order shows. 128 puts its single set
    // bit at the top of the lowest byte.
    uint32_t v128 = 128, word = 0x12345678;
    int32_t minus_two = -2;
    uint16_t half = 0xABCD;
    // Only the low half, 0x1234, may reach the stream; 0xDEAD is there to show up if the wrong
    // half is taken.
    uint32_t low_of = 0xDEAD1234;
    double one = 1.0;
    EXPECT_EQ(written([&](FILE *f) { write_be32(&v128, f); }), (Bytes{0x00, 0x00, 0x00, 0x80}));
    EXPECT_EQ(written([&](FILE *f) { write_le32(&v128, f); }), (Bytes{0x80, 0x00, 0x00, 0x00}));
    EXPECT_EQ(written([&](FILE *f) { write_be32(&word, f); }), (Bytes{0x12, 0x34, 0x56, 0x78}));
    EXPECT_EQ(written([&](FILE *f) { write_be32(&minus_two, f); }), (Bytes{0xFF, 0xFF, 0xFF, 0xFE}));
    EXPECT_EQ(written([&](FILE *f) { write_le32(&minus_two, f); }), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(written([&](FILE *f) { write_be16(&half, f); }), (Bytes{0xAB, 0xCD}));
    EXPECT_EQ(written([&](FILE *f) { write_le16(&half, f); }), (Bytes{0xCD, 0xAB}));
    EXPECT_EQ(written([&](FILE *f) { write_be16_low(&low_of, f); }), (Bytes{0x12, 0x34}));
    // The double is narrowed to a float first: 1.0f is 0x3F800000, four bytes instead of eight.
    EXPECT_EQ(written([&](FILE *f) { write_double_as_be_float(&one, f); }), (Bytes{0x3F, 0x80, 0x00, 0x00}));
    EXPECT_EQ(written([&](FILE *f) { write_be64(&one, f); }), (Bytes{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));

    // Each element has its nonzero byte in a different place, so swapped elements and swapped
    // bytes both show. 0x0200 gives 0, 0, 2, 0 big-endian.
    uint32_t three[3] = {1, 0x0200, 0x030000};
    EXPECT_EQ(written([&](FILE *f) { write_be32x3(three, f); }), (Bytes{0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}));
    EXPECT_EQ(written([&](FILE *f) { write_le32x3(three, f); }), (Bytes{1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0}));
    uint16_t halves[3] = {1, 0x0203, 0xFFFF};
    EXPECT_EQ(written([&](FILE *f) { write_be16x3(halves, f); }), (Bytes{0, 1, 2, 3, 0xFF, 0xFF}));
    double doubles[3] = {1.0, -2.0, 0.0};
    EXPECT_EQ(written([&](FILE *f) { write_be64x3(doubles, f); }),
              (Bytes{0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    Vector v = {1.0, -2.0, 0.5};
    EXPECT_EQ(written([&](FILE *f) { write_vector_as_be_floats(&v, f); }),
              (Bytes{0x3F, 0x80, 0, 0, 0xC0, 0, 0, 0, 0x3F, 0, 0, 0}));
}

// The in-memory encoders give the bytes of the stream writers, values that
// narrow badly to a file float included.
TEST(ByteOrder, MemoryEncodersGiveTheStreamWritersBytes)
{
    // Bytes are compared, not values, because NAN is unequal to itself and -0.0 equals 0.0. 1e-310
    // is too small for a float, 3.4e38 lies just under the float maximum, and 1e39 and -1e300 lie
    // beyond it.
    const double doubles[] = {0.0, -0.0, 1.0, -2.5, 1e-310, 3.4e38, 1e39, -1e300, 1.0 / 3, NAN, INFINITY, -INFINITY};
    for (double d : doubles) {
        // Sized for the 64-bit encoder; after the float encoder only the first four bytes are set
        // and compared.
        unsigned char b[8];
        put_be_float_at(b, d);
        EXPECT_EQ(Bytes(b, b + 4), written([&](FILE *f) { write_double_as_be_float(&d, f); })) << d;
        put_be64_at(b, d);
        EXPECT_EQ(Bytes(b, b + 8), written([&](FILE *f) { write_be64(&d, f); })) << d;
        // For d = 1.0 the components are 1, -1 and 1/7, so components written in the wrong order
        // would differ.
        Vector v = {d, -d, d / 7};
        unsigned char three[12];
        put_be_float_vector_at(three, v);
        EXPECT_EQ(Bytes(three, three + 12), written([&](FILE *f) { write_vector_as_be_floats(&v, f); })) << d;
    }
    const uint32_t words[] = {0, 1, 128, 0x12345678, 0xFFFFFFFE, 0x80000000};
    for (uint32_t w : words) {
        unsigned char b[4];
        put_be32_at(b, w);
        EXPECT_EQ(Bytes(b, b + 4), written([&](FILE *f) { write_be32(&w, f); })) << w;
        // The cast keeps the low 16 bits: 0x12345678 becomes 0x5678.
        uint16_t h = (uint16_t)w;
        put_be16_at(b, h);
        EXPECT_EQ(Bytes(b, b + 2), written([&](FILE *f) { write_be16(&h, f); })) << w;
    }
}

TEST(ByteOrder, ReadersAssembleGivenBytes)
{
    // The reads below consume these 14 bytes in turn as 4, 4, 2, 2 and 2, so adding or moving a
    // read shifts all that follow. The first word appears twice to be read in both orders.
    FILE *f = stream_of({0x12, 0x34, 0x56, 0x78, 0x12, 0x34, 0x56, 0x78, 0xFF, 0xFE, 0xFF, 0xFE, 0x01, 0x02});
    uint32_t word;
    EXPECT_EQ(read_be32(&word, f), 1);
    EXPECT_EQ(word, 0x12345678u);
    EXPECT_EQ(read_le32(&word, f), 1);
    EXPECT_EQ(word, 0x78563412u);
    int32_t i = 0;
    // FF FE is sign-extended to -2 here, while read_be16 on the same bytes gives the unsigned
    // 0xFFFE.
    read_be16_int(&i, f);
    EXPECT_EQ(i, -2);
    uint16_t h;
    read_be16(&h, f);
    EXPECT_EQ(h, 0xFFFE);
    read_le16(&h, f);
    EXPECT_EQ(h, 0x0201);
    fclose(f);

    f = stream_of({0xFF, 0xFF, 0xFF, 0xFE, 0xFE, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(read_be32_int(&i, f), 1);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(read_le32_int(&i, f), 1);
    EXPECT_EQ(i, -2);
    fclose(f);

    // 0x3DCCCCCD is the float nearest to 0.1. Widening it to double does not give 0.1, hence the
    // comparison with 0.1f.
    f = stream_of({0x3F, 0x80, 0x00, 0x00, 0x3D, 0xCC, 0xCC, 0xCD});
    double d = 0;
    EXPECT_EQ(read_be_float_as_double(&d, f), 1);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(read_be_float_as_double(&d, f), 1);
    EXPECT_EQ(d, (double)0.1f);
    fclose(f);

    f = stream_of({0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0xC0, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18});
    read_be64(&d, f);
    EXPECT_EQ(d, 1.0);
    read_be64(&d, f);
    EXPECT_EQ(d, -3.141592653589793);
    fclose(f);
}

TEST(ByteOrder, RoundTrips)
{
    // The stream holds no type marks, so the reads must repeat the order of the writes: 12, 24, 12
    // and 6 bytes.
    FILE *f = tmpfile();
    uint32_t words[3] = {0, 0xFFFFFFFF, 0x80000001};
    double doubles[3] = {-0.0, 1e-300, 6.02214076e23};
    // -1234.5 fits a float exactly and returns unchanged; 0.1 and 3e38 return rounded to float.
    Vector v = {0.1, -1234.5, 3e38};
    uint16_t halves[3] = {0, 0x8000, 0x7FFF};
    write_be32x3(words, f);
    write_be64x3(doubles, f);
    write_vector_as_be_floats(&v, f);
    write_be16x3(halves, f);
    rewind(f);
    uint32_t words_back[3];
    double doubles_back[3];
    Vector v_back;
    uint16_t halves_back[3];
    read_be32x3(words_back, f);
    read_be64x3(doubles_back, f);
    read_vector_from_be_floats(&v_back, f);
    read_be16x3(halves_back, f);
    fclose(f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(words_back[i], words[i]);
        // A plain comparison would accept 0.0 for -0.0; memcmp also checks the sign bit.
        EXPECT_EQ(memcmp(&doubles_back[i], &doubles[i], sizeof(double)), 0);
        EXPECT_EQ(halves_back[i], halves[i]);
    }
    EXPECT_EQ(v_back.x, (double)0.1f);
    EXPECT_EQ(v_back.y, -1234.5);
    EXPECT_EQ(v_back.z, (double)3e38f);
}

TEST(ByteOrder, ShortStreams)
{
    // read_be32 keeps the bytes it got in their places.
    FILE *f = stream_of({0x12, 0x34});
    // Starting from all ones proves that the bytes not read become zero instead of keeping their
    // old value.
    uint32_t word = 0xFFFFFFFF;
    EXPECT_EQ(read_be32(&word, f), 0);
    EXPECT_EQ(word, 0x12340000u);
    fclose(f);

    f = stream_of({0x12, 0x34, 0x56});
    // The word still holds 0x12340000, so the zero top byte shows that the old value is not merged
    // in.
    EXPECT_EQ(read_le32(&word, f), 0);
    EXPECT_EQ(word, 0x00563412u);
    fclose(f);

    // The _int variants and the float reader leave the destination alone.
    f = stream_of({});
    int32_t i = 42;
    EXPECT_EQ(read_be32_int(&i, f), 0);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(read_le32_int(&i, f), 0);
    EXPECT_EQ(i, 42);
    double d = 2.5;
    EXPECT_EQ(read_be_float_as_double(&d, f), 0);
    EXPECT_EQ(d, 2.5);
    fclose(f);

    // Each element of read_be32x3 is replaced only when its read succeeded.
    f = stream_of({0, 0, 0, 7, 0, 0});
    // Six bytes make one whole word and half of another. The half consists of zeros, so a stored
    // partial read would turn three[1] into 0.
    uint32_t three[3] = {1, 2, 3};
    read_be32x3(three, f);
    EXPECT_EQ(three[0], 7u);
    EXPECT_EQ(three[1], 2u);
    EXPECT_EQ(three[2], 3u);
    fclose(f);

    // Only x has its four bytes; y and z find the stream empty and keep their values.
    f = stream_of({0x3F, 0x80, 0, 0});
    Vector v = {5, 6, 7};
    read_vector_from_be_floats(&v, f);
    EXPECT_EQ(v.x, 1.0);
    EXPECT_EQ(v.y, 6.0);
    EXPECT_EQ(v.z, 7.0);
    fclose(f);
}

TEST(ByteOrder, SkipBytes)
{
    FILE *f = stream_of({1, 2, 3, 4, 5});
    // Zero and negative counts consume nothing, so the first byte is still next.
    skip_bytes(f, 0);
    skip_bytes(f, -5);
    EXPECT_EQ(fgetc(f), 1);
    skip_bytes(f, 1);
    EXPECT_EQ(fgetc(f), 3);
    skip_bytes(f, 10);  // two bytes left: reads them and stops
    EXPECT_EQ(fgetc(f), EOF);
    EXPECT_TRUE(feof(f));
    fclose(f);
}

TEST(ByteOrder, RunningOnIntelMeansLittleEndian)
{
    // The expected value comes from the compiler's own macros, so a little-endian machine of
    // another make must also give 1.
    EXPECT_EQ(running_on_intel(), __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? 1 : 0);
}
