// Polynomial invariants through outside programs: `homfly` hands the
// crossing data of the current projection to the HOMFLY program and prints
// its polynomial; `alexander` (`alex`) hands a knot's crossing data to
// "QV-alex", which evaluates the Alexander polynomial itself or writes
// input for an algebra program (Maple or Mathematica) run afterwards.
// is_knotted (the `knotted` test of `until` and `if`) uses |Delta(-1)|.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/common.h"

// HOMFLY output modes.
enum HomflyOutputMode { HOMFLY_PLAIN = 0, HOMFLY_MATHEMATICA = 1, HOMFLY_ONE_LINE = 2 };
// Line sizes of the programs' output.
constexpr int HOMFLY_FIRST_LINE = 101;
constexpr int HOMFLY_LINE_BUFFER = 3002;
constexpr int ALEXANDER_LINE_BUFFER = 108;
constexpr int ALGEBRA_LINE_BUFFER = 350;
enum AlexanderAlgebra { ALGEBRA_MAPLE = 0, ALGEBRA_MATHEMATICA = 1 };
constexpr const char *ALEXANDER_PROGRAM = "QV-alex";
// alexander_compute's answer when no value could be had (after a
// complaint): a program missing, failing or unreadable.
constexpr int ALEXANDER_FAILED = -1;
// A value line whose integer no long long holds (|Delta(n)| is never
// negative).
constexpr long long ALEXANDER_TOO_LARGE = -2;
constexpr int KNOTTED_UNKNOWN = -1;

extern char *homfly_executable;     // "homfly" once first used
extern int homfly_output_mode;
extern uint8_t homfly_local;        // run ./NAME instead of the platform folder's
extern uint8_t homfly_fixed;        // kept by push/pop, cleared by reset; read by nothing
extern char *homfly_savebad_prefix; // links that make the program fail: PREFIXn.k
extern int homfly_savebad_counter;
extern char *maple_location;
extern char *mathematica_location;
extern uint8_t alexander_algebra;
extern char *alexander_scratch_base;  // scratch files BASE-A.txt, BASE-B.txt

// ---------------------------------------------------------------------------
// Outside programs
// ---------------------------------------------------------------------------

// A started program: its process and, when its output goes to a pipe,
// the read end.
struct OutsideProgram {
    pid_t pid;
    FILE *output;
};
// Starts argv[0] (a path) with the argument vector by fork and exec,
// standard input from input_path (null: /dev/null) and standard output
// into output_path (created, mode 0600) or, when null, a pipe.  False when
// it could not be started (also in secure mode, after its alert).
bool outside_program_start(const std::vector<std::string> &argv, const char *input_path, const char *output_path,
                           OutsideProgram &program);
// Reads a pipe to its end, waits; true when the program exited with 0.
bool outside_program_finish(OutsideProgram &program);

// ---------------------------------------------------------------------------
// Readers of the programs' output (each line as fgets gives it)
// ---------------------------------------------------------------------------

// The HOMFLY program's first line begins "The poly".
bool homfly_first_line_ok(const char *line);
void homfly_output_line(std::string &text, const char *line);
// The polynomial's lines (empty: the unknot, "1") in an output mode.
std::string homfly_format(const std::string &lines, int mode);
// A line of QV-alex -numeric output that begins with an integer; an
// integer beyond a long long is ALEXANDER_TOO_LARGE.
bool alexander_value_line(const char *line, long long *value);
// The last value line of the stream; false when there is none.
bool alexander_read_value(FILE *f, long long *value, bool print);
// An algebra program's display line ("Quorvane..." without the word).
bool alexander_display_line(const char *line, std::string &shown);

// ---------------------------------------------------------------------------
// Crossing data and the computations
// ---------------------------------------------------------------------------

// The HOMFLY crossing-data file of the computed crossing list.
void write_homfly_crossing_data(FILE *f);
// The Alexander crossing-data file of the one closed component; 1 on
// success, with *trivial set when it has fewer than 3 crossings (the file
// is then left empty).
int write_alexander_crossing_data(const char *name, int *trivial);
// `homfly [FILE]`: null for a temporary file.
void homfly_compute(const char *file_name);
void homfly_options(const char *word, const char *next_word, int nwords);
void alexander_set_program(const char *word1, const char *word2, const char *word3, int nwords);
// |Delta(n)| when evaluate is set, else the polynomial through the algebra
// program (1 when it went through, else 0); ALEXANDER_FAILED when no value
// could be had.
long long alexander_compute(int evaluate, int n);
// `alexander id FILE`: "|Delta(-1)| |Delta(-2)| RECORDING".
void write_alexander_evaluations(const char *name, int nwords);
// 1 knotted, 0 not, KNOTTED_UNKNOWN (after a complaint) when the value
// could not be had.
int is_knotted();

int homfly_action(CommandArgs &args);
int alexander_action(CommandArgs &args);
