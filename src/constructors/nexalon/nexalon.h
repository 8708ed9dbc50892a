// QV-cons-Nexalon, the tangle-equation solver of the Nexalon tool.
//
// Launch words (after the temporary base and the pass):
//   HANDSHAKE A B Z V f1 g1 f2 g2 N i j [FLAGS]
// It solves N(U + f1/g1) = N(A/B), N(U + f2/g2) = N(Z/V) (solver.h) and
// replies with the `tsolver` lines that show solution N (counted from 0)
// with the parameter values i and j.  FLAGS: 1 filter by f2/g2, 2 verbose,
// 4 single crossing change (f1/g1 = 1/1 to 1/-1, filtered, duplicates
// skipped), 8 skip duplicates, 16 the crossing-change move with the
// filter, 32 the arguments on standard error, 64 '_' for the calculator's
// 0.  Status 0 with a solution, 1022 with the no-solution script, 1 after
// an error.
#pragma once

namespace nexalon {

constexpr int NEXALON_FLAG_FILTER = 1;
constexpr int NEXALON_FLAG_VERBOSE = 2;
constexpr int NEXALON_FLAG_SINGLE_CHANGE = 4;
constexpr int NEXALON_FLAG_SKIP_DUPLICATES = 8;
constexpr int NEXALON_FLAG_CROSSING_MOVE = 16;
constexpr int NEXALON_FLAG_SHOW_ARGUMENTS = 32;
constexpr int NEXALON_FLAG_UNDERSCORES = 64;

// Launch words needed, counting the program as word 0.
constexpr int NEXALON_WORDS_MIN = 15;
// The largest magnitude of a number word.
constexpr long long NEXALON_NUMBER_MAX = 1000000;

// The whole run; returns the exit status.
int nexalon_main(int argc, char **argv);

} // namespace nexalon
