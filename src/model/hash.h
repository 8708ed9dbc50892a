// String hashes: let commands recognise a word by a stored hash value and
// let readers tell whether a name repeats the previous one.  All arithmetic
// is unsigned and wraps.
#pragma once

#include <cstddef>
#include <cstdint>

// h = 5381, then h = 33 h + c for every byte; "" gives 5381.
uint64_t hash_djb2(const char *text);
// h = 0, then h = 65599 h + c for every byte; "" gives 0.
uint32_t hash_65599(const char *text);
// Jenkins's lookup2 hash of a byte block (12-byte blocks read
// little-endian, registers started at the golden ratio and initval).
uint32_t hash_lookup2(const unsigned char *bytes, size_t length, uint32_t initval);
// hash_lookup2 of the text's bytes without the NUL, initval 0.
uint32_t hash_string_lookup2(const char *text);
