// QV-cons-lsys: draws L-systems as knots.
//
// Launch words (after the temporary base and the pass):
//   FLAGS HANDSHAKE WORD...
// Flags: 1 the rules come from the definition file BASE.qvs (pass 0 asks
// the main program to write it with an `lsys rules` line and "% run
// again"), 2 diagnostics on standard error, 4 WORD names a file of turtle
// symbols drawn as they stand, 8 WORD is a length bound for a random
// closed system.  Otherwise numeric words are N, delta and alpha (in
// that order), the first other word the axiom, and later pairs of words a
// symbol and its rule.
//
// The axiom is expanded N generations with an explicit stack (no
// recursion), each symbol going to a turtle on the lattice directions E N
// W S U D or in the plane (F G + -), with branches [ ] and breaks (.); the
// paths go into the native knot file BASE.k, which the reply loads.
// Status 0 after a drawing, 1022 after the first of two passes, 1 after
// an error (the error script).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace lsys {

constexpr int LSYS_FLAG_DEFINITION_FILE = 1;
constexpr int LSYS_FLAG_VERBOSE = 2;
constexpr int LSYS_FLAG_TURTLE_FILE = 4;
constexpr int LSYS_FLAG_RANDOM = 8;

constexpr long LSYS_SYMBOL_LIMIT = 108000;
constexpr int LSYS_GENERATIONS_MAX = 108000;
constexpr int LSYS_STACK_SIZE = 23;
constexpr int LSYS_DEFINITION_LINE_MAX = 101;
constexpr double LSYS_DEFAULT_DELTA = 108;
constexpr double LSYS_DEFAULT_ALPHA = 102.2;

struct Point {
    double x, y, z;
};

struct TurtleComponent {
    std::vector<Point> points;
    int parent;
};

// The definition: an axiom and one optional rule per byte value.
struct Definition {
    bool has_axiom = false;
    std::string axiom;
    bool has_rule[256] = {};
    std::string rules[256];
    int N = 0;
    double delta = LSYS_DEFAULT_DELTA;
    double alpha = LSYS_DEFAULT_ALPHA;
};

struct Branch {
    double x, y, z, alpha;
};

struct Turtle {
    double x = 0, y = 0, z = 0;
    double alpha = 0, c = 1, s = 0;
    double delta = 0;
    int current = 0;
    long symbols = 0;
    Branch stack[LSYS_STACK_SIZE];
    int depth = 0;
    std::vector<TurtleComponent> components;
};

// A fresh turtle at the origin with the heading and turn angle (degrees).
void turtle_start(Turtle &t, double alpha, double delta);
// One symbol; "" or the error message ("size limit exceeded", "Stack
// overflow!", "Stack underflow").
std::string turtle_symbol(Turtle &t, unsigned char c);

// True when the word is numeric: digits, at most one leading sign, at most
// one '.', at least one digit.
bool numeric_word(const char *word);
// The launch words from index `first` on into the definition; "" or the
// error message.
std::string parse_words(Definition &d, int count, char **words);
// The lines of a definition file: the axiom while none is set, then one
// rule a line (the symbol, a blank, the rule).
void read_definition(Definition &d, FILE *f);
// Expands the axiom N generations into the turtle; "" or the error message.
std::string expand(const Definition &d, Turtle &t);
// Every byte of the stream up to its end or a byte 255 to the turtle.
std::string draw_turtle_file(Turtle &t, FILE *f);

// Writes the components of two or more points as a native knot file;
// counts the components and points written.
void write_knot_file(FILE *f, const Turtle &t, int *components, int *points);

// The text with double quotes turned into single ones, for echo lines.
std::string echo_text(const std::string &text);

// The whole run; returns the exit status.
int lsys_main(int argc, char **argv);

} // namespace lsys
