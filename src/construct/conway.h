// Conway notation: the basic polyhedra and the conversion of a notation
// into a tangle-calculator string, which `conway` applies and closes.
//
// A notation names a basic polyhedron by a prefix (8*, 10**; none means
// 1* without dots and 6* with them, 6** after a leading dot), then gives
// the tangles at its vertices separated by dots (':' is two dots, so the
// vertex between holds 1; vertices not given hold 1).  Within a vertex,
// juxtaposed digits and letters are multiplied (22 = 2 2), commas ramify
// (3,2), '+' and '-' add a twist after a tangle, and brackets group.
//
// The conversion: a hand-written scan finds the polyhedron and rewrites
// the rest with explicit '*' and every vertex filled (8*2:2 becomes
// 2.1.2.1.1.1.1.1), then a parser builds the postfix calculator string:
//
//   start -> expr END        expr with every 'n' dropped, then the
//                            polyhedron's letter (none for 1*)
//   expr  -> ATOM            the character ('A'-'L', a digit, 'i')
//          | expr '*' expr   a b '*'
//          | expr ',' expr   a b "r#" when a ends in "r#" (3 or more
//                            characters), else a 'r' b "r#"
//          | '(' expr ')'    the inner string and the marker 'n'
//          | expr '+'  | expr '-'       a '+', a '-'
//          | expr '.' expr   a b
//
// Precedence, lowest first, all left-associative: '.', ',', then '*'
// with '+' and '-'.  The marker 'n' keeps a bracketed ramification from
// being merged by the ',' rule.
#pragma once

#include <string>

#include "common/common.h"

struct BasicPolyhedron {
    int vertices;
    int stars;
    char letter;   // the calculator operator of its template; ' ' for 1*
    char name[7];  // "%d" and the stars
};

constexpr int BASIC_POLYHEDRON_COUNT = 11;
extern BasicPolyhedron basic_polyhedra[BASIC_POLYHEDRON_COUNT];

// Fills the table on the first call; returns the number of entries.
int init_basic_polyhedra();
// The vertex count of the polyhedron of that letter (its name into `name`
// when not null), 0 when none has it.
int basic_polyhedron_by_letter(char *name, char letter);
// The calculator string of the notation (heap, the caller frees it with
// free()), or null after the complaint "!conway: %s".  '[' and ']' of the
// notation become '(' and ')' in place.
char *conway_to_tangle_string(char *notation);
// Parses a prepared input (explicit operators, every vertex filled) into
// the calculator string of rule 1, with the given polyhedron letter; 0
// and the string in *result, or 1 after the complaint "!conway: parse
// error" or "!conway: parser stack overflow".
int conway_parse(const char *input, char letter, std::string *result);

// `conway NOTATION` and `conway template SUFFIX`.
int conway_action(CommandArgs &args);
