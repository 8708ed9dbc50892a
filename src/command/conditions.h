// Conditions and loops: `if` runs one of two command lines by a named
// condition, the existence of a file or a comparison of two values;
// `until` runs a command line again and again until a condition on the
// link holds, bounded by a time, a trials and a complaints limit; `nap`
// waits.
//
// Types
//   UntilSettings   the limits and optional lines shared by every `until`
#pragma once

#include <cstdint>

#include "command/command.h"

// ---------------------------------------------------------------------------
// if
// ---------------------------------------------------------------------------

// The `if` command.  words[0..6] are the words 1 to 7 of the line.
void if_command(uint8_t kind1, uint8_t kind3, const char *const words[7], int nargs, double real1, double real3);
// Runs the then or the else line by the named condition; returns 0 when it
// ran a line, 1 (after a complaint) for a word that names no condition.
int if_condition(const char *condition, const char *then_line, const char *else_line);
// Runs the then line when the file can be opened for reading as named.
void if_exists(const char *path, const char *then_line, const char *else_line);
// The value of a keyword of a comparison; 0 after a complaint.
int if_keyword_value(const char *word, double *value);

// ---------------------------------------------------------------------------
// until
// ---------------------------------------------------------------------------

struct UntilSettings {
    double time_limit;     // seconds
    int trials_limit;
    int complaints_limit;
    int once;              // run the line once before the first test
    int verbose;
    char *success_line;    // each owned, or none
    char *timeout_line;
    char *trialsout_line;
    // Set when the line beside it was given in secure mode (by a loaded
    // file's command section, say): it then runs in secure mode.
    int success_secure;
    int timeout_secure;
    int trialsout_secure;
};

// Limits at start and after until_reset.
constexpr double UNTIL_TIME_LIMIT_GRAPHICS = 102.2;
constexpr double UNTIL_TIME_LIMIT_BATCH = 1000000000.0;
constexpr int UNTIL_NO_LIMIT = 1000000000;

extern UntilSettings until_settings;
// The loop's own copy of its command line, set exactly while a loop runs.
extern char *until_loop_command;

void until_command(const char *word1, const char *word2, const char *word3, const char *word4, int int2, int nargs,
                   double real2);
void until_reset();
// 1 when another trial may run; otherwise prints why the loop ends.
int until_trial_check();

// ---------------------------------------------------------------------------
// nap
// ---------------------------------------------------------------------------

// With exactly one numeric argument, waits that many seconds.
void nap_command(uint8_t kind1, const char *word1, int nargs, double real1);

// ---------------------------------------------------------------------------
// Command handlers
// ---------------------------------------------------------------------------

int if_action(CommandArgs &args);
int until_action(CommandArgs &args);
int nap_action(CommandArgs &args);
