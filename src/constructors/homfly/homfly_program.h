// homfly: the HOMFLY polynomial of a link from its crossing data, on the
// polynomial library (libhomfly).
//
// Input, on standard input with `-stdin`: the main program's HOMFLY
// crossing-data file (component count; per component its passage count
// and the passages "ID 1" over or "ID -1" under; then "ID SIGN" per
// crossing).  Output: the line "The polynomial is:", then the polynomial
// in the library's text (variables L and M, the skein relation
// L P(L+) + L^-1 P(L-) + M P(L0) = 0, P(unknot) = 1).
//
// The library cannot take a component without crossings, nor a split
// diagram (one whose components fall into blocks that no crossing joins).
// Such split unknotted components are left out of the text handed to it,
// the diagram's connected blocks are handed to it one by one, and the
// product of their polynomials is multiplied by the factor of a split
// union, delta = -(L + L^-1) M^-1, once for each block after the first
// and each crossingless component (the skein relation on two split
// unknots gives P(unlink) = delta); a link without crossings at all is
// delta^(components - 1).  The text is then written by this program in
// the library's own term format.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qvhomfly {

// Powers (m, l) of M and L to coefficients.
using Terms = std::map<std::pair<int, int>, long long>;

struct CrossingData {
    int components = 0;
    int crossingless = 0;   // components without passages
    std::string library_text;   // the data without those components
    int crossings = 0;
    // The library's text of each connected block of the diagram (its
    // crossings numbered from 0), in the order of their first components.
    std::vector<std::string> block_texts;
};

// Checks the data (every crossing passed once over and once under, one
// sign line each) and prepares the library's text; false with a reason.
bool read_crossing_data(const std::string &text, CrossingData &data, std::string &error);
// The library's term format: "- L^-4 - 2L^-2 + M^2L^-2".
std::string terms_text(const Terms &terms);
// delta^k.
Terms delta_power(int k);
Terms multiply(const Terms &a, const Terms &b);
int homfly_main(int argc, char **argv, FILE *in, FILE *out);

}  // namespace qvhomfly
