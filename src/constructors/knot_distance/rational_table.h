// The rational-knot table of the knot-distance constructor: a fixed
// numbering of the rational (two-bridge) knots up to 13 crossings, their
// crossing numbers and their names.
//
// Slots 0..1503, grouped by crossing number:
//
//   crossings  0  3    4  5    6     -      7      -      8      -
//   slots      0  1-2  3  4-7  8-12  13-15  16-29  30-31  32-70  71-79
//   crossings  9       -        10       -        11       12       13
//   slots      80-127  128-145  146-230  231-276  277-458  459-799  800-1503
//
// A slot holds N(p/q) with p odd and positive, 0 < q < p, gcd(p, q) = 1
// (the unknot as 1/1); p = q = 0 is an empty slot; q = NON_RATIONAL_Q
// marks a knot that is not rational, p its determinant (these take part
// in no search).  Up to 10 crossings the groups follow the standard knot
// table, a chiral knot taking two slots (the catalogue knot, then its
// mirror image) and an amphichiral knot one; from 11 crossings on each
// group holds every knot and its mirror in the order of their continued
// fractions (see rational_table.cpp).
//
// N(p/q) and N(p/q') are the same knot exactly when q' = q or q q' = 1
// (mod p); N(p/-q) is the mirror image.
#pragma once

#include <cstdint>
#include <string>

namespace knot_distance {

constexpr int TABLE_SLOTS = 1504;
constexpr int NON_RATIONAL_Q = -3;
// The rational slots, which all have names.
constexpr int NAME_RECORDS = 1408;
constexpr int NAME_BUCKETS = 47;
// Naming flag: the load command loads the catalogue knot.
constexpr int NAME_FLAG_CATALOGUE = 256;

struct Slot {
    int p, q;
};
extern Slot rational_table[TABLE_SLOTS];

// The name table: parallel arrays, in NAME_BUCKETS buckets by
// (q mod p) mod NAME_BUCKETS, each bucket starting at name_bucket_start;
// a record with p = 0 follows the last.  name_crossings holds the
// crossing number in its low 7 bits, bit 7 marks the mirror image of the
// catalogue knot; name_catalogue 0 means no catalogue name.
extern uint16_t name_p[NAME_RECORDS + 1];
extern uint16_t name_q[NAME_RECORDS + 1];
extern uint8_t name_catalogue[NAME_RECORDS + 1];
extern uint8_t name_crossings[NAME_RECORDS + 1];
extern uint16_t name_bucket_start[NAME_BUCKETS];
constexpr uint8_t NAME_MIRROR_BIT = 0x80;

// Fills the slots and the name table.
void setup_rational_table();

// Neither empty nor non-rational.
bool slot_usable(int k);

// The crossing number of N(p/q): the sum of the partial quotients of
// |p|/|q|; 0 when either is 0 (both 0 ends the run).
int Nxings(int p, int q);

// The slot of A/B: the same fraction, or the same knot with the slot's q,
// which then replaces B (noted on standard error); a negative A is
// negated with B first.  A knot not in the table ends the run.
int table_lookup(int &A, int &B);

// The first usable slot with p = A and B = q or B q = 1 (mod A); -1 when
// there is none.
int find_knot_slot(int A, int B);

// The name of p/q ("%d/%d  %d.%d", "*" for a mirror, or "S(%d,%d)"
// without a catalogue name) and, when load is given, the command that
// makes the knot; false, with nothing changed, when p/q is not a slot's
// fraction.
bool knot_name(int p, int q, int flags, std::string &name, std::string *load);
// The short name: "%d/%d (%d.%d)".
bool knot_name_short(int p, int q, std::string &name);

} // namespace knot_distance
