// L-systems: the definition store of the `lsystem` command (an axiom, one
// rewriting rule per symbol, two turtle angles), its two file forms, and
// the `cons lsys` command lines that hand it to the lsys constructor.
//
// Rule slots are indexed by symbol code - 33: slot 0 is '!', and the
// symbols run from '!' (33) to '~' (126); digits are never symbols.
//
// Definition file (for the constructor):   AXIOM
//                                          C RULE      one line a rule
// Script (rebuilds the definition):        lsys init
//                                          lsys axiom AXIOM
//                                          lsys delta %f
//                                          lsys alpha %f
//                                          lsys C RULE  one line a rule
// Rules are written in symbol order.
//
// `cons lsys` lines: "cons lsys MODE HANDSHAKE N DELTA ALPHA [DEFINITION]",
// "cons lsys 4 HANDSHAKE FILE" (`news`), "cons lsys 8 HANDSHAKE N"
// (`lsys anewsud`).  Mode bits: 1 the definition travels in a file (the
// constructor first asks for it with an `lsys rules` line), 2 debug
// output, 4 a file of lattice moves, 8 a random closed system.
#pragma once

#include "constructors/handshake.h"

#include <string>

#include "common/common.h"

constexpr int LSYS_RULE_SLOTS = 102;
constexpr int LSYS_FIRST_SYMBOL = 33;
constexpr int LSYS_LAST_SYMBOL = 126;
constexpr double LSYS_DEFAULT_DELTA = 60.0;
constexpr double LSYS_DEFAULT_ALPHA = 90.0;
// A definition longer than this (axiom, plus each rule and 3) goes by file.
constexpr int LSYS_LINE_DEFINITION_MAX = 500;
// The handshake number put first on the lsys constructor's lines: that
// program's handshake base plus the protocol version these lines follow.
// The constructor checks it before it answers.
constexpr int LSYS_HANDSHAKE = LSYS_HANDSHAKE_BASE + LSYS_VERSION;

constexpr int LSYS_MODE_FILE = 1;
constexpr int LSYS_MODE_DEBUG = 2;
constexpr int LSYS_MODE_MOVES = 4;
constexpr int LSYS_MODE_RANDOM = 8;

struct LSystem {
    char *axiom = nullptr;
    char *rules[LSYS_RULE_SLOTS] = {};
    double delta = LSYS_DEFAULT_DELTA;
    double alpha = LSYS_DEFAULT_ALPHA;
    int two_pass = 0;
    int last_generations = 0;
};
extern LSystem lsystem;

// 1 when the definition must travel in a file: it holds a character that
// would change the command line, or it is too long for one.
int lsys_needs_file(int debug);
// The `cons lsys` line of a run of n generations (does not run it).
std::string lsys_run_line(int n);
// `lsys N`: runs n generations through the constructor.
void lsys_run(int n);
// `lsys save FILE`, `lsys rules FILE`: the script or the definition file.
int lsys_write(const char *given, bool script);
void lsys_init();
// `news FILE`: 1 when the file was found (and handed to the constructor).
int news_file(const char *name);

int lsystem_action(CommandArgs &args);
int news_action(CommandArgs &args);
