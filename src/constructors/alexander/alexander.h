// QV-alex: the Alexander polynomial of a knot from its crossing data.
//
// Input (the main program's Alexander crossing-data file): "\n%d\n" with
// the number N of crossings, then N lines "%d %d": for crossing k (the
// crossings numbered 1..N in the order their under passages are met along
// the knot) the number of the first under passage met after its over
// passage, and the sign of crossing k.  No lines at all: the trivial knot.
//
// Conventions
//   - Arc j runs from under passage j to under passage j + 1 (arc N wraps
//     to under passage 1), so at crossing k arc k - 1 comes in, arc k goes
//     out, and the over arc is the one ending at the under passage that
//     follows the over passage.
//   - Row k of the Alexander matrix is the Fox derivative of crossing k's
//     Wirtinger relation, scaled by a unit: sign +1 gives (1 - t) on the
//     over arc, t on the incoming and -1 on the outgoing arc; sign -1 gives
//     (1 - t), -1 and t.  Flipping every sign gives the mirror, whose
//     polynomial is the same up to a unit.
//   - Delta is the minor without the last row and column, divided by the
//     power of t that makes its constant term non-zero, with a positive
//     constant term.
//
// Outputs: `-numeric N` prints the polynomial's coefficients as a comment
// line and |Delta(N)| last; `-maple` and `-mathm` print input scripts for
// the algebra programs whose display lines begin "Quorvane".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace qvalex {

using Coefficient = __int128;
// Coefficients from t^0 upwards; empty is the zero polynomial.
using Polynomial = std::vector<Coefficient>;

struct CrossingRow {
    int over_target;   // first under passage after the over passage (1..N)
    int sign;          // +1 or -1
};

// Reads the crossing data; false with a reason for input that is not
// such a file.
bool read_crossing_data(FILE *in, std::vector<CrossingRow> &rows, std::string &error);
// The normalised Alexander polynomial; false (with a reason) on overflow.
bool alexander_polynomial(const std::vector<CrossingRow> &rows, Polynomial &delta, std::string &error);
// |delta(n)|; false on overflow.
bool evaluate_absolute(const Polynomial &delta, long long n, Coefficient &value);
std::string coefficient_text(Coefficient c);
// The program: returns its exit status.
int alexander_main(int argc, char **argv, FILE *in, FILE *out);

}  // namespace qvalex
