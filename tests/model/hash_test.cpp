// String hashes: hand-worked values, and the properties that a byte-block
// hash must have (every byte, the length and the start value count).
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "model/hash.h"

TEST(Hash, HandWorkedValues)
{
    EXPECT_EQ(hash_djb2(""), 5381u);
    EXPECT_EQ(hash_djb2("a"), 177670u);
    EXPECT_EQ(hash_djb2("ab"), 177670u * 33 + 98);
    EXPECT_EQ(hash_65599(""), 0u);
    EXPECT_EQ(hash_65599("a"), 97u);
    EXPECT_EQ(hash_65599("ab"), 6363201u);
    // Bytes above 127 count as unsigned.
    EXPECT_EQ(hash_65599("\xff"), 255u);
    EXPECT_EQ(hash_djb2("\xff"), 5381u * 33 + 255);
}

TEST(Hash, ArithmeticWraps)
{
    // 14 characters: djb2 passes 2^64, sdbm passes 2^32 long before.
    const char *text = "abcdefghijklmn";
    unsigned __int128 wide = 5381;
    uint64_t sdbm = 0;
    for (const char *p = text; *p; ++p) {
        wide = (wide * 33 + (unsigned char)*p) % ((unsigned __int128)1 << 64);
        sdbm = (sdbm * 65599 + (unsigned char)*p) % (1ull << 32);
    }
    EXPECT_EQ(hash_djb2(text), (uint64_t)wide);
    EXPECT_EQ(hash_65599(text), (uint32_t)sdbm);
}

TEST(Hash, Lookup2DependsOnEveryByteTheLengthAndTheStart)
{
    std::string base = "The quick brown fox jumps over";  // 30 bytes: two blocks and a tail
    std::set<uint32_t> seen;
    for (size_t n = 0; n <= base.size(); ++n) {
        const unsigned char *bytes = (const unsigned char *)base.data();
        uint32_t h = hash_lookup2(bytes, n, 0);
        EXPECT_TRUE(seen.insert(h).second) << "prefix " << n;
        EXPECT_NE(hash_lookup2(bytes, n, 1), h) << n;
        for (size_t i = 0; i < n; ++i) {
            std::string changed = base.substr(0, n);
            changed[i] ^= 1;
            EXPECT_NE(hash_lookup2((const unsigned char *)changed.data(), n, 0), h) << n << " " << i;
        }
    }
    // A trailing NUL is part of the block.
    const unsigned char a0[2] = {'a', 0};
    EXPECT_NE(hash_lookup2(a0, 1, 0), hash_lookup2(a0, 2, 0));
    EXPECT_EQ(hash_string_lookup2("material"), hash_lookup2((const unsigned char *)"material", 8, 0));
    EXPECT_EQ(hash_string_lookup2(""), hash_lookup2(nullptr, 0, 0));
}
