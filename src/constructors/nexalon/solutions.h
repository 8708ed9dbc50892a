// Solution records of the tangle solver and the reply that shows one.
//
// Every solution family the solver finds becomes one record, in the order
// found.  A record holds the family's numbers (shown as A, B, Z, V), its
// free parameters (one, letter h, or two, letters i and k) with the values
// of the instance shown, titles, the annotation lines under the top and
// the bottom equation, and the two equations of the instance in tangle
// calculator notation.
#pragma once

#include <string>
#include <vector>

#include "constructors/nexalon/tangle_arithmetic.h"

namespace nexalon {

// Lines a record holds at most of each kind.
constexpr int SOLUTION_TITLES_MAX = 10;
constexpr int SOLUTION_ANNOTES_MAX = 10;

enum SolutionKind { TWO_PARAMETER_RATIONAL, ONE_PARAMETER_RATIONAL, ONE_PARAMETER_NON_RATIONAL };

struct Solution {
    Int A, B, Z, V;
    int nparams;
    int serial;
    char letter1, letter2;
    int index;  // number in the reply's list, -1 when left out
    Int value1, value2;  // the parameter values of the instance shown
    std::vector<std::string> titles, top_annotes, bottom_annotes;
    std::string top_left, top_right, bottom_left, bottom_right;
    bool duplicate;
    // What the duplicate test compares.
    SolutionKind kind;
    Int n, d, T, s;
    Int a, b, c, dd, h;
};

extern std::vector<Solution> solutions;
// Verbose mode: setting an equation also adds it as an annotation.
extern bool solutions_verbose;

Solution &new_solution(Int A, Int B, Int Z, Int V, int nparams, char letter1, char letter2);
void add_title(Solution &s, const std::string &text);
void add_top_annotation(Solution &s, const std::string &text);
void add_bottom_annotation(Solution &s, const std::string &text);
void set_top_equation(Solution &s, const std::string &left, const std::string &right);
void set_bottom_equation(Solution &s, const std::string &left, const std::string &right);
void mark_duplicate(Solution &s);

// printf into a string.
std::string text_format(const char *format, ...) __attribute__((format(printf, 1, 2)));

} // namespace nexalon
