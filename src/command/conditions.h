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

// One side of a comparison: a number, or a keyword (if_keyword_value).
struct IfOperand {
    const char *word;
    bool is_number = false;
    double value = 0;   // the number's value
};
// Runs the then line when A OP B holds (OP one of <, <=, >, >=, ==, !=),
// else the else line.  A left word beginning "athi" with a negative right
// value compares 1.08 without computing anything.
void if_compare(const IfOperand &a, const char *op, const IfOperand &b, const char *then_line, const char *else_line);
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
    // The origin of the line that gave the line beside it, restored when
    // it runs.
    LineOrigin success_origin;
    LineOrigin timeout_origin;
    LineOrigin trialsout_origin;
};

// Limits at start and after until_reset.
constexpr double UNTIL_TIME_LIMIT_GRAPHICS = 102.2;
constexpr double UNTIL_TIME_LIMIT_BATCH = 1000000000.0;
constexpr int UNTIL_NO_LIMIT = 1000000000;

extern UntilSettings until_settings;
// The loop's own copy of its command line, set exactly while a loop runs.
extern char *until_loop_command;

// The settings that `until` shows one line each for.
enum UntilSetting { UNTIL_TIME_LIMIT, UNTIL_TRIALS_LIMIT, UNTIL_COMPLAINTS_LIMIT, UNTIL_ONCE, UNTIL_VERBOSE };
// The optional lines: run on success, when the time is up, when the
// trials are used up.
enum UntilLine { UNTIL_ON_SUCCESS, UNTIL_ON_TIMEOUT, UNTIL_ON_TRIALSOUT };

// Every routine below starts, on the first use of the run, from the reset
// settings.
void until_show_setting(UntilSetting which);
// The listing of `until` alone: the settings and the three lines.
void until_show_settings();
void until_set_time_limit(double seconds);
void until_set_trials_limit(int trials);
void until_set_complaints_limit(int complaints);
void until_set_once(bool once);
void until_set_verbose(bool verbose);
// Stores a copy of the line (none clears it).
void until_set_line(UntilLine which, const char *line);

// A condition of the loop, found by the abbreviation of its name, and what
// it compares with (the real and the integer of the value word).
struct UntilCondition;
struct UntilValue {
    double v;
    int n;
};
const UntilCondition *find_until_condition(const char *word);
// Runs the line until the condition holds or a limit is reached; the word
// names the condition in the success report.  A loop inside the line of
// another is refused.
void until_run(const UntilCondition &condition, const char *condition_word, const UntilValue &value, const char *line);
void until_reset();
// 1 when another trial may run; otherwise prints why the loop ends.
int until_trial_check();

// ---------------------------------------------------------------------------
// Command handlers
// ---------------------------------------------------------------------------

int if_action(CommandArgs &args);
int until_action(CommandArgs &args);
int nap_action(CommandArgs &args);
